#pragma once
// Failures of the disk and of the database engine that the user can act on, told in the
// program's own words: what stopped the work and what to do. A detail line names the file and,
// where the system gave one, its reason in the program's words (never the system's or the
// engine's own English).
#include "platform/text/Error.h"

#include <QString>

namespace text {

enum class FailureCause {
    DiskFull,   // no space left on the disk (or over the quota)
    ReadOnly,   // the folder or the file cannot be written
    CannotOpen, // the database file cannot be opened (missing, no access)
    WrongKey,   // the key that settings.ini names does not open the file
    Busy,       // another program is inside a write: not damage, it passes
    NotAFile,   // a folder, a fifo, a device or a socket where a file of the program belongs
    TooLarge,   // a file larger than any file of its kind that the program reads
    DatabaseAtItsLargest, // the database has reached the largest size a database of the program has
    DiskError,  // the disk, or what stands beside the database file, failed a read or a write
    Damaged     // the database file is damaged
};

// The cause and what to do, then the detail on its own line (none when `detail` is empty).
QString failureMessage(FailureCause cause, const QString& detail);

// The same in an Error of the given kind.
Error failure(FailureCause cause, const QString& detail, Error::Kind kind);

// The error for a failed system call on `path` (`error` is its errno), of kind File: a full
// disk and a read-only folder are named with what to do, the path and the system's reason on
// the detail line; anything else is "<what> <path> : <reason>".
Error systemFailure(const QString& what, const QString& path, int error);

// What stopped a file's reading or writing, in the program's words (never the system's own
// English): a missing folder or file, a folder where a file belongs, no right to it...; a cause
// without words of its own is named by its number.
QString systemReason(int error);
// The `what` of systemFailure: a file that could not be written, or read.
QString cannotWrite();
QString cannotRead();

} // namespace text
