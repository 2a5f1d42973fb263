// Grid periods, reference date, admission, base and experience, and every allowance rule.
#include "PayrollFixture.h"
#include "TstPayroll.h"

using namespace payroll;
using namespace payroll::testing;

namespace {
// The default title of AllowanceCase. The rows that test a title-specific rule (the counsellor,
// the worker class, the zone title) override it.
const QString kOtherTitle = QStringLiteral("أستاذ التعليم المتوسط");
}

// Each row sits at one side of a grid switch, so a date one day early or late shows up as a wrong
// index. With the fixture index 1000 plus the grid number, the Baréme4 base is 1004 × 45 =
// 45,180.00.
void TstEngineRules::gridPeriods_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("base");
    // Category 10 of the fixture: 1000 + 1 (Baréme3), 2 (Baréme), 3 (Baréme2), 4 (Baréme4).
    QTest::newRow("28-02-2022 Baréme3") << QDate(2022, 2, 28) << 1001 * 45.0;
    QTest::newRow("01-03-2022 Baréme") << QDate(2022, 3, 1) << 1002 * 45.0;
    QTest::newRow("31-12-2022 Baréme") << QDate(2022, 12, 31) << 1002 * 45.0;
    QTest::newRow("01-01-2023 Baréme2") << QDate(2023, 1, 1) << 1003 * 45.0;
    QTest::newRow("31-12-2023 Baréme2") << QDate(2023, 12, 31) << 1003 * 45.0;
    QTest::newRow("01-01-2024 Baréme4") << QDate(2024, 1, 1) << 1004 * 45.0;
    QTest::newRow("31-12-2024 Baréme4") << QDate(2024, 12, 31) << 1004 * 45.0;
}

// Only the base salary and the performance bonus are computed, so the base salary is element 0.
void TstEngineRules::gridPeriods()
{
    QFETCH(QDate, date);
    QFETCH(double, base);
    const ReferenceTables tables = fixtureTables();
    const auto elements = elementsOf(1, {names::baseSalary(), names::performance()});
    const PayResult r = PayrollEngine(tables).compute(tenuredEmployee(), elements, slipContext(date));
    QCOMPARE(r.elements[0].amount, std::optional<double>(base));
    QCOMPARE(r.ReferenceDateText, date.toString(QStringLiteral("dd-MM-yyyy")));
}

// Each row names at most one pass flag. With no flag, a slip takes the month picker and any other
// job takes today. A pass flag sets its own year-end date, even over the picker.
void TstEngineRules::referenceDate_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("paySlip");
    QTest::addColumn<QDate>("expected");
    const QDate picker(2025, 5, 20);
    QTest::newRow("slip: month picker") << QString() << true << picker;
    QTest::newRow("no slip: today") << QStringLiteral("AtsMode") << false << QDate(2026, 12, 14);
    QTest::newRow("pass wins over picker") << QStringLiteral("RetRefDate2023") << true << QDate(2023, 12, 31);
    QTest::newRow("AtsRefDateFeb2022") << QStringLiteral("AtsRefDateFeb2022") << false << QDate(2022, 2, 28);
    QTest::newRow("AtsRefDate2022") << QStringLiteral("AtsRefDate2022") << false << QDate(2022, 12, 31);
    QTest::newRow("RetRefDate2024") << QStringLiteral("RetRefDate2024") << false << QDate(2024, 12, 31);
}

void TstEngineRules::referenceDate()
{
    QFETCH(QString, flag);
    QFETCH(bool, paySlip);
    QFETCH(QDate, expected);
    ModeFlags f;
    f.PaySlipMode = paySlip;
    // Maps flag names to members. Every non-empty flag in the data rows has an entry, and an empty
    // flag leaves only PaySlipMode set.
    const QHash<QString, bool ModeFlags::*> byName{
        {QStringLiteral("AtsMode"), &ModeFlags::AtsMode},
        {QStringLiteral("RetRefDate2023"), &ModeFlags::RetRefDate2023},
        {QStringLiteral("AtsRefDateFeb2022"), &ModeFlags::AtsRefDateFeb2022},
        {QStringLiteral("AtsRefDate2022"), &ModeFlags::AtsRefDate2022},
        {QStringLiteral("RetRefDate2024"), &ModeFlags::RetRefDate2024}};
    if (!flag.isEmpty())
        f.*byName.value(flag) = true;
    // The second argument plays today and the third the month picker, matching the dates in the
    // data rows.
    QCOMPARE(payroll::referenceDate(f, QDate(2026, 12, 14), QDate(2025, 5, 20)), expected);
}

