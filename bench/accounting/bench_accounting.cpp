// The situation window on a year of 20,000 operations with 500 treasury items not yet cleared:
// its activation (reopen, date filters, balances, rebuild of the reconciliation table) and the
// preparation of the nine-page situation document, each beside a plain SQL aggregate of the
// same sums in the same run; the reconciliation window's activation, which counts its figures
// and lines afresh from the file. Goals: each activation under 100 ms (it runs at every return
// from a companion window), the document prepared in under 1 s.
#include "accounting/OperationNames.h"
#include "accounting/Unit18.h"
#include "accounting/Unit20.h"
#include "accounting/Unit43.h"

#include "bench/common/BenchWindows.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOperations = 20000;
constexpr int kUncleared = 500;
const QDate kSituation(2025, 12, 31);

struct Program
{
    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds{false};

    Program()
    {
        module = benchsupport::openProgram(folder.path());
        DataModule1 = module.get();
        writeYear();
        benchsupport::shareTableObjects(registry, *module);
        Form18 = new TForm18;
        Form20 = new TForm20;
        Form43 = new TForm43;
        Form18->setDates(kSituation);
    }

    ~Program()
    {
        delete Form43;
        delete Form20;
        delete Form18;
        report::DataSetRegistry::setShared(nullptr);
    }

    // Half receipts, half payments over the year, of every account type and chapter; 500 treasury
    // operations near the end of the year are not cleared.
    void writeYear()
    {
        namespace names = accounting::names;
        db::Connection& c = *module->ADOconnection1;
        db::Transaction tx(c);
        db::Statement receipt(
            c, u"INSERT INTO \"Recette\" (\"Montant\",\"Date_Quit\",\"Type_Op\",\"Nom\",\"Chapit\","
               "\"Notif\",\"N°_Quit\") VALUES (?,?,?,?,?,?,?)"_s);
        db::Statement payment(
            c, u"INSERT INTO \"Dépense\" (\"Montant\",\"Date_Cheq\",\"Type_Op\",\"Nom\",\"Chapit\","
               "\"Notif\",\"N°_Cheq\",\"N°_Mond\") VALUES (?,?,?,?,?,?,?,?)"_s);
        const QStringList types = names::accountTypes();
        const QStringList revenue = names::revenueChapters();
        const QStringList expense = names::expenseChapters();
        int uncleared = 0;
        for (int i = 0; i < kOperations; ++i) {
            const QDateTime date(QDate(2025, 1, 1).addDays(i % 365), QTime(0, 0));
            const QString type = types[i % 3];
            const bool late = i >= kOperations - 4 * kUncleared;
            const bool open = late && type == names::treasury() && uncleared < kUncleared;
            uncleared += open ? 1 : 0;
            const double amount = 100 + (i % 997) * 1.25;
            if (i % 2 == 0) {
                receipt.bindAll({amount, date, type, u"إيراد"_s, revenue[(i / 2) % revenue.size()], !open,
                                 u"Q-%1"_s.arg(i)});
                receipt.exec();
                receipt.reset();
            } else {
                payment.bindAll({amount, date, type, u"مورد"_s, expense[(i / 2) % expense.size()], !open,
                                 u"C-%1"_s.arg(i / 4), i / 2});
                payment.exec();
                payment.reset();
            }
        }
        db::Statement article(
            c, u"INSERT INTO \"Article\" (\"Branche\",\"N°_chap\",\"Code\",\"N°_art\",\"Montant\") "
               "VALUES (?,?,?,?,?)"_s);
        for (int k = 1; k <= 16; ++k)
            for (int a = 1; a <= 6; ++a) {
                article.bindAll({u"1"_s, QString::number(k), u"ف1-ب%1"_s.arg(k), QString::number(a),
                                 qint64(1000000) * a});
                article.exec();
                article.reset();
            }
        tx.commit();
        for (db::TableObject* t : {module->Recette, module->Depense, module->article})
            t->Close(), t->Open();
    }
};

std::unique_ptr<Program> shared;

Program& program()
{
    return benchsupport::builtOnFirstUse(shared);
}

double sqlSum(db::Connection& c, const QString& sql, const QVariantList& values = {})
{
    db::Statement st(c, sql);
    st.bindAll(values);
    double total = 0;
    while (st.step())
        total += st.real(st.columnCount() - 1);
    return total;
}

