// The cost-price sheets on data: the month bounds, the draw on the 31-12 stock and every figure
// that the month and period sheets print.
#include "TstMonth.h"

#include "CanteenFixture.h"

#include "stock/CostPrice.h"

#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace stock::canteen;

namespace {

const QString kBread = u"خبز"_s;

text::Quantity qty(double x)
{
    return text::Quantity::fromDouble(x);
}

// The tariffs of codes 2 to 10 of the fixture month.
SheetTariffs fixtureTariffs()
{
    // Index 0 is code 2, the pupils' month tariff that the sheets divide by 30 (3000 gives 100 a
    // day); indexes 1 to 8 are codes 3 to 10, the tariffs of the eight classes after the two pupil
    // kinds.
    return {3000, 100, 90, 150, 120, 110, 200, 250, 80};
}

CanteenDay day(qint64 key, const QDate& date, std::array<double, 10> counts, double credit,
               double consumption)
{
    CanteenDay d;
    d.key = key;
    d.date = date;
    d.counts = counts;
    // fed is the sum of all ten counts, as Nbr_elev is in the table: day 2 of the fixture month
    // gives 60 + 2 + 1 + 3 + 1 + 1 = 68.
    for (double c : counts)
        d.fed += c;
    d.credit = credit;
    d.consumption = consumption;
    return d;
}

} // namespace

void TstCostPrice::monthBounds_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QDate>("nextFirst");
    QTest::addColumn<QDate>("previousLast");
    // Written out once from a printed calendar, not from the code under test.
    QTest::newRow("January 2024") << QDate(2024, 1, 17) << QDate(2024, 2, 1) << QDate(2023, 12, 31);
    QTest::newRow("December 2024") << QDate(2024, 12, 31) << QDate(2025, 1, 1) << QDate(2024, 11, 30);
    QTest::newRow("March 2024 (leap)") << QDate(2024, 3, 1) << QDate(2024, 4, 1) << QDate(2024, 2, 29);
    QTest::newRow("March 2023") << QDate(2023, 3, 31) << QDate(2023, 4, 1) << QDate(2023, 2, 28);
    // 2100 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400 and has 29.
    QTest::newRow("March 2100 (not leap)") << QDate(2100, 3, 15) << QDate(2100, 4, 1) << QDate(2100, 2, 28);
    QTest::newRow("March 2000 (leap)") << QDate(2000, 3, 15) << QDate(2000, 4, 1) << QDate(2000, 2, 29);
    QTest::newRow("May 2024") << QDate(2024, 5, 10) << QDate(2024, 6, 1) << QDate(2024, 4, 30);
}

void TstCostPrice::monthBounds()
{
    QFETCH(QDate, picked);
    QFETCH(QDate, nextFirst);
    QFETCH(QDate, previousLast);
    QCOMPARE(text::firstDayOfNextMonth(picked), nextFirst);
    QCOMPARE(text::lastDayOfPreviousMonth(picked), previousLast);
}

void TstCostPrice::allocation_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("drawnToEnd");
    QTest::addColumn<double>("drawnInMonth");
    // Expected figures follow drawnToEnd = min(a, q) and drawnInMonth = min(a, q) − min(b, q),
    // with a q below 0 taken as 0: for q 10, b 7, a 13, min(13, 10) − min(7, 10) = 3.
    QTest::newRow("4 before, 9 to the end") << 10.0 << 4.0 << 9.0 << 9.0 << 5.0;
    QTest::newRow("12 before, 15 to the end") << 10.0 << 12.0 << 15.0 << 10.0 << 0.0;
    QTest::newRow("7 before, 13 to the end") << 10.0 << 7.0 << 13.0 << 10.0 << 3.0;
    QTest::newRow("nothing carried") << 0.0 << 2.0 << 5.0 << 0.0 << 0.0;
    QTest::newRow("negative carried") << -3.0 << 2.0 << 5.0 << 0.0 << 0.0;
    QTest::newRow("no exits") << 10.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("all in the month") << 10.0 << 0.0 << 6.0 << 6.0 << 6.0;
}

