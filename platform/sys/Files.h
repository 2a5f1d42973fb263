#pragma once
// File helpers of the program. Failures throw text::Error (kind File) with a readable text.
#include "platform/text/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sys {

bool fileExists(const QString& path);
// Creates a folder with its parents; true when it exists afterwards.
bool makePath(const QString& path);

// Every file that takes the place of another (copies, settings.ini, exported documents) is
// written whole into a temporary file beside it, then put in place by replaceFile(): the
// temporary file's bytes are synced to the disk, it is renamed over the target in one step and
// the folder is synced, so that neither a full disk nor a power cut leaves an empty or half
// file under the target's name. On any failure the temporary file is removed and the target
// is as it was. Failures throw text::Error (kind File): a full disk and a read-only folder
// are named with what to do (text/Failure.h), any other failure says what could not be done.
void replaceFile(const QString& temporary, const QString& target);

// Who may read a file written here: as the file it replaces (the user's default for a new
// one), or its owner alone (databases, settings.ini).
enum class Access { AsBefore, OwnerOnly };

// Copies `source` over `target`: the target is either the old file or the whole new one.
void copyReplace(const QString& source, const QString& target, Access access = Access::AsBefore);
// Creates or overwrites a file with the given bytes, the same way.
void writeFile(const QString& path, const QByteArray& bytes, Access access = Access::AsBefore);
// Text in UTF-8, line breaks as given.
void writeTextFile(const QString& path, const QString& text);

// The error for a failed system call on `path` (`error` is its errno): a full disk and a
// read-only folder are named with what to do, anything else is "<what> <path> : <reason>".
text::Error fileFailure(const QString& what, const QString& path, int error);

// Copies of the database files (archives, the safety copy, a restored database) are written
// into a hidden file beside their target, "." + name + ".part", and renamed into place when
// whole. A copy cut off (a killed program, a power cut) leaves that file behind, with the
// journal the database engine may have opened for it (".part-journal", ".part-wal", ".part-shm").

// The temporary file of a copy to `target`.
QString partFileFor(const QString& target);
// Whether a file name is that of such a temporary file or of its journal.
bool isPartFileName(const QString& fileName);

// Removes the temporary files that cut-off copies left in `folder` (plain files only, never a
// link, a folder or any other file), unless a copy into that folder is running in this or
// another program. Returns the names removed.
QStringList removeStaleParts(const QString& folder);
// The same in the folders where the programs copy the database: the program folder (a
// restore) and its Archive folder (archives and the safety copy).
QStringList removeStaleCopies(const QString& programDir);

// Held for the length of a copy into a folder: taking it first removes the folder's stale
// temporary files (when no other copy runs there); while it is held, nobody removes them.
// Released with the object, or by the system when the program ends in any way.
class CopyFolderLock
{
public:
    explicit CopyFolderLock(const QString& folder);
    ~CopyFolderLock();
    CopyFolderLock(const CopyFolderLock&) = delete;
    CopyFolderLock& operator=(const CopyFolderLock&) = delete;

private:
    int fd = -1;
};

} // namespace sys
