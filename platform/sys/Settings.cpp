/*
 * Keeps an INI file as a list of lines, each holding its raw bytes, its line end and what it was
 * read as, so an edit changes one line and bytes() returns everything else unchanged. The readers
 * reparse the file on every call through settingsText(), which treats an unreadable file as empty.
 * writeIniValues() resolves the target and checks its mode, then reads it and refuses a file with
 * a line that is not understood. It applies every value in memory and writes the file once.
 * customPath, set only through setSettingsPath(), sends every reader and writer to another file.
 */
#include "platform/sys/Settings.h"

#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace sys {

namespace {
// Empty means the program folder's settings.ini.
QString customPath;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString withoutBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && isBlank(text.at(from)))
        ++from;
    while (to > from && isBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

// A lone quote mark has size 1, so it is not a pair; two quote marks alone read as an empty value.
bool quotedWhole(const QString& text)
{
    return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
}

// "Section/Key" as the writers name a value.
std::pair<QString, QString> sectionAndKey(const QString& path)
{
    // Splits at the first slash: "Db/Key/x" gives section "Db" and key "Key/x". A name without a
    // slash falls in the empty section, which holds the lines before the first header.
    const qsizetype slash = path.indexOf(u'/');
    return slash < 0 ? std::pair{QString(), path} : std::pair{path.left(slash), path.mid(slash + 1)};
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

// settings.ini as the lenient readers take it: unreadable counts as empty.
IniText settingsText()
{
    try {
        return readIni(settingsPath());
    } catch (const text::Error&) {
        return {};
    }
}
} // namespace

IniText IniText::parse(const QByteArray& bytes)
{
    IniText ini;
    QByteArray body = bytes;
    // The mark is kept apart and written back first by bytes(), so it never becomes part of the
    // first line's name.
    if (body.startsWith("\xEF\xBB\xBF")) {
        ini.byteOrderMark = body.left(3);
        body.remove(0, 3);
    }
    QString section;
    qsizetype from = 0;
    while (from < body.size()) {
        Line line;
        // Each line keeps its own end: for "a=1", CR LF, "b=2", the lines are "a=1" ending in CR
        // LF and "b=2" with no end. A final newline adds no empty line, because from then equals
        // the size.
        const qsizetype newline = body.indexOf('\n', from);
        const qsizetype stop = newline < 0 ? body.size() : newline;
        line.text = body.mid(from, stop - from);
        line.end = newline < 0 ? QByteArray() : QByteArrayLiteral("\n");
        if (line.text.endsWith('\r') && newline >= 0) {
            line.text.chop(1);
            line.end = QByteArrayLiteral("\r\n");
        }
        from = stop + 1;
        // Lines are classified by their decoded, trimmed text, while line.text keeps the raw bytes
        // for writing back.
        const QString text = withoutBlanks(QString::fromUtf8(line.text));
        if (text.isEmpty()) {
            line.kind = Kind::Blank;
        } else if (text.startsWith(u';') || text.startsWith(u'#')) {
            line.kind = Kind::Comment;
        } else if (text.startsWith(u'[')) {
            if (text.endsWith(u']')) {
                line.kind = Kind::Section;
                section = line.section = withoutBlanks(text.mid(1, text.size() - 2));
            } else {
                line.kind = Kind::NotUnderstood;
            }
        } else if (const qsizetype equals = text.indexOf(u'='); equals > 0) {
            line.kind = Kind::Key;
            line.section = section;
            line.key = withoutBlanks(text.left(equals));
            line.value = withoutBlanks(text.mid(equals + 1));
            if (quotedWhole(line.value))
                line.value = line.value.mid(1, line.value.size() - 2);
        } else {
            line.kind = Kind::NotUnderstood;
        }
        ini.allUnderstood = ini.allUnderstood && line.kind != Kind::NotUnderstood;
        ini.lines.push_back(line);
    }
    return ini;
}

// When a key repeats, the first matching line wins and later ones are never read.
std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    for (const Line& line : lines)
        if (line.kind == Kind::Key && sameName(line.section, section) && sameName(line.key, key))
            return line.value;
    return std::nullopt;
}

// The first recorded end sets the style of added lines: a CR LF file gets CR LF, and a file with
// no line end gets LF.
QByteArray IniText::lineEnd() const
{
    for (const Line& line : lines)
        if (!line.end.isEmpty())
            return line.end;
    return QByteArrayLiteral("\n");
}