void TstCostPrice::allocation()
{
    QFETCH(double, q);
    QFETCH(double, b);
    QFETCH(double, a);
    QFETCH(double, drawnToEnd);
    QFETCH(double, drawnInMonth);
    // B on the last day of November, the rest of A in December.
    std::vector<ExitLine> exits;
    // Only positive parts are pushed, so a row with b or a − b at 0 has fewer exit lines, and "no
    // exits" has none.
    if (b > 0)
        exits.push_back({kBread, cx::bakery(), QDate(2025, 11, 30), qty(b)});
    if (a - b > 0)
        exits.push_back({kBread, cx::bakery(), QDate(2025, 12, 31), qty(a - b)});
    // One article at price 15; the first date ends the month and the second is the last day before
    // it, so the value is 15 × drawnInMonth.
    const Allocation got = allocate({{kBread, qty(q), 15}}, exits, QDate(2025, 12, 31), QDate(2025, 11, 30));
    QCOMPARE(got.rows.size(), size_t(1));
    QCOMPARE(got.rows[0].a, qty(a));
    QCOMPARE(got.rows[0].b, qty(b));
    QCOMPARE(got.rows[0].drawnToEnd, qty(drawnToEnd));
    QCOMPARE(got.rows[0].drawnInMonth, qty(drawnInMonth));
    QCOMPARE(got.value, 15 * drawnInMonth);
}

void TstCostPrice::allocationBoundsAndCategories()
{
    const QString noElongation = u"مخبزة"_s;
    const std::vector<CarriedArticle> carried{{kBread, qty(100), 10}, {u"عدس"_s, qty(100), 1}};
    const std::vector<ExitLine> exits{
        {kBread, cx::bakery(), QDate(2025, 11, 30), qty(1)},                   // last day before: B and A
        {kBread, cx::bakery(), QDate(2025, 12, 1), qty(2)},                    // in the month: A
        {kBread, cx::bakery(), QDate(2026, 1, 1), qty(4)},                     // first day after: neither
        {kBread, u"  "_s + cx::bakery() + u" "_s, QDate(2025, 12, 2), qty(8)}, // outer blanks: counted
        {kBread, noElongation, QDate(2025, 12, 3), qty(16)},                   // a missing mark: ignored
        {kBread, cx::cleaning(), QDate(2025, 12, 3), qty(32)},                 // another category
        {u"خبز "_s, cx::bakery(), QDate(2025, 12, 3), qty(64)},                // another name
        {u"عدس"_s, cx::food(), QDate(2025, 12, 4), qty(5)},
    };
    const Allocation got = allocate(carried, exits, QDate(2025, 12, 31), QDate(2025, 11, 30));
    // A is 1 + 2 + 8 = 11: the draw after the month, the unmarked category, cleaning and the other
    // name are left out; B is the 1 on 30-11, so 11 − 1 = 10 are drawn in the month.
    QCOMPARE(got.rows[0].a, qty(11));
    QCOMPARE(got.rows[0].b, qty(1));
    QCOMPARE(got.rows[0].drawnInMonth, qty(10));
    QCOMPARE(got.rows[1].a, qty(5));
    // Lentils had no draw before the month, so all 5 fall in it at price 1.
    QCOMPARE(got.value, 10 * 10.0 + 1 * 5.0);

    // The period sheet counts column 7: every draw up to the end.
    const Allocation period = allocate(carried, exits, QDate(2025, 12, 31));
    QCOMPARE(period.rows[0].drawnToEnd, qty(11));
    // With no day-before date the value is taken on drawnToEnd: 11 × 10 + 5 × 1 = 115.
    QCOMPARE(period.value, 10 * 11.0 + 1 * 5.0);
}

