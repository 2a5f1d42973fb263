// The certificate's month rows (both models) and the passes run for each print.
#include "PayrollFixture.h"
#include "TstPayroll.h"

#include "platform/text/Numbers.h"

using namespace payroll;
using namespace payroll::testing;

using namespace Qt::StringLiterals;

// Registers the type with QMetaType so QTest data columns can carry whole CertificateChoices
// values.
Q_DECLARE_METATYPE(payroll::CertificateChoices)

namespace {

// The month lists of the certificate window, the seventh and eighth names with a blank.
QStringList monthNames()
{
    // Both month lists of a period use this list. The trailing blanks on the seventh and eighth
    // names show up as the double space in expected rows, such as the second row of the 2021 case.
    return {QStringLiteral("جانفي"),   QStringLiteral("فيفري"),  QStringLiteral("مارس"),
            QStringLiteral("أفريل"),   QStringLiteral("ماي"),    QStringLiteral("جوان"),
            QStringLiteral("جويلية "), QStringLiteral("أوت "),   QStringLiteral("سبتمبر"),
            QStringLiteral("أكتوبر"),  QStringLiteral("نوفمبر"), QStringLiteral("ديسمبر")};
}

// from and to are zero-based months, and a to below from wraps into the next year. For example,
// period(2022, 10, 1) covers the eleventh month of 2022 through the second month of 2023, four
// rows. model defaults to 1.
CertificateChoices period(int year, int from, int to, int model = 1)
{
    CertificateChoices c;
    c.model = model;
    c.year = year;
    c.yearText = QString::number(year);
    c.monthFrom = from;
    c.monthTo = to;
    c.firstYearMonths = monthNames();
    c.nextYearMonths = monthNames();
    return c;
}

// Each reference pass gets its own round total, so an expected row shows which pass priced its
// month. For example, 30,000 with 2,700 (9 %) marks the 31-12-2022 pass.
PassResults passes()
{
    PassResults p;
    p.feb2022.total = text::Currency::fromUnits(20000);
    p.dec2022.total = text::Currency::fromUnits(30000);
    p.dec2023.total = text::Currency::fromUnits(40000);
    p.dec2024.total = text::Currency::fromUnits(50000);
    return p;
}

QString dump(const AtsRow& r)
{
    // Absent amounts print as empty and present ones with four decimals, so 30000 becomes
    // 30000.0000 and a missing contribution leaves the last field blank.
    auto num = [](const std::optional<double>& v) { return v ? QString::number(*v, 'f', 4) : QString(); };
    return r.mois + u'|' + r.jours + u'|' + r.abs + u'|' + num(r.total) + u'|' + num(r.rSs);
}

QStringList writtenRows(const std::vector<AtsRow>& rows)
{
    QStringList out;
    // Only rows that differ from a default AtsRow count as written; the returned table itself
    // keeps its full length.
    for (const AtsRow& r : rows)
        if (r != AtsRow())
            out << dump(r);
    return out;
}

// kFull is the full-month day text. kFullAcross is the form the expected rows use when the period
// crosses the year end, with the number and blank on the other side of the word.
const QString kFull = QStringLiteral(" يوم 30");
const QString kFullAcross = QStringLiteral("30 يوم ");
const QString kSick = QStringLiteral("عطلة مرضية");

} // namespace

