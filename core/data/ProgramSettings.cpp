/*
 * Locates settings.ini in the program folder and reads or writes its keys through sys::readIni and
 * sys::writeIniValues. Each getter reads the whole file again, so nothing is cached and each call
 * sees writes made since construction.
 */
#include "core/data/ProgramSettings.h"

#include "platform/sys/Settings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace coredata {

ProgramSettings::ProgramSettings(const QString& programDir) : filePath(QDir(programDir).filePath(fileName()))
{
}

bool ProgramSettings::exists() const
{
    struct stat st;
    // lstat does not follow symbolic links, so a link whose target is missing still counts as
    // present.
    return ::lstat(QFile::encodeName(filePath).constData(), &st) == 0;
}

DatabaseKeys ProgramSettings::databaseKeys() const
{
    const sys::IniText ini = sys::readIni(filePath);
    // A missing section or key yields an empty string for that key instead of an error.
    return {ini.value(QStringLiteral("Database"), QStringLiteral("Password")).value_or(QString()),
            ini.value(QStringLiteral("Database"), QStringLiteral("FormerPassword")).value_or(QString())};
}

bool ProgramSettings::passwordChanged() const
{
    const auto changed = sys::readIni(filePath).value(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"));
    // An absent key and text that is not a Boolean both give false.
    return changed && sys::boolFromText(*changed).value_or(false);
}

void ProgramSettings::setPasswordChanged()
{
    sys::writeIniValues(filePath, {{QStringLiteral("PasswordUpdate/Changed"), 1}});
}

QString ProgramSettings::accessCodeHash() const
{
    return sys::readIni(filePath).value(QStringLiteral("Institution"), QStringLiteral("AccessCodeHash")).value_or(QString());
}

} // namespace coredata
