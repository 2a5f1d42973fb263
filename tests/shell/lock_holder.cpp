// What another user of the machine could hold of a program folder's lock, for the tests that
// run this program under another user id: "name <folder>" binds the folder's system name and
// listens on it, as the programs do; "file <lock file>" opens the lock file for reading and
// takes its lock. Prints "ready" once it holds it, then waits until its input closes. Ends with
// 4 when it could not take what it was asked.
#include "platform/sys/FolderLock.h"

#include <QString>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QByteArray what = argv[1];
    if (what == "name") {
        const QByteArray name = sys::FolderLock::systemName(QString::fromLocal8Bit(argv[2]));
        struct sockaddr_un address;
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(struct sockaddr_un, sun_path) + 1 + size_t(name.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (name.isEmpty() || s < 0 || ::bind(s, reinterpret_cast<const struct sockaddr*>(&address), length) != 0
            || ::listen(s, 4) != 0)
            return 4;
    } else if (what == "file") {
        const int fd = ::open(argv[2], O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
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
