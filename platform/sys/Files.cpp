#include "platform/sys/Files.h"

#include "platform/text/Error.h"
#include "platform/text/Failure.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {

std::function<void(const QString&)>& warningHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<void(const QString&)>& fileChangeHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// The new file is in place, but the folder that holds its name could not be synced.
QString folderNotSyncedWarning(const QString& target, int error)
{
    return QStringLiteral("تم حفظ الملف %1، لكن النظام لم يؤكد كتابة المجلد الذي يحمله على القرص (%2). "
                          "إذا انقطع التيار قبل أن يكتبه فقد تعود النسخة السابقة من الملف.")
        .arg(QDir::toNativeSeparators(target), text::systemReason(error));
}

// A symbolic link whose target does not exist.
QString danglingLinkMessage(const QString& link, const QString& target)
{
    return QStringLiteral("الملف %1 رابط إلى ملف غير موجود: %2. أعد الملف إلى مكانه أو احذف الرابط ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target));
}

text::Error notAFile(const QString& path)
{
    return text::failure(text::FailureCause::NotAFile, QDir::toNativeSeparators(path), text::Error::Kind::File);
}

[[noreturn]] void fail(const QString& what, const QString& path, int error)
{
    throw fileFailure(what, path, error);
}

QString cantWrite()
{
    return text::cannotWrite();
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Writes all of `bytes` to `fd`, going on after partial writes and interruptions; false with
// errno set on failure.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool syncPath(const QByteArray& path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    errno = error;
    return rc == 0;
}

mode_t modeFor(const QString& target, Access access)
{
    if (access == Access::OwnerOnly)
        return S_IRUSR | S_IWUSR;
    struct stat st;
    if (::stat(nativePath(target).constData(), &st) == 0)
        return st.st_mode & 07777;
    return 0666; // the user's umask applies
}

// A new temporary file for `target`, written by `fill` (which returns false with errno set);
// then put in place.
template <class Fill> void writeReplacing(const QString& target, Access access, Fill fill)
{
    const QString part = partFileFor(target);
    const QByteArray partPath = nativePath(part);
    ::unlink(partPath.constData());
    const mode_t mode = modeFor(target, access);
    aboutToChange(QStringLiteral("create ") + part);
    const int fd = ::open(partPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        fail(cantWrite(), target, errno);
    if (access == Access::OwnerOnly || mode != 0666)
        ::fchmod(fd, mode); // the umask does not narrow what the replaced file allowed
    int error = 0;
    aboutToChange(QStringLiteral("write ") + part);
    if (!fill(fd))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(partPath.constData());
        fail(cantWrite(), target, error);
    }
    replaceFile(part, target);
}

} // namespace

