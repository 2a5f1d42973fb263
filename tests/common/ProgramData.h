#pragma once
// The data folder that test databases are built from: the settings template, the start-up rows
// and only the reference tables a test names, so the build stays quick.
#include <QDir>
#include <QFile>
#include <QStringList>

namespace testdata {

// The repository (CTest sets QASREL_SOURCE_DIR for every test).
inline QString sourceDir()
{
#ifdef QASREL_SOURCE_FALLBACK
    return qEnvironmentVariable("QASREL_SOURCE_DIR", QStringLiteral(QASREL_SOURCE_FALLBACK));
#else
    return qEnvironmentVariable("QASREL_SOURCE_DIR");
#endif
}

// Copies data/settings, data/seed and the named data/tables files into `into`; returns it.
inline QString copyDataDir(const QString& into, const QStringList& tables = {})
{
    const QDir src(sourceDir() + QStringLiteral("/data"));
    const QDir out(into);
    const auto copy = [&](const QString& relative) {
        out.mkpath(QFileInfo(relative).path());
        QFile::copy(src.filePath(relative), out.filePath(relative));
    };
    copy(QStringLiteral("settings/settings.ini.in"));
    for (const QString& name : QDir(src.filePath(QStringLiteral("seed"))).entryList({QStringLiteral("*.csv")}))
        copy(QStringLiteral("seed/") + name);
    for (const QString& table : tables)
        copy(QStringLiteral("tables/") + table + QStringLiteral(".csv"));
    return out.path();
}

} // namespace testdata
