// The monthly payroll of 2,000 employees: through the engine alone (the baseline), and through
// the data module as a report walks it (open Employé, walk each employee's pay elements, read
// the totals). The goal: the whole payroll well under a second, the data module adding less
// than twice the engine's own time (compare the two lines of one run).
#include "ReferenceCsv.h"
#include "bench/common/BenchSupport.h"
#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/NomenCalcFields.h"
#include "payroll/PayrollNames.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace payroll;

namespace {

// Used by the engine-only benchmark and the data-module program alike, so both compute the same
// staff.
constexpr int kEmployees = 2000;

// A varied staff: every job title in turn, steps 0-12, some with children, spouse, mutual.
Employee employeeNumber(int n, const ReferenceTables& tables)
{
    // 76 categories, one per job title, so index n % 76 picks a title and its category together.
    static const int categories[] = {10, 12, 13, 14, 15, 11, 12, 13, 15, 16, 13, 14, 16, 17, 15, 16,
                                     17, 14, 14, 15, 15, 16, 16, 13, 13, 7,  8,  10, 11, 12, 13, 10,
                                     11, 12, 13, 7,  8,  10, 11, 13, 14, 12, 13, 14, 16, 12, 13, 14,
                                     5,  7,  8,  10, 11, 12, 10, 9,  8,  5,  6,  7,  5,  8,  1,  3,
                                     5,  6,  2,  3,  1,  3,  5,  6,  1,  3,  5,  7};
    // Requires at least 76 job titles in the reference tables. For n = 77: title 1, category 12,
    // step 77 % 13 = 12, tenured (77 % 9 is 5), 5 children, 2 over ten, married since n is odd,
    // and in the mutual since 77 % 4 is 1.
    const JobTitle& job = tables.jobTitles[size_t(n % 76)];
    Employee e;
    e.number = n + 1;
    e.check = true;
    e.categ = categories[n % 76];
    e.echel = n % 13;
    e.adject = n % 9 == 0 ? names::contract() : names::tenured();
    e.code = job.code;
    e.fonction = job.fonction;
    e.cycle = names::secondary();
    // Only job codes 9 and above get the 1500 prime.
    e.primeDs = job.code >= 9 ? 1500 : 0;
    e.nbrEnf = n % 6;
    e.nbrPlus10 = n % 3;
    e.sFamil = n % 2 ? names::married() : names::single();
    e.sM = names::drawsSalary();
    e.mutiel = n % 4 ? names::mutualMember() : QString();
    return e;
}

// A pay-slip run dated the last day of March 2025, used as both today and the slip date.
Context slipOfMarch2025()
{
    Context c;
    c.flags.PaySlipMode = true;
    c.today = QDate(2025, 3, 31);
    c.slipDate = QDate(2025, 3, 31);
    return c;
}

void BM_EngineAlone(benchmark::State& state)
{
    const ReferenceTables tables =
        testing::loadReferenceCsv(benchsupport::dataDir() + QStringLiteral("/tables"));
    // Pay elements grouped by job code; operator[] in the loop gives an empty list for a code with
    // no elements.
    QHash<int, std::vector<PayElement>> byCode;
    for (const PayElement& p : testing::loadElementsCsv(benchsupport::dataDir() + QStringLiteral("/tables")))
        byCode[p.code].push_back(p);
    std::vector<Employee> staff;
    for (int n = 0; n < kEmployees; ++n)
        staff.push_back(employeeNumber(n, tables));
    const PayrollEngine engine(tables);
    const Context context = slipOfMarch2025();
    // Only the computation is timed: tables, elements and staff are built before the loop.
    for (auto _ : state) {
        double payroll = 0;
        for (const Employee& e : staff)
            payroll += engine.compute(e, byCode[e.code], context).totals.Total.value_or(0);
        benchmark::DoNotOptimize(payroll);
    }
    state.counters["employees"] = kEmployees;
}
BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond);

// A program folder built from the shipped data, with the staff stored in Employé.
struct Program
{
    QTemporaryDir folder;
    std::unique_ptr<TDataModule1> module;

    // Builds the program folder and appends the 2,000 employees to Employé in one committed
    // transaction.
    Program()
    {
        module = benchsupport::openProgram(folder.path());
        TDataModule1& dm = *module;
        {
            const ReferenceTables tables =
                testing::loadReferenceCsv(benchsupport::dataDir() + QStringLiteral("/tables"));
            db::Transaction tx(*dm.ADOconnection1);
            db::TableObject& t = *dm.ADOTable1;
            for (int n = 0; n < kEmployees; ++n) {
                const Employee e = employeeNumber(n, tables);
                t.Append();
                // Each field is looked up by name on every call; fields not set keep whatever
                // Append gives them.
                auto set = [&](const QString& name, const QVariant& v) { t.FieldByName(name)->setValue(v); };
                set(QStringLiteral("N°"), e.number);
                set(QStringLiteral("check"), e.check);
                set(QStringLiteral("Categ"), e.categ);
                set(QStringLiteral("Echel"), e.echel);
                set(QStringLiteral("Adject"), e.adject);
                set(QStringLiteral("Code"), e.code);
                set(QStringLiteral("Fonction"), e.fonction);
                set(QStringLiteral("Cycle"), e.cycle);
                set(QStringLiteral("Prime_ds"), e.primeDs);
                set(QStringLiteral("Nbr_Enf"), e.nbrEnf);
                set(QStringLiteral("Nbr+10"), e.nbrPlus10);
                set(QStringLiteral("S_famil"), e.sFamil);
                set(QStringLiteral("S_M"), e.sM);
                set(QStringLiteral("Mutiel"), e.mutiel);
                // Post stores each appended row inside the open transaction, which commits after
                // the last one.
                t.Post();
            }
            tx.commit();
        }
    }
};