void TstCostPrice::allocationProperty()
{
    // A fixed seed makes the 200 rounds the same on every run; a failing round's number is printed
    // by the check at the end.
    QRandomGenerator random(20251215);
    for (int round = 0; round < 200; ++round) {
        std::vector<CarriedArticle> carried;
        std::vector<ExitLine> exits;
        const int articles = 1 + random.bounded(6);
        for (int i = 0; i < articles; ++i) {
            const QString name = u"مادة "_s + QString::number(i);
            // Carried quantities run from −5 to 30 so the clamp at 0 is reached, prices from 1 to
            // 500, and each article gets 0 to 7 exit lines of 0 to 10 on random days of 2025.
            carried.push_back({name, qty(random.bounded(-5, 31)), double(1 + random.bounded(500))});
            const int lines = random.bounded(8);
            for (int l = 0; l < lines; ++l)
                exits.push_back({name, cx::meat(), QDate(2025, 1, 1).addDays(random.bounded(365)),
                                 qty(random.bounded(11))});
        }
        double yearValue = 0;
        // Each month is allocated from the same carried stock and exit lines, with its own last
        // day and day before.
        for (int month = 1; month <= 12; ++month) {
            const QDate picked(2025, month, 15);
            // The month's last day is the day before the next month's first: picked 15-02 gives
            // 28-02.
            const QDate last = text::firstDayOfNextMonth(picked).addDays(-1);
            const QDate before = text::lastDayOfPreviousMonth(picked);
            const Allocation got = allocate(carried, exits, last, before);
            for (size_t i = 0; i < carried.size(); ++i) {
                double a = 0, b = 0;
                for (const ExitLine& e : exits)
                    if (e.designation == carried[i].name) {
                        // A and B are recounted here from the exit lines, apart from allocate.
                        a += e.date <= last ? e.quantite.toDouble() : 0;
                        b += e.date <= before ? e.quantite.toDouble() : 0;
                    }
                const double q = std::max(0.0, carried[i].quantity.toDouble());
                // Each month's draw must equal min(A, q) − min(B, q), the same rule as the
                // allocation rows above.
                QCOMPARE(got.rows[i].drawnInMonth, qty(std::min(a, q) - std::min(b, q)));
            }
            yearValue += got.value;
        }
        // Over the twelve months the draws telescope: January's B covers nothing before 2025, so
        // the year's value must equal price × min(all draws, carried quantity clamped at 0).
        double expected = 0;
        for (const CarriedArticle& c : carried) {
            double year = 0;
            for (const ExitLine& e : exits)
                year += e.designation == c.name ? e.quantite.toDouble() : 0;
            expected += c.price * std::min(year, std::max(0.0, c.quantity.toDouble()));
        }
        // A tolerance absorbs the rounding of summed doubles; the message names the failing round.
        QVERIFY2(qAbs(yearValue - expected) < 1e-6, qPrintable(QString::number(round)));
    }
}

