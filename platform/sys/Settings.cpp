#include "platform/sys/Settings.h"

#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sys {

namespace {
QString customPath;

// Why a write into `folder` failed when the writer does not say: no space left, a folder that
// cannot be written, or an input/output error.
int writeErrorIn(const QString& folder)
{
    struct statvfs fs;
    const QByteArray path = QFile::encodeName(folder);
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

QString keyOf(const QString& section, const QString& key)
{
    return section + u'/' + key;
}
} // namespace

QString settingsPath()
{
    return customPath.isEmpty() ? programFolder() + QStringLiteral("settings.ini") : customPath;
}

void setSettingsPath(const QString& path)
{
    customPath = path;
}

bool readBool(const QString& section, const QString& key, bool defaultValue)
{
    const QSettings s(settingsPath(), QSettings::IniFormat);
    const QVariant v = s.value(keyOf(section, key));
    if (!v.isValid())
        return defaultValue;
    const QString t = v.toString().trimmed();
    bool isNumber = false;
    const int n = t.toInt(&isNumber);
    if (isNumber)
        return n != 0;
    return t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

int readInt(const QString& section, const QString& key, int defaultValue)
{
    const QSettings s(settingsPath(), QSettings::IniFormat);
    bool ok = false;
    const int n = s.value(keyOf(section, key)).toString().trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

QString readString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QSettings s(settingsPath(), QSettings::IniFormat);
    return s.value(keyOf(section, key), defaultValue).toString();
}

bool contains(const QString& section, const QString& key)
{
    const QSettings s(settingsPath(), QSettings::IniFormat);
    return s.contains(keyOf(section, key));
}

void writeValue(const QString& section, const QString& key, const QVariant& value)
{
    writeIniValues(settingsPath(), {{keyOf(section, key), value}});
}

void writeIniValues(const QString& path, const QList<std::pair<QString, QVariant>>& values)
{
    const QFileInfo target(path);
    // A name of its own each time: Qt keeps what it read of a settings file by its name.
    const QString part = target.dir().filePath(
        u'.' + target.fileName() + u'.' + QString::number(QRandomGenerator::system()->generate(), 16)
        + QStringLiteral(".part"));
    try {
        if (target.exists())
            copyReplace(path, part, Access::OwnerOnly);
        {
            QSettings s(part, QSettings::IniFormat);
            for (const auto& [key, value] : values)
                s.setValue(key, value);
            s.sync();
            if (s.status() != QSettings::NoError)
                throw fileFailure(QStringLiteral("Impossible d'écrire"), path, writeErrorIn(target.absolutePath()));
        }
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        replaceFile(part, path);
    } catch (const text::Error& e) {
        QFile::remove(part);
        // The user knows settings.ini, not the file it is written into first.
        QString message = e.message();
        throw text::Error(message.replace(QDir::toNativeSeparators(part), QDir::toNativeSeparators(path)), e.kind());
    }
}

} // namespace sys
