#include "platform/net/Installer.h"

#include "platform/sys/Files.h"
#include "platform/sys/Process.h"
#include "platform/text/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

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

QString fileSha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool makeExecutable(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
}

QString writeLauncher(const QString& programDir)
{
    try {
        sys::writeFile(launcherPath(programDir), QByteArray(kLauncherScript, qsizetype(sizeof kLauncherScript - 1)));
    } catch (const text::Error& e) {
        return e.message();
    }
    return {};
}

QString startLauncher(const QString& programDir)
{
    const QStringList args{launcherPath(programDir), installerPath(programDir)};
    if (!sys::startDetached(u"/bin/sh"_s, args, programDir))
        return u"Cannot start /bin/sh "_s + args.first();
    return {};
}

} // namespace net