void IniText::setValue(const QString& section, const QString& key, const QString& value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw text::Error(QStringLiteral("القيمة %1/%2 على أكثر من سطر، ولا يكتب ملف الإعدادات إلا قيمة من سطر واحد.").arg(section, key),
                          text::Error::Kind::File);
    // Example: a value with a blank at each end would read back trimmed, so it is written inside
    // quotes. A value already enclosed in quotes gets a second pair, which reading strips again.
    const bool changedByReading = quotedWhole(value) || withoutBlanks(value) != value;
    const QByteArray written = (changedByReading ? u'"' + value + u'"' : value).toUtf8();
    for (Line& line : lines) {
        if (line.kind == Kind::Key && sameName(line.section, section) && sameName(line.key, key)) {
            // Keeps the raw bytes up to and including the first "=", so the key keeps its spelling
            // and blanks, and replaces everything after it. Only the first matching line changes.
            line.text = line.text.left(line.text.indexOf('=') + 1) + written;
            line.value = value;
            return;
        }
    }
    Line added;
    added.kind = Kind::Key;
    added.section = section;
    added.key = key;
    added.value = value;
    added.text = key.toUtf8() + '=' + written;
    added.end = lineEnd();
    // At the end of the section: after its last line that is not blank.
    std::optional<size_t> after;
    bool inSection = section.isEmpty(); // the lines before the first section
    // A header met inside the section ends it, so only the first section of that name is searched.
    // Example: with [A], x=1, a blank line and [B], a new A key lands at index 2, before the blank
    // line.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Kind::Section) {
            if (inSection)
                break;
            inSection = sameName(lines[i].section, section);
        }
        if (inSection && lines[i].kind != Kind::Blank)
            after = i;
    }
    // When there are no key lines before the first header, the key goes to the very top so it does
    // not fall into the first section.
    if (section.isEmpty() && !after) {
        lines.insert(lines.begin(), added);
        return;
    }
    if (!after) {
        // The last line gets an end so the header starts on its own line, and a blank line
        // separates the new section unless one is already there.
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = lineEnd();
        if (!lines.empty() && lines.back().kind != Kind::Blank)
            lines.push_back({QByteArray(), lineEnd(), Kind::Blank, {}, {}, {}});
        Line header;
        header.kind = Kind::Section;
        header.section = section;
        header.text = '[' + section.toUtf8() + ']';
        header.end = lineEnd();
        lines.push_back(header);
        lines.push_back(added);
        return;
    }
    // Without an end, the new line would be joined onto the one before it.
    if (lines[*after].end.isEmpty())
        lines[*after].end = lineEnd();
    lines.insert(lines.begin() + qsizetype(*after) + 1, added);
}

// Unlike setValue(), this removes every duplicate of the key.
void IniText::remove(const QString& section, const QString& key)
{
    std::erase_if(lines, [&](const Line& line) {
        return line.kind == Kind::Key && sameName(line.section, section) && sameName(line.key, key);
    });
}

// For an unchanged parse, the output equals the input byte for byte.
QByteArray IniText::bytes() const
{
    QByteArray out = byteOrderMark;
    for (const Line& line : lines)
        out += line.text + line.end;
    return out;
}

std::optional<bool> boolFromText(const QString& text)
{
    // Trims all whitespace. "-1" and "2" are true, while "1.0" is not a whole number and gives
    // nothing.
    const QString t = text.trimmed();
    bool isNumber = false;
    const qlonglong n = t.toLongLong(&isNumber);
    if (isNumber)
        return n != 0;
    for (const char* yes : {"true", "yes", "on"})
        if (t.compare(QLatin1StringView(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* no : {"false", "no", "off"})
        if (t.compare(QLatin1StringView(no), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

IniText readIni(const QString& path)
{
    struct stat st;
    // Nothing there (a link that leads nowhere included): no settings yet. Anything else is
    // read only when it is a regular file (readFile refuses the rest without waiting).
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return {};
    return IniText::parse(readFile(path));
}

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
    // Text that is not a Boolean gives the default, just as an absent key does.
    const std::optional<QString> v = settingsText().value(section, key);
    return v ? boolFromText(*v).value_or(defaultValue) : defaultValue;
}

int readInt(const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    // An absent key becomes empty text and fails toInt(); so do "12abc" and numbers beyond the int
    // range, and each gives the default.
    const int n = settingsText().value(section, key).value_or(QString()).trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

QString readString(const QString& section, const QString& key, const QString& defaultValue)
{
    return settingsText().value(section, key).value_or(defaultValue);
}

bool contains(const QString& section, const QString& key)
{
    return settingsText().value(section, key).has_value();
}

void writeValue(const QString& section, const QString& key, const QVariant& value)
{
    writeIniValues(settingsPath(), {{section + u'/' + key, value}});
}

QString settingsFormatMessage(const QString& path)
{
    return QStringLiteral("تعذرت قراءة الملف %1: في أحد أسطره ما لا يفهمه البرنامج، فلم يكتب فيه شيء. "
                          "صحح هذا السطر أو ضع مكان الملف نسخة سليمة منه ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path));
}

QString readOnlySettingsMessage(const QString& path)
{
    return QStringLiteral("لم يكتب البرنامج في الملف %1: هذا الملف للقراءة فقط، فبقي كما هو. "
                          "إن أردت أن يحفظ البرنامج فيه فاجعله قابلا للكتابة، ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path));
}

void writeIniValues(const QString& path, const QList<std::pair<QString, QVariant>>& values)
{
    // The file a link leads to, in its own folder; a fifo or a folder is refused here, at once.
    const QString target = replaceableFile(path);
    // A file made read-only stays as it is: it is not replaced by a writable one.
    if (!writableByItsMode(target))
        throw text::Error(readOnlySettingsMessage(path), text::Error::Kind::File);
    IniText ini = readIni(target);
    // What the program does not understand would be lost from the file written: none of it is.
    if (!ini.understood())
        throw text::Error(settingsFormatMessage(path), text::Error::Kind::File);
    // All values are applied in memory before the single write, so a multi-line value throws from
    // setValue() and none of the values reach the file.
    for (const auto& [name, value] : values) {
        const auto [section, key] = sectionAndKey(name);
        ini.setValue(section, key, valueText(value));
    }
    writeFile(target, ini.bytes(), Access::OwnerOnly);
}

} // namespace sys