// Baseline: the balances and the uncleared items as plain SQL aggregates at the situation date.
void BM_ActivationSqlBaseline(benchmark::State& state)
{
    db::Connection& c = *program().module->ADOconnection1;
    const QString day = u"2025-12-31 23:59:59"_s;
    for (auto _ : state) {
        double s = 0;
        s += sqlSum(
            c, u"SELECT \"Type_Op\", SUM(\"Montant\") FROM \"Recette\" WHERE \"Date_Quit\" <= ? GROUP BY 1"_s,
            {day});
        s += sqlSum(
            c, u"SELECT \"Type_Op\", SUM(\"Montant\") FROM \"Dépense\" WHERE \"Date_Cheq\" <= ? GROUP BY 1"_s,
            {day});
        s += sqlSum(c,
                    u"SELECT \"N°_Cheq\", SUM(\"Montant\") FROM \"Dépense\" WHERE \"Date_Cheq\" <= ? AND "
                    "\"Type_Op\"='حساب خزينة' AND \"Notif\"=0 GROUP BY 1"_s,
                    {day});
        s += sqlSum(c,
                    u"SELECT \"N°_Quit\", \"Montant\" FROM \"Recette\" WHERE \"Date_Quit\" <= ? AND "
                    "\"Type_Op\"='حساب خزينة' AND \"Notif\"=0"_s,
                    {day});
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ActivationSqlBaseline)->Unit(benchmark::kMillisecond);

// The last treasury receipt marked cleared or not, as a companion window writes it.
void markLastTreasuryReceipt(db::Connection& c, bool cleared)
{
    db::Statement tick(c, u"UPDATE \"Recette\" SET \"Notif\"=? WHERE rowid=(SELECT MAX(rowid) FROM \"Recette\" "
                          "WHERE \"Type_Op\"='حساب خزينة')"_s);
    tick.bind(1, cleared);
    tick.exec();
}

// The situation window's activation, returning from a companion window that changed nothing.
void BM_SituationActivation(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state)
        Form18->runActivation();
    state.counters["items"] = p.module->Depense_T->RecordCount();
}
BENCHMARK(BM_SituationActivation)->Unit(benchmark::kMillisecond);

// The same after a companion window wrote to the file (an operation cleared on the treasury's
// statement): the operations are read from the file again and the reconciliation table rewritten.
void BM_SituationActivationAfterAWrite(benchmark::State& state)
{
    Program& p = program();
    db::Connection& c = *p.module->ADOconnection1;
    bool cleared = false;
    for (auto _ : state) {
        state.PauseTiming();
        cleared = !cleared;
        markLastTreasuryReceipt(c, cleared);
        state.ResumeTiming();
        Form18->runActivation();
    }
    state.counters["items"] = p.module->Depense_T->RecordCount();
}
BENCHMARK(BM_SituationActivationAfterAWrite)->Unit(benchmark::kMillisecond);

// The reconciliation window's activation, coming back from the situation window: its book
// balance, U and lines counted afresh from the file; nothing recorded since, the lines are left
// as they are.
void BM_ReconciliationActivation(benchmark::State& state)
{
    Program& p = program();
    Form18->runActivation();
    for (auto _ : state)
        Form20->runActivation();
    state.counters["items"] = p.module->Depense_T->RecordCount();
}
BENCHMARK(BM_ReconciliationActivation)->Unit(benchmark::kMillisecond);

// After an operation was cleared beside the two windows, both open, the reconciliation's grid
// over the work table: the reconciliation window's activation (0) or the situation window's (1)
// writes the lines anew.
void BM_ActivationBesideTheReconciliationAfterAWrite(benchmark::State& state)
{
    Program& p = program();
    db::Connection& c = *p.module->ADOconnection1;
    Form18->runActivation();
    Form20->runActivation();
    bool cleared = false;
    for (auto _ : state) {
        state.PauseTiming();
        cleared = !cleared;
        markLastTreasuryReceipt(c, cleared);
        state.ResumeTiming();
        (state.range(0) == 0 ? static_cast<ui::Form*>(Form20) : Form18)->runActivation();
    }
    state.counters["items"] = p.module->Depense_T->RecordCount();
}
BENCHMARK(BM_ActivationBesideTheReconciliationAfterAWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Baseline: the document's sums by chapter and the credits by chapter as plain SQL aggregates.
void BM_DocumentSqlBaseline(benchmark::State& state)
{
    db::Connection& c = *program().module->ADOconnection1;
    const QString day = u"2025-12-31 23:59:59"_s;
    for (auto _ : state) {
        double s = 0;
        s += sqlSum(
            c, u"SELECT \"Chapit\", SUM(\"Montant\") FROM \"Recette\" WHERE \"Date_Quit\" <= ? GROUP BY 1"_s,
            {day});
        s += sqlSum(
            c, u"SELECT \"Chapit\", SUM(\"Montant\") FROM \"Dépense\" WHERE \"Date_Cheq\" <= ? GROUP BY 1"_s,
            {day});
        s += sqlSum(
            c, u"SELECT \"Type_Op\", SUM(\"Montant\") FROM \"Recette\" WHERE \"Date_Quit\" <= ? GROUP BY 1"_s,
            {day});
        s += sqlSum(
            c, u"SELECT \"Type_Op\", SUM(\"Montant\") FROM \"Dépense\" WHERE \"Date_Cheq\" <= ? GROUP BY 1"_s,
            {day});
        s += sqlSum(c, u"SELECT \"Branche\", \"N°_chap\", SUM(\"Montant\") FROM \"Article\" GROUP BY 1, 2"_s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DocumentSqlBaseline)->Unit(benchmark::kMillisecond);

// The print button: the nine pages prepared (page model only, as the preview gets them).
void BM_SituationDocument(benchmark::State& state)
{
    Program& p = program();
    Form18->runActivation();
    report::Capture::enable(p.captures.path(), false);
    int sheets = 0;
    for (auto _ : state) {
        Form18->BitBtn5Click();
        sheets = benchsupport::lastSheets();
        report::Capture::clear();
    }
    report::Capture::disable();
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_SituationDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runWithWindows(argc, argv, [] { shared.reset(); });
}