void TstCertificate::monthRows_data()
{
    QTest::addColumn<CertificateChoices>("choices");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Every month from March to December 2022 takes the 31-12-2022 pass (30,000), so the first and
    // last rows match apart from the month.
    QTest::newRow("March to December 2022")
        << period(2022, 2, 11) << 10 << u"مارس / 2022|"_s + kFull + u"|/|30000.0000|2700.0000"_s
        << u"ديسمبر / 2022|"_s + kFull + u"|/|30000.0000|2700.0000"_s;
    // The 2022 months take 30,000 and the 2023 months take the 31-12-2023 pass (40,000 and 3,600),
    // with the across-the-year day text.
    QTest::newRow("November 2022 to February 2023")
        << period(2022, 10, 1) << 4 << u"نوفمبر / 2022|"_s + kFullAcross + u"|/|30000.0000|2700.0000"_s
        << u"فيفري / 2023|"_s + kFullAcross + u"|/|40000.0000|3600.0000"_s;
    // January and February 2022 take the 28-02-2022 pass (20,000), while March takes the
    // 31-12-2022 pass (30,000).
    QTest::newRow("January to March 2022")
        << period(2022, 0, 2) << 3 << u"جانفي / 2022|"_s + kFull + u"|/|20000.0000|1800.0000"_s
        << u"مارس / 2022|"_s + kFull + u"|/|30000.0000|2700.0000"_s;
    QTest::newRow("2021: wage at 28-02-2022")
        << period(2021, 5, 6) << 2 << u"جوان / 2021|"_s + kFull + u"|/|20000.0000|1800.0000"_s
        << u"جويلية  / 2021|"_s + kFull + u"|/|20000.0000|1800.0000"_s;
    QTest::newRow("2024") << period(2024, 11, 11) << 1
                          << u"ديسمبر / 2024|"_s + kFull + u"|/|50000.0000|4500.0000"_s
                          << u"ديسمبر / 2024|"_s + kFull + u"|/|50000.0000|4500.0000"_s;
    // 2025 months take the 60,000 current total passed to certificateRows, not any stored pass: 9
    // % of it gives 5,400.
    QTest::newRow("2025: the current Total")
        << period(2025, 0, 0) << 1 << u"جانفي / 2025|"_s + kFull + u"|/|60000.0000|5400.0000"_s
        << u"جانفي / 2025|"_s + kFull + u"|/|60000.0000|5400.0000"_s;
    // A monthFrom of −1 writes no row even though monthTo is set.
    QTest::newRow("no month chosen: rows only cleared") << period(2025, -1, 3) << 0 << QString() << QString();
}

void TstCertificate::monthRows()
{
    QFETCH(CertificateChoices, choices);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // 60,000 is the current total used for 2025 months and 13 is the requested row count; every
    // case expects exactly 13 rows back.
    const auto rows = certificateRows(choices, passes(), 60000, 13);
    QCOMPARE(int(rows.size()), 13);
    const QStringList written = writtenRows(rows);
    QCOMPARE(written.size(), count);
    // With nothing written there is no first or last row to compare.
    if (count == 0)
        return;
    QCOMPARE(written.first(), first);
    QCOMPARE(written.last(), last);
    // Written rows come first; the rest are empty.
    for (int i = 0; i < count; ++i)
        QVERIFY(!rows[i].mois.isEmpty());
}

void TstCertificate::lastMonth_data()
{
    QTest::addColumn<CertificateChoices>("choices");
    QTest::addColumn<QString>("lastRow");
    QTest::addColumn<QString>("rowAfter");
    // Sets the interruption fields of the last month; the reason is filled only when asked, so the
    // no-reason case prints "/".
    auto interrupted = [](CertificateChoices c, int days, QDate lastDay, QDate resumed, bool box,
                          bool reason) {
        c.lastMonthDays = days;
        c.lastMonthDaysText = QString::number(days);
        c.lastDayWorked = lastDay;
        c.workResumed = resumed;
        c.absenceInLastMonth = box;
        if (reason)
            c.absenceReason = kSick;
        return c;
    };
    const QDate d10(2024, 3, 10), d20(2024, 3, 20);
    // Same month, last day the 10th, back on the 20th: 10 − 20 + 31 = 21 days of 50,000 / 30.
    QTest::newRow("model 1, same month")
        << interrupted(period(2024, 0, 2), 10, d10, d20, true, true)
        << u"مارس / 2024|21 يوم |"_s + kSick + u" :  من 11-03 إلى 19-03 /2024|35000.0000|3150.0000"_s
        << QString();
    // Last worked day 25-02, back on 05-03. The row takes the given 4 days: 4 × 50,000 / 30 =
    // 6,666.6667, and 9 % gives 600. The absence runs from the day after the last worked day to
    // the day before resumption.
    QTest::newRow("model 1, months differ")
        << interrupted(period(2024, 0, 2), 4, QDate(2024, 2, 25), QDate(2024, 3, 5), true, true)
        << u"مارس / 2024|4 يوم |"_s + kSick + u" :  من 26-02 إلى 04-03 /2024|6666.6667|600.0000"_s
        << QString();
    // Without the absence box, the day count and dates are ignored and the month is written whole.
    QTest::newRow("model 1, no interruption")
        << interrupted(period(2024, 0, 2), 10, d10, d20, false, true)
        << u"مارس / 2024|"_s + kFull + u"|/|50000.0000|4500.0000"_s << QString();
    // Model 2 splits the interrupted month into two rows. Days 1–10 give 10 × 50,000 / 30 =
    // 16,666.6667, and days 20–30 give 11 days = 18,333.3333, each with its own 9 %.
    QTest::newRow("model 2, same month")
        << interrupted(period(2024, 0, 2, 2), 10, d10, d20, true, true)
        << u"من 01  إلى 10 مارس / 2024|10 يوم |"_s + kSick + u"|16666.6667|1500.0000"_s
        << u" من 20 إلى 30 مارس / 2024|11 يوم |/|18333.3333|1650.0000"_s;
    QTest::newRow("model 2, within a year, no interruption")
        << interrupted(period(2024, 0, 2, 2), 10, d10, d20, false, true)
        << u"مارس / 2024|"_s + kFull + u"|/|50000.0000|4500.0000"_s << QString();
    // The period runs from the eleventh month of 2023 to January 2024. Even without the box, model
    // 2 cuts this year-end month to its 15 days: 15 × 50,000 / 30 = 25,000. Without a reason, the
    // absence field prints "/".
    QTest::newRow("model 2, across the year end, no reason")
        << interrupted(period(2023, 10, 0, 2), 15, d10, d20, false, false)
        << u"من 01  إلى 15 جانفي / 2024|15 يوم |/|25000.0000|2250.0000"_s << QString();
}

