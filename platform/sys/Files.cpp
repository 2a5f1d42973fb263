#include "platform/sys/Files.h"

#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sys {

namespace {
[[noreturn]] void fail(const QString& what, const QString& path, const QString& why)
{
    throw text::Error(QStringLiteral("%1 %2 : %3").arg(what, path, why), text::Error::Kind::File);
}
} // namespace

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool makePath(const QString& path)
{
    return QDir().mkpath(path);
}

void copyReplace(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Impossible de lire"), source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Impossible d'écrire"), target, out.errorString());
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            fail(QStringLiteral("Impossible de lire"), source, in.errorString());
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            fail(QStringLiteral("Impossible d'écrire"), target, out.errorString());
    }
    if (!out.commit())
        fail(QStringLiteral("Impossible d'écrire"), target, out.errorString());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        fail(QStringLiteral("Impossible d'écrire"), path, out.errorString());
}

void writeTextFile(const QString& path, const QString& text)
{
    writeFile(path, text.toUtf8());
}

} // namespace sys