void TstCostPrice::monthSheetFixture()
{
    CostPriceInputs in;
    in.tariffs = fixtureTariffs();
    // Bread: 30 taken before December and 50 in it, of 100 carried at 15: December drew 50 (750).
    // Meat: 12 taken in December of 10 carried at 1000: December drew 10 (10,000).
    // Soap is no canteen article. The 31-12 value is 10,750.
    in.carried = {{kBread, qty(100), 15}, {u"لحم"_s, qty(10), 1000}, {u"صابون"_s, qty(5), 100}};
    in.exits = {{kBread, cx::bakery(), QDate(2025, 11, 20), qty(30)},
                {kBread, cx::bakery(), QDate(2025, 12, 1), qty(50)},
                {u"لحم"_s, cx::meat(), QDate(2025, 12, 5), qty(12)},
                {u"صابون"_s, cx::cleaning(), QDate(2025, 12, 5), qty(3)}};
    //              Pens d_pens SurvP SurvD maitre a1-6 a7-10 inv_e invit autre
    in.days = {day(1, QDate(2025, 11, 30), {90, 0, 9, 9, 9, 9, 9, 9, 9, 9}, 1, 1),
               day(2, QDate(2025, 12, 1), {60, 0, 2, 1, 3, 1, 0, 0, 1, 0}, 12000, 11000),
               day(3, QDate(2025, 12, 2), {40, 0, 2, 1, 1, 1, 2, 1, 0, 1}, 8000, 9000),
               day(4, QDate(2026, 1, 1), {90, 0, 9, 9, 9, 9, 9, 9, 9, 9}, 1, 1)};
    // Only days 2 and 3 fall in December; the 30-11 and 01-01 days, with their large counts, would
    // change every figure if they were counted.
    const MonthSheet m = monthSheet(QDate(2025, 12, 15), in);
    const SheetTexts& t = m.sheet;
    QCOMPARE(m.dayKeys, (std::vector<qint64>{2, 3}));
    // Two days: boarders (60 + 40) / 2 = 50, no half-boarders; the eight classes' sums 4, 2, 4,
    // 2, 2, 1, 1, 1 (17); all classes 50 + 0 + 17 = 67.
    const std::vector<std::pair<QString, QString>> expected{
        {u"TableCell14"_s, u"50.00"_s},
        {u"TableCell19"_s, u"0.00"_s},
        {u"TableCell24"_s, u"4.00"_s},
        {u"TableCell29"_s, u"2.00"_s},
        {u"TableCell280"_s, u"4.00"_s},
        {u"TableCell36"_s, u"2.00"_s},
        {u"TableCell40"_s, u"2.00"_s},
        {u"TableCell44"_s, u"1.00"_s},
        {u"TableCell48"_s, u"1.00"_s},
        {u"TableCell52"_s, u"1.00"_s},
        {u"TableCell56"_s, u"67.00"_s},
        // Common table: 4×100 + 2×90 + 4×150 + 2×120 + 2×110 + 1×200 + 1×250 + 1×80 = 2,170.
        {u"Memo60"_s, u"2,170.00"_s},
        // g = 3000 / 30 doubled (boarders present) = 200 a day: 6,000 a month × 50 boarders.
        {u"Memo100"_s, u"6,000.00"_s},
        {u"Memo98"_s, u"50.00"_s},
        {u"Memo105"_s, u"300,000.00"_s},
        {u"Memo63"_s, u"302,170.00"_s},
        // Consumption 11,000 + 9,000; less the 31-12 value 10,750.
        {u"Memo61"_s, u"20,000.00"_s},
        {u"Memo72"_s, u"10,750.00"_s},
        {u"Memo75"_s, u"9,250.00"_s},
        {u"Memo59"_s, u"292,920.00"_s},
        // 9,250 / (50 + 17) / 30 = 4.6019…; 200 a day is above it: green.
        {u"Memo1"_s, u"4.60"_s}};
    for (const auto& [object, value] : expected)
        QCOMPARE(t.text(object), value);
    QCOMPARE(t.costObject, u"Memo1"_s);
    QCOMPARE(t.costGreen, std::optional<bool>(true));
    // The pupils' day tariff is code 2 over 30, 3000 / 30 = 100; the credit per fed person is all
    // December credit over all fed heads, 20,000 / (68 + 49).
    QCOMPARE(t.pupilDayTariff, 100.0);
    QCOMPARE(t.creditPerFed, 20000.0 / (68 + 49));
    // Memo45 names the month and year in Arabic, here December 2025.
    QCOMPARE(t.text(u"Memo45"_s), u"ديسمبر/2025"_s);
}

void TstCostPrice::monthSheetBothPupilKinds()
{
    CostPriceInputs in;
    in.tariffs = fixtureTariffs();
    in.days = {day(1, QDate(2025, 12, 1), {30, 20, 0, 0, 0, 0, 0, 0, 0, 0}, 500, 1000),
               day(2, QDate(2025, 12, 2), {10, 40, 0, 0, 0, 0, 0, 0, 0, 0}, 500, 1000)};
    // Boarders average (30 + 10) / 2 = 20 and half-boarders (20 + 40) / 2 = 30; with no other
    // class the common table is 0, so Memo63 is 6,000 × 30 = 180,000 and Memo59 takes off the
    // 2,000 consumed.
    const SheetTexts t = monthSheet(QDate(2025, 12, 1), in).sheet;
    // Boarders 20 on average, half-boarders 30: the half-boarders' figures at the doubled tariff.
    QCOMPARE(t.text(u"TableCell14"_s), u"20.00"_s);
    QCOMPARE(t.text(u"TableCell19"_s), u"30.00"_s);
    QCOMPARE(t.text(u"TableCell56"_s), u"50.00"_s);
    QCOMPARE(t.text(u"Memo100"_s), u"6,000.00"_s);
    QCOMPARE(t.text(u"Memo98"_s), u"30.00"_s);
    QCOMPARE(t.text(u"Memo105"_s), u"180,000.00"_s);
    QCOMPARE(t.text(u"Memo63"_s), u"180,000.00"_s);
    QCOMPARE(t.text(u"Memo59"_s), u"178,000.00"_s);
    // 2,000 / 30 half-boarders / 30 = 2.22.
    QCOMPARE(t.text(u"Memo1"_s), u"2.22"_s);
}

