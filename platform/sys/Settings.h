#pragma once
// settings.ini in the program folder (INI format). Values are never logged: some keys hold
// passwords.
#include <QString>
#include <QVariant>

namespace sys {

// Full path of settings.ini (the program folder unless a test chose another file).
QString settingsPath();
void setSettingsPath(const QString& path);  // tests; empty = the program folder's file

bool readBool(const QString& section, const QString& key, bool defaultValue);
int readInt(const QString& section, const QString& key, int defaultValue);
QString readString(const QString& section, const QString& key, const QString& defaultValue = {});
bool contains(const QString& section, const QString& key);
// Writes and flushes at once; throws text::Error with kind File when the file can't be written.
void writeValue(const QString& section, const QString& key, const QVariant& value);

} // namespace sys
