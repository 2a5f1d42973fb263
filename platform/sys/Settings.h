#pragma once
// settings.ini in the program folder (INI format). Values are never logged: some keys hold
// passwords.
#include <QString>
#include <QList>
#include <QVariant>

#include <utility>

namespace sys {

// Full path of settings.ini (the program folder unless a test chose another file).
QString settingsPath();
void setSettingsPath(const QString& path);  // tests; empty = the program folder's file

bool readBool(const QString& section, const QString& key, bool defaultValue);
int readInt(const QString& section, const QString& key, int defaultValue);
QString readString(const QString& section, const QString& key, const QString& defaultValue = {});
bool contains(const QString& section, const QString& key);
// Writes at once through writeIniValue(); throws text::Error with kind File when the file
// can't be written, and settings.ini is then as it was.
void writeValue(const QString& section, const QString& key, const QVariant& value);

// Writes values ("Section/Key") into the INI file at `path`: the whole file is written beside
// it and put in its place by sys::replaceFile(), so a full disk or a cut leaves the former
// file whole, never an empty one. The file is made readable by its owner only (it holds the
// database keys). Throws text::Error with kind File.
void writeIniValues(const QString& path, const QList<std::pair<QString, QVariant>>& values);

} // namespace sys
