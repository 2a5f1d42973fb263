#include "core/data/ProgramSettings.h"

#include "platform/sys/Settings.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace coredata {

ProgramSettings::ProgramSettings(const QString& programDir) : filePath(QDir(programDir).filePath(fileName()))
{
}

bool ProgramSettings::exists() const
{
    return QFileInfo::exists(filePath);
}

DatabaseKeys ProgramSettings::databaseKeys() const
{
    const QSettings s(filePath, QSettings::IniFormat);
    return {s.value(QStringLiteral("Database/Password")).toString(),
            s.value(QStringLiteral("Database/FormerPassword")).toString()};
}

bool ProgramSettings::passwordChanged() const
{
    const QSettings s(filePath, QSettings::IniFormat);
    return s.value(QStringLiteral("PasswordUpdate/Changed"), false).toBool();
}

void ProgramSettings::setPasswordChanged()
{
    sys::writeIniValues(filePath, {{QStringLiteral("PasswordUpdate/Changed"), 1}});
}

QString ProgramSettings::accessCodeHash() const
{
    const QSettings s(filePath, QSettings::IniFormat);
    return s.value(QStringLiteral("Institution/AccessCodeHash")).toString();
}

} // namespace coredata
