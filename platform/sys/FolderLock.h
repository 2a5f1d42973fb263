#pragma once
// One program writes a program folder at a time. Qasrel holds its folder for its whole run,
// Arshivo while it archives or restores.
//
// The folder itself is the lock that counts: the holder keeps it open and holds a shared
// open-file lock on it (fcntl F_OFD_SETLK), which no one can delete or rename away from under
// the holder, and which the system releases when the holder ends in any way, a crash or a kill
// included: no stale lock is ever left to remove by hand. Whatever becomes of the lock file
// meanwhile (deleted, renamed, replaced by a link or by another user's file), a folder held by
// a running program, of this user or any other, is never taken.
//
// Between programs starting at the same instant, the operating-system lock (flock) on the file
// ".Qasrel.lock" decides, then the folder's lock is taken. The holder writes its program's name
// at the start of that file, for the others of its user to say who holds the folder.
//
// The lock file is a file from outside until checked: it is opened without following a link,
// and only a plain file of the user running the program, with no other name (no hard link),
// is locked and written; nothing of it is ever truncated. Only its owner may open it (a file
// that allowed more is made so).
//
// A holder of another user is named in the refusal: its program, its process and its user, as
// the system tells them (the process that holds the lock file, else the one that listens on
// the folder's system name, a local socket address the holder binds). That name alone counts
// for nothing, for anyone may bind it. Advice to remove a lock file is given only where no
// running program holds the folder.
//
// When the lock cannot be held (a lock file that is no plain file of this user, a folder
// where it cannot be made), the folder is not taken: the program says why and writes nothing
// there.
#include <QByteArray>
#include <QString>

#include <memory>

namespace sys {

class FolderLock
{
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static QString fileName() { return QStringLiteral(".Qasrel.lock"); }

    // Takes the folder for `program` ("Qasrel", "Arshivo"), trying again for up to `waitMs`
    // milliseconds while another program of this user holds it (one that is just ending lets
    // it go). Null when it is held all that time: `holder` then names the holding program
    // (empty when it has not said, or its lock file is gone). Null at once when a program of
    // another user holds the folder, or the lock cannot be held: `refusal` then says why,
    // naming the holder and its user, or the lock file (and its owner when that is the cause).
    static std::unique_ptr<FolderLock> take(const QString& folder, const QString& program, int waitMs = 0,
                                            QString* holder = nullptr, QString* refusal = nullptr);

    // The program holding the folder now, empty when none does. Takes nothing, makes nothing.
    static QString holderOf(const QString& folder);

    // The system's name for the folder (an abstract local socket address, without its leading
    // zero byte); empty when the folder cannot be reached.
    static QByteArray systemName(const QString& folder);

private:
    FolderLock(int fd, int folderFd, int socket) : fd(fd), folderFd(folderFd), socket(socket) {}
    int fd = -1;
    int folderFd = -1;
    int socket = -1;
};

} // namespace sys