void TstCertificate::lastMonth()
{
    QFETCH(CertificateChoices, choices);
    QFETCH(QString, lastRow);
    QFETCH(QString, rowAfter);
    const auto rows = certificateRows(choices, passes(), 60000, 13);
    const QStringList written = writtenRows(rows);
    // This is the position of the last month among the written rows: to − from within a year, else
    // 12 − from + to. For period(2023, 10, 0) that is 12 − 10 + 0 = 2.
    const int lastMonthRow = choices.monthTo >= choices.monthFrom ? choices.monthTo - choices.monthFrom
                                                                  : 12 - choices.monthFrom + choices.monthTo;
    // QStringList::value returns an empty string past the end, so an absent second row compares
    // equal to an empty rowAfter.
    QCOMPARE(written.value(lastMonthRow), lastRow);
    QCOMPARE(written.value(lastMonthRow + 1), rowAfter);
    // A model 2 split adds exactly one written row after the last month.
    QCOMPARE(written.size(), lastMonthRow + 1 + (rowAfter.isEmpty() ? 0 : 1));
}

void TstCertificate::tableIsNeverExtended()
{
    // A whole year in model 2 with an interrupted December would need a thirteenth row for the
    // second half.
    CertificateChoices c = period(2024, 0, 11, 2);
    c.lastMonthDays = 10;
    c.lastMonthDaysText = QStringLiteral("10");
    c.lastDayWorked = QDate(2024, 12, 10);
    c.workResumed = QDate(2024, 12, 20);
    c.absenceInLastMonth = true;
    // The current total is 0 because no 2025 month is involved. With 12 rows, the last slot holds
    // the first half of December and the second half is dropped.
    const auto twelve = certificateRows(c, passes(), 0, 12);
    QCOMPARE(int(twelve.size()), 12);
    QCOMPARE(twelve[11].mois, QStringLiteral("من 01  إلى 10 ديسمبر / 2024"));
    // With only 5 rows, the table stops at the fifth month and December is never reached.
    const auto five = certificateRows(c, passes(), 0, 5);
    QCOMPARE(int(five.size()), 5);
    QCOMPARE(five[4].mois, QStringLiteral("ماي / 2024"));
}

void TstCertificate::cutMonthPrintsItsOwnCents_data()
{
    QTest::addColumn<double>("wage");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("contribution");
    // 8 × 37,254.79 / 30 = 9,934.610667 and 9 % of it 894.11496: rounding the wage to four
    // decimals first (9,934.6107) would print the contribution as 894.12.
    QTest::newRow("8 days of 37,254.79") << 37254.79 << 8 << u"9934.61"_s << u"894.11"_s;
    // 4 × 50,000 / 30 = 6,666.667 prints 6666.67, and its 9 % is exactly 600.00.
    QTest::newRow("4 days of 50,000.00") << 50000.0 << 4 << u"6666.67"_s << u"600.00"_s;
    // 29 × 41,733.33 / 30 = 40,342.219 prints 40342.22, and 9 % of it, 3,630.7997, prints 3630.80.
    QTest::newRow("29 days of 41,733.33") << 41733.33 << 29 << u"40342.22"_s << u"3630.80"_s;
}

