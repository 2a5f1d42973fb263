// The cost-price sheets of a heavy year (1,500 articles carried over in Stock 31-12, 30,000 exit
// lines, 250 canteen days): the month sheet of December and the period sheet of January to
// December, from the print button to the document laid out (the preview left out), against one
// plain SQL query summing the same exits by name over the same SQLCipher file. Goal: each sheet
// in under one second.
#include "stock/CanteenCategories.h"
#include "stock/StockRules.h"
#include "stock/Unit17.h"

#include "bench/common/BenchWindows.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Heavier than the daily bench in exit lines only; no Stock rows or entry lines are written here,
// so the opening quantities come from Stock 31-12 alone.
constexpr int kArticles = 1500;
constexpr int kExits = 30000;
// Canteen days written to Efective: from Saturday 4 January, then Sunday to Thursday each week, so
// the 250th row falls on 17 December.
constexpr int kDays = 250;

struct Program
{
    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    media::SoundHook sounds{false};
    // Holds the program's today at the last day of the seeded year for the whole run.
    text::TodayOverride today{QDate(2025, 12, 31)};
    // Owned here; the global Form17 points at it and is cleared before the form is destroyed.
    std::unique_ptr<TForm17> form;
    // Texts of the four canteen categories; fill() reads them, so they are gathered first.
    QStringList canteen;

    Program()
    {
        module = benchsupport::openProgram(folder.path());
        DataModule1 = module.get();
        for (const auto& c : stock::canteen::canteenCategories())
            canteen << c.text;
        // Written before the table objects are shared and the form is built and activated, so both
        // see the full year.
        fill();
        benchsupport::shareTableObjects(registry, *module);
        form = std::make_unique<TForm17>();
        Form17 = form.get();
        form->runActivation();
        // Start of the period sheet's range: January 1, giving January to December.
        form->DateTimePicker2->setDate(QDate(2025, 1, 1));
        // Left on for every benchmark; each iteration clears what it captured, and the destructor
        // turns it off.
        report::Capture::enable(captures.path(), false);
    }

    // Undoes the constructor's globals before the members go: the registry unshared, Form17 and
    // DataModule1 emptied, the form destroyed while the module is still open.
    ~Program()
    {
        report::Capture::disable();
        report::DataSetRegistry::setShared(nullptr);
        Form17 = nullptr;
        form.reset();
        DataModule1 = nullptr;
    }

    void fill()
    {
        db::Connection& c = *module->ADOconnection1;
        QStringList others;
        for (const auto& cat : stock::StockCategoryLetters())
            if (!canteen.contains(cat.text))
                others << cat.text;
        auto categ = [&](int article) {
            // Articles 0..399 cycle over the four canteen categories, 100 each; article 7 gives
            // canteen[3], article 401 others[401 % others.size()].
            return article < 400 ? canteen[article % 4] : others[article % others.size()];
        };
        auto name = [](int article) { return u"مادة رقم %1"_s.arg(article + 1); };
        // Fixed seed: every run writes the same articles, dates and quantities.
        QRandomGenerator random(20251231);
        db::Transaction tx(c);
        db::Statement opening(
            c, u"INSERT INTO \"Stock 31-12\" (\"Désignation\", \"Categ\", \"Quantite\", \"Prix\") "
               "VALUES (?, ?, ?, ?)"_s);
        for (int a = 0; a < kArticles; ++a) {
            opening.reset();
            opening.bindAll({name(a), categ(a), 20.0, qint64(10000) * (45 + a % 400)});
            opening.exec();
        }
        db::Statement exit(c, u"INSERT INTO \"Bon_Sort_Ligne\" (\"Désignation\", \"Categ\", \"Date_BS\", "
                              "\"Quantite\", \"N°_BS\") VALUES (?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < kExits; ++i) {
            const int a = int(random.bounded(kArticles));
            exit.reset();
            exit.bindAll({name(a), categ(a),
                          QDate(2025, 1, 1).addDays(random.bounded(365)).toString(u"yyyy-MM-dd 00:00:00"_s),
                          0.5 + random.bounded(10), i / 30 + 1});
            exit.exec();
        }
        db::Statement day(
            c, u"INSERT INTO \"Efective\" (\"Date\", \"Nbr_elev\", \"Montant_ouv\", \"Montant_cons\", "
               "\"Pens\", \"d_pens\", \"maitre\", \"Check\") VALUES (?, ?, ?, ?, ?, ?, ?, 0)"_s);
        QDate d(2025, 1, 4);
        // After a Thursday the date jumps three days, so no Friday or Saturday after the first
        // row.
        for (int i = 0; i < kDays; ++i, d = d.addDays(d.dayOfWeek() == 4 ? 3 : 1)) {
            day.reset();
            day.bindAll({d.toString(u"yyyy-MM-dd 00:00:00"_s), 320, qint64(10000) * 60000,
                         qint64(10000) * 55000, 200, 100, 20});
            day.exec();
        }
        tx.commit();
    }
};

std::unique_ptr<Program> shared;

Program& program()
{
    return benchsupport::builtOnFirstUse(shared);
}

// Baseline: one query summing the canteen's exits by name up to the end of the year.
void BM_PlainSumOfExitsByName(benchmark::State& state)
{
    Program& p = program();
    db::Connection& c = *p.module->ADOconnection1;
    for (auto _ : state) {
        db::Statement st(
            c, u"SELECT \"Désignation\", SUM(\"Quantite\") FROM \"Bon_Sort_Ligne\" WHERE \"Categ\" IN "
               "(?, ?, ?, ?) AND \"Date_BS\" <= ? GROUP BY \"Désignation\""_s);
        // Dates are stored as text at 00:00:00, so this comparison keeps every exit up to and
        // including 31 December.
        st.bindAll({p.canteen[0], p.canteen[1], p.canteen[2], p.canteen[3], u"2025-12-31 00:00:00"_s});
        double total = 0;
        while (st.step())
            total += st.real(1);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainSumOfExitsByName)->Unit(benchmark::kMillisecond);

void BM_MonthSheet(benchmark::State& state)
{
    Program& p = program();
    // Chosen before the timed loop; the two sheet benchmarks share one form, so each sets its own
    // button.
    p.form->RadioButton1->setChecked(true);
    for (auto _ : state) {
        p.form->BitBtn3Click();
        // Clears the capture folder each time so pages do not pile up across iterations.
        report::Capture::clear();
    }
}
BENCHMARK(BM_MonthSheet)->Unit(benchmark::kMillisecond);

void BM_PeriodSheet(benchmark::State& state)
{
    Program& p = program();
    p.form->RadioButton2->setChecked(true);
    for (auto _ : state) {
        p.form->BitBtn3Click();
        report::Capture::clear();
    }
}
BENCHMARK(BM_PeriodSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The callback destroys the shared program, closing the window and the database before the
    // temporary folders go.
    return benchsupport::runWithWindows(argc, argv, [] { shared.reset(); });
}
