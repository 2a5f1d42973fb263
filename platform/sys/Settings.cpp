#include "platform/sys/Settings.h"

#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>


namespace sys {

namespace {
QString customPath;

QString keyOf(const QString& section, const QString& key)
{
    return section + u'/' + key;
}

// A settings file whose lines the INI reader does not take, even once cleaned.
QString settingsFormatMessage(const QString& path)
{
    return QStringLiteral("تعذرت قراءة الملف %1: في أحد أسطره ما لا يفهمه البرنامج، فلم يكتب فيه شيء. "
                          "صحح هذا السطر أو ضع مكان الملف نسخة سليمة منه ثم أعد المحاولة.")
        .arg(QDir::toNativeSeparators(path));
}

// The file's bytes as the INI reader takes them whole: without the UTF-8 byte-order mark a
// text editor may put first, each line commented with "#" commented with ";" (the reader's
// own mark), so that reading it is no error and a write that fails is told as one.
QByteArray readableIni(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray bare = line.trimmed();
        if (bare.startsWith('#'))
            line = ';' + bare.mid(1);
    }
    return lines.join('\n');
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
        if (target.exists()) {
            // The temporary file is synced when it is put in place.
            const QByteArray bytes = readableIni(readFile(path));
            QFile copy(part);
            if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                || !copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                || copy.write(bytes) != bytes.size() || !copy.flush())
                throw fileFailure(QStringLiteral("Impossible d'écrire"), path, writeErrorIn(target.absolutePath()));
        }
        {
            QSettings s(part, QSettings::IniFormat);
            // What the reader could not take would be lost from the file written: none of it is.
            if (s.status() == QSettings::FormatError)
                throw text::Error(settingsFormatMessage(path), text::Error::Kind::File);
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