void TstCertificate::cutMonthPrintsItsOwnCents()
{
    QFETCH(double, wage);
    QFETCH(int, days);
    // November 2023 to February 2024, the last working day in February.
    CertificateChoices c = period(2023, 10, 1);
    c.lastMonthDays = days;
    c.lastMonthDaysText = QString::number(days);
    // The last worked day equals the day count, so the worked days run from the 1st to that day.
    c.lastDayWorked = QDate(2024, 2, days);
    c.workResumed = QDate(2024, 3, 10);
    c.absenceInLastMonth = true;
    PassResults p = passes();
    // Replacing the 31-12-2024 pass makes both 2024 months take the tested wage, while the 2023
    // months keep 40,000.
    p.dec2024.total = text::Currency::fromDouble(wage);
    const auto rows = certificateRows(c, p, 0, 13);
    // The rows run from the eleventh month of 2023 through February 2024, so index 3 is February.
    const AtsRow& february = rows[3];
    QCOMPARE(february.mois, u"فيفري / 2024"_s);
    QVERIFY(february.total && february.rSs);
    // The stored amounts are unrounded, days × wage / 30 and its 9 %; rounding happens only when
    // printed.
    QCOMPARE(*february.total, days * wage / 30);
    QCOMPARE(*february.rSs, days * wage / 30 * 9 / 100);
    // As the certificate prints them ("%2.2f").
    QTEST(text::formatNumber(u"%2.2f"_s, *february.total, u'.'), "total");
    QTEST(text::formatNumber(u"%2.2f"_s, *february.rSs, u'.'), "contribution");
    // The full months keep their wage and its 9 %.
    QCOMPARE(rows[1].total, std::optional<double>(40000.0));
    QCOMPARE(rows[1].rSs, std::optional<double>(3600.0));
    QCOMPARE(*rows[2].total, wage);
    QCOMPARE(*rows[2].rSs, wage * 9 / 100);
}

void TstCertificate::passesOfEachPrint()
{
    // Category 10: 1002 × 45 + 1,500 in 2022 (46,590), 1003 × 45 + 1,500 in 2023 (46,635);
    // category 5: 502 × 45 + 3,200 (25,790) and 503 × 45 + 3,200 (25,835).
    const ReferenceTables tables = fixtureTables();
    const PayrollEngine engine(tables);
    const auto elements = elementsOf(1, {names::baseSalary(), names::flatRate(), names::performance()});
    Context c;
    c.today = QDate(2026, 12, 14);
    c.flags.AtsMode = true;
    c.certificate = period(2022, 10, 1);
    // Left-over results of another print must not reach this one.
    c.passes.dec2022.total = text::Currency::fromUnits(99999);
    c.passes.dec2023.total = text::Currency::fromUnits(99999);

    // Both employees use the same context, so the planted 99,999 totals would show up in the rows
    // if they were reused.
    const PayResult a = engine.certificate(tenuredEmployee(10), elements, c);
    const PayResult b = engine.certificate(tenuredEmployee(5), elements, c);
    QVERIFY(a.atsRefilled && b.atsRefilled);
    // Rows 0 to 3 run from the eleventh month of 2022 to February 2023. Row 0 takes the 2022 wage
    // and row 3 the 2023 wage; for category 5, rows 1 and 2 straddle the year, and 9 % of 25,835
    // is 2,325.15.
    QCOMPARE(a.atsRows[0].total, std::optional<double>(46590.0));
    QCOMPARE(a.atsRows[3].total, std::optional<double>(46635.0));
    QCOMPARE(b.atsRows[1].total, std::optional<double>(25790.0));
    QCOMPARE(b.atsRows[2].total, std::optional<double>(25835.0));
    QCOMPARE(b.atsRows[2].rSs, std::optional<double>(2325.15));

    // January 2022 needs the 28-02-2022 pass (1001 × 45 + 1,500), March the 31-12-2022 one;
    // 2025 the final computation at today (1004 × 45 + 1,500).
    c.certificate = period(2022, 0, 2);
    // Rows 0 and 2 are January and March 2022: 1001 × 45 + 1,500 = 46,545 and 1002 × 45 + 1,500 =
    // 46,590.
    const PayResult early = engine.certificate(tenuredEmployee(10), elements, c);
    QCOMPARE(early.atsRows[0].total, std::optional<double>(46545.0));
    QCOMPARE(early.atsRows[2].total, std::optional<double>(46590.0));
    // A period from March 2021: its months take the 28-02-2022 wage, so that pass runs too.
    c.passes.feb2022.total = text::Currency::fromUnits(99999);
    // The period runs from March to May 2021, and row 2 (May) must show the 28-02-2022 wage even
    // though a 99,999 pass is planted.
    c.certificate = period(2021, 2, 4);
    QCOMPARE(engine.certificate(tenuredEmployee(10), elements, c).atsRows[2].total,
             std::optional<double>(46545.0));
    // 1004 × 45 + 1,500 = 46,680 is the wage computed at today's date.
    c.certificate = period(2025, 0, 0);
    QCOMPARE(engine.certificate(tenuredEmployee(10), elements, c).atsRows[0].total,
             std::optional<double>(46680.0));

    // With the bonus the wage includes 40 % of the base: 46,590 + 18,036.
    c.flags.AtsWithBonus = true;
    c.certificate = period(2022, 10, 1);
    QCOMPARE(engine.certificate(tenuredEmployee(10), elements, c).atsRows[0].total,
             std::optional<double>(64626.0));
}

