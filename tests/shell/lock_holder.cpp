// What another program could hold of a program folder, for the tests that run this program
// beside the one they try (as another user when they ask): "folder-posix", "folder-ofd" and
// "folder-flock" <folder> open the folder for reading and take a read lock on it (a process
// lock, an open-file lock, an operating-system lock), the first two over the whole folder or,
// given [<first byte> [<length>]], over that range only (a length of 0: to the end); "file"
// <file> opens a file for reading and takes its lock (a lock file, or a daemon's pid file when
// run as root); "arshivo" <folder> holds the folder as Arshivo does while it archives or
// restores. Prints "ready" once it holds it, then waits until its input closes. Ends with 4
// when it could not take what it was asked.
#include "platform/sys/FolderLock.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool readLock(int fd, int command, off_t start, off_t length)
{
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return ::fcntl(fd, command, &range) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QByteArray what = argv[1];
    std::unique_ptr<sys::FolderLock> held;
    if (what.startsWith("folder-")) {
        const int fd = ::open(argv[2], O_RDONLY | O_DIRECTORY);
        const off_t start = argc > 3 ? off_t(std::strtoll(argv[3], nullptr, 10)) : 0;
        const off_t length = argc > 4 ? off_t(std::strtoll(argv[4], nullptr, 10)) : 0;
        const bool locked = fd >= 0
                            && (what == "folder-posix"  ? readLock(fd, F_SETLK, start, length)
                                : what == "folder-ofd" ? readLock(fd, F_OFD_SETLK, start, length)
                                                       : ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        if (!locked)
            return 4;
    } else if (what == "file") {
        const int fd = ::open(argv[2], O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return 4;
    } else if (what == "arshivo") {
        if (!(held = sys::FolderLock::take(QString::fromLocal8Bit(argv[2]), QStringLiteral("Arshivo"))))
            return 4;
    } else {
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