// A slip needs the tick; a certificate or retirement job computes whether or not it is ticked; no
// job, or the bonus statement flag alone, computes nothing.
void TstEngineRules::admission_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("computed");
    QTest::newRow("slip, ticked") << true << QStringLiteral("slip") << true;
    QTest::newRow("slip, not ticked") << false << QStringLiteral("slip") << false;
    QTest::newRow("no job") << true << QString() << false;
    QTest::newRow("certificate, not ticked") << false << QStringLiteral("ats") << true;
    QTest::newRow("retirement, not ticked") << false << QStringLiteral("retirement") << true;
    QTest::newRow("bonus flag alone") << true << QStringLiteral("bonus") << false;
}

void TstEngineRules::admission()
{
    QFETCH(bool, check);
    QFETCH(QString, mode);
    QFETCH(bool, computed);
    const ReferenceTables tables = fixtureTables();
    Employee e = tenuredEmployee();
    e.check = check;
    Context c = slipContext(QDate(2025, 1, 15));
    // Each flag is compared with the mode text, so at most one of them is set. An empty mode sets
    // none.
    c.flags.PaySlipMode = mode == u"slip";
    c.flags.AtsMode = mode == u"ats";
    c.flags.RetirementMode = mode == u"retirement";
    c.flags.BonusStatementMode = mode == u"bonus";
    c.retirement = {10, 0, e.fonction, e.code};
    const auto elements = elementsOf(1, {names::baseSalary(), names::flatRate(), names::performance()});
    const PayResult r = PayrollEngine(tables).compute(e, elements, c);
    // Admission gates everything: the element amounts and the Total are both present or both
    // absent.
    QCOMPARE(r.admitted, computed);
    QCOMPARE(r.elements[0].amount.has_value(), computed);
    QCOMPARE(r.totals.Total.has_value(), computed);
}

// A tenured employee gets step × 10 × 45, so step 3 gives 1,350.00. A grid row without the step
// gives a present 0.00 rather than an empty amount. Only a contract with code 9 gets the
// percentage rule.
void TstEngineRules::experience_data()
{
    QTest::addColumn<QString>("adject");
    QTest::addColumn<int>("categ");
    QTest::addColumn<int>("echel");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("expected"); // -1: empty
    QTest::newRow("tenured step 3") << names::tenured() << 10 << 3 << 1 << 30 * 45.0;
    QTest::newRow("tenured step 0") << names::tenured() << 10 << 0 << 1 << -1.0;
    QTest::newRow("tenured, step missing from grid") << names::tenured() << 17 << 4 << 1 << 0.0;
    // Category 12 in Baréme4: 1204 * 45 = 54,180.00; 3 * 1.4 % = 2,275.56.
    QTest::newRow("contract code 9 step 3") << names::contract() << 12 << 3 << 9 << 2275.56;
    QTest::newRow("contract code 8") << names::contract() << 12 << 3 << 8 << -1.0;
    QTest::newRow("contract step 0") << names::contract() << 12 << 0 << 9 << -1.0;
    QTest::newRow("trainee") << names::trainee() << 10 << 3 << 1 << -1.0;
    QTest::newRow("substitute") << names::substitute() << 10 << 3 << 9 << -1.0;
}

void TstEngineRules::experience()
{
    QFETCH(QString, adject);
    QFETCH(int, categ);
    QFETCH(int, echel);
    QFETCH(int, code);
    QFETCH(double, expected);
    const ReferenceTables tables = fixtureTables();
    Employee e = tenuredEmployee(categ, echel);
    e.adject = adject;
    e.code = code;
    const auto elements = elementsOf(code, {names::baseSalary(), names::experience(), names::performance()});
    const PayResult r = PayrollEngine(tables).compute(e, elements, slipContext(QDate(2025, 1, 15)));
    // The element amount is empty for -1, while the running ExperienceAmount reads 0 in that case,
    // hence the max with zero.
    QCOMPARE(r.elements[1].amount, expected < 0 ? std::nullopt : std::optional<double>(expected));
    QCOMPARE(r.amounts.ExperienceAmount.toDouble(), std::max(expected, 0.0));
}

