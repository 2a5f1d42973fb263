#include "core/data/ProgramSettings.h"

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
    QSettings s(filePath, QSettings::IniFormat);
    s.setValue(QStringLiteral("PasswordUpdate/Changed"), 1);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw text::Error(QStringLiteral("Impossible d'écrire ") + filePath, text::Error::Kind::File);
}

QString ProgramSettings::accessCodeHash() const
{
    const QSettings s(filePath, QSettings::IniFormat);
    return s.value(QStringLiteral("Institution/AccessCodeHash")).toString();
}

} // namespace coredata
