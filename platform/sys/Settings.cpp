#include "platform/sys/Settings.h"

#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QSettings>

namespace sys {

namespace {
QString customPath;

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
    QSettings s(settingsPath(), QSettings::IniFormat);
    s.setValue(keyOf(section, key), value);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw text::Error(QStringLiteral("Impossible d'écrire le fichier %1").arg(settingsPath()),
                          text::Error::Kind::File);
}

} // namespace sys