// The grid is replaced by a single category-12 row, so the base is 1200 × 45 = 54,000.00, and step
// 3 at 1.4 % each gives 2,268.00.
void TstEngineRules::contractExperienceOfTheTexts()
{
    // Base 54,000.00 at step 3: 3 × 1.4 % = 2,268.00 (index 1200 in Baréme4).
    ReferenceTables tables = fixtureTables();
    tables.bareme4 = SalaryGrid({{12, 1200, 0, 0}});
    Employee e = tenuredEmployee(12, 3);
    e.adject = names::contract();
    e.code = 9;
    const auto elements = elementsOf(9, {names::baseSalary(), names::experience(), names::performance()});
    const PayResult r = PayrollEngine(tables).compute(e, elements, slipContext(QDate(2025, 1, 15)));
    QCOMPARE(r.elements[1].amount, std::optional<double>(2268.00));
}

// The defaults describe the standard employee of the rows: tenured, category 10, step 2, code 1,
// the other title, a slip date in the later year and no Prime_ds, cycle, housing text, institution
// allowance or bonus. Each row changes only the fields its rule reads.
struct AllowanceCase
{
    QString adject = names::tenured();
    int categ = 10;
    int echel = 2;
    int code = 1;
    QString fonction = kOtherTitle;
    QDate date = QDate(2025, 1, 15);
    double primeDs = 0;
    QString cycle;
    QString primeLog;
    Institution institution;
    bool bonus = false;
};
// The type must be registered with the meta-type system to serve as a QTest column.
Q_DECLARE_METATYPE(AllowanceCase)

