// Family supplements, contributions, income tax, absence, yearly statement, bonus statement.
#include "PayrollFixture.h"
#include "TstPayroll.h"

using namespace payroll;
using namespace Qt::StringLiterals;
using namespace payroll::testing;

namespace {

using Amount = std::optional<double>;
Amount opt(double x)
{
    return x < 0 ? std::nullopt : Amount(x);
}

// Category 10 with a base of index × 45 and nothing else in the grid of 2025.
ReferenceTables tablesWithBase(int index)
{
    ReferenceTables t = fixtureTables();
    // With index 600 the base is 600 × 45 = 27,000, the figure every test here starts from.
    t.bareme4 = SalaryGrid({{10, index, 0, 0}});
    return t;
}

// Base 27,000.00, an income difference of primeDs, and the performance row (40 % with the
// option, category 10).
std::vector<PayElement> slipElements()
{
    return elementsOf(9,
                      {names::baseSalary(), names::incomeDifference(), names::zone(), names::performance()});
}

Employee worker(double primeDs)
{
    Employee e = tenuredEmployee(10, 0);
    // Code 9 matches the elementsOf(9, …) list, so the worker's rows are the ones the slip reads.
    e.code = 9;
    e.primeDs = primeDs;
    return e;
}

} // namespace

void TstClosing::familySupplements_data()
{
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("overTen");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("spouseJob");
    QTest::addColumn<bool>("yearly");
    QTest::addColumn<bool>("paySlip");
    QTest::addColumn<double>("pEnf");
    QTest::addColumn<double>("pSup");
    QTest::addColumn<double>("pSu");
    const QString single = names::single(), married = names::married(), noJob;
    // Each child is worth 300 (3 → 900, 2 → 600, 1 → 300). Yearly rows are twelve monthly amounts:
    // 900 → 10,800, 22.50 → 270 and 5.50 → 66.
    QTest::newRow("three children, two over ten")
        << 3 << 2 << single << noJob << false << true << 900.0 << 22.50 << -1.0;
    QTest::newRow("same, yearly") << 3 << 2 << single << noJob << true << true << 10800.0 << 270.0 << -1.0;
    QTest::newRow("married, no children")
        << 0 << 0 << married << noJob << false << true << -1.0 << 0.0 << 5.50;
    QTest::newRow("married, two children")
        << 2 << 0 << married << noJob << false << true << 600.0 << 0.0 << 800.0;
    QTest::newRow("married, yearly") << 2 << 0 << married << noJob << true << true << 7200.0 << 0.0 << 9600.0;
    QTest::newRow("married, no children, yearly")
        << 0 << 0 << married << noJob << true << true << -1.0 << 0.0 << 66.0;
    QTest::newRow("divorced") << 1 << 0 << names::divorced() << noJob << false << true << 300.0 << 0.0
                              << 800.0;
    // When the spouse has a job, P_su is absent while P_enf is still paid.
    QTest::newRow("spouse has a job")
        << 2 << 0 << married << QStringLiteral("ممرضة") << false << true << 600.0 << 0.0 << -1.0;
    // Outside the pay slip (AtsMode on), all three supplements are absent, even with two children.
    QTest::newRow("outside the pay slip")
        << 2 << 1 << married << noJob << false << false << -1.0 << -1.0 << -1.0;
}

void TstClosing::familySupplements()
{
    QFETCH(int, children);
    QFETCH(int, overTen);
    QFETCH(QString, status);
    QFETCH(QString, spouseJob);
    QFETCH(bool, yearly);
    QFETCH(bool, paySlip);
    QFETCH(double, pEnf);
    QFETCH(double, pSup);
    QFETCH(double, pSu);
    const ReferenceTables tables = tablesWithBase(600);
    Employee e = worker(0);
    e.nbrEnf = children;
    e.nbrPlus10 = overTen;
    e.sFamil = status;
    e.spouseJob = spouseJob;
    e.sM = names::drawsSalary();
    Context c = slipContext(QDate(2025, 3, 1));
    c.flags.AnnualStatementMode = yearly;
    c.flags.PaySlipMode = paySlip;
    // AtsMode is on exactly when pay slip mode is off, so the two flags are never tested together.
    c.flags.AtsMode = !paySlip;
    const PayResult r = PayrollEngine(tables).compute(e, slipElements(), c);
    QCOMPARE(r.totals.P_enf, opt(pEnf));
    QCOMPARE(r.totals.P_sup, opt(pSup));
    QCOMPARE(r.totals.P_su, opt(pSu));
    // The supplements stay outside Total.
    QCOMPARE(r.totals.Total, Amount(27000.0 * (yearly ? 12 : 1)));
}

