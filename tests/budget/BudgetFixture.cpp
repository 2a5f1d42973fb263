#include "BudgetFixture.h"

#include "tests/common/ProgramData.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"
#include "platform/db/Statement.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace budgetfx {

BuiltDatabase::BuiltDatabase()
{
    coredata::BuildOptions o;
    o.folder = dir.path();
    o.dataDir = testdata::copyDataDir(scratch.path());
    o.signInPassword = u"qasrel"_s;
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
    connection = std::make_unique<db::Connection>();
    connection->open(QDir(dir.path()).filePath(u"Ledgora.mdb"_s),
                     coredata::ProgramSettings(dir.path()).databaseKeys().current);
}

std::vector<QVariantMap> BuiltDatabase::rows(const QString& table)
{
    std::vector<QVariantMap> out;
    db::Statement st(*connection, u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
    while (st.step()) {
        QVariantMap row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.value(i));
        out.push_back(row);
    }
    return out;
}

} // namespace budgetfx