void TstEngineRules::allowances_data()
{
    // The tested element is placed after the base salary and experience, so its result is read at
    // index 2. An expected value of -1 means an empty amount.
    QTest::addColumn<QString>("element");
    QTest::addColumn<AllowanceCase>("in");
    QTest::addColumn<double>("expected"); // -1: empty
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("hidden");
    // Category 10, step 2, Baréme4: base 1004 × 45 = 45,180.00, experience 20 × 45 = 900.00,
    // BE = 46,080.00.
    const AllowanceCase std;
    // Copies the standard case and applies one change, so each row states only what differs.
    auto with = [&](auto change) {
        AllowanceCase c = std;
        change(c);
        return c;
    };
    const QString none;

    // Pedagogical pay is taken on the base, not on BE: 45,180 × 8 % = 3,614.40. A substitute or
    // step 0 gets nothing.
    QTest::newRow("pedagogical: 2 × 4 % of base") << names::pedagogical() << std << 3614.40 << none << false;
    QTest::newRow("material management, same rule")
        << names::materialManagement() << std << 3614.40 << none << false;
    QTest::newRow("pedagogical, substitute")
        << names::pedagogical() << with([](auto& c) { c.adject = names::substitute(); }) << -1.0 << none
        << false;
    QTest::newRow("pedagogical, step 0")
        << names::pedagogical() << with([](auto& c) { c.echel = 0; }) << -1.0 << none << false;
    QTest::newRow("documentation") << names::documentation() << std << 2000.0 << none << false;
    QTest::newRow("documentation, substitute")
        << names::documentation() << with([](auto& c) { c.adject = names::substitute(); }) << -1.0 << none
        << false;
    // A category with no documentation row gives a present 0.00, unlike the substitute, who gets
    // an empty amount.
    QTest::newRow("documentation, category without row")
        << names::documentation() << with([](auto& c) { c.categ = 9; }) << 0.0 << none << false;
    // 25 % of BE: 46,080 × 25 % = 11,520.00.
    QTest::newRow("qualification 25 %")
        << names::qualification() << std << 11520.0 << QStringLiteral("%25") << false;
    // Category 13: 1304 × 45 + 900 = 59,580.00 × 30 %.
    QTest::newRow("qualification 30 %") << names::qualification() << with([](auto& c) { c.categ = 13; })
                                        << 17874.0 << QStringLiteral("%30") << false;
    QTest::newRow("qualification, substitute")
        << names::qualification() << with([](auto& c) { c.adject = names::substitute(); }) << -1.0 << none
        << false;

    // On the earlier date every code gets 15 % of BE, which is 6,912.00. In the later year the
    // rate depends on the code: 45 % (20,736.00) for codes 1 and 6, 30 % (13,824.00) for code 5,
    // 15 % for code 7 and nothing for code 8. Code 3 gets 45 % only with the counsellor title and
    // 30 % otherwise.
    QTest::newRow("school support 31-12-2024, any code") << names::schoolSupport() << with([](auto& c) {
        c.date = QDate(2024, 12, 31);
        c.code = 8;
    }) << 6912.0 << QStringLiteral("%15") << false;
    QTest::newRow("school support 2025, code 3, counsellor of teaching")
        << names::schoolSupport() << with([](auto& c) {
               c.code = 3;
               c.fonction = names::educationCounsellorTeaching();
           })
        << 20736.0 << QStringLiteral("%45") << false;
    QTest::newRow("school support 2025, code 3, other title")
        << names::schoolSupport() << with([](auto& c) { c.code = 3; }) << 13824.0 << QStringLiteral("%30")
        << false;
    QTest::newRow("school support 2025, code 1")
        << names::schoolSupport() << std << 20736.0 << QStringLiteral("%45") << false;
    QTest::newRow("school support 2025, code 5")
        << names::schoolSupport() << with([](auto& c) { c.code = 5; }) << 13824.0 << QStringLiteral("%30")
        << false;
    QTest::newRow("school support 2025, code 6")
        << names::schoolSupport() << with([](auto& c) { c.code = 6; }) << 20736.0 << QStringLiteral("%45")
        << false;
    QTest::newRow("school support 2025, code 7")
        << names::schoolSupport() << with([](auto& c) { c.code = 7; }) << 6912.0 << QStringLiteral("%15")
        << false;
    QTest::newRow("school support 2025, code 8: none")
        << names::schoolSupport() << with([](auto& c) { c.code = 8; }) << -1.0 << none << false;
    QTest::newRow("school support, substitute")
        << names::schoolSupport() << with([](auto& c) { c.adject = names::substitute(); }) << -1.0 << none
        << false;

    QTest::newRow("cycle management, secondary")
        << names::cycleManagement() << with([](auto& c) { c.cycle = names::secondary(); }) << 5000.0 << none
        << false;
    QTest::newRow("cycle management, primary")
        << names::cycleManagement() << with([](auto& c) { c.cycle = names::primary(); }) << 3000.0 << none
        << false;
    QTest::newRow("cycle management, no cycle") << names::cycleManagement() << std << -1.0 << none << false;

    // Category 10 gets 25 % of BE and category 11 gets 40 %. Technical and administrative service
    // follow the same rule.
    QTest::newRow("common service, category 10: 25 %")
        << names::technicalService() << std << 11520.0 << none << false;
    // Category 11: 1104 × 45 + 900 = 50,580.00 × 40 %.
    QTest::newRow("common service, category 11: 40 %")
        << names::administrativeService() << with([](auto& c) { c.categ = 11; }) << 20232.0 << none << false;

    // Hazard pay for code 7 goes from 10 % (4,608.00) to 25 % (11,520.00) at the turn of the year.
    QTest::newRow("hazard 31-12-2024, code 7: 10 %") << names::nuisance() << with([](auto& c) {
        c.date = QDate(2024, 12, 31);
        c.code = 7;
    }) << 4608.0 << QStringLiteral("%10") << false;
    QTest::newRow("hazard 01-01-2025, code 7: 25 %") << names::nuisance() << with([](auto& c) {
        c.date = QDate(2025, 1, 1);
        c.code = 7;
    }) << 11520.0 << QStringLiteral("%25") << false;
    QTest::newRow("risk 2024, code 9: 25 %") << names::riskAndConstraint() << with([](auto& c) {
        c.date = QDate(2024, 6, 1);
        c.code = 9;
    }) << 11520.0 << QStringLiteral("%25") << false;
    QTest::newRow("administration support 10 %") << names::adminSupport() << std << 4608.0 << none << false;

    // The Prime_ds amount is paid as it stands. Without it the row is empty but not hidden.
    QTest::newRow("income difference")
        << names::incomeDifference() << with([](auto& c) { c.primeDs = 2500; }) << 2500.0 << none << false;
    QTest::newRow("income difference without Prime_ds")
        << names::incomeDifference() << std << -1.0 << none << false;
    QTest::newRow("indexed point without Prime_ds") << names::indexPoint() << std << -1.0 << none << false;
    // With Prime_ds set, both results equal the grid index × 4.5: 1004 × 4.5 = 4,518.00 on the
    // grid of the date, and 1001 × 4.5 = 4,504.50 on Baréme3. Only the contract with code 9
    // switches to Baréme3.
    QTest::newRow("indexed point, tenured: grid of the date")
        << names::indexPoint() << with([](auto& c) { c.primeDs = 1; }) << 4518.0 << none << false;
    QTest::newRow("indexed point, contract code 9: Baréme3") << names::indexPoint() << with([](auto& c) {
        c.primeDs = 1;
        c.adject = names::contract();
        c.code = 9;
    }) << 4504.50 << none << false;
    QTest::newRow("indexed point, contract code 8: grid of the date")
        << names::indexPoint() << with([](auto& c) {
               c.primeDs = 1;
               c.adject = names::contract();
               c.code = 8;
           })
        << 4518.0 << none << false;
    QTest::newRow("indexed point, manual worker class 1") << names::indexPoint() << with([](auto& c) {
        c.primeDs = 1;
        c.code = 9;
        c.fonction = names::workerClass1();
    }) << 900.0 << none << false;

    QTest::newRow("flat rate") << names::flatRate() << std << 1500.0 << none << false;

    // The institution amount is paid as it stands, only to a beneficiary. A non-beneficiary, or an
    // institution without the amount, gets an empty and hidden row.
    QTest::newRow("housing, beneficiary") << names::housing() << with([](auto& c) {
        c.primeLog = names::housingBeneficiary();
        c.institution.primeLog = 8000;
    }) << 8000.0 << none << false;
    QTest::newRow("housing, not a beneficiary")
        << names::housing() << with([](auto& c) { c.institution.primeLog = 8000; }) << -1.0 << none << true;
    QTest::newRow("housing, institution without")
        << names::housing() << with([](auto& c) { c.primeLog = names::housingBeneficiary(); }) << -1.0 << none
        << true;

    // Category 12: 1204 × 45 + 900 = 55,080.00; category 9: 904 × 45 + 900 = 41,580.00.
    QTest::newRow("south 50, category 12") << names::south() << with([](auto& c) {
        c.categ = 12;
        c.institution.primeSud = 50;
    }) << 27540.0 << none << false;
    QTest::newRow("south 50, category 9: nothing") << names::south() << with([](auto& c) {
        c.categ = 9;
        c.institution.primeSud = 50;
    }) << -1.0 << none << false;
    QTest::newRow("south 90, category 9: 45 %") << names::south() << with([](auto& c) {
        c.categ = 9;
        c.institution.primeSud = 90;
    }) << 18711.0 << none << false;
    QTest::newRow("south 90, category 12: 90 %") << names::south() << with([](auto& c) {
        c.categ = 12;
        c.institution.primeSud = 90;
    }) << 49572.0 << none << false;
    QTest::newRow("south 80, category 8: 35 %") << names::south() << with([](auto& c) {
        c.categ = 8;
        c.institution.primeSud = 80;
    }) << 12978.0 << none << false;
    QTest::newRow("south, institution without") << names::south() << std << -1.0 << none << true;

    // Only the title set here qualifies. Any other title gives an empty row that stays visible,
    // while an institution rate of 0 hides the row.
    QTest::newRow("zone: Salaire1989 × 40 %") << names::zone() << with([](auto& c) {
        c.fonction = QStringLiteral("مقتصد");
        c.institution.primeZon = 40;
    }) << 800.0 << none << false;
    QTest::newRow("zone, title not in Fonction")
        << names::zone() << with([](auto& c) { c.institution.primeZon = 40; }) << -1.0 << none << false;
    QTest::newRow("zone, institution without") << names::zone() << std << -1.0 << none << true;

    // Without the bonus option the bonus is empty and hidden. With it, category 10 gets 46,080 ×
    // 40 % = 18,432.00.
    QTest::newRow("performance without the bonus option")
        << names::performance() << std << -1.0 << none << true;
    QTest::newRow("performance, category 10: 40 %")
        << names::performance() << with([](auto& c) { c.bonus = true; }) << 18432.0 << QStringLiteral("%40")
        << false;
    // Category 8: 804 × 45 + 900 = 37,080.00 × 30 %.
    QTest::newRow("performance, category 8: 30 %") << names::performance() << with([](auto& c) {
        c.bonus = true;
        c.categ = 8;
    }) << 11124.0 << QStringLiteral("%30") << false;
    // An element name with no rule gives no amount and no rate, and it is not hidden.
    QTest::newRow("unknown element") << QStringLiteral("منحة أخرى") << std << -1.0 << none << false;
}