int writeErrorIn(const QString& folder)
{
    struct statvfs fs;
    const QByteArray path = nativePath(folder);
    if (::statvfs(path.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return EROFS;
        if (quint64(fs.f_bavail) * fs.f_frsize < 64 * 1024)
            return ENOSPC;
    }
    if (::access(path.constData(), W_OK) != 0)
        return EACCES;
    return EIO;
}

text::Error fileFailure(const QString& what, const QString& path, int error)
{
    return text::systemFailure(what, path, error);
}

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool makePath(const QString& path)
{
    return QDir().mkpath(path);
}

void replaceFile(const QString& temporary, const QString& target)
{
    const QByteArray from = nativePath(temporary);
    const QByteArray to = nativePath(target);
    auto failed = [&](int error) {
        ::unlink(from.constData());
        fail(cantWrite(), target, error);
    };
    if (!syncPath(from, O_RDONLY))
        failed(errno);
    aboutToChange(QStringLiteral("rename ") + temporary + QStringLiteral(" to ") + target);
    if (::rename(from.constData(), to.constData()) != 0)
        failed(errno);
    // The new name itself is written in the folder: synced too, or a power cut may bring the
    // former file back. A folder that cannot be synced (some network shares) has it already.
    // The new file is in place now: what goes wrong from here is a warning, not "not saved".
    const QByteArray folder = nativePath(QFileInfo(target).absolutePath());
    if (!syncPath(folder, O_RDONLY | O_DIRECTORY) && errno != EINVAL && errno != EROFS)
        warn(folderNotSyncedWarning(target, errno));
}

void setWarningHandler(std::function<void(const QString&)> handler)
{
    warningHandler() = std::move(handler);
}

void warn(const QString& text)
{
    if (const auto handler = warningHandler())
        handler(text);
    else
        qWarning().noquote() << text;
}

void setFileChangeHook(std::function<void(const QString& change)> hook)
{
    fileChangeHook() = std::move(hook);
}

void aboutToChange(const QString& change)
{
    if (const auto hook = fileChangeHook())
        hook(change);
}

QString replaceableFile(const QString& path)
{
    const QByteArray native = nativePath(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return path; // nothing there yet (or nothing the program can see: its use will say)
    if (S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(native.constData(), resolved))
            throw text::Error(danglingLinkMessage(path, QFile::symLinkTarget(path)), text::Error::Kind::File);
        const QString target = QFile::decodeName(resolved);
        if (::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode))
            throw notAFile(target);
        return target;
    }
    if (!S_ISREG(st.st_mode))
        throw notAFile(path);
    return path;
}

bool writableByItsMode(const QString& path)
{
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return true;
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    bool inGroup = st.st_gid == ::getegid();
    if (!inGroup) {
        gid_t groups[256];
        const int n = ::getgroups(256, groups);
        for (int i = 0; i < n && !inGroup; ++i)
            inGroup = groups[i] == st.st_gid;
    }
    return (st.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

void makeOwnerOnlyFolder(const QString& path)
{
    const QByteArray native = nativePath(path);
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        fail(cantWrite(), parent, errno ? errno : EACCES);
    aboutToChange(QStringLiteral("mkdir ") + path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        fail(cantWrite(), path, errno);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link the user made (to a shared folder, another disk): the folder it leads to is
        // used as it is, and who may use it is not this program's to change.
        if (::stat(native.constData(), &st) != 0)
            throw text::Error(danglingLinkMessage(path, QFile::symLinkTarget(path)), text::Error::Kind::File);
        if (!S_ISDIR(st.st_mode))
            throw notAFile(path);
        return;
    }
    if (::stat(native.constData(), &st) != 0)
        fail(cantWrite(), path, errno);
    if (!S_ISDIR(st.st_mode))
        throw notAFile(path);
    // A folder of an earlier version, made under the umask: what others could do goes.
    if (st.st_uid == ::geteuid() && (st.st_mode & 07077) != 0 && ::chmod(native.constData(), st.st_mode & S_IRWXU) != 0)
        fail(cantWrite(), path, errno);
}

namespace {

text::Error tooLarge(const QString& path)
{
    return text::failure(text::FailureCause::TooLarge, QDir::toNativeSeparators(path), text::Error::Kind::File);
}

// Opens a regular file for reading; a fifo does not block it, anything but a file is refused,
// and so is a file larger than `maxBytes` (when not negative).
int openToRead(const QString& path, qint64 maxBytes = -1)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(text::cannotRead(), path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw notAFile(path);
    }
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        ::close(fd);
        throw tooLarge(path);
    }
    return fd;
}

// Reads from `in` up to its end into `sink`; false with errno set when reading fails or the
// sink refuses.
template <class Sink> bool readAll(int in, Sink sink)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!sink(buffer, n))
            return false;
    }
}

} // namespace

QByteArray readFile(const QString& path, qint64 maxBytes)
{
    const int in = openToRead(path, maxBytes);
    QByteArray bytes;
    bool over = false;
    const bool read = readAll(in, [&](const char* data, ssize_t n) {
        over = maxBytes >= 0 && bytes.size() + n > maxBytes; // grown since it was opened
        if (!over)
            bytes.append(data, n);
        return !over;
    });
    const int error = errno;
    ::close(in);
    if (over)
        throw tooLarge(path);
    if (!read)
        fail(text::cannotRead(), path, error);
    return bytes;
}

