/*
 * Builds a program folder for the core tests from the repository's data folder. The constructor
 * copies the settings template, the Fonction table and every seed CSV into the scratch directory,
 * then has the builder make the program files in folder() with the password from signInPassword().
 * connect opens a file of that folder with the current database key read from settings.ini. exec
 * and jobTitles each open a connection of their own for that one call.
 */
#include "Fixture.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>

namespace fixture {

namespace {

// Empty when QASREL_SOURCE_DIR is unset, so the data folder then becomes "/data".
QString sourceDir()
{
    return qEnvironmentVariable("QASREL_SOURCE_DIR");
}

// Makes the subfolder first (for "tables/Fonction.csv" that is "tables"), since QFile::copy
// creates no folders and leaves an existing target as it is.
void copyInto(const QDir& from, const QDir& to, const QString& relative)
{
    to.mkpath(QFileInfo(relative).path());
    QFile::copy(from.filePath(relative), to.filePath(relative));
}

} // namespace

QString signInPassword()
{
    return QStringLiteral("Sesame7");
}

Program::Program()
{
    const QDir src(sourceDir() + QStringLiteral("/data"));
    const QDir data(scratch.path());
    copyInto(src, data, QStringLiteral("settings/settings.ini.in"));
    copyInto(src, data, QStringLiteral("tables/Fonction.csv"));
    for (const QString& name :
         QDir(src.filePath(QStringLiteral("seed"))).entryList({QStringLiteral("*.csv")}))
        copyInto(src, data, QStringLiteral("seed/") + name);
    coredata::BuildOptions o;
    o.folder = folder();
    o.dataDir = data.path();
    o.signInPassword = signInPassword();
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
}

QString Program::path(const QString& fileName) const
{
    return QDir(folder()).filePath(fileName);
}

// The key is read from settings.ini at each call, so a key written there since the last call is
// the one used.
std::unique_ptr<db::Connection> Program::connect(const QString& fileName) const
{
    auto c = std::make_unique<db::Connection>();
    c->open(path(fileName), coredata::ProgramSettings(folder()).databaseKeys().current);
    return c;
}

// The connection lives only for this one statement and is closed when the call returns.
void Program::exec(const QString& fileName, const QString& sql) const
{
    connect(fileName)->exec(sql);
}

QStringList Program::jobTitles(const QString& fileName) const
{
    const auto c = connect(fileName);
    // Ordered by rowid, so the titles come in the order the rows were stored.
    db::Statement rows(*c, QStringLiteral("SELECT \"Fonction\" FROM \"Fonction\" ORDER BY rowid"));
    QStringList titles;
    while (rows.step())
        titles << rows.textValue(0);
    return titles;
}

} // namespace fixture
