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
// Only a program allowed to write the folder can hold it. The lock that counts is the
// operating-system lock (flock) on the file ".Qasrel.lock", which only its owner may open (and
// only one who may write the folder can make or replace it); the holder also marks the folder
// with a shared open-file lock (fcntl F_OFD_SETLK) over one byte whose place names its lock
// file (its node number), and marks its lock file back with an open-file write lock over the
// byte whose place names the folder, so that deleting, renaming or replacing the lock file
// under a running program lets nothing in: a mark counts only when it names this folder's lock
// file (of the folder's disk, and either the file at its name now or one marked back as this
// folder's, which only the lock file's owner can do) and that file is held by a running program
// that may write the folder. Any lock that a user who can only read the folder takes (on the
// folder, over the byte naming any other file, however held; or on a lock file that once let
// others open it) counts for nothing: such a lock file is replaced and the folder taken. Where
// the system keeps its list of locks (/proc/locks) from the user, no mark can be judged and
// none counts: the lock file alone holds the folder. The system releases both locks when the holder ends in any way, a kill
// included: no stale lock is ever left to remove by hand. Between programs starting at the same
// instant, exactly one gets in.
//
// The holder writes its program's name at the start of its lock file. A refusal names what
// holds the folder: its program (its own word, else the system's name for its process), its
// process and its user, read from the system's list of locks (/proc/locks) and the process's
// record; where the system does not tell it, the refusal says so and how to find it.
//
// The lock file is a file from outside until checked: it is opened without following a link,
// and only a plain file of the user running the program, with no other name (no hard link),
// is locked and written; nothing of it is ever truncated. Only its owner may open it (a file
// that allowed more is made so).
//
// When the lock cannot be held (a lock file that is no plain file of this user, a folder
// where it cannot be made), the folder is not taken: the program says why and writes nothing
// there. Advice to remove a lock file is given only where no running program holds the folder.
#include <QByteArray>
#include <QString>

#include <memory>

namespace sys {

// A running program that holds a folder.
struct FolderHolder
{
    QString program;         // its own word in its lock file, else the system's name for its process
    qint64 pid = 0;          // 0: the system did not tell
    QString user;            // its user's name (or number)
    bool ofThisUser = false; // run by the user running this program

    // "البرنامج Qasrel (العملية 1234، المستخدم ali)", as a refusal names it.
    QString named() const;
};

class FolderLock
{
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static QString fileName() { return QStringLiteral(".Qasrel.lock"); }

    // Takes the folder for `program` ("Qasrel", "Arshivo"), trying again for up to `waitMs`
    // milliseconds while another program of this user holds it (one that is just ending lets
    // it go). Null when it is held all that time: `holder` then names the holding program, its
    // process and user. Null at once when a program of another user holds the folder, or the
    // lock cannot be held: `refusal` then says why, naming the holder and its user, or the lock
    // file (and its owner when that is the cause); and when the holder cannot be told, once the
    // wait is over: `refusal` says so and how to find it.
    static std::unique_ptr<FolderLock> take(const QString& folder, const QString& program, int waitMs = 0,
                                            FolderHolder* holder = nullptr, QString* refusal = nullptr);

    // The program holding the folder now, empty when none does. Takes nothing, makes nothing.
    static QString holderOf(const QString& folder);

    // Removes the lock file from the folder while it is still held (a program that leaves the
    // folder as it found it: the builder), when its name still names the file held. The folder
    // stays held until this object goes.
    void removeFile();

private:
    FolderLock(int fd, int folderFd) : fd(fd), folderFd(folderFd) {}
    int fd = -1;
    int folderFd = -1;
};

} // namespace sys
