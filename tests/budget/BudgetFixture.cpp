/*
 * Builds a fresh program folder in temporary directories for each fixture. BuiltDatabase opens a
 * bare connection to it with the key from the folder's settings, while Program starts the data
 * module over it and adds raw UPDATE and lookup helpers on the module's connection.
 * seedTaggedBudget writes amounts derived from each row's number through the budget rules in one
 * transaction, rebuilds the meals article, revenue articles and chapter totals from their parts,
 * and reopens the table objects only after commit.
 */
#include "BudgetFixture.h"

#include "tests/common/ProgramData.h"

#include "budget/BudgetRules.h"
#include "budget/ChapterTotals.h"
#include "budget/EstimateJobs.h"
#include "budget/Nomenclature.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace budgetfx {

namespace {

// The build reads a copy of the test data made inside scratch, not the repository's own data
// directory.
void build(const QString& folder, QTemporaryDir& scratch)
{
    coredata::BuildOptions o;
    o.folder = folder;
    o.dataDir = testdata::copyDataDir(scratch.path());
    o.signInPassword = u"qasrel"_s;
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
}

} // namespace

Currency tagged(int k)
{
    // Whole thousands carry k and the raw remainder carries k again, so an amount read back names
    // its row: for k = 3 the raw value is 3000 × kScale + 300.
    return Currency::fromRaw(qint64(k) * 1000 * Currency::kScale + qint64(k) * 100);
}

BuiltDatabase::BuiltDatabase()
{
    build(dir.path(), scratch);
    connection = std::make_unique<db::Connection>();
    connection->open(QDir(dir.path()).filePath(u"Ledgora.mdb"_s),
                     coredata::ProgramSettings(dir.path()).databaseKeys().current);
}

std::vector<QVariantMap> BuiltDatabase::rows(const QString& table)
{
    std::vector<QVariantMap> out;
    // ORDER BY rowid gives the stored order; a column name repeated in the result keeps only its
    // last value in the map.
    db::Statement st(*connection, u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
    while (st.step()) {
        QVariantMap row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.value(i));
        out.push_back(row);
    }
    return out;
}

Program::Program()
{
    build(dir.path(), scratch);
    module = std::make_unique<TDataModule1>(dir.path());
    // main() and dm() dereference module, so they are usable only once this constructor has built
    // and started it.
    module->DataModuleCreate();
}

Program::~Program() = default;

void Program::set(const QString& table, const QString& keyColumn, int key, const QVariantMap& columns)
{
    QString sql = u"UPDATE "_s + db::quoteIdentifier(table) + u" SET "_s;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // Placeholders follow the map's key order and the key value is appended last to match the
        // WHERE placeholder; quoting lets names such as Montant+ and N° through.
        sql += (values.isEmpty() ? QString() : u", "_s) + db::quoteIdentifier(it.key()) + u" = ?"_s;
        values << it.value();
    }
    sql += u" WHERE "_s + db::quoteIdentifier(keyColumn) + u" = ?"_s;
    values << key;
    db::Statement(main(), sql).bindAll(values).exec();
}

db::Value Program::stored(const QString& table, const QString& keyColumn, int key, const QString& column)
{
    // Compares the key column as an integer; the first matching row supplies the value, and a
    // default Value comes back when none matches.
    db::TableReader r(main(), table,
                      [&](const db::TableReader& row) { return db::toInteger(row.value(keyColumn)) == key; });
    return r.next() ? r.value(column) : db::Value();
}

Currency Program::amount(const QString& table, const QString& keyColumn, int key, const QString& column)
{
    return db::toCurrency(stored(table, keyColumn, key, column));
}

void Program::reopenBudget()
{
    for (db::TableObject* t :
         {dm().chapitre, dm().article, dm().Chap_recette, dm().art_recette, dm().Group_Art, dm().Resto}) {
        t->Close();
        t->Open();
    }
}

void Program::seedTaggedBudget()
{
    using budget::ArticleAmounts;
    auto c = [](Currency v) { return db::currencyValue(v); };
    auto amounts = [&](int k) {
        ArticleAmounts a;
        a.montant = tagged(k);
        a.plus = Currency::fromUnits(k);
        a.minus = Currency::fromRaw(qint64(k) * 1000); // k / 10
        return a;
    };
    db::Transaction tx(main()); // one write to the disk
    for (int k = 1; k <= budget::kArticles; ++k) {
        ArticleAmounts a = amounts(k);
        // Set before the rule runs so the rule works from it; article 7 gets 70 units.
        a.totalAutor = Currency::fromUnits(k * 10);
        budget::applyArticleRule(a);
        set(u"Article"_s, u"N°"_s, k,
            {{u"Montant"_s, c(a.montant)},
             {u"Montant+"_s, c(a.plus)},
             {u"Montant-"_s, c(a.minus)},
             {u"Total"_s, c(a.total)},
             {u"Total_G"_s, c(a.totalG)},
             {u"Budjet_Rest"_s, c(a.budjetRest)},
             {u"Total_Autor"_s, c(a.totalAutor)}});
    }
    for (int k = 1; k <= budget::kMealSubArticles; ++k) {
        // Meal sub-articles seed from 100 + k, so sub-article 2 carries 102 and never repeats
        // article 2's amounts.
        ArticleAmounts a = amounts(100 + k);
        a.totalAutor = Currency::fromUnits(k);
        budget::applyMealRule(a);
        set(u"Restoration"_s, u"N°"_s, k,
            {{u"Montant"_s, c(a.montant)},
             {u"Montant+"_s, c(a.plus)},
             {u"Montant-"_s, c(a.minus)},
             {u"Total"_s, c(a.total)},
             {u"Budjet_Rest"_s, c(a.budjetRest)},
             {u"Total_Autor"_s, c(a.totalAutor)}});
    }
    // Runs after every meal sub-article is written, since the meals article is rebuilt from them.
    budget::rewriteMealsArticle(main());
    for (int k = 1; k <= budget::kRevenueSubLines; ++k) {
        budget::SubLineAmounts l;
        l.montant = tagged(k);
        l.plus = Currency::fromUnits(k);
        l.minus = Currency::fromDouble(k / 10.0);
        budget::applySubLineRule(l, false);
        set(u"Group_Art"_s, u"N°_ind"_s, k,
            {{u"Montant"_s, l.montant.toDouble()},
             {u"Montant+"_s, l.plus.toDouble()},
             {u"Montant-"_s, l.minus.toDouble()},
             {u"Total"_s, l.total.toDouble()},
             {u"Droit_Const"_s, c(l.droitConst)}});
    }
    for (int k = 1; k <= budget::kRevenueArticles; ++k)
        budget::rewriteRevenueArticle(main(), k);
    // Chapter totals come last, once every article they sum has its final values.
    budget::RecomputeChapterTotals(main());
    tx.commit();
    reopenBudget();
}

} // namespace budgetfx
