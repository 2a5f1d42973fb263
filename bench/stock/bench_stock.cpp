// The stock search's builds over a large store: 50,000 entry lines and 50,000 exit lines of 2,000
// articles (1,000 vouchers of 50 lines each way). Each build goes through the data module into its
// work table (consumption and supply summaries into Bon_Sort_ligne2, one article's card into
// Fiche_stock) beside a raw SQLCipher job doing the same reads and writes: one aggregate query
// and the inserts of the rows, in one transaction. The goal: each build under one second and
// within three times its raw job (compare the lines of one run).
#include "stock/StockCard.h"
#include "stock/StockRules.h"
#include "stock/StockSummaries.h"

#include "bench/common/BenchSupport.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// 1,000 vouchers × 50 lines gives 50,000 entry lines and 50,000 exit lines, spread over 2,000
// articles.
constexpr int kArticles = 2000;
constexpr int kVouchers = 1000;
constexpr int kLinesPerVoucher = 50;

// The designation is the text that lines, summaries and the card lookup match on; article 1234 is
// the one the card benchmarks use.
QString designation(int article)
{
    return u"مادة رقم "_s + QString::number(article);
}

// Dates repeat every 300 vouchers. Voucher 1 falls on 2 January 2026, voucher 300 on 1 January,
// and the last possible day is 27 October.
QDateTime dayOf(int voucher)
{
    return QDateTime(QDate(2026, 1, 1).addDays(voucher % 300), QTime(0, 0));
}

// A program folder built from the shipped data, with the store written in one transaction.
struct Program
{
    // Declared before module, so the module is destroyed before the temporary folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<TDataModule1> module;

    Program()
    {
        module = benchsupport::openProgram(folder.path());
        db::Connection& c = *module->ADOconnection1;
        const QString food = stock::categoryText(u'G');
        // All store inserts share one transaction, committed after the last voucher line.
        db::Transaction tx(c);
        db::Statement article(
            c, u"INSERT INTO \"Stock\" (\"Désignation\", \"Categ\", \"N°\", \"Ref\", \"Quantite\", "
               u"\"Prix\") VALUES (?, ?, ?, ?, ?, ?)"_s);
        db::Statement carried(c, u"INSERT INTO \"Stock 31-12\" (\"Désignation\", \"Categ\", \"N°\", \"Ref\", "
                                 u"\"Quantite\", \"Prix\") VALUES (?, ?, ?, ?, ?, ?)"_s);
        for (int a = 0; a < kArticles; ++a) {
            // Each article goes identically into both Stock and "Stock 31-12" through the same
            // bind, exec and reset sequence.
            for (db::Statement* st : {&article, &carried}) {
                st->bind(1, designation(a))
                    .bind(2, food)
                    .bind(3, a + 1)
                    .bind(4, u"G"_s + QString::number(a + 1));
                // Every article holds 100 units at price 50 + a % 40; article 1234 therefore costs
                // 84.
                st->bind(5, 100.0).bind(6, db::currencyValue(text::Currency::fromDouble(50 + a % 40)));
                st->exec();
                // Reset lets the prepared statement run again; the next row's binds replace the
                // old values.
                st->reset();
            }
        }
        db::Statement entry(c,
                            u"INSERT INTO \"Bon_L\" (\"N°_BL\", \"Date_BL\", \"Fourn\") VALUES (?, ?, ?)"_s);
        db::Statement exit(c,
                           u"INSERT INTO \"Bon_Sort\" (\"N°_BS\", \"Date_BS\", \"Fonc\") VALUES (?, ?, ?)"_s);
        db::Statement entryLine(
            c, u"INSERT INTO \"Bon_Ligne\" (\"N°_BL\", \"Date_BL\", \"Désignation\", \"Categ\", "
               u"\"Ref\", \"N°\", \"Quantite\", \"Prix_U\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        db::Statement exitLine(c, u"INSERT INTO \"Bon_Sort_Ligne\" (\"N°_BS\", \"Date_BS\", \"Désignation\", "
                                  u"\"Categ\", \"Ref\", \"Quantite\") VALUES (?, ?, ?, ?, ?, ?)"_s);
        // An entry voucher and an exit voucher share each number and date.
        for (int v = 1; v <= kVouchers; ++v) {
            entry.bind(1, v).bind(2, dayOf(v)).bind(3, u"ممون "_s + QString::number(v % 40)).exec();
            entry.reset();
            exit.bind(1, v).bind(2, dayOf(v)).bind(3, u"مستلم "_s + QString::number(v % 60)).exec();
            exit.reset();
            for (int l = 0; l < kLinesPerVoucher; ++l) {
                // Within one voucher, l × 40 for l from 0 to 49 takes 50 distinct values below
                // 2,000, so the voucher's lines name 50 different articles. For example, v = 1
                // gives articles 37, 77 and so on. Because 37 and 40 share no factor, every
                // article appears across the vouchers.
                const int a = (v * 37 + l * 40) % kArticles;
                entryLine.bind(1, v).bind(2, dayOf(v)).bind(3, designation(a)).bind(4, food);
                // Entry quantities cycle from 1.25 to 7.25 and exit quantities from 0.5 to 2.5, so
                // stock stays varied per line.
                entryLine.bind(5, u"G"_s + QString::number(a + 1)).bind(6, a + 1).bind(7, 1.25 + l % 7);
                entryLine.bind(8, db::currencyValue(text::Currency::fromDouble(50 + a % 40))).exec();
                entryLine.reset();
                exitLine.bind(1, v).bind(2, dayOf(v)).bind(3, designation(a)).bind(4, food);
                exitLine.bind(5, u"G"_s + QString::number(a + 1)).bind(6, 0.5 + l % 3).exec();
                exitLine.reset();
            }
        }
        tx.commit();
    }
};

