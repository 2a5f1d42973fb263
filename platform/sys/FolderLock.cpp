#include "platform/sys/FolderLock.h"

#include "platform/text/Failure.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <optional>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

QString lockHeldByAnotherUserRefusal(const QString& path, qint64 pid, const QString& owner)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج: الملف %1 تحجزه العملية %2 التي يشغلها المستخدم %3، وليست من "
                          "برامج المستخدم %4 الذي يعمل البرنامج باسمه. أوقف تلك العملية ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path), QString::number(pid), owner, userName(::geteuid()));
}

// The folder is held by a running program of another user: never taken, whatever became of
// its lock file; nothing to remove, only to wait for.
QString heldByAnotherUserRefusal(const QString& folder, const FolderHolder& holder)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج %1: يعمل عليه الآن البرنامج %2 (العملية %3) باسم المستخدم %4، "
                          "والبرنامج يعمل باسم المستخدم %5، ولا يكتب في المجلد برنامجان معا. انتظر حتى يغلق "
                          "المستخدم %4 برنامجه، ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(folder), holder.program, QString::number(holder.pid), holder.user,
             userName(::geteuid()));
}

// Held by a running program that the system does not name to this user.
QString heldByAnUnnamedProgramRefusal(const QString& folder)
{
    return QStringLiteral("لا يمكن حجز مجلد البرنامج %1: يحجز ملف القفل %2 برنامج آخر لا يسمي النظام عمليته ولا "
                          "مستخدمه، ولا يكتب في المجلد برنامجان معا. لمعرفته شغل في الطرفية الأمر lslocks (أو "
                          "cat /proc/locks) بحساب المدير: يذكر العملية التي تحجز الملف، ثم أغلق برنامجها وأعد "
                          "المحاولة.")
        .arg(QDir::toNativeSeparators(folder), FolderLock::fileName());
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

// Opens the folder's lock file for writing, making it when `create`, never through a link,
// never blocked by a fifo; refused (fd -1, `refusal` set) unless it is a plain file of this user
// with one name.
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

// Where a holder marks the folder: the byte whose place is its lock file's node number (the
// lower 62 bits, plus one: a lock over the folder's start is nobody's mark).
constexpr quint64 kNodeBits = (quint64(1) << 62) - 1;

off_t markOf(ino_t node)
{
    return off_t((quint64(node) & kNodeBits) + 1);
}

// An open-file lock (fcntl F_OFD_SETLK) of `type` over the one byte `start` of the open file
// `fd`: a folder's mark, or the mark back on a lock file.
bool lockByte(int fd, short type, off_t start)
{
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = 1;
    int rc;
    do
        rc = ::fcntl(fd, F_OFD_SETLK, &range);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

int openFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// One line of the system's list of locks: "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953484 0 EOF"
// (the kind, the holder's process, the file's device in hexadecimal and node, the range).
struct SystemLock
{
    QByteArray kind; // FLOCK, POSIX, OFDLCK...
    bool write = false;
    qint64 pid = 0;  // -1 for an open-file lock: the system does not name its process
    quint64 major = 0, minor = 0, node = 0;
    qint64 start = 0;
    qint64 end = -1; // the range's last byte; -1 to the end of the file
};

std::optional<std::vector<SystemLock>> systemLocks()
{
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::vector<SystemLock> locks;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields.at(1) == "->")
            continue; // one waiting for a lock holds none
        const QList<QByteArray> file = fields.at(5).split(':');
        if (file.size() != 3)
            continue;
        SystemLock lock;
        lock.kind = fields.at(1);
        lock.write = fields.at(3) == "WRITE";
        lock.pid = fields.at(4).toLongLong();
        lock.major = file.at(0).toULongLong(nullptr, 16);
        lock.minor = file.at(1).toULongLong(nullptr, 16);
        lock.node = file.at(2).toULongLong();
        lock.start = fields.at(6).toLongLong();
        bool bounded = false;
        lock.end = fields.at(7).toLongLong(&bounded);
        if (!bounded)
            lock.end = -1;
        locks.push_back(lock);
    }
    return locks;
}

bool onDevice(const SystemLock& lock, dev_t device)
{
    return lock.major == major(device) && lock.minor == minor(device);
}