// Built once by the first benchmark that needs it and shared by the later ones in the same
// process.
Program& program()
{
    static Program p;
    return p;
}

void BM_LoadPayrollData(benchmark::State& state)
{
    TDataModule1& dm = *program().module;
    // Times only the loading of the payroll data from the program's connection.
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPayrollData(*dm.ADOconnection1));
}
BENCHMARK(BM_LoadPayrollData)->Unit(benchmark::kMillisecond);

// Reopens Employé so each walk reads it afresh, then for each employee walks the Nomen detail
// reading each Montant and reads the employee's Total.
void walk(TDataModule1& dm)
{
    dm.ADOTable1->Close();
    dm.ADOTable1->Open();
    for (dm.ADOTable1->First(); !dm.ADOTable1->Eof(); dm.ADOTable1->Next()) {
        for (dm.Nomen->First(); !dm.Nomen->Eof(); dm.Nomen->Next())
            benchmark::DoNotOptimize(dm.Nomen->FieldByName(QStringLiteral("Montant"))->AsFloat());
        benchmark::DoNotOptimize(dm.ADOTable1->FieldByName(QStringLiteral("Total"))->AsFloat());
    }
}

// The report's walk with no payroll attached: the data layer's own cost of the walk.
void BM_DataModuleWalkWithoutPayroll(benchmark::State& state)
{
    TDataModule1& dm = *program().module;
    // With no payroll calculator set and the module's own calc handler put back, the walk measures
    // the data layer alone.
    dm.nomenCalcFields = nullptr;
    dm.ADOTable1->setOnCalcFields([&dm](db::TableObject& t) { dm.ADOTable1CalcFields(t); });
    for (auto _ : state)
        walk(dm);
}
BENCHMARK(BM_DataModuleWalkWithoutPayroll)->Unit(benchmark::kMillisecond);

// The same walk with the payroll attached but idle (no job mode set).
void BM_DataModuleWalkIdle(benchmark::State& state)
{
    TDataModule1& dm = *program().module;
    // Installing the engine attaches the payroll to the module; after Modes.reset no job mode is
    // set, so it stays idle.
    NomenCalcFields engine(dm);
    engine.install();
    coredata::Modes.reset();
    for (auto _ : state) {
        dm.ADOTable1->Close();
        dm.ADOTable1->Open();
        for (dm.ADOTable1->First(); !dm.ADOTable1->Eof(); dm.ADOTable1->Next()) {
            for (dm.Nomen->First(); !dm.Nomen->Eof(); dm.Nomen->Next())
                benchmark::DoNotOptimize(dm.Nomen->FieldByName(QStringLiteral("Montant"))->AsFloat());
            benchmark::DoNotOptimize(dm.ADOTable1->FieldByName(QStringLiteral("Total"))->AsFloat());
        }
    }
}
BENCHMARK(BM_DataModuleWalkIdle)->Unit(benchmark::kMillisecond);

// The full payroll: the engine computes as the walk moves, and the Totals are summed.
void BM_ThroughDataModule(benchmark::State& state)
{
    TDataModule1& dm = *program().module;
    NomenCalcFields engine(dm);
    engine.install();
    Context inputs;
    inputs.slipDate = QDate(2025, 3, 31);
    inputs.today = QDate(2025, 3, 31);
    // Only the slip date and today are given; the pay-slip mode is set through the global Modes
    // instead.
    engine.setJobInputs(inputs);
    coredata::Modes.reset();
    // Modes is cleared first so PaySlipMode is the only mode set during the walks.
    coredata::Modes.PaySlipMode = true;

    for (auto _ : state) {
        // Reloaded at the start of every iteration, before Employé is reopened and walked.
        engine.reload();
        dm.ADOTable1->Close();
        dm.ADOTable1->Open();
        double payroll = 0;
        for (dm.ADOTable1->First(); !dm.ADOTable1->Eof(); dm.ADOTable1->Next()) {
            for (dm.Nomen->First(); !dm.Nomen->Eof(); dm.Nomen->Next())
                benchmark::DoNotOptimize(dm.Nomen->FieldByName(QStringLiteral("Montant"))->AsFloat());
            payroll += dm.ADOTable1->FieldByName(QStringLiteral("Total"))->AsFloat();
        }
        benchmark::DoNotOptimize(payroll);
    }
    // Cleared afterwards so no pay-slip mode remains set for code that runs later.
    coredata::Modes.reset();
    state.counters["employees"] = kEmployees;
}
BENCHMARK(BM_ThroughDataModule)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Runs under the shared support's QCoreApplication with the standard reporter.
    return benchsupport::run(argc, argv);
}
