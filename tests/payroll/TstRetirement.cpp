// The retirement passes: the chosen grade, the same pass order every year, the month salaries.
#include "PayrollFixture.h"
#include "TstPayroll.h"

using namespace payroll;
using namespace payroll::testing;

void TstRetirement::chosenGradeNotTheEmployees()
{
    // The employee holds category 5, step 1, job code 1; the statement asks for "مقتصد",
    // category 10, step 2, job code 4 (Salaire1989 2,000, zone 40 % = 800).
    ReferenceTables tables = fixtureTables();
    tables.institution.primeZon = 40;
    const PayrollEngine engine(tables);
    Employee e = tenuredEmployee(5, 1);
    const Employee before = e;
    Context c;
    c.today = QDate(2026, 12, 14);
    c.retirement = {10, 2, QStringLiteral("مقتصد"), 4};
    const auto job = elementsOf(4, {names::baseSalary(), names::experience(), names::qualification(),
                                    names::zone(), names::performance()});
    const RetirementTotals t = engine.retirement(e, job, c);
    QVERIFY(t.hasElements);
    // 31-12-2022: base 1002 × 45 = 45,090, experience 20 × 45 = 900, qualification 25 % of
    // 45,990 = 11,497.50, zone 800, performance 40 % of 45,990 = 18,396 (category 10 ≥ 9).
    QCOMPARE(t.dec2022, 76683.50);
    // 28-02-2022: 45,045 + 900 + 11,486.25 + 800 + 18,378
    QCOMPARE(t.feb2022, 76609.25);
    // 31-12-2023: 45,135 + 900 + 11,508.75 + 800 + 18,414
    QCOMPARE(t.dec2023, 76757.75);
    // 31-12-2024 and today (Baréme4): 45,180 + 900 + 11,520 + 800 + 18,432
    QCOMPARE(t.dec2024, 76832.00);
    QCOMPARE(t.today, 76832.00);
    QCOMPARE(e.code, before.code);

    // One pass seen from inside: the base row shows the employee's own base, the totals use the
    // chosen grade, and the Total goes out as "0.00" text.
    c.flags.RetirementMode = true;
    c.flags.RetRefDate2022 = true;
    const PayResult r = engine.compute(e, job, c);
    QCOMPARE(r.elements[0].amount, std::optional<double>(502 * 45.0));
    QCOMPARE(r.amounts.BaseAmount.toDouble(), 45090.0);
    QVERIFY(r.elements[4].hidden);
    QCOMPARE(r.retirementTotalText, QStringLiteral("76683.50"));
}

namespace {

const QString kCounsellor = names::educationCounsellorTeaching();

// Every element whose amount depends on the grade, for job code 3.
std::vector<PayElement> gradeElements()
{
    return elementsOf(3, {names::baseSalary(), names::experience(), names::pedagogical(),
                          names::documentation(), names::qualification(), names::schoolSupport(),
                          names::technicalService(), names::incomeDifference(), names::indexPoint(),
                          names::flatRate(), names::south(), names::zone(), names::performance()});
}

ReferenceTables gradeTables()
{
    ReferenceTables tables = fixtureTables();
    tables.institution.primeSud = 50; // category 11 and above only
    tables.institution.primeZon = 40;
    tables.jobTitles.push_back({kCounsellor, QStringLiteral("تربية"), 3, 3000});
    tables.indexJobTitles();
    return tables;
}

} // namespace

void TstRetirement::gradeOfTheYearWhateverTheEmployeeHoldsToday_data()
{
    QTest::addColumn<int>("categ");
    QTest::addColumn<int>("echel");
    QTest::addColumn<QString>("title");
    QTest::newRow("holds the chosen grade") << 12 << 5 << kCounsellor;
    QTest::newRow("now at step 0") << 12 << 0 << kCounsellor;
    QTest::newRow("now category 9, another title") << 9 << 2 << QStringLiteral("أستاذ التعليم المتوسط");
    QTest::newRow("now category 7") << 7 << 9 << kCounsellor;
    QTest::newRow("now a category outside the grids") << 25 << 5 << kCounsellor;
}