bool onFile(const SystemLock& lock, const struct stat& st)
{
    return onDevice(lock, st.st_dev) && lock.node == quint64(st.st_ino);
}

// A lock over the one byte `at`: the form of a holder's marks.
bool overByte(const SystemLock& lock, qint64 at)
{
    return lock.start == at && lock.end == at;
}

// A running process, from the system's record of it.
struct Process
{
    qint64 pid = 0;
    QString name;   // the system's name for its program (its file's, up to 15 characters)
    uid_t uid = 0;  // effective
    std::vector<gid_t> groups;
};

std::optional<Process> processOf(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    Process p;
    p.pid = pid;
    bool uidRead = false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields.at(0) == "Name:")
            p.name = QString::fromLocal8Bit(line.mid(line.indexOf(':') + 1).trimmed());
        else if (fields.size() >= 3 && fields.at(0) == "Uid:")
            p.uid = uid_t(fields.at(2).toULong(&uidRead));
        else if (fields.size() >= 3 && fields.at(0) == "Gid:")
            p.groups.push_back(gid_t(fields.at(2).toULong()));
        else if (fields.at(0) == "Groups:")
            for (qsizetype i = 1; i < fields.size(); ++i)
                if (!fields.at(i).isEmpty())
                    p.groups.push_back(gid_t(fields.at(i).toULong()));
    }
    if (!uidRead)
        return std::nullopt;
    return p;
}

// Whether the folder's mode lets the process write it (the administrator may write any).
bool mayWrite(const Process& p, const struct stat& folder)
{
    if (p.uid == 0)
        return true;
    if (p.uid == folder.st_uid)
        return (folder.st_mode & S_IWUSR) != 0;
    for (const gid_t g : p.groups)
        if (g == folder.st_gid)
            return (folder.st_mode & S_IWGRP) != 0;
    return (folder.st_mode & S_IWOTH) != 0;
}