QByteArray readHead(const QString& path, qint64 count, qint64 maxBytes, qint64* size)
{
    const int in = openToRead(path, maxBytes);
    struct stat st;
    ::fstat(in, &st);
    if (size)
        *size = st.st_size;
    QByteArray head(count, '\0');
    ssize_t n;
    do
        n = ::pread(in, head.data(), size_t(count), 0);
    while (n < 0 && errno == EINTR);
    const int error = errno;
    ::close(in);
    if (n < 0)
        fail(text::cannotRead(), path, error);
    head.truncate(n);
    return head;
}

void copyReplace(const QString& source, const QString& target, Access access, qint64 maxBytes)
{
    const int in = openToRead(source, maxBytes);
    int readError = 0;
    bool over = false;
    try {
        qint64 copied = 0;
        writeReplacing(target, access, [&](int out) {
            bool wrote = true;
            const bool read = readAll(in, [&](const char* data, ssize_t n) {
                copied += n;
                over = maxBytes >= 0 && copied > maxBytes; // grown since it was opened
                return !over && (wrote = writeAll(out, data, n));
            });
            if (!read && wrote && !over)
                readError = errno;
            return read;
        });
    } catch (const text::Error&) {
        ::close(in);
        if (over)
            throw tooLarge(source);
        if (readError != 0)
            fail(text::cannotRead(), source, readError);
        throw;
    }
    ::close(in);
}

void writeFile(const QString& path, const QByteArray& bytes, Access access)
{
    writeReplacing(path, access, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

void writeTextFile(const QString& path, const QString& text)
{
    writeFile(path, text.toUtf8());
}

namespace {

const QString kPartSuffix = QStringLiteral(".part");

// A descriptor of the folder itself, on which the programs' copies and cleanings lock.
int openFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool lockFolder(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Removes the folder's temporary files; the caller holds the folder alone.
QStringList removeParts(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!isPartFileName(entry.fileName()) || entry.isSymLink() || !entry.isFile())
            continue;
        if (QFile::remove(entry.filePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace

QString partFileFor(const QString& target)
{
    const QFileInfo t(target);
    return t.dir().filePath(QStringLiteral(".") + t.fileName() + kPartSuffix);
}

bool isPartFileName(const QString& fileName)
{
    for (const QString& end : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString suffix = kPartSuffix + end;
        // "." + at least one character + suffix
        if (fileName.size() > suffix.size() + 1 && fileName.startsWith(u'.') && fileName.endsWith(suffix))
            return true;
    }
    return false;
}

QStringList removeStaleParts(const QString& folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return {};
    QStringList removed;
    // A copy running into the folder holds it shared: then nothing is stale to us.
    if (lockFolder(fd, LOCK_EX | LOCK_NB))
        removed = removeParts(folder);
    ::close(fd); // releases the lock
    return removed;
}

QStringList removeStaleCopies(const QString& programDir)
{
    const QDir program(programDir);
    return removeStaleParts(program.path()) + removeStaleParts(program.filePath(QStringLiteral("Archive")));
}

CopyFolderLock::CopyFolderLock(const QString& folder) : fd(openFolder(folder))
{
    if (fd < 0)
        return; // a folder that cannot be opened cannot be written either: the copy fails
    if (lockFolder(fd, LOCK_EX | LOCK_NB))
        removeParts(folder);
    // Shared with the other copies; a cleaning in progress elsewhere ends first. Anyone who may
    // read the folder can lock it too: a lock that is held on and on is no cleaning, and the
    // copy goes on (its file is written and renamed under its own name all the same).
    const QDeadlineTimer giveUp(3000);
    while (!lockFolder(fd, LOCK_SH | LOCK_NB) && !giveUp.hasExpired())
        QThread::msleep(20);
}

CopyFolderLock::~CopyFolderLock()
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace sys