// Built once on first use, before any timed loop, and shared by every benchmark here.
Program& program()
{
    static Program p;
    return p;
}

TDataModule1& dm()
{
    return *program().module;
}

void BM_ConsumptionThroughDataModule(benchmark::State& state)
{
    TDataModule1& d = dm();
    for (auto _ : state) {
        // Called with std::nullopt and a callback that does nothing; the resulting rows are then
        // written into the work table, and both steps are timed.
        const auto rows = stock::consumptionSummary(*d.ADOconnection1, std::nullopt, [](int, int) {});
        stock::writeSummary(*d.Bon_sort_ligne2, rows);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ConsumptionThroughDataModule)->Unit(benchmark::kMillisecond);

void BM_SupplyThroughDataModule(benchmark::State& state)
{
    TDataModule1& d = dm();
    for (auto _ : state) {
        const auto rows = stock::supplySummary(*d.ADOconnection1, std::nullopt, [](int, int) {});
        stock::writeSummary(*d.Bon_sort_ligne2, rows);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_SupplyThroughDataModule)->Unit(benchmark::kMillisecond);

void BM_CardThroughDataModule(benchmark::State& state)
{
    TDataModule1& d = dm();
    // The article is looked up once outside the loop, so only the card build and write are timed.
    const auto article = stock::findArticle(*d.ADOconnection1, designation(1234));
    for (auto _ : state) {
        // Every voucher date falls on or before 27 October 2026, so all movements of the article
        // lie before this card date.
        const auto rows = stock::stockCard(*d.ADOconnection1, *article, QDate(2026, 12, 1));
        stock::writeCard(*d.Fiche_S, rows);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_CardThroughDataModule)->Unit(benchmark::kMillisecond);

// The raw jobs: the aggregate read, then the work table emptied and the rows inserted.
void rawJob(const QString& query, const QString& table, const QString& insert, int columns,
            const std::optional<QString>& key = {})
{
    // All rows are read into memory first. The read statement ends with its inner scope, before
    // the write transaction opens.
    db::Connection& c = *dm().ADOconnection1;
    std::vector<std::vector<db::Value>> rows;
    {
        db::Statement read(c, query);
        // The key is bound twice because the card query has one placeholder in each arm of its
        // UNION ALL.
        if (key)
            read.bind(1, *key).bind(2, *key);
        while (read.step()) {
            std::vector<db::Value> row;
            for (int i = 0; i < columns; ++i)
                row.push_back(read.value(i));
            rows.push_back(std::move(row));
        }
    }
    // The delete and all inserts share one transaction, matching the data module's write.
    db::Transaction tx(c);
    db::Statement(c, u"DELETE FROM "_s + db::quoteIdentifier(table)).exec();
    db::Statement write(c, insert);
    for (const auto& row : rows) {
        for (int i = 0; i < columns; ++i)
            write.bind(i + 1, row[size_t(i)]);
        write.exec();
        write.reset();
    }
    tx.commit();
}

void BM_RawConsumption(benchmark::State& state)
{
    // Groups the exit lines by designation, giving one row for each of the 2,000 articles, with
    // the summed quantity.
    for (auto _ : state)
        rawJob(u"SELECT \"Ref\", \"Categ\", \"Désignation\", SUM(\"Quantite\") FROM \"Bon_Sort_Ligne\" "
               u"GROUP BY \"Désignation\""_s,
               u"Bon_Sort_ligne2"_s,
               u"INSERT INTO \"Bon_Sort_ligne2\" (\"Ref\", \"Categ\", \"Désignation\", \"Quantite\") "
               u"VALUES (?, ?, ?, ?)"_s,
               4);
}
BENCHMARK(BM_RawConsumption)->Unit(benchmark::kMillisecond);

// Joins each entry line to its voucher for the supplier. The earliest date goes into the work
// table's Date_BS column and the supplier into fourn.
void BM_RawSupply(benchmark::State& state)
{
    // SQLite takes the bare columns of the row that holds MIN().
    for (auto _ : state)
        rawJob(u"SELECT l.\"Ref\", l.\"Categ\", l.\"Désignation\", SUM(l.\"Quantite\"), l.\"Prix_U\", "
               u"MIN(l.\"Date_BL\"), v.\"Fourn\" FROM \"Bon_Ligne\" l LEFT JOIN \"Bon_L\" v "
               u"ON v.\"N°_BL\" = l.\"N°_BL\" GROUP BY l.\"Désignation\""_s,
               u"Bon_Sort_ligne2"_s,
               u"INSERT INTO \"Bon_Sort_ligne2\" (\"Ref\", \"Categ\", \"Désignation\", \"Quantite\", "
               u"\"Prix_U\", "
               u"\"Date_BS\", \"fourn\") VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
               7);
}
BENCHMARK(BM_RawSupply)->Unit(benchmark::kMillisecond);

void BM_RawCard(benchmark::State& state)
{
    // Entries carry their quantity in Quantite_L with 0 in Quantite_S, and exits the reverse. Both
    // kinds of voucher number go into N°_BL.
    for (auto _ : state)
        rawJob(
            u"SELECT l.\"Date_BL\", l.\"N°_BL\", v.\"Fourn\", l.\"Quantite\", 0 FROM \"Bon_Ligne\" l "
            u"LEFT JOIN \"Bon_L\" v ON v.\"N°_BL\" = l.\"N°_BL\" WHERE l.\"Désignation\" = ? "
            u"UNION ALL SELECT l.\"Date_BS\", l.\"N°_BS\", v.\"Fonc\", 0, l.\"Quantite\" FROM "
            u"\"Bon_Sort_Ligne\" l "
            u"LEFT JOIN \"Bon_Sort\" v ON v.\"N°_BS\" = l.\"N°_BS\" WHERE l.\"Désignation\" = ?"_s,
            u"Fiche_stock"_s,
            u"INSERT INTO \"Fiche_stock\" (\"Date_F\", \"N°_BL\", \"Nom\", \"Quantite_L\", \"Quantite_S\") "
            u"VALUES (?, ?, ?, ?, ?)"_s,
            5, designation(1234));
}
BENCHMARK(BM_RawCard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Setup and running of the registered benchmarks are left to benchsupport::run.
    return benchsupport::run(argc, argv);
}