void TstClosing::contributionsAndBonusTax()
{
    // Base 27,000 + income difference 21,000 = 48,000 without bonus; bonus 40 % of 27,000 = 10,800.
    const ReferenceTables tables = tablesWithBase(600);
    Context c = slipContext(QDate(2025, 3, 1));
    c.flags.SlipWithBonus = true;
    const PayResult r = PayrollEngine(tables).compute(worker(21000), slipElements(), c);
    // Total is 48,000 + 10,800 = 58,800, the bonus included because SlipWithBonus is set.
    QCOMPARE(r.totals.Total, Amount(58800.0));
    QCOMPARE(r.amounts.SalaryWithoutBonus.toDouble(), 48000.0);
    // 9 % of 48,000 + 9 % of 10,800
    QCOMPARE(r.amounts.SocialSecuritySalary.toDouble(), 4320.0);
    QCOMPARE(r.amounts.SocialSecurityBonus.toDouble(), 972.0);
    QCOMPARE(r.totals.R_ss, Amount(5292.0));
    // The bonus is taxed 10 % after its contribution: (10,800 − 972) × 10 %.
    QCOMPARE(r.amounts.BonusTax.toDouble(), 982.80);
    // Tax base 48,000 − 4,320 = 43,680 falls in the 40,000 bracket (5,000) of the fixture.
    QCOMPARE(r.amounts.TaxBase.toDouble(), 43680.0);
    // R_irg is the bracket tax plus the bonus tax: 5,000 + 982.80.
    QCOMPARE(r.totals.R_irg, Amount(5982.80));
    QCOMPARE(r.slip.gross, QStringLiteral("58,800.00"));
    // Deductions are 5,292 + 5,982.80 = 11,274.80, and the net is 58,800 − 11,274.80 = 47,525.20.
    QCOMPARE(r.slip.deductions, QStringLiteral("11,274.80"));
    QCOMPARE(r.slip.net, QStringLiteral("47,525.20"));
}

void TstClosing::mutualInsurance_data()
{
    QTest::addColumn<double>("primeDs");
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("yearly");
    QTest::addColumn<double>("metul");
    QTest::newRow("1 % of 48,000") << 21000.0 << true << false << 480.0;
    // 27,000 + 123,000 = 150,000, whose 1 % (1,500) is held at 1,000.
    QTest::newRow("capped at 1,000") << 123000.0 << true << false << 1000.0;
    // Yearly, 12 × 480 = 5,760.
    QTest::newRow("yearly") << 21000.0 << true << true << 5760.0;
    QTest::newRow("not a member") << 21000.0 << false << false << -1.0;
    // 27,000 + 0.15 = 27,000.15 → 270.0015 → 270.00
    QTest::newRow("rounded to cents") << 0.15 << true << false << 270.0;
}

void TstClosing::mutualInsurance()
{
    QFETCH(double, primeDs);
    QFETCH(bool, member);
    QFETCH(bool, yearly);
    QFETCH(double, metul);
    const ReferenceTables tables = tablesWithBase(600);
    Employee e = worker(primeDs);
    e.mutiel = member ? names::mutualMember() : QString();
    Context c = slipContext(QDate(2025, 3, 1));
    c.flags.AnnualStatementMode = yearly;
    const PayResult r = PayrollEngine(tables).compute(e, slipElements(), c);
    QCOMPARE(r.totals.Metul, opt(metul));
}

void TstClosing::incomeTaxBracket_data()
{
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("tax");
    // Amounts below the lowest bracket, negatives included, give 0. The 20,000 bound is inclusive,
    // and anything above the top bracket pays its 5,000.
    QTest::newRow("below the first bracket") << -5.0 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("just under 20,000") << 19999.99 << 0.0;
    QTest::newRow("20,000 exactly") << 20000.0 << 1000.0;
    QTest::newRow("between") << 29999.99 << 1000.0;
    QTest::newRow("30,000") << 30000.0 << 2000.0;
    QTest::newRow("above the last") << 1e6 << 5000.0;
}

void TstClosing::incomeTaxBracket()
{
    QFETCH(double, taxable);
    QFETCH(double, tax);
    // The fixture's rows are stored out of order; the bracket is found by amount.
    QCOMPARE(fixtureTables().irg.taxFor(taxable), tax);
    // A scale whose first bracket is above the amount gives 0.
    QCOMPARE(IrgScale({{100, 7}}).taxFor(50), 0.0);
}

