// The payroll read from a database built with the shipped tables, and the pay elements and
// employee totals served to the data module's table objects.
#include "PayrollFixture.h"
#include "TstPayroll.h"
#include "core/data/DatabaseBuilder.h"
#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/NomenCalcFields.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"

#include <QTemporaryDir>

using namespace payroll;
using namespace payroll::testing;

namespace {

// Builds a fresh program database in a temporary folder and opens a data module on it, so each
// test starts from the shipped tables with nothing left over from another test. Because the folder
// is declared before dm, dm is destroyed first and lets go of its files before the folder is
// removed.
struct Program
{
    QTemporaryDir folder;
    std::unique_ptr<TDataModule1> dm;

    Program()
    {
        coredata::BuildOptions o;
        o.folder = folder.path();
        // An unset variable gives an empty string, so the path becomes just the data suffix and
        // the build reads from the working directory.
        o.dataDir = qEnvironmentVariable("QASREL_SOURCE_DIR") + QStringLiteral("/data");
        o.signInPassword = QStringLiteral("qasrel");
        o.iterations = 1000;
        // The program files must exist before the data module is constructed on the same folder.
        // The first test checks startCompleted right after DataModuleCreate.
        coredata::buildProgramFiles(o);
        dm = std::make_unique<TDataModule1>(folder.path());
        dm->DataModuleCreate();
    }
};

// The teacher of the golden pay slips, stored as the employee file stores one.
void appendTeacher(db::TableObject& employe, int number, bool check)
{
    // Appends one row, fills it through the lambda and commits it with Post. The two calls in the
    // second test differ only in the number and the tick: category 12, step 5, code 1 and two
    // children are the same for both.
    employe.Append();
    auto set = [&](const QString& name, const QVariant& v) { employe.FieldByName(name)->setValue(v); };
    set(QStringLiteral("N°"), number);
    set(QStringLiteral("Nom"), QStringLiteral("بن علي"));
    set(QStringLiteral("check"), check);
    set(QStringLiteral("Categ"), 12);
    set(QStringLiteral("Echel"), 5);
    set(QStringLiteral("Adject"), names::tenured());
    set(QStringLiteral("Code"), 1);
    set(QStringLiteral("Fonction"), QStringLiteral("أستاذ التعليم المتوسط"));
    set(QStringLiteral("S_famil"), names::married());
    set(QStringLiteral("S_M"), names::drawsSalary());
    set(QStringLiteral("Nbr_Enf"), 2);
    set(QStringLiteral("Mutiel"), names::mutualMember());
    employe.Post();
}

} // namespace

// Reads the payroll data through the module's own connection and checks sample lookups in each
// shipped table. Code 1 has 11 elements, from the base salary to the performance bonus, and an
// unknown code such as 99 gives an empty list rather than an error.
void TstDataModule::loadsTheShippedTables()
{
    Program p;
    QVERIFY(p.dm->startCompleted());
    const PayrollData d = loadPayrollData(*p.dm->ADOconnection1);
    QCOMPARE(int(d.tables.jobTitles.size()), 76);
    QCOMPARE(d.tables.irg.taxFor(40000), 3100.0);
    QCOMPARE(d.tables.bareme4.stepIndex(12, 5), std::optional<int>(184));
    QCOMPARE(d.tables.primeFor.value(1), 3200.0);
    QCOMPARE(d.tables.primeQualif.value(13), 0.30);
    QCOMPARE(int(d.elementsOf(1).size()), 11);
    QCOMPARE(d.elementsOf(1).front().name, names::baseSalary());
    QCOMPARE(d.elementsOf(1).back().name, names::performance());
    QVERIFY(d.elementsOf(99).empty());
    QCOMPARE(d.tables.institution.primeZon, 0.0);
}

