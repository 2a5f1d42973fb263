#pragma once
// settings.ini of the program folder: the database keys, the one-time key change flag and the
// institution access code (as a salted hash), read and written as written (sys::IniText). Key
// values are never logged nor shown. Each read throws text::Error (kind File) naming the cause
// when the name holds no regular file (a fifo is refused at once) or it cannot be read.
#include <QString>

namespace coredata {

struct DatabaseKeys
{
    QString current; // [Database] Password: the key of both files in normal work
    QString former;  // [Database] FormerPassword: the key of files made before the change
};

class ProgramSettings
{
public:
    explicit ProgramSettings(const QString& programDir);

    static QString fileName() { return QStringLiteral("settings.ini"); }
    QString path() const { return filePath; }
    // Something is there under the name (a link that leads nowhere included).
    bool exists() const;

    DatabaseKeys databaseKeys() const;
    // [PasswordUpdate] Changed, read as every Boolean of the program is (sys::boolFromText);
    // false when absent or not a Boolean.
    bool passwordChanged() const;
    // Writes [PasswordUpdate] Changed=1 (the integer, as the flag has always been written).
    void setPasswordChanged();
    // [Institution] AccessCodeHash: the encoded hash of the institution access code.
    QString accessCodeHash() const;

private:
    QString filePath;
};

} // namespace coredata
