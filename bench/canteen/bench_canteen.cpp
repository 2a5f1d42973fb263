// The daily consumption sheet of a day in December of a heavy year (1,500 articles of which 400
// in the four canteen categories, 10,000 entry lines, 30,000 exit lines): from the print button
// to the document laid out (the preview left out), against one plain SQL query summing the same
// exits over the same SQLCipher file. Between them, the work rows alone (one read of each table,
// the three passes, the rows written). Goal: the sheet in under one second.
#include "stock/CanteenCategories.h"
#include "stock/CanteenSheet.h"
#include "stock/StockRules.h"
#include "stock/Unit16.h"

#include "bench/common/BenchWindows.h"
#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kArticles = 1500;
constexpr int kCanteenArticles = 400;
constexpr int kEntries = 10000;
constexpr int kExits = 30000;
const QDate kDay(2025, 12, 15);

struct Program
{
    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    media::SoundHook sounds{false};
    std::unique_ptr<TForm16> form;
    QStringList canteen;

    Program()
    {
        module = benchsupport::openProgram(folder.path());
        DataModule1 = module.get();
        for (const auto& c : stock::canteen::canteenCategories())
            canteen << c.text;
        fill();
        for (db::TableObject* t : {module->Stock, module->Bon_ligne, module->Bon_sort_ligne}) {
            t->Close();
            t->Open();
        }
        benchsupport::shareTableObjects(registry, *module);

        form = std::make_unique<TForm16>();
        Form16 = form.get();
        form->runActivation();
        form->DateTimePicker1->setDate(kDay);
        form->Edit34->setText(u"250"_s);
        form->Edit35->setText(u"120"_s);
    }

    ~Program()
    {
        report::DataSetRegistry::setShared(nullptr);
        Form16 = nullptr;
        form.reset();
        DataModule1 = nullptr;
    }

    // Articles 0..399 are the canteen's (100 per category), the others spread over the twelve
    // other categories; vouchers dated from January to the end of December.
    void fill()
    {
        db::Connection& c = *module->ADOconnection1;
        QStringList others;
        for (const auto& cat : stock::StockCategoryLetters())
            if (!canteen.contains(cat.text))
                others << cat.text;
        auto categ = [&](int article) {
            return article < kCanteenArticles ? canteen[article % 4] : others[article % others.size()];
        };
        auto name = [](int article) { return u"مادة رقم %1"_s.arg(article + 1); };
        QRandomGenerator random(20251215);
        auto date = [&] {
            return QDate(2025, 1, 1).addDays(random.bounded(365)).toString(u"yyyy-MM-dd 00:00:00"_s);
        };
        db::Transaction tx(c);
        db::Statement stock(
            c, u"INSERT INTO \"Stock\" (\"N°\", \"Ref\", \"Désignation\", \"Categ\", \"Quantite\", "
               "\"Prix\") VALUES (?, ?, ?, ?, ?, ?)"_s);
        db::Statement opening(
            c, u"INSERT INTO \"Stock 31-12\" (\"Désignation\", \"Categ\", \"Quantite\", \"Prix\") "
               "VALUES (?, ?, ?, ?)"_s);
        for (int a = 0; a < kArticles; ++a) {
            stock.reset();
            stock.bindAll(
                {a + 1, u"X%1"_s.arg(a + 1), name(a), categ(a), 100.0, qint64(10000) * (50 + a % 400)});
            stock.exec();
            opening.reset();
            opening.bindAll({name(a), categ(a), 20.0, qint64(10000) * (45 + a % 400)});
            opening.exec();
        }
        db::Statement entry(
            c, u"INSERT INTO \"Bon_Ligne\" (\"Désignation\", \"Categ\", \"Date_BL\", \"Quantite\", "
               "\"Prix_U\", \"N°_BL\") VALUES (?, ?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < kEntries; ++i) {
            const int a = int(random.bounded(kArticles));
            entry.reset();
            entry.bindAll({name(a), categ(a), date(), 5.0 + random.bounded(50),
                           qint64(10000) * (50 + a % 400), i / 20 + 1});
            entry.exec();
        }
        db::Statement exit(
            c, u"INSERT INTO \"Bon_Sort_Ligne\" (\"Désignation\", \"Categ\", \"Date_BS\", \"Quantite\", "
               "\"N°_BS\") VALUES (?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < kExits; ++i) {
            const int a = int(random.bounded(kArticles));
            exit.reset();
            exit.bindAll({name(a), categ(a), date(), 0.5 + random.bounded(10), i / 30 + 1});
            exit.exec();
        }
        tx.commit();
    }
};

std::unique_ptr<Program> shared;

Program& program()
{
    return benchsupport::builtOnFirstUse(shared);
}

// Baseline: one query summing the canteen's exits up to the day.
void BM_PlainSumOfExits(benchmark::State& state)
{
    Program& p = program();
    db::Connection& c = *p.module->ADOconnection1;
    for (auto _ : state) {
        db::Statement st(c,
                         u"SELECT SUM(\"Quantite\") FROM \"Bon_Sort_Ligne\" WHERE \"Categ\" IN (?, ?, ?, ?) "
                         "AND \"Date_BS\" <= ?"_s);
        st.bindAll({p.canteen[0], p.canteen[1], p.canteen[2], p.canteen[3],
                    kDay.toString(u"yyyy-MM-dd 00:00:00"_s)});
        st.step();
        benchmark::DoNotOptimize(st.real(0));
    }
}
BENCHMARK(BM_PlainSumOfExits)->Unit(benchmark::kMillisecond);

// The work rows alone: one read of each table, the three passes, the rows written.
void BM_WorkRows(benchmark::State& state)
{
    Program& p = program();
    db::Connection& c = *p.module->ADOconnection1;
    size_t rows = 0;
    for (auto _ : state) {
        const stock::canteen::DailySheet sheet =
            stock::canteen::computeDailySheet(kDay, stock::canteen::readMovements(c));
        stock::canteen::writeWorkRows(c, sheet);
        rows = sheet.rows.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_WorkRows)->Unit(benchmark::kMillisecond);

// The print button, up to the document laid out (the capture stands for the preview).
void BM_DailySheet(benchmark::State& state)
{
    Program& p = program();
    report::Capture::enable(p.captures.path(), false);
    int sheets = 0;
    for (auto _ : state) {
        p.form->BitBtn6Click();
        sheets = benchsupport::lastSheets();
        report::Capture::clear();
    }
    report::Capture::disable();
    if (!p.boxes.texts().isEmpty())
        state.SkipWithError(p.boxes.texts().join(u' ').toUtf8().constData());
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_DailySheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runWithWindows(argc, argv, [] { shared.reset(); });
}
