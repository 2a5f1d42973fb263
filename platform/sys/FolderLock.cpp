#include "platform/sys/FolderLock.h"

#include "platform/text/Failure.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sys {

namespace {

QString lockPath(const QString& folder)
{
    return QDir(folder).filePath(FolderLock::fileName());
}

QString userName(uid_t uid)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString lockLinkRefusal(const QString& path)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: الملف %1 رابط إلى ملف آخر، ولا يكتب البرنامج عبر رابط. "
                          "احذف هذا الرابط ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path));
}

QString lockNotAFileRefusal(const QString& path)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: %1 ليس ملفا عاديا. احذفه ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path));
}

QString lockHardLinkRefusal(const QString& path)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: للملف %1 اسم آخر (رابط صلب)، ولا يكتب البرنامج فيه. "
                          "احذفه ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path));
}

QString lockOwnerRefusal(const QString& path, uid_t owner)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: الملف %1 ملك للمستخدم %2، والبرنامج يعمل باسم المستخدم %3. "
                          "احذف هذا الملف بحساب %2، ثم شغل البرنامج دائما بحساب المستخدم نفسه.")
        .arg(QDir::toNativeSeparators(path), userName(owner), userName(::geteuid()));
}

QString lockFolderOwnerRefusal(const QString& folder, uid_t owner)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: المجلد %1 ملك للمستخدم %2، ولا يكتب فيه المستخدم %3 "
                          "الذي يعمل البرنامج باسمه. شغل البرنامج بحساب %2، أو اجعل المجلد ملكا للمستخدم %3.")
        .arg(QDir::toNativeSeparators(folder), userName(owner), userName(::geteuid()));
}

QString lockNotMadeRefusal(const QString& path, int error)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: تعذر فتح الملف %1.\n").arg(QDir::toNativeSeparators(path))
           + text::systemFailure(QStringLiteral("Impossible d'écrire"), path, error).message();
}

// Why a file found at the lock's name cannot be the lock; empty when it can.
QString refusalFor(const QString& path, const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return lockLinkRefusal(path);
    if (!S_ISREG(st.st_mode))
        return lockNotAFileRefusal(path);
    if (st.st_uid != ::geteuid())
        return lockOwnerRefusal(path, st.st_uid);
    if (st.st_nlink != 1)
        return lockHardLinkRefusal(path);
    return {};
}

struct LockFile
{
    int fd = -1;
    QString refusal;
};

// Opens the folder's lock file, making it when `create`, never through a link, never blocked by
// a fifo; refused (fd -1, `refusal` set) unless it is a plain file of this user with one name.
LockFile openLockFile(const QString& folder, bool create)
{
    const QString path = lockPath(folder);
    const QByteArray native = QFile::encodeName(path);
    struct stat before;
    const bool there = ::lstat(native.constData(), &before) == 0;
    if (there) {
        // Nothing that is not a plain file is opened: a device is never touched.
        if (const QString why = refusalFor(path, before); !why.isEmpty())
            return {-1, why};
    } else if (!create) {
        return {};
    }
    const int fd = ::open(native.constData(),
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int error = errno;
        struct stat now;
        if (::lstat(native.constData(), &now) == 0)
            if (const QString why = refusalFor(path, now); !why.isEmpty())
                return {-1, why}; // swapped in meanwhile
        if (error == ELOOP)
            return {-1, lockLinkRefusal(path)};
        struct stat dir;
        if (error == EACCES && ::stat(QFile::encodeName(folder).constData(), &dir) == 0 && dir.st_uid != ::geteuid())
            return {-1, lockFolderOwnerRefusal(folder, dir.st_uid)};
        return {-1, lockNotMadeRefusal(path, error)};
    }
    // What was opened, checked on the open file itself.
    struct stat opened;
    QString why;
    if (::fstat(fd, &opened) != 0)
        why = lockNotMadeRefusal(path, errno);
    else if (why = refusalFor(path, opened); why.isEmpty() && there
             && (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino))
        why = lockNotAFileRefusal(path);
    if (!why.isEmpty()) {
        ::close(fd);
        return {-1, why};
    }
    return {fd, {}};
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

enum class Naming { Bound, Held, Unavailable };

// Binds the system's name for the folder: a local socket address in the abstract namespace
// (no file), made of the folder's device and node numbers. Only one socket of the system can
// have it; it goes with the process that holds it, in any way that process ends.
Naming bindFolderName(const QString& folder, int* socketOut)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return Naming::Unavailable;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Naming::Unavailable;
    struct sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const QByteArray name = "qasrel-folder-" + QByteArray::number(quint64(st.st_dev), 16) + '-'
                            + QByteArray::number(quint64(st.st_ino), 16);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(struct sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(s, reinterpret_cast<const struct sockaddr*>(&address), length) == 0) {
        *socketOut = s;
        return Naming::Bound;
    }
    const int error = errno;
    ::close(s);
    return error == EADDRINUSE ? Naming::Held : Naming::Unavailable;
}

} // namespace

FolderLock::~FolderLock()
{
    if (socket >= 0)
        ::close(socket);
    if (fd >= 0)
        ::close(fd); // releases the lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, const QString& program, int waitMs,
                                             QString* holder, QString* refusal)
{
    const LockFile file = openLockFile(folder, true);
    if (file.fd < 0) {
        if (refusal)
            *refusal = file.refusal;
        return nullptr;
    }
    const QDeadlineTimer deadline(waitMs);
    int socket = -1;
    for (;;) {
        if (lockNow(file.fd)) {
            // A system without local sockets keeps the file's lock alone.
            if (bindFolderName(folder, &socket) != Naming::Held)
                break;
            ::flock(file.fd, LOCK_UN); // held by a program whose lock file is gone
        }
        if (deadline.hasExpired()) {
            if (holder)
                *holder = nameIn(file.fd);
            ::close(file.fd);
            return nullptr;
        }
        QThread::msleep(50);
    }
    // Written over the start of the file, never cut: the first line names the holder.
    const QByteArray name = program.toUtf8() + '\n';
    if (::pwrite(file.fd, name.constData(), size_t(name.size()), 0) == name.size())
        ::fdatasync(file.fd);
    return std::unique_ptr<FolderLock>(new FolderLock(file.fd, socket));
}

QString FolderLock::holderOf(const QString& folder)
{
    const LockFile file = openLockFile(folder, false);
    if (file.fd < 0)
        return {};
    QString name;
    if (lockNow(file.fd))
        ::flock(file.fd, LOCK_UN);
    else
        name = nameIn(file.fd);
    ::close(file.fd);
    return name;
}

} // namespace sys