void TstClosing::incomeTaxHalving_data()
{
    QTest::addColumn<double>("primeZon");
    QTest::addColumn<double>("primeSud");
    QTest::addColumn<bool>("yearly");
    QTest::addColumn<double>("irg");
    // Base 27,000; zone 2,000 × 40 % = 800. With zone: tax base 27,800 − 800 − 2,502 = 24,498;
    // without: 27,000 − 2,430 = 24,570; both in the 20,000 bracket (1,000).
    QTest::newRow("zone, monthly: halved") << 40.0 << 0.0 << false << 500.0;
    QTest::newRow("no zone, monthly") << 0.0 << 0.0 << false << 1000.0;
    // Monthly, only the zone bonus halves the tax. Yearly, only the south bonus does: 12 × 1,000 /
    // 2 = 6,000.
    QTest::newRow("south only, monthly: not halved") << 0.0 << 50.0 << false << 1000.0;
    QTest::newRow("zone, yearly without south: not halved") << 40.0 << 0.0 << true << 12000.0;
    QTest::newRow("south, yearly: halved") << 0.0 << 50.0 << true << 6000.0;
}

void TstClosing::incomeTaxHalving()
{
    QFETCH(double, primeZon);
    QFETCH(double, primeSud);
    QFETCH(bool, yearly);
    QFETCH(double, irg);
    ReferenceTables tables = tablesWithBase(600);
    tables.institution.primeZon = primeZon;
    tables.institution.primeSud = primeSud;
    Employee e = worker(0);
    e.fonction = QStringLiteral("مقتصد");
    Context c = slipContext(QDate(2025, 3, 1));
    c.flags.AnnualStatementMode = yearly;
    const PayResult r = PayrollEngine(tables).compute(e, slipElements(), c);
    QCOMPARE(r.totals.R_irg, Amount(irg));
}

void TstClosing::absenceAndDeduction_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("deduction");
    QTest::addColumn<bool>("yearly");
    QTest::addColumn<double>("abs");
    QTest::addColumn<QString>("deductions");
    // Pay 49,450.55, contribution 4,450.55 (4,450.5495 rounded), no tax: net 45,000.00.
    QTest::newRow("3 days") << 3.0 << 0.0 << false << 4500.0 << QStringLiteral("8,950.55");
    QTest::newRow("no absence") << 0.0 << 0.0 << false << -1.0 << QStringLiteral("4,450.55");
    QTest::newRow("2.5 days and a deduction")
        << 2.5 << 250.0 << false << 3750.0 << QStringLiteral("8,450.55");
    // 1.004 days is taken as 1.00, so 1,500 and 4,450.55 + 1,500 = 5,950.55.
    QTest::newRow("days rounded to cents") << 1.004 << 0.0 << false << 1500.0 << QStringLiteral("5,950.55");
    // Yearly, neither absence nor deduction applies, and deductions are 12 × 4,450.55 = 53,406.60.
    QTest::newRow("yearly statement ignores both")
        << 3.0 << 250.0 << true << -1.0 << QStringLiteral("53,406.60");
}

void TstClosing::absenceAndDeduction()
{
    QFETCH(double, days);
    QFETCH(double, deduction);
    QFETCH(bool, yearly);
    QFETCH(double, abs);
    QFETCH(QString, deductions);
    ReferenceTables tables = tablesWithBase(600);
    // A single bracket of 0 from 0 up removes income tax, so only contributions and absences
    // remain in the deductions.
    tables.irg = IrgScale({{0, 0}});
    Context c = slipContext(QDate(2025, 3, 1));
    c.absenceDays = days;
    c.otherDeduction = deduction;
    c.flags.AnnualStatementMode = yearly;
    const PayResult r = PayrollEngine(tables).compute(worker(22450.55), slipElements(), c);
    QCOMPARE(r.totals.Abs, opt(abs));
    QCOMPARE(r.slip.deductions, deductions);
}

void TstClosing::yearlyStatement()
{
    // Monthly: 48,000 without bonus, bonus 10,800, contribution 5,292, mutual 588, tax 5,982.80,
    // three children (two over ten). The year: rounded monthly amounts × 12.
    const ReferenceTables tables = tablesWithBase(600);
    Employee e = worker(21000);
    e.nbrEnf = 3;
    e.nbrPlus10 = 2;
    e.mutiel = names::mutualMember();
    Context c = slipContext(QDate(2025, 3, 1));
    c.flags.SlipWithBonus = true;
    c.flags.AnnualStatementMode = true;
    const PayResult r = PayrollEngine(tables).compute(e, slipElements(), c);
    // Every total is twelve monthly ones: 12 × 58,800, 12 × 5,292, 12 × 588 (1 % of 58,800) and 12
    // × 5,982.80.
    QCOMPARE(r.totals.Total, Amount(705600.0));
    QCOMPARE(r.totals.R_ss, Amount(63504.0));
    QCOMPARE(r.totals.Metul, Amount(7056.0));
    QCOMPARE(r.totals.R_irg, Amount(71793.60));
    QCOMPARE(r.totals.P_enf, Amount(10800.0));
    QCOMPARE(r.totals.P_sup, Amount(270.0));
    // 10,800 + 12 × 48,000 + 12 × 10,800 + 270
    QCOMPARE(r.slip.gross, QStringLiteral("716,670.00"));
    // Deductions are 63,504 + 7,056 + 71,793.60, and the net is 716,670 − 142,353.60.
    QCOMPARE(r.slip.deductions, QStringLiteral("142,353.60"));
    QCOMPARE(r.slip.net, QStringLiteral("574,316.40"));
}