// Each day counts at the tariffs it was saved at (a day that keeps none, at the table's): the
// common table's value day by day, the pupils' tariff the days' own, weighted by the pupils.
void TstCostPrice::daysAtTheirOwnTariffs()
{
    CostPriceInputs in;
    in.tariffs = fixtureTariffs(); // T2 3000, T3 100
    in.days = {day(1, QDate(2025, 12, 1), {0, 20, 2, 0, 0, 0, 0, 0, 0, 0}, 1600, 1000),
               day(2, QDate(2025, 12, 2), {0, 40, 1, 0, 0, 0, 0, 0, 0, 0}, 2760, 1000),
               day(3, QDate(2025, 12, 3), {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 100, 1000)};
    // Days 1 and 2 carry their own code 2 and code 3 tariffs; day 3 keeps the table's, which for
    // its one code-3 head is 100.
    in.days[0].tariffs[0] = 1500, in.days[0].tariffs[1] = 300;
    in.days[1].tariffs[0] = 1800, in.days[1].tariffs[1] = 360;
    // Common table: 2 × 300 + 1 × 360 + 1 × 100 = 1,060. Half-boarders 60 / 3 = 20 a day, at
    // (1,500 × 20 + 1,800 × 40) / 60 = 1,700 a month: 34,000.
    const SheetTexts m = monthSheet(QDate(2025, 12, 15), in).sheet;
    QCOMPARE(m.text(u"Memo60"_s), u"1,060.00"_s);
    QCOMPARE(m.text(u"Memo100"_s), u"1,700.00"_s);
    QCOMPARE(m.text(u"Memo98"_s), u"20.00"_s);
    QCOMPARE(m.text(u"Memo105"_s), u"34,000.00"_s);
    QCOMPARE(m.text(u"Memo63"_s), u"35,060.00"_s);
    QCOMPARE(m.text(u"Memo59"_s), u"32,060.00"_s);
    // The pupils' day tariff follows the weighted month tariff: 1,700 / 30.
    QCOMPARE(m.pupilDayTariff, 1700.0 / 30);
    // The period sheet over December repeats the same figures under its own object names.
    const SheetTexts p = stock::canteen::periodSheet(QDate(2025, 12, 1), QDate(2025, 12, 1), in).sheet;
    QCOMPARE(p.text(u"Memo155"_s), u"1,060.00"_s);
    QCOMPARE(p.text(u"Memo119"_s), u"1,700.00"_s);
    QCOMPARE(p.text(u"Memo121"_s), u"34,000.00"_s);
    QCOMPARE(p.text(u"Memo156"_s), u"35,060.00"_s);
    // Every day at the same tariff: that tariff itself.
    in.days[2].tariffs[0] = 1500, in.days[1].tariffs[0] = 1500;
    // Day 3 has no half-boarders, so its tariff weighs nothing; days 1 and 2 at 1,500 give (1,500
    // × 20 + 1,500 × 40) / 60 = 1,500.
    QCOMPARE(monthSheet(QDate(2025, 12, 15), in).sheet.text(u"Memo100"_s), u"1,500.00"_s);
}

void TstCostPrice::monthSheetWithoutDays()
{
    CostPriceInputs in;
    in.tariffs = fixtureTariffs();
    in.carried = {{kBread, qty(100), 15}};
    in.exits = {{kBread, cx::bakery(), QDate(2025, 12, 1), qty(4)}};
    // The only canteen day is in November, so December has none: the averages stay blank and the
    // sums read 0.00.
    in.days = {day(1, QDate(2025, 11, 3), {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5, 5)};
    const MonthSheet m = monthSheet(QDate(2025, 12, 1), in);
    QVERIFY(m.dayKeys.empty());
    for (const char16_t* empty :
         {u"TableCell14", u"TableCell19", u"Memo100", u"Memo98", u"Memo105", u"Memo63", u"Memo59", u"Memo1"})
        QVERIFY2(m.sheet.text(QString::fromUtf16(empty)).isEmpty(), qPrintable(QString::fromUtf16(empty)));
    for (const char16_t* zero :
         {u"TableCell24", u"TableCell29", u"TableCell280", u"TableCell36", u"TableCell40", u"TableCell44",
          u"TableCell48", u"TableCell52", u"TableCell56", u"Memo60", u"Memo61"})
        QCOMPARE(m.sheet.text(QString::fromUtf16(zero)), u"0.00"_s);
    // The 4 loaves drawn on 01-12 still count: 4 × 15 = 60, the expense is 0 − 60 = −60, and with
    // no cost there is no colour.
    QCOMPARE(m.sheet.text(u"Memo72"_s), u"60.00"_s);
    QCOMPARE(m.sheet.text(u"Memo75"_s), u"-60.00"_s);
    QVERIFY(!m.sheet.costGreen);
}

namespace {

// A canteen day in each of these months: 10 boarders, 10 fed, credit 100, consumption 80.
CostPriceInputs periodDays()
{
    CostPriceInputs in;
    in.tariffs = fixtureTariffs();
    // March has two days, July and August none, and the days run into 2026 so a period can cross
    // the year.
    const QDate days[] = {QDate(2025, 3, 10),  QDate(2025, 3, 11), QDate(2025, 4, 10),  QDate(2025, 5, 10),
                          QDate(2025, 6, 10),  QDate(2025, 9, 10), QDate(2025, 10, 10), QDate(2025, 11, 10),
                          QDate(2025, 12, 10), QDate(2026, 1, 10), QDate(2026, 2, 10)};
    qint64 key = 0;
    for (const QDate& d : days)
        in.days.push_back(day(++key, d, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100, 80));
    return in;
}

} // namespace

void TstCostPrice::periodSheet_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("rows"); // last day of each month row, its day count
    QTest::addColumn<int>("months");
    // Each row is the last canteen day of a month that has one, with that month's day count;
    // months is compared with the sheet's monthsCount, which is not the row count.
    QTest::newRow("March to June") << QDate(2025, 3, 1) << QDate(2025, 6, 1)
                                   << QStringList{u"11-03-2025 2"_s, u"10-04-2025 1"_s, u"10-05-2025 1"_s,
                                                  u"10-06-2025 1"_s}
                                   << 4;
    QTest::newRow("August to October")
        << QDate(2025, 8, 1) << QDate(2025, 10, 31) << QStringList{u"10-09-2025 1"_s, u"10-10-2025 1"_s} << 1;
    QTest::newRow("September alone") << QDate(2025, 9, 5) << QDate(2025, 9, 5)
                                     << QStringList{u"10-09-2025 1"_s} << 0;
    QTest::newRow("November to February")
        << QDate(2025, 11, 1) << QDate(2026, 2, 28)
        << QStringList{u"10-11-2025 1"_s, u"10-12-2025 1"_s, u"10-01-2026 1"_s, u"10-02-2026 1"_s} << 4;
    // An end before the start gives no rows and a count of 0.
    QTest::newRow("start after end") << QDate(2025, 6, 1) << QDate(2025, 3, 1) << QStringList{} << 0;
}

void TstCostPrice::periodSheet()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, rows);
    QFETCH(int, months);
    const PeriodSheet p = stock::canteen::periodSheet(first, last, periodDays());
    QStringList got;
    for (const PeriodMonth& m : p.months)
        got << text::dateToStr(m.lastDay) + u' ' + QString::number(m.days);
    // Rows are compared as "dd-MM-yyyy count" texts built from each month's lastDay and days.
    QCOMPARE(got, rows);
    QCOMPARE(p.monthsCount, months);
    const SheetTexts& t = p.sheet;
    // With no month rows every averaged and totalled text stays blank.
    if (rows.isEmpty()) {
        for (const char16_t* empty : {u"Memo85", u"Memo119", u"Memo120", u"Memo121", u"Memo156", u"Memo151",
                                      u"Memo153", u"TableCell38", u"TableCell73"})
            QVERIFY2(t.text(QString::fromUtf16(empty)).isEmpty(), qPrintable(QString::fromUtf16(empty)));
        return;
    }
    // g = 200 a day (boarders present), 10 boarders a day on average.
    QCOMPARE(t.text(u"Memo119"_s), u"6,000.00"_s);
    QCOMPARE(t.text(u"Memo120"_s), u"10.00"_s);
    QCOMPARE(t.text(u"Memo85"_s), text::formatFloat(u"#,##0.00"_s, months));
    // The allowed amount is 6,000 a month × 10 boarders × monthsCount: 4 months give 240,000.
    QCOMPARE(t.text(u"Memo121"_s), text::formatFloat(u"#,##0.00"_s, 60000.0 * months));
    // The average cost divides by monthsCount × 30, so it is left blank when monthsCount is 0.
    if (months == 0)
        QVERIFY(t.text(u"Memo153"_s).isEmpty());
    else
        QVERIFY(!t.text(u"Memo153"_s).isEmpty());
}

