#pragma once
// One program writes a program folder at a time. Qasrel holds its folder for its whole run,
// Arshivo while it restores: an operating-system lock (flock) on the file ".Qasrel.lock" in
// the folder, which the system releases when the holder ends in any way, a crash or a kill
// included, so that no stale lock is ever left to remove by hand. The holder writes its
// program's name at the start of the file, for the others to say who holds the folder.
//
// The lock file is a file from outside until checked: it is opened without following a link,
// and only a plain file of the user running the program, with no other name (no hard link),
// is locked and written; nothing of it is ever truncated. Only its owner may open it (a file
// that allowed more is made so), hence take its lock: no other user keeps the folder. Should a
// process of another user hold it all the same (opened while the file allowed it), the folder
// is refused at once, naming that process and its user.
//
// Beside the file, the holder keeps a name of the system's own for the folder (a local socket
// address made of the folder's device and node numbers, the same for every path to the folder,
// gone with the holder), on which it listens: a lock file deleted while a program holds the
// folder does not let a second one in. Anyone may take such a name; one that a process of
// another user holds counts for nothing, and the folder is taken on the file's lock alone.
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
    // milliseconds while another program holds it (one that is just ending lets it go).
    // Null when it is held all that time: `holder` then names the holding program (empty when
    // it has not said, or its lock file is gone). Null at once when the lock cannot be held:
    // `refusal` then says why, naming the lock file (and its owner when that is the cause).
    static std::unique_ptr<FolderLock> take(const QString& folder, const QString& program, int waitMs = 0,
                                            QString* holder = nullptr, QString* refusal = nullptr);

    // The program holding the folder now, empty when none does. Takes nothing, makes nothing.
    static QString holderOf(const QString& folder);

    // The system's name for the folder (an abstract local socket address, without its leading
    // zero byte); empty when the folder cannot be reached.
    static QByteArray systemName(const QString& folder);

private:
    FolderLock(int fd, int socket) : fd(fd), socket(socket) {}
    int fd = -1;
    int socket = -1;
};

} // namespace sys
