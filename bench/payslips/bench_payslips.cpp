// Printing the pay slips of 2,000 ticked employees from the pay-slip window, as the bursar
// does it: the baseline is the payroll walk alone (the engine through the data module, no
// document); then the slips laid out (page model only), then laid out and written to PDF.
// Goal: the PDF of the 2,000 slips in under 10 s; compare the lines of one run for the
// document's own share.
#include "bench/common/BenchWindows.h"
#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/NomenCalcFields.h"
#include "payroll/PayrollNames.h"
#include "payroll/Unit7.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEmployees = 2000;

struct Program
{
    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<payroll::NomenCalcFields> engine;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    std::unique_ptr<TForm7> form;

    Program()
    {
        module = benchsupport::openProgram(folder.path());
        DataModule1 = module.get();
        addStaff();

        engine = std::make_unique<payroll::NomenCalcFields>(*module);
        engine->install();
        benchsupport::shareTableObjects(registry, *module);

        form = std::make_unique<TForm7>();
        Form7 = form.get();
        form->setEngine(engine.get());
        form->configurePaySlips();
        form->runActivation();
        form->DateTimePicker1->setDate(QDate(2025, 3, 31));
        form->CheckBox4->setChecked(true); // tick all
    }

    // Teachers of every category and step, some married with children, some in the mutual.
    void addStaff()
    {
        using namespace payroll::names;
        db::TableObject& e = *module->ADOTable1;
        db::Transaction tx(*module->ADOconnection1);
        for (int n = 0; n < kEmployees; ++n) {
            e.Append();
            auto set = [&](const char16_t* name, const QVariant& v) {
                e.FieldByName(QString::fromUtf16(name))->setValue(v);
            };
            set(u"N°", n + 1);
            set(u"Nom", QStringLiteral("موظف %1").arg(n + 1));
            set(u"Prénom", QStringLiteral("أحمد"));
            set(u"Categ", 10 + n % 7);
            set(u"Echel", n % 13);
            set(u"Adject", tenured());
            set(u"Code", 1);
            set(u"Fonction", QStringLiteral("أستاذ التعليم المتوسط"));
            set(u"S_famil", n % 2 ? married() : single());
            set(u"S_M", drawsSalary());
            set(u"Nbr_Enf", n % 5);
            set(u"Mutiel", n % 4 ? mutualMember() : QString());
            e.Post();
        }
        tx.commit();
    }
};

std::unique_ptr<Program> shared;

// Built on first use, ended before the application object.
Program& program()
{
    return benchsupport::builtOnFirstUse(shared);
}

// Baseline: the payroll of the ticked staff walked through the data module, as the report
// walks it, without a document.
void BM_PayrollWalk(benchmark::State& state)
{
    Program& p = program();
    TDataModule1& dm = *p.module;
    payroll::Context job;
    job.slipDate = QDate(2025, 3, 31);
    p.engine->setJobInputs(job);
    for (auto _ : state) {
        p.engine->reload();
        dm.Nomen->Close();
        dm.Nomen->Open();
        double net = 0;
        for (dm.ADOTable1->First(); !dm.ADOTable1->Eof(); dm.ADOTable1->Next()) {
            for (dm.Nomen->First(); !dm.Nomen->Eof(); dm.Nomen->Next())
                benchmark::DoNotOptimize(dm.Nomen->FieldByName(QStringLiteral("Montant"))->AsFloat());
            net += dm.ADOTable1->FieldByName(QStringLiteral("Total"))->AsFloat();
        }
        benchmark::DoNotOptimize(net);
    }
    state.counters["slips"] = kEmployees;
}
BENCHMARK(BM_PayrollWalk)->Unit(benchmark::kMillisecond);

// The print button with the capture recording the page model only.
void BM_PaySlipsLaidOut(benchmark::State& state)
{
    Program& p = program();
    report::Capture::enable(p.captures.path(), false);
    int sheets = 0;
    for (auto _ : state) {
        p.engine->reload();
        p.form->BitBtn1Click();
        sheets = benchsupport::lastSheets();
        report::Capture::clear();
    }
    report::Capture::disable();
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_PaySlipsLaidOut)->Unit(benchmark::kMillisecond)->Iterations(2);

// The print button writing the PDF of every slip.
void BM_PaySlipsToPdf(benchmark::State& state)
{
    Program& p = program();
    report::Capture::enable(p.captures.path(), true);
    int sheets = 0;
    for (auto _ : state) {
        p.engine->reload();
        p.form->BitBtn1Click();
        sheets = benchsupport::lastSheets();
        report::Capture::clear();
    }
    report::Capture::disable();
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_PaySlipsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runWithWindows(argc, argv, [] { shared.reset(); });
}
