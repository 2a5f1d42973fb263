#include "platform/sys/FolderLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {

int openLockFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(FolderLock::fileName()));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no write access
    return fd;
}

bool lockNow(int fd)
{
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

QString nameIn(int fd)
{
    char buffer[64];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return {};
    return QString::fromUtf8(buffer, n).section(u'\n', 0, 0).trimmed();
}

} // namespace

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close(fd); // releases the lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, const QString& program, int waitMs,
                                             QString* holder)
{
    const int fd = openLockFile(folder);
    if (fd < 0)
        return std::unique_ptr<FolderLock>(new FolderLock(-1));
    const QDeadlineTimer deadline(waitMs);
    while (!lockNow(fd)) {
        if (deadline.hasExpired()) {
            if (holder)
                *holder = nameIn(fd);
            ::close(fd);
            return nullptr;
        }
        QThread::msleep(50);
    }
    const QByteArray name = program.toUtf8() + '\n';
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, name.constData(), size_t(name.size()), 0) == name.size())
        ::fdatasync(fd);
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

QString FolderLock::holderOf(const QString& folder)
{
    const int fd = openLockFile(folder);
    if (fd < 0)
        return {};
    QString name;
    if (lockNow(fd))
        ::flock(fd, LOCK_UN);
    else
        name = nameIn(fd);
    ::close(fd);
    return name;
}

} // namespace sys
