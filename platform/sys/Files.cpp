#include "platform/sys/Files.h"

#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {
[[noreturn]] void fail(const QString& what, const QString& path, const QString& why)
{
    throw text::Error(QStringLiteral("%1 %2 : %3").arg(what, path, why), text::Error::Kind::File);
}
} // namespace

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool makePath(const QString& path)
{
    return QDir().mkpath(path);
}

void copyReplace(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Impossible de lire"), source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Impossible d'écrire"), target, out.errorString());
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            fail(QStringLiteral("Impossible de lire"), source, in.errorString());
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            fail(QStringLiteral("Impossible d'écrire"), target, out.errorString());
    }
    if (!out.commit())
        fail(QStringLiteral("Impossible d'écrire"), target, out.errorString());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        fail(QStringLiteral("Impossible d'écrire"), path, out.errorString());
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
    for (const QString end : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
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
    // Shared with the other copies; a cleaning in progress elsewhere ends first.
    lockFolder(fd, LOCK_SH);
}

CopyFolderLock::~CopyFolderLock()
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace sys
