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

// The folder is held by a running program of another user: never taken, whatever became of
// its lock file; nothing to remove, only to wait for.
QString heldByAnotherUserRefusal(const QString& folder, const QString& program, qint64 pid, uid_t owner)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج %1: يعمل عليه الآن البرنامج %2 (العملية %3) باسم المستخدم %4، "
                          "والبرنامج يعمل باسم المستخدم %5، ولا يكتب في المجلد برنامجان معا. انتظر حتى يغلق "
                          "المستخدم %4 برنامجه، ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(folder), program, QString::number(pid), userName(owner), userName(::geteuid()));
}

// Held by a running program that the system does not name.
QString heldByAProgramRefusal(const QString& folder)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج %1: يعمل عليه الآن برنامج آخر، ولا يكتب في المجلد برنامجان معا. "
                          "أغلق ذلك البرنامج ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(folder));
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

// The folder's own lock: a shared open-file lock on its first byte, held through a descriptor of
// the folder. Another description's lock conflicts with a write lock asked on this one, so
// asking tells whether some other holder has it, in this process or any other.
struct flock folderRange(short type)
{
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    return range;
}

enum class FolderMark {
    Free,       // nobody else holds the folder
    Held,       // another holder has it
    Unavailable // the folder's system takes no such lock: the lock file alone decides
};

FolderMark folderMarkOf(int folderFd)
{
    struct flock range = folderRange(F_WRLCK);
    int rc;
    do
        rc = ::fcntl(folderFd, F_OFD_GETLK, &range);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return FolderMark::Unavailable;
    return range.l_type == F_UNLCK ? FolderMark::Free : FolderMark::Held;
}

bool markFolder(int folderFd, short type)
{
    struct flock range = folderRange(type);
    int rc;
    do
        rc = ::fcntl(folderFd, F_OFD_SETLK, &range);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

int openFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A process that runs a program: its user, from the system's own record of it.
struct Process
{
    qint64 pid = 0;
    uid_t uid = 0;
};

std::optional<Process> processOf(qint64 pid)
{
    struct stat st;
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    if (pid <= 0 || ::stat(proc.constData(), &st) != 0)
        return std::nullopt;
    return Process{pid, st.st_uid};
}

// The name the system gives a process's program (its file's name, up to 15 characters).
QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// The processes that hold the operating-system lock (flock) of the file `device`:`node`, from
// the system's list of locks, which names each holder's process.
std::vector<Process> flockHolders(dev_t device, ino_t node)
{
    std::vector<Process> holders;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return holders;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953484 0 EOF": the holder's process, then the
    // file's device (major:minor, in hexadecimal) and node.
    const QByteArray file = QByteArray::number(quint64(major(device)), 16).rightJustified(2, '0') + ':'
                            + QByteArray::number(quint64(minor(device)), 16).rightJustified(2, '0') + ':'
                            + QByteArray::number(quint64(node));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5) != file)
            continue; // another kind of lock, one waiting ("->"), another file
        bool number = false;
        const qint64 pid = fields.at(4).toLongLong(&number);
        if (const std::optional<Process> p = number ? processOf(pid) : std::nullopt)
            holders.push_back(*p);
    }
    return holders;
}

// A process of another user that holds the lock of the open file `fd`; nothing when none does,
// or it cannot be told.
std::optional<Process> strangerHolding(int fd)
{
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return std::nullopt;
    for (const Process& p : flockHolders(file.st_dev, file.st_ino))
        if (p.uid != ::geteuid())
            return p;
    return std::nullopt;
}

// The system's name for the folder: a local socket address in the abstract namespace (no
// file), made of the folder's device and node numbers.
struct FolderName
{
    struct sockaddr_un address;
    socklen_t length = 0;
};

std::optional<FolderName> folderNameOf(const QString& folder)
{
    const QByteArray text = FolderLock::systemName(folder);
    if (text.isEmpty())
        return std::nullopt;
    FolderName name;
    std::memset(&name.address, 0, sizeof name.address);
    name.address.sun_family = AF_UNIX;
    std::memcpy(name.address.sun_path + 1, text.constData(), size_t(text.size()));
    name.length = socklen_t(offsetof(struct sockaddr_un, sun_path) + 1 + size_t(text.size()));
    return name;
}