void TstDataModule::servesAmountsAndTotals()
{
    Program p;
    TDataModule1& dm = *p.dm;
    appendTeacher(*dm.ADOTable1, 1, true);
    appendTeacher(*dm.ADOTable1, 2, false);
    dm.ADOTable1->First();

    // The order matters: install the engine into the module, give it the job inputs, start the
    // shared Modes from defaults, set the pay-slip flag, then reload. Modes is global, so the test
    // resets it again before and after the retirement part.
    NomenCalcFields engine(dm);
    engine.install();
    Context inputs;
    inputs.slipDate = QDate(2025, 3, 31);
    engine.setJobInputs(inputs);
    coredata::Modes.reset();
    coredata::Modes.PaySlipMode = true;
    engine.reload();
    // The window reopens its tables once its job is set, as its activation does.
    dm.ADOTable1->Close();
    dm.ADOTable1->Open();

    // The ticked teacher: the amounts of the golden slip, in stored order.
    const QList<double> expected{33165.00, 8280.00, 6633.00, 3000.00, 10361.25, 18650.25, 1500.00};
    QList<double> amounts;
    int emptyRows = 0;
    // Reopening Nomen before the walk makes it start from the current employee row, which First
    // placed on the ticked teacher.
    dm.Nomen->Close();
    dm.Nomen->Open();
    // A null Montant counts as an empty row and any other value is collected in stored order. The
    // 7 amounts plus the 4 empty rows make up the 11 elements of code 1.
    for (dm.Nomen->First(); !dm.Nomen->Eof(); dm.Nomen->Next()) {
        db::Field* montant = dm.Nomen->FieldByName(QStringLiteral("Montant"));
        if (montant->IsNull())
            ++emptyRows;
        else
            amounts << montant->AsFloat();
    }
    QCOMPARE(amounts, expected);
    QCOMPARE(emptyRows, 4); // housing, south and zone hidden; no bonus
    // The hidden flags counted here must match the 4 empty rows above. The loop dereferences
    // elementResult without a check, so every element id of code 1 must have a result, while an
    // unknown id such as -1 gives none.
    const Employee teacher = readEmployee(*dm.ADOTable1, {});
    int hidden = 0;
    for (const PayElement& element : engine.data().elementsOf(1))
        hidden += engine.elementResult(teacher, element.id)->hidden ? 1 : 0;
    QCOMPARE(hidden, 4);
    QVERIFY(!engine.elementResult(teacher, -1));
    // Total is the sum of the seven shown amounts: 33,165 + 8,280 + 6,633 + 3,000 + 10,361.25 +
    // 18,650.25 + 1,500 = 81,589.50. The hidden rows add nothing.
    QCOMPARE(dm.ADOTable1->FieldByName(QStringLiteral("Total"))->AsFloat(), 81589.50);
    QCOMPARE(dm.ADOTable1->FieldByName(QStringLiteral("R_irg"))->AsFloat(), 12344.80);
    QCOMPARE(dm.ADOTable1->FieldByName(QStringLiteral("P_su"))->AsFloat(), 800.0);
    // The slip date is written as day, month and year separated by dashes.
    QCOMPARE(coredata::Modes.ReferenceDateText, QStringLiteral("31-03-2025"));

    // The unticked one gets nothing in the pay-slip job.
    dm.ADOTable1->Next();
    // With check false the pay-slip job admits nothing, so Total stays null and the first Nomen
    // row has no amount either.
    QVERIFY(dm.ADOTable1->FieldByName(QStringLiteral("Total"))->IsNull());
    dm.Nomen->First();
    QVERIFY(dm.Nomen->FieldByName(QStringLiteral("Montant"))->IsNull());

    // A retirement computation with another job's grade never writes the employee's code.
    coredata::Modes.reset();
    // The engine is given the elements of code 4 and these inputs, while the stored employee has
    // Code 1. The reader below must still find Code 1 on every stored row.
    inputs.retirement = {13, 2, QStringLiteral("مقتصد"), 4};
    const RetirementTotals t =
        PayrollEngine(engine.data().tables)
            .retirement(readEmployee(*dm.ADOTable1, {}), engine.data().elementsOf(4), inputs);
    QVERIFY(t.hasElements && t.dec2024 > 0);
    // TableReader reads the table straight through the connection, so it sees what was persisted
    // rather than what the table object holds.
    db::TableReader stored(*dm.ADOconnection1, QStringLiteral("Employé"));
    while (stored.next())
        QCOMPARE(db::toInteger(stored.value(QStringLiteral("Code"))), 1);
    coredata::Modes.reset();
}

