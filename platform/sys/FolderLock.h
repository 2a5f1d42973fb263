#pragma once
// One program writes a program folder at a time. Qasrel holds its folder for its whole run,
// Arshivo while it restores: an operating-system lock (flock) on the file ".Qasrel.lock" in
// the folder, which the system releases when the holder ends in any way, a crash or a kill
// included, so that no stale lock is ever left to remove by hand. The holder writes its
// program's name into the file, for the others to say who holds the folder.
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
    // Null when it is held all that time; `holder` then names the holding program (empty
    // when it has not said yet). A folder where the lock file cannot be made (a read-only
    // folder, where nobody can write) is taken without a lock.
    static std::unique_ptr<FolderLock> take(const QString& folder, const QString& program, int waitMs = 0,
                                            QString* holder = nullptr);

    // The program holding the folder now, empty when none does. Takes nothing.
    static QString holderOf(const QString& folder);

private:
    explicit FolderLock(int fd) : fd(fd) {}
    int fd = -1;
};

} // namespace sys
