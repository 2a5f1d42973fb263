#pragma once
// File helpers of the program. Failures throw text::Error (kind File) with a readable text.
#include "platform/text/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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
// Once the rename is done the new file counts: a folder that cannot be synced afterwards is
// told as a warning (warn()), never as a failure.
void replaceFile(const QString& temporary, const QString& target);

// What the file helpers tell the user without failing (a file saved whose folder could not be
// synced). The programs show it in a box (ui::Application); without a handler it goes to the
// warning log.
void setWarningHandler(std::function<void(const QString&)> handler);
void warn(const QString& text);

// A fault-injection point for crash tests, as db::setWriteHook is for the database: when set,
// the file helpers call it just before each change they make on the disk (a temporary file
// created, its bytes written, a rename, a folder made). A hook that ends the process stops the
// change where a power cut would. Only tests set it; an empty function removes it.
void setFileChangeHook(std::function<void(const QString& change)> hook);
// Called by whoever makes such a change outside these helpers (a folder of its own, a rename),
// just before it; nothing when no test set a hook.
void aboutToChange(const QString& change);

// The file that replacing `path` puts in place: `path` itself when it is a regular file or
// nothing; when it is a symbolic link, the regular file its links lead to, so that the link
// stays and the file it names is replaced in its own folder (where the database engine keeps
// that file's journal too). Throws text::Error (kind File) for anything else: a folder, a
// fifo, a device (text::FailureCause::NotAFile), or a link that leads nowhere.
QString replaceableFile(const QString& path);

// Whether the mode of the file at `path` (links followed) lets the running user write it: the
// owner's, the group's or the others' write permission, as the user is the file's owner, of its
// group or neither (the system's administrator included: a file made read-only is read-only to
// the program whoever runs it). True when nothing is there.
bool writableByItsMode(const QString& path);

// Creates `path` (its parents as makePath does) for its owner only, whatever the umask, and
// takes from a folder of the user's what it allowed others. A symbolic link to a folder is used
// as it is: the folder it leads to keeps its mode. Throws text::Error (kind File), also for a
// link that leads nowhere or to no folder.
void makeOwnerOnlyFolder(const QString& path);

// Who may read a file written here: as the file it replaces (the user's default for a new
// one), or its owner alone (databases, settings.ini).
enum class Access { AsBefore, OwnerOnly };

// Every file the programs read from outside (settings.ini, a sound, the update's certificate
// file, a file chosen as an archive) is read one way: only a regular file (links followed to
// one), opened without waiting (a fifo is refused at once, never waited on), and no larger than
// the bound of its kind (`maxBytes`, none when negative), also should it grow while it is read.
// Anything else is refused with text::Error (kind File) naming the file and the cause
// (text::FailureCause::NotAFile, TooLarge).

// Copies `source` over `target`: the target is either the old file or the whole new one.
void copyReplace(const QString& source, const QString& target, Access access = Access::AsBefore,
                 qint64 maxBytes = -1);
// The bytes of a file.
QByteArray readFile(const QString& path, qint64 maxBytes = -1);
// The first `count` bytes of a file (fewer when it is shorter), and its size in `size`: what a
// file's kind is judged by before it is read whole.
QByteArray readHead(const QString& path, qint64 count, qint64 maxBytes, qint64* size);
// Creates or overwrites a file with the given bytes, the same way.
void writeFile(const QString& path, const QByteArray& bytes, Access access = Access::AsBefore);
// Text in UTF-8, line breaks as given.
void writeTextFile(const QString& path, const QString& text);

// Why a write into `folder` failed when the writer (the INI writer, the database engine
// after a change it could not keep) does not say: no space left (ENOSPC), a folder that cannot
// be written (EROFS, EACCES), or an input/output error (EIO).
int writeErrorIn(const QString& folder);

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