void TstClosing::bonusStatement_data()
{
    QTest::addColumn<double>("mark");
    QTest::addColumn<int>("absRend");
    QTest::addColumn<bool>("zone");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<double>("rSs");
    QTest::addColumn<double>("rIrg");
    QTest::addColumn<double>("abs");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("deductions");
    QTest::addColumn<QString>("net");
    // Each line is brought to cents as it prints; the total of the deductions is the sum of the
    // printed lines and the net is the printed gross less that total.
    // Mark 40 on base 49,995: quarter bonus 40 % × 49,995 × 3 = 59,994.00, contribution 5,399.46,
    // tax (59,994 − 5,399.46) × 10 % = 5,459.454, printed 5,459.45.
    QTest::newRow("no absence") << 40.0 << 0 << false << 59994.0 << 5399.46 << 5459.45 << 0.0
                                << u"59,994.00"_s << u"10,858.91"_s << u"49,135.09"_s;
    // 9 days of 90 take one tenth of the net: 4,913.5086, printed 4,913.51.
    QTest::newRow("9 days absent") << 40.0 << 9 << false << 59994.0 << 5399.46 << 5459.45 << 4913.51
                                   << u"59,994.00"_s << u"15,772.42"_s << u"44,221.58"_s;
    // With the zone, the tax of 5,459.454 is halved to 2,729.727, printed 2,729.73, so deductions
    // are 5,399.46 + 2,729.73.
    QTest::newRow("zone: tax halved") << 40.0 << 0 << true << 59994.0 << 5399.46 << 2729.73 << 0.0
                                      << u"59,994.00"_s << u"8,129.19"_s << u"51,864.81"_s;
    // Mark 20, 10 days: 2,699.73 + 2,729.727 + 2,729.727 = 8,159.184 would print 8,159.18 under
    // lines that add up to 8,159.19.
    QTest::newRow("lines rounded up, total of the lines") << 20.0 << 10 << false << 29997.0 << 2699.73 << 2729.73
                                                          << 2729.73 << u"29,997.00"_s << u"8,159.19"_s << u"21,837.81"_s;
}

void TstClosing::bonusStatement()
{
    QFETCH(double, mark);
    QFETCH(int, absRend);
    QFETCH(bool, zone);
    QFETCH(double, bonus);
    QFETCH(double, rSs);
    QFETCH(double, rIrg);
    QFETCH(double, abs);
    QFETCH(QString, gross);
    QFETCH(QString, deductions);
    QFETCH(QString, net);
    // Index 1111 gives the base of 1111 × 45 = 49,995 used in the expected bonuses.
    ReferenceTables tables = tablesWithBase(1111);
    tables.institution.primeZon = zone ? 40 : 0;
    Employee e = worker(0);
    e.fonction = QStringLiteral("مقتصد");
    e.primeRend = mark;
    e.absRend = absRend;
    Context c = slipContext(QDate(2025, 3, 1));
    c.flags.BonusStatementMode = true;
    // The 300 other deduction is set, yet the bonus statement is expected to carry 0 for it.
    c.otherDeduction = 300;
    const PayResult r = PayrollEngine(tables).compute(e, slipElements(), c);
    QCOMPARE(r.amounts.QuarterBonus.toDouble(), bonus);
    QCOMPARE(r.totals.Total, Amount(bonus));
    QCOMPARE(r.totals.R_ss, Amount(rSs));
    QCOMPARE(r.totals.R_irg, Amount(rIrg));
    QCOMPARE(r.totals.Abs, Amount(abs));
    QCOMPARE(r.amounts.OtherDeduction.toDouble(), 0.0);
    // The bonus line and the gross print the same amount, since the quarter bonus is the
    // statement's whole gross.
    QCOMPARE(r.bonus.bonus, gross);
    QCOMPARE(r.bonus.gross, gross);
    QCOMPARE(r.bonus.deductions, deductions);
    QCOMPARE(r.bonus.net, net);
}