// Copies the case onto the employee, the institution and the bonus flag, then reads the third
// result.
void TstEngineRules::allowances()
{
    QFETCH(QString, element);
    QFETCH(AllowanceCase, in);
    QFETCH(double, expected);
    QFETCH(QString, rate);
    QFETCH(bool, hidden);
    ReferenceTables tables = fixtureTables();
    tables.institution = in.institution;
    Employee e = tenuredEmployee(in.categ, in.echel);
    e.adject = in.adject;
    e.code = in.code;
    e.fonction = in.fonction;
    e.primeDs = in.primeDs;
    e.cycle = in.cycle;
    e.primeLog = in.primeLog;
    Context c = slipContext(in.date);
    c.flags.SlipWithBonus = in.bonus;
    const auto elements = elementsOf(in.code, {names::baseSalary(), names::experience(), element});
    const PayResult r = PayrollEngine(tables).compute(e, elements, c);
    const ElementResult& got = r.elements[2];
    QCOMPARE(got.amount, expected < 0 ? std::nullopt : std::optional<double>(expected));
    QCOMPARE(got.rateText, rate);
    QCOMPARE(got.hidden, hidden);
}

// Category 7 is never paid; categories 8 to 10 get 45 % at rate 90 and 35 % at rate 80; category
// 11 gets the full rate, for example 50,580 × 80 % = 40,464.00. Only rate 0 hides the row.
void TstEngineRules::southByRateAndCategory_data()
{
    QTest::addColumn<double>("primeSud");
    QTest::addColumn<int>("categ");
    QTest::addColumn<double>("monthly"); // -1: no amount
    QTest::addColumn<bool>("hidden");
    // Step 2 adds 900.00 of experience: BE is 32,580.00 (category 7), 37,080.00 (8),
    // 46,080.00 (10) and 50,580.00 (11).
    const struct
    {
        double ps;
        int categ;
        double monthly;
    } rows[] = {
        {90, 7, -1},     {90, 8, 16686.0}, {90, 10, 20736.0}, {90, 11, 45522.0},
        {80, 7, -1},     {80, 8, 12978.0}, {80, 10, 16128.0}, {80, 11, 40464.0},
        {50, 7, -1},     {50, 8, -1},      {50, 10, -1},      {50, 11, 25290.0},
        {0, 7, -1},      {0, 8, -1},       {0, 10, -1},       {0, 11, -1},
    };
    for (const auto& r : rows)
        QTest::addRow("rate %g, category %d", r.ps, r.categ) << r.ps << r.categ << r.monthly << (r.ps == 0);
}