// The process listening on the folder's name: whoever connects learns its process and user.
std::optional<Process> listenerOf(const QString& folder)
{
    const std::optional<FolderName> name = folderNameOf(folder);
    if (!name)
        return std::nullopt;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return std::nullopt;
    std::optional<Process> listener;
    if (::connect(s, reinterpret_cast<const struct sockaddr*>(&name->address), name->length) == 0) {
        struct ucred peer;
        socklen_t size = sizeof peer;
        if (::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
            listener = Process{peer.pid, peer.uid};
    }
    ::close(s);
    return listener;
}

// Binds the folder's name and listens on it, so that a program of another user that finds the
// folder held can name its holder even when the lock file is gone. Anyone may take such a name
// first: then the folder is held all the same, only not named that way.
int bindFolderName(const QString& folder)
{
    const std::optional<FolderName> name = folderNameOf(folder);
    if (!name)
        return -1;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return -1;
    if (::bind(s, reinterpret_cast<const struct sockaddr*>(&name->address), name->length) == 0
        && ::listen(s, SOMAXCONN) == 0)
        return s;
    ::close(s);
    return -1;
}

// Who holds a folder that is held: the process holding the lock file found at its name, else
// the one listening on its name. `program` is the holder's own word in the lock file when this
// user can read it, else the system's name for the process (another user's holder only).
struct Holder
{
    std::optional<Process> process;
    QString program;
};

Holder holderOfHeld(const QString& folder)
{
    Holder holder;
    const QString path = lockPath(folder);
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        const std::vector<Process> holders = flockHolders(st.st_dev, st.st_ino);
        if (!holders.empty()) {
            holder.process = holders.front();
            if (holder.process->uid == ::geteuid()) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    holder.program = nameIn(fd);
                    ::close(fd);
                }
            }
        }
    }
    if (!holder.process)
        holder.process = listenerOf(folder);
    if (holder.process && holder.process->uid != ::geteuid())
        holder.program = programOf(holder.process->pid);
    return holder;
}

} // namespace

FolderLock::~FolderLock()
{
    if (socket >= 0)
        ::close(socket);
    if (folderFd >= 0)
        ::close(folderFd); // releases the folder's lock
    if (fd >= 0)
        ::close(fd); // releases the file's lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, const QString& program, int waitMs,
                                             QString* holder, QString* refusal)
{
    if (holder)
        holder->clear();
    if (refusal)
        refusal->clear();
    const auto refused = [refusal](const QString& why) -> std::unique_ptr<FolderLock> {
        if (refusal)
            *refusal = why;
        return nullptr;
    };
    const int folderFd = openFolder(folder);
    if (folderFd < 0)
        return refused(lockNotMadeRefusal(lockPath(folder), errno));
    const QDeadlineTimer deadline(waitMs);
    // Held by another program: another user's is named at once; this user's may be ending.
    const auto heldBy = [&](const Holder& who) -> std::optional<QString> {
        if (who.process && who.process->uid != ::geteuid())
            return heldByAnotherUserRefusal(QDir(folder).absolutePath(), who.program, who.process->pid, who.process->uid);
        if (!deadline.hasExpired())
            return std::nullopt;
        if (!who.process)
            return heldByAProgramRefusal(QDir(folder).absolutePath());
        if (holder)
            *holder = who.program;
        return QString();
    };
    for (;; QThread::msleep(50)) {
        if (folderMarkOf(folderFd) == FolderMark::Held) {
            if (const std::optional<QString> why = heldBy(holderOfHeld(folder))) {
                ::close(folderFd);
                return why->isEmpty() ? nullptr : refused(*why);
            }
            continue;
        }
        const LockFile file = openLockFile(folder, true);
        if (file.fd < 0) {
            // A lock file that a running program holds is not one to remove: that program is named.
            struct stat st;
            if (::lstat(QFile::encodeName(lockPath(folder)).constData(), &st) == 0 && S_ISREG(st.st_mode)
                && !flockHolders(st.st_dev, st.st_ino).empty()) {
                if (const std::optional<QString> why = heldBy(holderOfHeld(folder))) {
                    ::close(folderFd);
                    return why->isEmpty() ? nullptr : refused(*why);
                }
                continue;
            }
            ::close(folderFd);
            return refused(file.refusal);
        }
        if (!lockNow(file.fd)) {
            if (const std::optional<Process> other = strangerHolding(file.fd)) {
                // Held by no program of this user (who opened it while it allowed more): said at once.
                ::close(file.fd);
                ::close(folderFd);
                return refused(lockHeldByAnotherUserRefusal(lockPath(folder), other->pid, other->uid));
            }
            const QString name = nameIn(file.fd);
            ::close(file.fd);
            if (deadline.hasExpired()) {
                if (holder)
                    *holder = name;
                ::close(folderFd);
                return nullptr;
            }
            continue;
        }
        // The lock file is ours: now the folder. A program that took the folder meanwhile
        // through another lock file (the name deleted between the two starts) keeps it.
        const bool marked = markFolder(folderFd, F_RDLCK);
        if (marked && folderMarkOf(folderFd) == FolderMark::Held) {
            markFolder(folderFd, F_UNLCK);
            ::close(file.fd);
            continue;
        }
        // Written over the start of the file, never cut: the first line names the holder.
        const QByteArray name = program.toUtf8() + '\n';
        if (::pwrite(file.fd, name.constData(), size_t(name.size()), 0) == name.size())
            ::fdatasync(file.fd);
        return std::unique_ptr<FolderLock>(new FolderLock(file.fd, folderFd, bindFolderName(folder)));
    }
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
    const int folderFd = openFolder(folder);
    if (folderFd >= 0) {
        const FolderMark mark = folderMarkOf(folderFd);
        ::close(folderFd);
        if (mark == FolderMark::Held)
            return holderOfHeld(folder).program;
    }
    // A program of an earlier version holds the lock file alone.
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