void TstCertificate::monthsOutsideTheGrid_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("outside");
    // Category 10 has no row in the grid before 01-03-2022 (Baréme3) nor in 2023 (Baréme2).
    QTest::newRow("2024 only") << 2024 << 0 << 11 << false;
    QTest::newRow("March to December 2022") << 2022 << 2 << 11 << false;
    QTest::newRow("January 2022 reads 28-02-2022") << 2022 << 0 << 2 << true;
    QTest::newRow("2021") << 2021 << 5 << 6 << true;
    // January 2023 reads the 2023 grid, from which category 10 was removed, so one month is enough
    // to flag it.
    QTest::newRow("December 2022 to January 2023") << 2022 << 11 << 0 << true;
    // The 2025 month reads the grid at today's date, which keeps category 10.
    QTest::newRow("2025 reads today") << 2025 << 0 << 0 << false;
}

void TstCertificate::monthsOutsideTheGrid()
{
    QFETCH(int, year);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, outside);
    ReferenceTables tables = fixtureTables();
    // Copies a grid with every category 10 row removed; other categories are kept in their order.
    auto withoutCategory10 = [](const SalaryGrid& g) {
        std::vector<GradeRow> rows;
        for (const GradeRow& r : g.rows())
            if (r.categ != 10)
                rows.push_back(r);
        return SalaryGrid(std::move(rows));
    };
    tables.bareme3 = withoutCategory10(tables.bareme3);
    tables.bareme2 = withoutCategory10(tables.bareme2);
    const auto elements = elementsOf(1, {names::baseSalary(), names::flatRate(), names::performance()});
    Context c;
    c.today = QDate(2026, 12, 14);
    c.flags.AtsMode = true;
    c.certificate = period(year, from, to);
    const PayrollEngine engine(tables);
    QCOMPARE(engine.certificate(tenuredEmployee(10), elements, c).categoryMissing, outside);
    // Another category reads every grid.
    QVERIFY(!engine.certificate(tenuredEmployee(9), elements, c).categoryMissing);
    // A category in no grid at all (the employee file accepts 25), whatever the period.
    QVERIFY(engine.certificate(tenuredEmployee(25), elements, c).categoryMissing);
}

void TstCertificate::correctionModeKeepsRows()
{
    // Correction mode still admits the employee but neither refills nor produces any rows.
    const ReferenceTables tables = fixtureTables();
    const auto elements = elementsOf(1, {names::baseSalary(), names::performance()});
    Context c;
    c.today = QDate(2026, 12, 14);
    c.flags.AtsCorrectionMode = true;
    c.certificate = period(2024, 0, 2);
    const PayResult r = PayrollEngine(tables).certificate(tenuredEmployee(10), elements, c);
    QVERIFY(r.admitted);
    QVERIFY(!r.atsRefilled);
    QVERIFY(r.atsRows.empty());
    c.flags.AtsCorrectionMode = false;
    // With correction off, model 0 and AtsMode never set, the rows are still not refilled.
    c.certificate.model = 0;
    QVERIFY(!PayrollEngine(tables).certificate(tenuredEmployee(10), elements, c).atsRefilled);
}
