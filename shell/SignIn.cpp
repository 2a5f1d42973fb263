/*
 * Implements the sign-in work on the database. The password check verifies the typed text against
 * every stored row. The job-title refresh counts the main table's rows with SQL, buffers every
 * update row in memory, and only then replaces the main rows inside one transaction. Both paths
 * reach the database through connectionOf, which throws db::Error when a table's connection is
 * missing or closed.
 */
#include "shell/SignIn.h"

#include "core/data/Passwords.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <array>
#include <vector>

namespace shell {

namespace {

// These are in the same order as the four slots of each buffered row, index by index.
const std::array<QString, 4> kCopiedColumns = {QStringLiteral("Fonction"), QStringLiteral("Group"),
                                               QStringLiteral("Code"), QStringLiteral("Salaire1989")};

db::Connection& connectionOf(db::TableObject& table)
{
    if (!table.connection() || !table.connection()->isOpen())
        throw db::Error(QStringLiteral("لا يقرأ الجدول %1: قاعدة بياناته غير مفتوحة، لأن بدء البرنامج توقف قبل فتحها.")
                            .arg(table.TableName()));
    return *table.connection();
}

int storedRows(db::TableObject& table)
{
    // The rows are counted by SQL on the table name, so a filter on the table object does not
    // change the count.
    db::Statement count(connectionOf(table),
                        QStringLiteral("SELECT COUNT(*) FROM ") + db::quoteIdentifier(table.TableName()));
    count.step();
    return int(count.int64(0));
}

} // namespace

QString ProgramVersion()
{
    return QStringLiteral("3.6.0");
}

bool signInPasswordMatches(const db::Connection& mainDatabase, const QString& typed)
{
    db::Statement rows(mainDatabase,
                       QStringLiteral("SELECT ") + db::quoteIdentifier(QStringLiteral("Encien_m_p")) +
                           QStringLiteral(" FROM ") + db::quoteIdentifier(QStringLiteral("mot_passe")));
    bool found = false;
    // verify runs before the `|| found`, so every row is checked even after a match.
    while (rows.step())
        found = coredata::passwords::verify(typed, rows.textValue(0)) || found;
    return found;
}

JobTitleRefresh refreshJobTitles(db::TableObject& mainTable, db::TableObject& updateTable)
{
    // With kReferenceJobTitles at 76, a count of 76 returns at once, while 75 or 77 go on to the
    // refresh.
    if (storedRows(mainTable) == kReferenceJobTitles)
        return JobTitleRefresh::NotNeeded;

    // Read first: an update file that is missing, broken or empty must not cost the main table.
    if (!updateTable.Active())
        updateTable.Open();
    std::array<db::Field*, 4> source{};
    for (size_t i = 0; i < kCopiedColumns.size(); ++i)
        source[i] = updateTable.FieldByName(kCopiedColumns[i]);
    std::vector<std::array<QString, 4>> titles;
    for (updateTable.First(); !updateTable.Eof(); updateTable.Next()) {
        std::array<QString, 4> row;
        for (size_t i = 0; i < source.size(); ++i)
            row[i] = source[i]->AsString();
        titles.push_back(row);
    }
    if (titles.empty())
        return JobTitleRefresh::UpdateEmpty;

    if (!mainTable.Active())
        mainTable.Open();
    for (const QString& column : kCopiedColumns)
        mainTable.FieldByName(column); // a missing column fails before anything is deleted
    // The delete and every append run inside this transaction, which is committed only after the
    // last Post.
    db::Transaction tx(connectionOf(mainTable));
    mainTable.DeleteAll();
    for (const auto& row : titles) {
        mainTable.Append();
        for (size_t i = 0; i < kCopiedColumns.size(); ++i)
            mainTable.FieldByName(kCopiedColumns[i])->setAsString(row[i]);
        mainTable.Post();
    }
    tx.commit();
    // This leaves the main table's cursor on its first row.
    mainTable.First();
    return JobTitleRefresh::Replaced;
}

} // namespace shell
