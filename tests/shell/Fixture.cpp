#include "Fixture.h"

#include "tests/common/ProgramData.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>

namespace fixture {

QString signInPassword()
{
    return QStringLiteral("Sesame7");
}

Program::Program()
{
    coredata::BuildOptions o;
    o.folder = folder();
    o.dataDir = testdata::copyDataDir(scratch.path(), {QStringLiteral("Fonction")});
    o.signInPassword = signInPassword();
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
}

QString Program::path(const QString& fileName) const
{
    return QDir(folder()).filePath(fileName);
}

std::unique_ptr<db::Connection> Program::connect(const QString& fileName) const
{
    auto c = std::make_unique<db::Connection>();
    c->open(path(fileName), coredata::ProgramSettings(folder()).databaseKeys().current);
    return c;
}

void Program::exec(const QString& fileName, const QString& sql) const
{
    connect(fileName)->exec(sql);
}

QStringList Program::jobTitles(const QString& fileName) const
{
    const auto c = connect(fileName);
    db::Statement rows(*c, QStringLiteral("SELECT \"Fonction\" FROM \"Fonction\" ORDER BY rowid"));
    QStringList titles;
    while (rows.step())
        titles << rows.textValue(0);
    return titles;
}

} // namespace fixture
