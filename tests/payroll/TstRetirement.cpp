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