// Each case is computed twice, as a monthly slip and then as the annual statement. The running
// SouthAmount must be the same in both.
void TstEngineRules::southByRateAndCategory()
{
    QFETCH(double, primeSud);
    QFETCH(int, categ);
    QFETCH(double, monthly);
    QFETCH(bool, hidden);
    ReferenceTables tables = fixtureTables();
    tables.institution.primeSud = primeSud;
    const Employee e = tenuredEmployee(categ, 2);
    const auto elements =
        elementsOf(1, {names::baseSalary(), names::experience(), names::south(), names::performance()});
    Context c = slipContext(QDate(2025, 1, 15));
    const PayResult month = PayrollEngine(tables).compute(e, elements, c);
    c.flags.AnnualStatementMode = true;
    const PayResult year = PayrollEngine(tables).compute(e, elements, c);

    const double running = monthly < 0 ? 0.0 : monthly;
    QCOMPARE(month.elements[2].hidden, hidden);
    QCOMPARE(month.elements[2].amount, monthly < 0 ? std::nullopt : std::optional<double>(monthly));
    QCOMPARE(month.amounts.SouthAmount.toDouble(), running);
    QCOMPARE(year.amounts.SouthAmount.toDouble(), running);
    // The yearly statement shows 12 times the running amount, 0.00 where the rate gives none;
    // an institution without the allowance shows neither name nor amount.
    QCOMPARE(year.elements[2].amount, hidden ? std::nullopt : std::optional<double>(running * 12));
    // The allowance counts in the total as its running amount, whether or not it is shown.
    const double be = (categ * 100 + 4) * 45.0 + 900.0;
    QCOMPARE(month.totals.Total, std::optional<double>(be + running));
}

