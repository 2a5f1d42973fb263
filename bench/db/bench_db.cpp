// The table-object layer against raw SQLCipher loops doing the same work on the same file:
// opening every table object of a full-size database, a LIKE filter over 100,000 rows and a
// walk-and-edit of 10,000 rows in one transaction, and a detail following a walk over every
// employee. Prints each layer/raw ratio at the end.
#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using db::FieldType;

namespace {

// Builds one field definition; size stays 0 for types that need none.
db::FieldDef f(const QString& name, FieldType type, int size = 0)
{
    db::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// Shapes of the big tables: staff, accounting operations, stock voucher lines, and a
// 10,000-row work table for the walk.
std::vector<db::TableDef> tables()
{
    // The first field of each table fills the second column of its INSERT below, after the leading
    // NULL.
    db::TableDef staff{u"Employé"_s, {}, true, {}};
    staff.fields = {f(u"N°"_s, FieldType::Int16), f(u"Nom"_s, FieldType::Text, 20),
                    f(u"Prénom"_s, FieldType::Text, 20), f(u"Fonction"_s, FieldType::Text, 255),
                    f(u"Categ"_s, FieldType::Int16), f(u"Echel"_s, FieldType::Int16),
                    f(u"Date_rec"_s, FieldType::DateTime), f(u"Salaire"_s, FieldType::Currency),
                    f(u"N°_SS"_s, FieldType::Text, 30), f(u"check1"_s, FieldType::Boolean),
                    f(u"Petit_déj"_s, FieldType::Boolean), f(u"Prime_Zon"_s, FieldType::Double)};
    db::TableDef ops{u"Dépense"_s, {}, true, {}};
    ops.fields = {f(u"N°"_s, FieldType::Int32), f(u"Date"_s, FieldType::DateTime),
                  f(u"Montant"_s, FieldType::Double), f(u"Chapit"_s, FieldType::Text, 255),
                  f(u"Type_Op"_s, FieldType::Text, 255), f(u"N°_Cheq"_s, FieldType::Text, 50),
                  f(u"N°_Mond"_s, FieldType::Int32), f(u"check"_s, FieldType::Boolean)};
    db::TableDef lines{u"Bon_Ligne"_s, {}, true, {}};
    lines.fields = {f(u"Ref"_s, FieldType::Text, 30), f(u"Categ"_s, FieldType::Text, 100),
                    f(u"Désignation"_s, FieldType::Text, 120), f(u"N°"_s, FieldType::Int32),
                    f(u"Date_BL"_s, FieldType::DateTime), f(u"Quantite"_s, FieldType::Double),
                    f(u"Prix_U"_s, FieldType::Currency), f(u"N°_BL"_s, FieldType::Int32)};
    db::TableDef work{u"Fiche_stock"_s, {}, true, {}};
    work.fields = {f(u"Ref"_s, FieldType::Text, 40), f(u"Quantite_L"_s, FieldType::Double),
                   f(u"Total"_s, FieldType::Currency)};
    return {staff, ops, lines, work};
}

// The spouses' table, a detail of the staff on "N°" (indexed, as the shipped file has it).
db::TableDef spouses()
{
    db::TableDef t{u"conjoin"_s, {}, true, {}};
    t.fields = {f(u"N°"_s, FieldType::Int16), f(u"Nom_conj"_s, FieldType::Text, 40)};
    t.indexes = {{u"conjoin_N"_s, {u"N°"_s}}};
    return t;
}

// One encrypted database file in a temporary folder, created and filled once with 200,000 rows:
// 20,000 staff, 100,000 operations, 50,000 voucher lines, 20,000 spouses and the 10,000-row work
// table.
struct Database
{
    QTemporaryDir dir;
    db::Connection conn;

    Database()
    {
        // Mode::Create makes a new file in the fresh temporary folder; every benchmark later reads
        // and writes this same file.
        conn.open(dir.filePath(u"Ledgora.mdb"_s), u"bench-key"_s, db::Connection::Mode::Create);
        const auto defs = tables();
        for (const auto& t : defs) {
            for (const QString& sql : db::createTableSql(t))
                conn.exec(sql);
        }
        // All the inserts, and the creation of the spouses' table, run in this one transaction and
        // are committed together at the end.
        db::Transaction tx(conn);
        // The NULL fills the first column, which comes before the twelve listed fields; the twelve
        // values bind in field order.
        fill(u"INSERT INTO \"Employé\" VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s, 20000,
             [](db::Statement& st, int i) {
                 // i % 30000 leaves i unchanged for i below 20,000, so staff numbers run 0 to
                 // 19,999, each once.
                 st.bindAll({i % 30000, u"نوم%1"_s.arg(i), u"Prénom%1"_s.arg(i), u"أستاذ"_s, i % 17,
                             i % 12, u"2015-09-01 00:00:00"_s, qint64(i) * 10000, u"SS%1"_s.arg(i),
                             i % 2, i % 3 == 0, 10.5});
             });
        // Chapit takes "الباب 511" when i is a multiple of 4 (25,000 rows) and "الباب 62" followed
        // by i % 7 otherwise (75,000 rows), which gives the two LIKE filters different result
        // sizes.
        fill(u"INSERT INTO \"Dépense\" VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?)"_s, 100000,
             [](db::Statement& st, int i) {
                 // Month and day are padded to two digits: i = 13 gives month 13 % 12 + 1 = 2 and
                 // day 13 % 28 + 1 = 14, so "2024-02-14 00:00:00".
                 st.bindAll({i, u"2024-%1-%2 00:00:00"_s.arg(i % 12 + 1, 2, 10, QChar(u'0'))
                                    .arg(i % 28 + 1, 2, 10, QChar(u'0')),
                             i * 1.25, i % 4 == 0 ? u"الباب 511"_s : u"الباب 62%1"_s.arg(i % 7),
                             u"نقدا"_s, u"%1"_s.arg(i), i % 50, i % 2});
             });
        fill(u"INSERT INTO \"Bon_Ligne\" VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?)"_s, 50000,
             [](db::Statement& st, int i) {
                 st.bindAll({u"R%1"_s.arg(i % 400), u"خضر"_s, u"مادة %1"_s.arg(i), i,
                             u"2024-03-01 00:00:00"_s, 3.5, qint64(1250000), i / 10});
             });
        for (const QString& sql : db::createTableSql(spouses()))
            conn.exec(sql);
        // 7919 shares no factor with 20,000, so (i * 7919) % 20000 visits every number 0 to 19,999
        // once in scrambled order (i = 1 gives 7919, i = 3 gives 3757); each employee thus has
        // exactly one spouse row, stored out of staff order.
        fill(u"INSERT INTO \"conjoin\" VALUES (NULL, ?, ?)"_s, 20000,
             [](db::Statement& st, int i) { st.bindAll({(i * 7919) % 20000, u"زوج %1"_s.arg(i)}); });
        fill(u"INSERT INTO \"Fiche_stock\" VALUES (NULL, ?, ?, ?)"_s, 10000,
             [](db::Statement& st, int i) {
                 st.bindAll({u"R%1"_s.arg(i), 1.0, qint64(i) * 100});
             });
        tx.commit();
    }

    // Prepares the statement once and reuses it for every row; reset comes before each bind so the
    // previous execution is cleared first.
    template <typename Bind>
    void fill(const QString& sql, int rows, Bind bind)
    {
        db::Statement st(conn, sql);
        for (int i = 0; i < rows; ++i) {
            st.reset();
            bind(st, i);
            st.exec();
        }
    }
};

// A function-local static, so the database is built by the first benchmark that calls this and
// then shared by all of them.
Database& database()
{
    static Database d;
    return d;
}

// What a plain loop must do to hold a table in memory: every column of every row.
size_t rawLoad(sqlite3* h, const QString& table)
{
    // rowid is read as well so the raw loop returns as many columns as a row held in memory.
    const QByteArray sql = "SELECT rowid, * FROM " + db::quoteIdentifier(table).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    std::vector<std::vector<QVariant>> rows;
    // Each row is copied into QVariants by its stored type; NULL and blob columns fall to the
    // default branch and stay as empty QVariants.
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row[size_t(c)] = qint64(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: row[size_t(c)] = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT:
                // sqlite3_column_text16 is called before sqlite3_column_bytes16 so the byte count
                // refers to the UTF-16 form; halving it gives the number of UTF-16 code units.
                row[size_t(c)] = QString::fromUtf16(
                    static_cast<const char16_t*>(sqlite3_column_text16(st, c)),
                    sqlite3_column_bytes16(st, c) / 2);
                break;
            default: break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows.size();
}

// Each iteration opens fresh table objects over the four big tables and destroys them at the end
// of the iteration.
void BM_OpenAll_Layer(benchmark::State& state)
{
    Database& d = database();
    const auto defs = tables();
    for (auto _ : state) {
        std::vector<std::unique_ptr<db::TableObject>> objects;
        for (const auto& t : defs) {
            auto o = std::make_unique<db::TableObject>();
            o->setConnection(&d.conn);
            o->setTableDef(t);
            o->Open();
            objects.push_back(std::move(o));
        }
        // Reading the last table's record count keeps the opened objects from being optimized
        // away.
        benchmark::DoNotOptimize(objects.back()->RecordCount());
    }
}

void BM_OpenAll_Raw(benchmark::State& state)
{
    Database& d = database();
    const auto defs = tables();
    for (auto _ : state) {
        // Sums the row counts of the four tables, 180,000 rows per iteration.
        size_t n = 0;
        for (const auto& t : defs)
            n += rawLoad(d.conn.raw(), t.name);
        benchmark::DoNotOptimize(n);
    }
}

void BM_LikeFilter_Layer(benchmark::State& state)
{
    Database& d = database();
    db::TableObject ops;
    ops.setConnection(&d.conn);
    ops.setTableDef(tables()[1]);
    ops.Open();
    // Filtering is switched on once; each iteration only changes the filter text.
    ops.setFiltered(true);
    bool flip = false;
    for (auto _ : state) {
        // The filter is written with * where the raw loop's SQL pattern uses %; alternating the
        // two prefixes means every iteration sets a filter different from the one before it.
        ops.setFilter(flip ? u"Chapit LIKE 'الباب 51*'"_s : u"Chapit LIKE 'الباب 62*'"_s);
        flip = !flip;
        benchmark::DoNotOptimize(ops.RecordCount());
    }
}

void BM_LikeFilter_Raw(benchmark::State& state)
{
    Database& d = database();
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the loop; only the bound pattern changes per iteration.
    sqlite3_prepare_v2(d.conn.raw(), "SELECT rowid FROM \"Dépense\" WHERE \"Chapit\" LIKE ?", -1,
                       &st, nullptr);
    bool flip = false;
    for (auto _ : state) {
        const QByteArray pattern = (flip ? u"الباب 51%"_s : u"الباب 62%"_s).toUtf8();
        flip = !flip;
        sqlite3_reset(st);
        // SQLITE_TRANSIENT has SQLite copy the pattern, as the QByteArray is destroyed at the end
        // of the iteration.
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        // The matching ids are collected so the raw loop materializes its result as the layer
        // does.
        std::vector<qint64> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        benchmark::DoNotOptimize(ids.size());
    }
    sqlite3_finalize(st);
}

void BM_WalkEdit_Layer(benchmark::State& state)
{
    Database& d = database();
    db::TableObject work;
    work.setConnection(&d.conn);
    work.setTableDef(tables()[3]);
    work.Open();
    // Looked up once before the loop; the pointer is reused for every row of every iteration.
    db::Field* quantity = work.FieldByName(u"Quantite_L"_s);
    for (auto _ : state) {
        // One transaction per walk, so the 10,000 posts are committed together.
        db::Transaction tx(d.conn);
        for (work.First(); !work.Eof(); work.Next()) {
            work.Edit();
            // Every walk adds 1 to each row, and the raw walk edits the same rows, so the values
            // keep growing across iterations and benchmarks.
            quantity->setAsFloat(quantity->AsFloat() + 1);
            work.Post();
        }
        tx.commit();
    }
}

void BM_WalkEdit_Raw(benchmark::State& state)
{
    Database& d = database();
    sqlite3* h = d.conn.raw();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(h, "SELECT rowid, \"Quantite_L\" FROM \"Fiche_stock\"", -1, &read, nullptr);
    sqlite3_prepare_v2(h, "UPDATE \"Fiche_stock\" SET \"Quantite_L\" = ? WHERE rowid = ?", -1, &write,
                       nullptr);
    for (auto _ : state) {
        // BEGIN and COMMIT wrap the 10,000 updates in one transaction, matching the layer's walk.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        // All rows are read before any update, so the SELECT is never being stepped while its
        // table is written.
        std::vector<std::pair<qint64, double>> rows;
        sqlite3_reset(read);
        while (sqlite3_step(read) == SQLITE_ROW)
            rows.emplace_back(sqlite3_column_int64(read, 0), sqlite3_column_double(read, 1));
        // Resetting the finished read releases it before the updates start.
        sqlite3_reset(read);
        for (const auto& [id, q] : rows) {
            sqlite3_reset(write);
            sqlite3_bind_double(write, 1, q + 1);
            sqlite3_bind_int64(write, 2, id);
            sqlite3_step(write);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
}

// A report walk over every employee with the spouse's row following each move.
void BM_Follow_Layer(benchmark::State& state)
{
    Database& d = database();
    db::TableObject staff, spouse;
    db::DataSource source;
    staff.setConnection(&d.conn);
    staff.setTableDef(tables()[0]);
    spouse.setConnection(&d.conn);
    spouse.setTableDef(spouses());
    source.setDataSet(&staff);
    // The spouse table follows the data source over the staff table: each move of staff should
    // reposition spouse on the matching "N°", through the index set on that field.
    spouse.setMasterSource(&source);
    spouse.setIndexFieldNames(u"N°"_s);
    spouse.setMasterFields(u"N°"_s);
    staff.Open();
    spouse.Open();
    db::Field* name = spouse.FieldByName(u"Nom_conj"_s);
    for (auto _ : state) {
        qsizetype n = 0;
        // Each employee's move brings one spouse row, since every staff number has exactly one.
        for (staff.First(); !staff.Eof(); staff.Next())
            n += name->AsString().size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_Follow_Raw(benchmark::State& state)
{
    Database& d = database();
    sqlite3* h = d.conn.raw();
    sqlite3_stmt* master = nullptr;
    sqlite3_stmt* detail = nullptr;
    sqlite3_prepare_v2(h, "SELECT \"N°\" FROM \"Employé\" ORDER BY rowid", -1, &master, nullptr);
    // ORDER BY rowid and a single step take the first spouse row for the number, as the layer's
    // detail shows its first row.
    sqlite3_prepare_v2(h, "SELECT \"Nom_conj\" FROM \"conjoin\" WHERE \"N°\" = ? ORDER BY rowid",
                       -1, &detail, nullptr);
    for (auto _ : state) {
        qsizetype n = 0;
        sqlite3_reset(master);
        while (sqlite3_step(master) == SQLITE_ROW) {
            sqlite3_reset(detail);
            sqlite3_bind_int64(detail, 1, sqlite3_column_int64(master, 0));
            // A number with no spouse row adds nothing; with this data every number has one.
            if (sqlite3_step(detail) == SQLITE_ROW)
                n += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(detail, 0)))
                         .size();
        }
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(master);
    sqlite3_finalize(detail);
}

BENCHMARK(BM_OpenAll_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAll_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeFilter_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeFilter_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEdit_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEdit_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Follow_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Follow_Raw)->Unit(benchmark::kMillisecond);

// Console output plus one line per layer/raw pair.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Stores each benchmark's real time in its reporting unit, milliseconds here, keyed by
    // function name, before the normal console output.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the mean stands for the job.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration
                || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean"))
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Each job name expands to its pair, e.g. "WalkEdit" to BM_WalkEdit_Layer and
        // BM_WalkEdit_Raw.
        for (const char* job : {"OpenAll", "LikeFilter", "WalkEdit", "Follow"}) {
            const std::string layer = std::string("BM_") + job + "_Layer";
            const std::string raw = std::string("BM_") + job + "_Raw";
            // A pair is printed only when both halves ran and the raw time is positive, so a
            // filtered run or a zero time prints no line and never divides by zero.
            if (times.count(layer) && times.count(raw) && times[raw] > 0)
                std::printf("ratio %-10s layer %8.2f ms  raw %8.2f ms  ratio %.2f (goal < 3)\n", job,
                            times[layer], times[raw], times[layer] / times[raw]);
        }
    }

private:
    // Function name to real time; a later run of the same name replaces the earlier one.
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt string and file classes are used under a QCoreApplication that outlives every benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The custom reporter prints the console output and then the ratio lines from Finalize.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