// The holder's own word, read from its lock file through its open descriptor (a file that has
// lost its name included), when the system lets this user see that process's files.
QString ownWordOf(qint64 pid, dev_t device, quint64 node)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(fds.filePath(fd));
        struct stat st;
        if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device
            || (quint64(st.st_ino) & kNodeBits) != node || st.st_uid != ::geteuid())
            continue;
        const int own = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (own < 0)
            continue;
        struct stat opened;
        QString word;
        if (::fstat(own, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == st.st_ino)
            word = nameIn(own);
        ::close(own);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

FolderHolder holderFrom(const Process& p, dev_t device, quint64 node)
{
    FolderHolder holder;
    holder.pid = p.pid;
    holder.user = userName(p.uid);
    holder.ofThisUser = p.uid == ::geteuid();
    holder.program = holder.ofThisUser ? ownWordOf(p.pid, device, node) : QString();
    if (holder.program.isEmpty())
        holder.program = p.name;
    return holder;
}

// A process that may write the folder and holds the lock of a file of the folder's disk whose
// node number (its lower 62 bits) is `node`: a program holding its lock file.
std::optional<FolderHolder> writerHolding(const std::vector<SystemLock>& locks, quint64 node, const struct stat& folder)
{
    for (const SystemLock& lock : locks) {
        if (lock.kind != "FLOCK" || !lock.write || !onDevice(lock, folder.st_dev) || (lock.node & kNodeBits) != node)
            continue;
        if (const std::optional<Process> p = processOf(lock.pid); p && mayWrite(*p, folder))
            return holderFrom(*p, folder.st_dev, node);
    }
    return std::nullopt;
}

// Whether the file of the folder's disk whose node number is `node` is this folder's lock file:
// the file now at its name (`current`, checked from the folder), or one that a holder of this
// folder marked back with a write lock over the byte that names the folder (the lock file under
// a running program deleted, renamed or replaced). A write lock is taken only through a
// descriptor open for writing, which only the lock file's owner can have.
bool thisFoldersLockFile(const std::vector<SystemLock>& locks, quint64 node, const struct stat& folder,
                         const std::optional<struct stat>& current)
{
    if (current && current->st_dev == folder.st_dev && (quint64(current->st_ino) & kNodeBits) == node)
        return true;
    const qint64 back = qint64(markOf(folder.st_ino));
    for (const SystemLock& lock : locks)
        if (lock.kind != "FLOCK" && lock.write && onDevice(lock, folder.st_dev) && (lock.node & kNodeBits) == node
            && overByte(lock, back))
            return true;
    return false;
}

// Who holds the folder through a mark (but the mark at `own`, this holder's): a running program
// that may write the folder and holds the lock file the mark names, whatever became of that
// file's name. A mark counts only when it names this folder's lock file (thisFoldersLockFile):
// a lock over the byte of another file (a program's lock file of another folder, a daemon's
// file that the system's list shows to everyone) is nobody's mark, and a lock of anyone who may
// not write the folder holds nothing. Where the system keeps its list of locks from this user,
// no mark can be told from a reader's lock: none counts, and the lock file alone holds the
// folder.
std::optional<FolderHolder> markedHolder(int folderFd, off_t own)
{
    struct stat folder;
    if (::fstat(folderFd, &folder) != 0)
        return std::nullopt;
    const std::optional<std::vector<SystemLock>> locks = systemLocks();
    if (!locks)
        return std::nullopt;
    std::optional<struct stat> current;
    if (struct stat st; ::fstatat(folderFd, QFile::encodeName(FolderLock::fileName()).constData(), &st,
                                  AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        current = st;
    for (const SystemLock& lock : *locks) {
        if (lock.kind == "FLOCK" || !onFile(lock, folder) || lock.start < 1 || !overByte(lock, lock.start)
            || lock.start == own)
            continue;
        const quint64 node = quint64(lock.start - 1);
        if (!thisFoldersLockFile(*locks, node, folder, current))
            continue;
        if (std::optional<FolderHolder> holder = writerHolding(*locks, node, folder))
            return holder;
    }
    return std::nullopt;
}

// Who holds the lock of the file `file` (found at the lock's name): a holder that may write the
// folder, else nothing (`readers` says whether only those who may not held it).
std::optional<FolderHolder> fileHolder(const struct stat& file, int folderFd, bool* readers = nullptr)
{
    struct stat folder;
    const std::optional<std::vector<SystemLock>> locks = systemLocks();
    if (!locks || ::fstat(folderFd, &folder) != 0)
        return std::nullopt;
    bool anyone = false;
    for (const SystemLock& lock : *locks) {
        if (lock.kind != "FLOCK" || !onFile(lock, file))
            continue;
        if (const std::optional<Process> p = processOf(lock.pid)) {
            anyone = true;
            if (mayWrite(*p, folder))
                return holderFrom(*p, file.st_dev, quint64(file.st_ino) & kNodeBits);
        }
    }
    if (readers)
        *readers = anyone;
    return std::nullopt;
}

} // namespace

QString FolderHolder::named() const
{
    return QStringLiteral("البرنامج %1 (العملية %2، المستخدم %3)").arg(program, QString::number(pid), user);
}

FolderLock::~FolderLock()
{
    if (folderFd >= 0)
        ::close(folderFd); // releases the folder's mark
    if (fd >= 0)
        ::close(fd); // releases the file's lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, const QString& program, int waitMs,
                                             FolderHolder* holder, QString* refusal)
{
    if (holder)
        *holder = {};
    if (refusal)
        refusal->clear();
    const int folderFd = openFolder(folder);
    if (folderFd < 0) {
        if (refusal)
            *refusal = lockNotMadeRefusal(lockPath(folder), errno);
        return nullptr;
    }
    const QString absolute = QDir(folder).absolutePath();
    const QByteArray path = QFile::encodeName(lockPath(folder));
    const QDeadlineTimer deadline(waitMs);
    // Not taken: `why` when it is said at once, or the holder once the wait is over.
    const auto notTaken = [&](const QString& why) -> std::unique_ptr<FolderLock> {
        ::close(folderFd);
        if (refusal)
            *refusal = why;
        return nullptr;
    };
    // Held by a program: another user's is named at once; this user's may be ending.
    const auto heldBy = [&](const FolderHolder& who) -> std::optional<std::unique_ptr<FolderLock>> {
        if (!who.ofThisUser)
            return notTaken(heldByAnotherUserRefusal(absolute, who));
        if (!deadline.hasExpired())
            return std::nullopt;
        if (holder)
            *holder = who;
        return notTaken(QString());
    };
    for (;; QThread::msleep(50)) {
        // A program that holds the folder through a lock file gone from its name.
        if (const std::optional<FolderHolder> who = markedHolder(folderFd, 0)) {
            if (auto out = heldBy(*who))
                return std::move(*out);
            continue;
        }
        const LockFile file = openLockFile(folder, true);
        if (file.fd < 0) {
            // A lock file that a running program holds is not one to remove: that program is named.
            struct stat st;
            if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
                if (const std::optional<FolderHolder> who = fileHolder(st, folderFd)) {
                    if (auto out = heldBy(*who))
                        return std::move(*out);
                    continue;
                }
            return notTaken(file.refusal);
        }
        struct stat locked;
        ::fstat(file.fd, &locked);
        if (!lockNow(file.fd)) {
            bool readers = false;
            const std::optional<FolderHolder> who = fileHolder(locked, folderFd, &readers);
            if (who && !who->ofThisUser) {
                // Held by another user's process that opened it while it allowed more.
                ::close(file.fd);
                return notTaken(lockHeldByAnotherUserRefusal(lockPath(folder), who->pid, who->user));
            }
            if (!who && readers) {
                // Held only by processes that may not write the folder (they opened it while it
                // let others read it): that lock counts for nothing. The file gives way to a new
                // one, which only its owner can open.
                struct stat named;
                if (::lstat(path.constData(), &named) == 0 && named.st_ino == locked.st_ino && named.st_dev == locked.st_dev)
                    ::unlink(path.constData());
                ::close(file.fd);
                continue;
            }
            const QString word = nameIn(file.fd);
            ::close(file.fd);
            if (who) {
                FolderHolder named = *who;
                if (!word.isEmpty())
                    named.program = word;
                if (auto out = heldBy(named))
                    return std::move(*out);
                continue;
            }
            // The system does not say who holds it.
            if (deadline.hasExpired())
                return notTaken(heldByAnUnnamedProgramRefusal(absolute));
            continue;
        }
        // Held: still the file at the lock's name (not replaced meanwhile)?
        struct stat named;
        if (::lstat(path.constData(), &named) != 0 || named.st_ino != locked.st_ino || named.st_dev != locked.st_dev) {
            ::close(file.fd);
            continue;
        }
        // The lock file marked back as this folder's (a write lock over the byte that names the
        // folder), then the folder's mark. A program that took the folder meanwhile through
        // another lock file (the name deleted between the two starts) keeps it.
        struct stat folderNode;
        if (::fstat(folderFd, &folderNode) != 0) {
            const int error = errno;
            ::close(file.fd);
            return notTaken(lockNotMadeRefusal(lockPath(folder), error));
        }
        if (!lockByte(file.fd, F_WRLCK, markOf(folderNode.st_ino)) && (errno == EAGAIN || errno == EACCES)) {
            // Someone else locks that byte of it: a process that opened the file while it let
            // others read it. The file gives way to a new one, which only its owner can open.
            ::unlink(path.constData());
            ::close(file.fd);
            continue;
        }
        const off_t mark = markOf(locked.st_ino);
        if (lockByte(folderFd, F_RDLCK, mark) && markedHolder(folderFd, mark)) {
            lockByte(folderFd, F_UNLCK, mark);
            ::close(file.fd);
            continue;
        }
        // Written over the start of the file, never cut: the first line names the holder.
        const QByteArray name = program.toUtf8() + '\n';
        if (::pwrite(file.fd, name.constData(), size_t(name.size()), 0) == name.size())
            ::fdatasync(file.fd);
        return std::unique_ptr<FolderLock>(new FolderLock(file.fd, folderFd));
    }
}

void FolderLock::removeFile()
{
    const QByteArray name = QFile::encodeName(fileName());
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlinkat(folderFd, name.constData(), 0);
}

QString FolderLock::holderOf(const QString& folder)
{
    const int folderFd = openFolder(folder);
    if (folderFd < 0)
        return {};
    QString name;
    if (const std::optional<FolderHolder> who = markedHolder(folderFd, 0)) {
        name = who->program;
    } else {
        struct stat st;
        if (::lstat(QFile::encodeName(lockPath(folder)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            if (const std::optional<FolderHolder> who = fileHolder(st, folderFd))
                name = who->program;
    }
    ::close(folderFd);
    return name;
}

} // namespace sys