// The qualification row shows BE as its base text. On the annual statement it becomes 46,080 × 12
// = 552,960.00, and the documentation row shows 2,000 × 12 = 24,000.00.
void TstEngineRules::slipColumnsAndYearlyAmounts()
{
    const ReferenceTables tables = fixtureTables();
    const Employee e = tenuredEmployee(10, 2);
    const auto elements = elementsOf(1, {names::baseSalary(), names::experience(), names::documentation(),
                                         names::qualification(), names::performance()});
    Context c = slipContext(QDate(2025, 1, 15));
    const PayResult monthly = PayrollEngine(tables).compute(e, elements, c);
    QCOMPARE(monthly.elements[3].baseText, QStringLiteral("46,080.00"));
    c.flags.AnnualStatementMode = true;
    const PayResult yearly = PayrollEngine(tables).compute(e, elements, c);
    // Each row shows 12 times its rounded monthly amount; the running amounts stay monthly.
    QCOMPARE(yearly.elements[0].amount, std::optional<double>(45180.0 * 12));
    QCOMPARE(yearly.elements[2].amount, std::optional<double>(24000.0));
    QCOMPARE(yearly.amounts.DocumentationAmount.toDouble(), 2000.0);
    QCOMPARE(yearly.elements[3].baseText, QStringLiteral("552,960.00"));
    QCOMPARE(yearly.totals.Total, std::optional<double>(*monthly.totals.Total * 12));
}

// Results are compared as a whole, the tax and the net slip text included, so any rule that read a
// value before the row that sets it would make the shuffled order differ.
void TstEngineRules::storedOrderDoesNotChangeFigures()
{
    // The zone row stored last, the performance bonus first, the base row in the middle:
    // the figures equal those of the usual order.
    ReferenceTables tables = fixtureTables();
    tables.institution.primeZon = 40;
    Employee e = tenuredEmployee(10, 2);
    e.fonction = QStringLiteral("مقتصد");
    Context c = slipContext(QDate(2025, 1, 15));
    c.flags.SlipWithBonus = true;
    const QStringList usual{names::baseSalary(), names::experience(), names::qualification(), names::zone(),
                            names::performance()};
    const QStringList shuffled{names::performance(), names::qualification(), names::baseSalary(),
                               names::experience(), names::zone()};
    const PayResult a = PayrollEngine(tables).compute(e, elementsOf(1, usual), c);
    const PayResult b = PayrollEngine(tables).compute(e, elementsOf(1, shuffled), c);
    // 45,180 + 900 + 11,520 + 800 + 18,432 = 76,832.00
    QCOMPARE(a.totals.Total, std::optional<double>(76832.0));
    QCOMPARE(b.totals.Total, a.totals.Total);
    QCOMPARE(b.totals.R_irg, a.totals.R_irg);
    QCOMPARE(b.slip.net, a.slip.net);
    QVERIFY(!a.slip.net.isEmpty());
}

// The grid holds only category 5, so category 10 finds no index: the base and experience are empty
// and the flag is set. The Total is then the flat rate alone, since the bonus needs the option.
void TstEngineRules::categoryMissingFromGrid()
{
    ReferenceTables tables = fixtureTables();
    tables.bareme4 = SalaryGrid({{5, 500, 0, 0}});
    const auto elements =
        elementsOf(1, {names::baseSalary(), names::experience(), names::flatRate(), names::performance()});
    const PayResult r =
        PayrollEngine(tables).compute(tenuredEmployee(10, 3), elements, slipContext(QDate(2025, 1, 15)));
    QVERIFY(r.categoryMissing);
    QVERIFY(!r.elements[0].amount);
    QVERIFY(!r.elements[1].amount);
    QCOMPARE(r.totals.Total, std::optional<double>(1500.0));
}
