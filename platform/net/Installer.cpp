/*
 * Builds the update folder, installer and launcher paths from the program folder, and acts on the
 * installer only through a descriptor from openInstaller. openInstaller's type check happens on
 * that same descriptor, so the hash and the mode change both apply to the file that was checked.
 * The launcher is fixed script text, and the installer path reaches it only as an argument to sh.
 */
#include "platform/net/Installer.h"

#include "platform/sys/Files.h"
#include "platform/sys/Process.h"
#include "platform/text/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace net {

QString updateFolderPath(const QString& programDir)
{
    return QDir(programDir).absoluteFilePath(QString::fromUtf16(kUpdateFolder));
}

QString installerPath(const QString& programDir)
{
    return QDir(updateFolderPath(programDir)).absoluteFilePath(QString::fromUtf16(kInstallerName));
}

QString launcherPath(const QString& programDir)
{
    return QDir(programDir).absoluteFilePath(QString::fromUtf16(kLauncherName));
}

namespace {

// The installer as it stands under its name: a regular file itself, never through a link (it is
// made executable) nor a fifo (which would hold the check for ever); -1 for anything else.
int openInstaller(const QString& path)
{
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link. O_NONBLOCK keeps
    // open from waiting on a fifo that has no writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // A failed fstat is refused too, so any descriptor returned was seen as a regular file.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString fileSha256(const QString& path)
{
    const int fd = openInstaller(path);
    if (fd < 0)
        return {};
    QFile f;
    // AutoCloseHandle gives fd to QFile, which closes it with f; only a failed open leaves it to
    // be closed here.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error yields an empty string, which callers compare with a non-empty expected digest,
    // so it counts as a mismatch.
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool makeExecutable(const QString& path)
{
    const int fd = openInstaller(path);
    if (fd < 0)
        return false;
    // 0755 is read, write and execute for the owner, and read and execute for group and others.
    const bool made = ::fchmod(fd, 0755) == 0;
    ::close(fd);
    return made;
}

QString writeLauncher(const QString& programDir)
{
    try {
        // Subtracting one drops the array's terminating NUL, so the file ends on the script's last
        // newline.
        sys::writeFile(launcherPath(programDir), QByteArray(kLauncherScript, qsizetype(sizeof kLauncherScript - 1)));
    } catch (const text::Error& e) {
        return e.message();
    }
    return {};
}

QString startLauncher(const QString& programDir)
{
    const QStringList args{launcherPath(programDir), installerPath(programDir)};
    // Running the launcher through /bin/sh means it need not be executable itself, and the
    // installer path arrives as its $1.
    if (!sys::startDetached(u"/bin/sh"_s, args, programDir))
        return u"Cannot start /bin/sh "_s + args.first();
    return {};
}

} // namespace net