void TstCostPrice::periodTexts()
{
    CostPriceInputs in = periodDays();
    in.carried = {{kBread, qty(10), 20}};
    // 4 in February 2025 and 3 in March: the period March–June counts every draw since the year
    // change, 7 × 20.
    in.exits = {{kBread, cx::bakery(), QDate(2025, 2, 1), qty(4)}, {kBread, cx::bakery(), QDate(2025, 3, 1), qty(3)}};
    const PeriodSheet p = stock::canteen::periodSheet(QDate(2025, 3, 1), QDate(2025, 6, 1), in);
    const SheetTexts& t = p.sheet;
    // Five days of 80: 400; the 31-12 value 140; expense 260.
    QCOMPARE(t.text(u"Memo161"_s), u"140.00"_s);
    // The days of March to June are 10-03, 11-03, 10-04, 10-05 and 10-06: 5 × 80 = 400.
    QCOMPARE(t.text(u"Memo149"_s), u"400.00"_s);
    QCOMPARE(t.text(u"Memo164"_s), u"260.00"_s);
    // Allowed: 6,000 × 10 × 4 + 0 = 240,000; surplus 240,000 − 260.
    QCOMPARE(t.text(u"Memo156"_s), u"240,000.00"_s);
    QCOMPARE(t.text(u"Memo151"_s), u"239,740.00"_s);
    // Average cost: (260 / 50 boarders × 5 days) / (4 × 30) = 0.2166…
    QCOMPARE(t.text(u"Memo153"_s), u"0.22"_s);
    QCOMPARE(t.text(u"TableCell38"_s), u"10.00"_s);
    QCOMPARE(t.text(u"TableCell73"_s), u"10.00"_s);
    // The year of the end picker, the months of both.
    const PeriodSheet across = stock::canteen::periodSheet(QDate(2025, 11, 1), QDate(2026, 2, 1), in);
    // Memo78 takes the end picker's year even though the period starts in 2025.
    QCOMPARE(across.sheet.text(u"Memo78"_s), u"2026"_s);
    QCOMPARE(across.sheet.text(u"Memo87"_s), text::formatDate(u"MMMM"_s, QDate(2025, 11, 1)) + u"  إلى  "_s +
                                                 text::formatDate(u"MMMM"_s, QDate(2026, 2, 1)) +
                                                 u" /2026"_s);
}

void TstCostPrice::missingTariffWritesNothing()
{
    cx::Program p;
    // The fixture holds no canteen days, and reading succeeds while every tariff code is present.
    QVERIFY(!readCostPriceInputs(p.conn()).days.size());
    p.exec(u"DELETE FROM prix_table_com WHERE code = '7'"_s);
    // Removing code 7 leaves the tariffs incomplete, so reading throws; the second call catches
    // the error to compare its message with the given text.
    QVERIFY_THROWS_EXCEPTION(text::Error, readCostPriceInputs(p.conn()));
    try {
        readCostPriceInputs(p.conn());
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), given(u"incompleteTariffs"_s));
    }
}