void TstRetirement::gradeOfTheYearWhateverTheEmployeeHoldsToday()
{
    QFETCH(int, categ);
    QFETCH(int, echel);
    QFETCH(QString, title);
    const ReferenceTables tables = gradeTables();
    const PayrollEngine engine(tables);
    Employee now = tenuredEmployee(categ, echel);
    now.fonction = title;
    now.code = 3;
    now.primeDs = 1200;
    Context c;
    c.today = QDate(2026, 12, 14);
    c.retirement = {12, 5, kCounsellor, 3};
    const RetirementTotals t = engine.retirement(now, gradeElements(), c);

    // The pay slip of a teacher who holds that grade, with the bonus, at each pass's date:
    // the statement's month salary is that pay's total.
    Employee holder = now;
    holder.categ = 12;
    holder.echel = 5;
    holder.fonction = kCounsellor;
    auto slipTotal = [&](const QDate& d) {
        Context slip = slipContext(d);
        slip.flags.SlipWithBonus = true;
        const PayResult r = engine.compute(holder, gradeElements(), slip);
        return r.totals.Total.value_or(0.0);
    };
    QCOMPARE(t.dec2022, slipTotal(QDate(2022, 12, 31)));
    QCOMPARE(t.feb2022, slipTotal(QDate(2022, 2, 28)));
    QCOMPARE(t.dec2023, slipTotal(QDate(2023, 12, 31)));
    QCOMPARE(t.dec2024, slipTotal(QDate(2024, 12, 31)));
    QCOMPARE(t.today, slipTotal(c.today));
    QVERIFY(t.dec2023 > 0);
    QVERIFY(!t.outsideGrid.dec2022 && !t.outsideGrid.feb2022 && !t.outsideGrid.dec2023 &&
            !t.outsideGrid.dec2024 && !t.outsideGrid.today);
}

void TstRetirement::chosenCategoryOutsideAGrid()
{
    // Category 12 has no row in the 2023 grid: the 31-12-2023 pass has no base salary, and the
    // months it pays are marked; the employee's own category plays no part.
    ReferenceTables tables = gradeTables();
    std::vector<GradeRow> rows;
    for (const GradeRow& r : tables.bareme2.rows())
        if (r.categ != 12)
            rows.push_back(r);
    tables.bareme2 = SalaryGrid(std::move(rows));
    Context c;
    c.today = QDate(2026, 12, 14);
    c.retirement = {12, 5, kCounsellor, 3};
    Employee e = tenuredEmployee(25, 5);
    e.code = 3;
    const RetirementTotals t = PayrollEngine(tables).retirement(e, gradeElements(), c);
    QVERIFY(t.outsideGrid.dec2023);
    QVERIFY(!t.outsideGrid.dec2022 && !t.outsideGrid.feb2022 && !t.outsideGrid.dec2024 && !t.outsideGrid.today);
    QVERIFY(t.outsideGridFor(2023, 6));
    QVERIFY(!t.outsideGridFor(2022, 2));
    QVERIFY(!t.outsideGridFor(2024, 1));
    QVERIFY(!t.outsideGridFor(2025, 12));
}

void TstRetirement::salaryOfEachMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<double>("salary");
    QTest::newRow("2020") << 2020 << 6 << 2.0;
    QTest::newRow("February 2022") << 2022 << 2 << 2.0;
    QTest::newRow("March 2022") << 2022 << 3 << 1.0;
    QTest::newRow("2023") << 2023 << 1 << 3.0;
    QTest::newRow("2024") << 2024 << 12 << 4.0;
    QTest::newRow("2025: today") << 2025 << 1 << 5.0;
}

void TstRetirement::salaryOfEachMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(double, salary);
    RetirementTotals t;
    t.dec2022 = 1;
    t.feb2022 = 2;
    t.dec2023 = 3;
    t.dec2024 = 4;
    t.today = 5;
    QCOMPARE(t.forMonth(year, month), salary);
}

void TstRetirement::jobWithoutElements()
{
    const ReferenceTables tables = fixtureTables();
    Context c;
    c.today = QDate(2026, 12, 14);
    c.retirement = {10, 2, QStringLiteral("مقتصد"), 42};
    const RetirementTotals t = PayrollEngine(tables).retirement(tenuredEmployee(), {}, c);
    QVERIFY(!t.hasElements);
    QCOMPARE(t.today, 0.0);
}
