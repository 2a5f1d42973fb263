#include "platform/sys/FolderLock.h"

#include "platform/text/Failure.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <optional>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
           + text::systemFailure(text::cannotWrite(), path, error).message();
}

QString lockHeldByAnotherUserRefusal(const QString& path, qint64 pid, uid_t owner)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: الملف %1 تحجزه العملية %2 التي يشغلها المستخدم %3، وليست من "
                          "برامج المستخدم %4 الذي يعمل البرنامج باسمه. أوقف تلك العملية ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path), QString::number(pid), userName(owner), userName(::geteuid()));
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
    // Only its owner may open it, and so take its lock (a file of an earlier run may allow more).
    if ((opened.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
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

// A process of another user that holds the lock of the open file `fd` (the system's list of
// locks names the holder's process); nothing when none does, or it cannot be told.
struct Stranger
{
    qint64 pid = 0;
    uid_t uid = 0;
};

std::optional<Stranger> strangerHolding(int fd)
{
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return std::nullopt;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953484 0 EOF": the holder's process, then the
    // file's device (major:minor, in hexadecimal) and node.
    const QByteArray device = QByteArray::number(quint64(major(file.st_dev)), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(quint64(minor(file.st_dev)), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(quint64(file.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5) != device)
            continue; // another kind of lock, one waiting ("->"), another file
        bool number = false;
        const qint64 pid = fields.at(4).toLongLong(&number);
        struct stat process;
        const QByteArray proc = "/proc/" + fields.at(4);
        if (!number || ::stat(proc.constData(), &process) != 0)
            continue;
        if (process.st_uid != ::geteuid())
            return Stranger{pid, process.st_uid};
    }
    return std::nullopt;
}

enum class Naming {
    Bound,      // this program has it
    Held,       // a program of this user has it
    Stranger,   // a socket of another user, or one that does not answer as the programs do
    Unavailable // no local sockets here
};

// The system's name for the folder: a local socket address in the abstract namespace (no
// file), made of the folder's device and node numbers.
struct FolderName
{
    struct sockaddr_un address;
    socklen_t length = 0;
};

std::optional<FolderName> folderNameOf(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return std::nullopt;
    FolderName name;
    std::memset(&name.address, 0, sizeof name.address);
    name.address.sun_family = AF_UNIX;
    const QByteArray text = FolderLock::systemName(folder);
    std::memcpy(name.address.sun_path + 1, text.constData(), size_t(text.size()));
    name.length = socklen_t(offsetof(struct sockaddr_un, sun_path) + 1 + size_t(text.size()));
    return name;
}

// Who has the name: the programs listen on it, so that whoever connects learns the user they
// run as. Anyone may take an abstract name; only one of this user's counts.
Naming holderOfName(const FolderName& name)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return Naming::Unavailable;
    Naming holder = Naming::Stranger;
    if (::connect(s, reinterpret_cast<const struct sockaddr*>(&name.address), name.length) == 0) {
        struct ucred peer;
        socklen_t size = sizeof peer;
        if (::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid())
            holder = Naming::Held;
    }
    ::close(s);
    return holder;
}

// Binds the system's name for the folder and listens on it. Only one socket of the system can
// have it; it goes with the process that holds it, in any way that process ends.
Naming bindFolderName(const QString& folder, int* socketOut)
{
    const std::optional<FolderName> name = folderNameOf(folder);
    if (!name)
        return Naming::Unavailable;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return Naming::Unavailable;
    if (::bind(s, reinterpret_cast<const struct sockaddr*>(&name->address), name->length) == 0
        && ::listen(s, SOMAXCONN) == 0) {
        *socketOut = s;
        return Naming::Bound;
    }
    const int error = errno;
    ::close(s);
    return error == EADDRINUSE ? holderOfName(*name) : Naming::Unavailable;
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
            // A system without local sockets, or a name another user took first: the file's
            // lock alone, which only this user can take.
            if (bindFolderName(folder, &socket) != Naming::Held)
                break;
            ::flock(file.fd, LOCK_UN); // held by a program whose lock file is gone
        } else if (const std::optional<Stranger> other = strangerHolding(file.fd)) {
            // Held by no program of this user (who opened it while it allowed more): said at once.
            if (refusal)
                *refusal = lockHeldByAnotherUserRefusal(lockPath(folder), other->pid, other->uid);
            ::close(file.fd);
            return nullptr;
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

QByteArray FolderLock::systemName(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return {};
    return "qasrel-folder-" + QByteArray::number(quint64(st.st_dev), 16) + '-' + QByteArray::number(quint64(st.st_ino), 16);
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
