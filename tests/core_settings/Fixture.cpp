/*
 * Builds a program folder from the repository data through testdata::copyDataDir, with no
 * reference tables, then starts a TDataModule1 over it and collects every error message it reports
 * in errors. currentKey and formerKey read settings.ini again at each call. insert and count work
 * on any connection the test passes them.
 */
#include "Fixture.h"

#include "tests/common/ProgramData.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fixture {


Program::Program()
{
    coredata::BuildOptions o;
    o.folder = folder();
    o.dataDir = testdata::copyDataDir(scratch.path());
    o.signInPassword = u"qasrel"_s;
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
    module = std::make_unique<TDataModule1>(folder());
    // Set before DataModuleCreate so that errors raised by the start itself land in errors, which
    // the warning below prints.
    module->showError = [this](const text::Error& e) { errors << e.message(); };
    module->DataModuleCreate();
    if (!module->startCompleted())
        qWarning() << "data module start:" << errors;
}

Program::~Program() = default;

QString Program::path(const QString& fileName) const
{
    return QDir(folder()).filePath(fileName);
}

QString Program::currentKey() const
{
    return coredata::ProgramSettings(folder()).databaseKeys().current;
}

QString Program::formerKey() const
{
    return coredata::ProgramSettings(folder()).databaseKeys().former;
}

void insert(db::Connection& connection, const QString& table, const Row& values)
{
    QStringList names, marks;
    for (const auto& v : values) {
        names << db::quoteIdentifier(v.first);
        marks << u"?"_s;
    }
    const QString into = u"INSERT INTO "_s + db::quoteIdentifier(table);
    // An empty Row becomes "INSERT INTO ... DEFAULT VALUES", since an empty column list is not
    // valid SQL; {("A", x), ("B", y)} on table T gives INSERT INTO "T" ("A", "B") VALUES (?, ?).
    db::Statement st(connection, values.empty() ? into + u" DEFAULT VALUES"_s
                                                : into + u" ("_s + names.join(u", "_s) + u") VALUES ("_s
                                                      + marks.join(u", "_s) + u')');
    // Parameters are numbered from 1, in the order of values.
    int i = 1;
    for (const auto& v : values)
        st.bind(i++, v.second);
    st.exec();
}

qint64 count(db::Connection& connection, const QString& table)
{
    return db::countRows(connection, table);
}

} // namespace fixture
