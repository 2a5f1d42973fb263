#pragma once
// settings.ini in the program folder (INI format), read and written as written. Values are never
// logged: some keys hold passwords.
//
// A line "[Section]" opens a section, "Key=value" gives a value, blank lines and lines starting
// with ";" or "#" are comments; a UTF-8 byte-order mark first is skipped, lines may end with
// CR LF. Sections and keys are found whatever their case. A value is the text after the first
// "=", without the blanks around it and without a pair of double quotes that encloses all of it;
// nothing else in it is read any other way (a comma is a comma, a backslash a backslash). A
// write changes the line of its key alone (or adds the key at the end of its section, or the
// section at the end of the file): every other line stays as it was, byte for byte.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace sys {

// The text of an INI file, line by line.
class IniText
{
public:
    static IniText parse(const QByteArray& bytes);

    // True when every line is blank, a comment, a section or a key with its value: only then is
    // the file written (a line the program does not understand would be lost or misread).
    bool understood() const { return allUnderstood; }
    // The value of the first line of `key` in `section`; nothing when there is none.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Writes the value on the line of the key (the key kept as it is spelled there), or adds it.
    // A value is written as it is; one that reading would change (blanks around it, quotes
    // around all of it) is written between double quotes, so that it reads back the same.
    // Throws text::Error for a value of more than one line, which a line cannot hold.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes every line of the key in the section.
    void remove(const QString& section, const QString& key);
    QByteArray bytes() const;

private:
    enum class Kind { Blank, Comment, Section, Key, NotUnderstood };
    struct Line
    {
        QByteArray text; // without its end
        QByteArray end;  // "\n", "\r\n", or nothing on a last line without one
        Kind kind = Kind::Blank;
        QString section; // the section of a key line; the name of a section line
        QString key;
        QString value;
    };
    QByteArray lineEnd() const;

    QByteArray byteOrderMark;
    std::vector<Line> lines;
    bool allUnderstood = true;
};

// A Boolean as the program reads it everywhere: "1", "true", "yes", "on" are true, "0",
// "false", "no", "off" false (case ignored; any other whole number is true); nothing for any
// other text. The program writes "1" and "0".
std::optional<bool> boolFromText(const QString& text);

// The INI file at `path` as it is written; empty when there is none. Only a regular file is
// read (links followed): a fifo is refused at once, never waited on. Throws text::Error (kind
// File) naming the cause when the name holds no regular file or the file cannot be read.
IniText readIni(const QString& path);

// Full path of settings.ini (the program folder unless a test chose another file).
QString settingsPath();
void setSettingsPath(const QString& path);  // tests; empty = the program folder's file

// Values of settings.ini for what can go on without them (the support contact, the update
// server): a file that cannot be read counts as empty. What the program cannot do without (the
// database keys) is read through readIni(), which names the cause.
bool readBool(const QString& section, const QString& key, bool defaultValue);
int readInt(const QString& section, const QString& key, int defaultValue);
QString readString(const QString& section, const QString& key, const QString& defaultValue = {});
bool contains(const QString& section, const QString& key);
// Writes at once through writeIniValues(); throws text::Error with kind File when the file
// can't be written, and settings.ini is then as it was.
void writeValue(const QString& section, const QString& key, const QVariant& value);

// Writes values ("Section/Key") into the INI file at `path`; a Boolean is written "1" or "0",
// any other value as its text. When `path` is a symbolic link, the file it leads to is written,
// in its own folder, and the link stays; a name that holds no regular file (a fifo, a folder)
// is refused at once. The whole file is written beside it and put in its place by
// sys::replaceFile(), so a full disk or a cut leaves the former file whole, never an empty one.
// A file with a line the program does not understand is not written (settingsFormatMessage),
// nor one whose mode does not let the running user write it (readOnlySettingsMessage): a file
// made read-only is never replaced.
// The file is made readable by its owner only (it holds the database keys). Throws text::Error
// with kind File.
void writeIniValues(const QString& path, const QList<std::pair<QString, QVariant>>& values);

// A settings file made read-only: nothing is written into it.
QString readOnlySettingsMessage(const QString& path);

// A settings file with a line the program does not understand: nothing is written into it.
QString settingsFormatMessage(const QString& path);

} // namespace sys