// The ATS table keeps a fixed 13 rows. writeAtsRows overwrites them in place, and the second,
// shorter call must clear the rows after its last one instead of deleting them, so the count stays
// the same.
void TstDataModule::writesTheCertificateRows()
{
    Program p;
    db::TableObject& ats = *p.dm->ATS;
    // The table is opened only if it is not already active.
    if (!ats.Active())
        ats.Open();
    const int count = ats.RecordCount();
    QCOMPARE(count, 13);
    std::vector<AtsRow> rows(2);
    rows[0] = {QStringLiteral("مارس / 2024"), QStringLiteral(" يوم 30"), QStringLiteral("/"), 50000.0,
               4500.0};
    rows[1] = {QStringLiteral("أفريل / 2024"), QStringLiteral(" يوم 30"), QStringLiteral("/"), 50000.0,
               4500.0};
    writeAtsRows(ats, rows);
    rows.resize(1);
    writeAtsRows(ats, rows); // a shorter period empties the rows after it
    QCOMPARE(ats.RecordCount(), count);
    db::TableReader stored(*p.dm->ADOconnection1, QStringLiteral("ATS"));
    QStringList months;
    int totals = 0;
    while (stored.next()) {
        months << db::toText(stored.value(QStringLiteral("Mois")));
        totals += db::isNull(stored.value(QStringLiteral("Total"))) ? 0 : 1;
    }
    QCOMPARE(months.size(), 13);
    QCOMPARE(months.first(), QStringLiteral("مارس / 2024"));
    // The cleared second row reads back as a null text, and only the single row written last keeps
    // a Total.
    QCOMPARE(months.at(1), QString());
    QCOMPARE(totals, 1);
}

// Sets one program flag at a time and expects modeFlagsOf to set exactly the matching engine flag.
// The whole struct is compared, so a flag that also sets some other engine flag fails. The local
// alias Program hides the fixture struct of the same name inside this function.
void TstDataModule::modeFlagsFollowTheProgramModes()
{
    using Program = coredata::ModeFlags;
    using Engine = payroll::ModeFlags;
    const std::vector<std::pair<bool Program::*, bool Engine::*>> pairs{
        {&Program::PaySlipMode, &Engine::PaySlipMode},
        {&Program::BonusStatementMode, &Engine::BonusStatementMode},
        {&Program::SlipWithBonus, &Engine::SlipWithBonus},
        {&Program::AnnualStatementMode, &Engine::AnnualStatementMode},
        {&Program::AtsMode, &Engine::AtsMode},
        {&Program::AtsWithBonus, &Engine::AtsWithBonus},
        {&Program::AtsCorrectionMode, &Engine::AtsCorrectionMode},
        {&Program::RetirementMode, &Engine::RetirementMode},
        {&Program::AtsRefDate2022, &Engine::AtsRefDate2022},
        {&Program::AtsRefDateFeb2022, &Engine::AtsRefDateFeb2022},
        {&Program::AtsRefDate2023, &Engine::AtsRefDate2023},
        {&Program::AtsRefDate2024, &Engine::AtsRefDate2024},
        {&Program::RetRefDate2022, &Engine::RetRefDate2022},
        {&Program::RetRefDateFeb2022, &Engine::RetRefDateFeb2022},
        {&Program::RetRefDate2023, &Engine::RetRefDate2023},
        {&Program::RetRefDate2024, &Engine::RetRefDate2024}};
    for (const auto& [program, engine] : pairs) {
        Program modes;
        modes.*program = true;
        Engine expected;
        expected.*engine = true;
        QVERIFY(modeFlagsOf(modes) == expected);
    }
}
