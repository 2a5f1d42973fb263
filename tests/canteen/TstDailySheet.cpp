// The daily sheet's work rows on the fixture stock of cx::sheetMovements().
#include "CanteenFixture.h"
#include "TstCanteen.h"

#include "stock/CanteenSheet.h"

#include "platform/db/Readers.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <QRandomGenerator>
#include <QtTest>
#include <map>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

// The day most tests work out a sheet for. The fixture has movements before it, on it and after
// it: potatoes get 20 at 85 only from the 11th on.
const QDate kDay(2025, 12, 10);

// Shorthand for text::Currency::fromDouble, used for the expected prices and totals.
text::Currency dzd(double x)
{
    return text::Currency::fromDouble(x);
}

// Finds a row by exact designation, so case and letter forms count. Returns nullptr when no row
// has the name, which namesMatchExactly checks; the other tests dereference the result and so need
// the row to be there.
const WorkRow* rowNamed(const DailySheet& s, const QString& name)
{
    for (const WorkRow& r : s.rows)
        if (r.designation == name)
            return &r;
    return nullptr;
}

// Puts a row's quantities and money on one line so that one QCOMPARE checks them all. In "90
// +80@16 =170 -17.5/262.5 =152.5", 90 + 80 entered gives 170 available, and 170 − 17.5 issued
// leaves 152.5. The value 262.5 is 17.5 × 15, not the entry price of 16.
QString figures(const WorkRow& r)
{
    // stock before / entered @ price / available / issued / value / left
    const auto q = [](text::Quantity x) { return text::floatToStr(x.toDouble()); };
    return q(r.quantiteL) + u" +"_s + q(r.reste3112) + u'@' + text::currToStr(r.prixL) + u" ="_s + q(r.totalS) +
           u" -"_s + q(r.quantiteS) + u'/' + text::currToStr(r.total) + u" ="_s + q(r.reste);
}

} // namespace

void TstDailySheet::workRows()
{
    const DailySheet s = computeDailySheet(kDay, cx::sheetMovements());
    QStringList order;
    for (const WorkRow& r : s.rows)
        order << r.ref + u':' + r.designation;
    // Groups A to D; names in code-point order; no article of another category.
    QCOMPARE(order, (QStringList{u"A:خبز"_s, u"B:دجاج"_s, u"B:لحم غنم"_s, u"C:Riz"_s, u"C:riz"_s, u"C:حليب"_s,
                                 u"C:زيت"_s, u"C:عدس"_s, u"C:عـدس"_s, u"D:بطاطا"_s, u"D:طماطم"_s}));
    // Two entries and three exits on the day; earlier movements and the carried-over stock
    // before it; later ones nowhere.
    QCOMPARE(figures(*rowNamed(s, u"خبز"_s)), u"90 +80@16 =170 -17.5/262.5 =152.5"_s);
    // Chicken had no stock before the day. The 12 issued are valued at 450 each: 12 × 450 = 5400.
    QCOMPARE(figures(*rowNamed(s, u"دجاج"_s)), u"0 +40@450 =40 -12/5400 =28"_s);
    // Potatoes have stock carried in but nothing moved on this day, so the value stays 0.
    QCOMPARE(figures(*rowNamed(s, u"بطاطا"_s)), u"45 +0@0 =45 -0/0 =45"_s);
    // Without any movement or stock: zeros, priced at the article's price.
    const WorkRow& milk = *rowNamed(s, u"حليب"_s);
    QCOMPARE(figures(milk), u"0 +0@0 =0 -0/0 =0"_s);
    // With nothing entered, prixL shows 0, while prixU still holds the article's price of 100.
    QCOMPARE(milk.prixU, dzd(100));
    QCOMPARE(rowNamed(s, u"لحم غنم"_s)->prixU, dzd(1800));
    // The day's consumption value counts each exit line of the day once, at the Stock price.
    QCOMPARE(s.consumption, dzd(262.5 + 5400 + 200));
    // The rows' totals must add up to the consumption, so no exit line is valued outside a row.
    text::Currency sum;
    for (const WorkRow& r : s.rows)
        sum += r.total;
    QCOMPARE(s.consumption, sum);
}

void TstDailySheet::stockBeforeTheDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("bread");
    QTest::addColumn<QString>("potatoes");
    QTest::addColumn<double>("consumption");
    // On the 2nd, bread has 110 and issues 20 worth 300, which is 15 each.
    QTest::newRow("an earlier day") << QDate(2025, 12, 2) << u"110 +0@0 =110 -20/300 =90"_s
                                    << u"50 +0@0 =50 -0/0 =50"_s << 300.0;
    // Bread shows 90 on the 9th, the same as its opening on the 10th, so nothing moved for bread
    // on the 9th. Potatoes issue 5 worth 400.
    QTest::newRow("the day before") << QDate(2025, 12, 9) << u"90 +0@0 =90 -0/0 =90"_s
                                    << u"50 +0@0 =50 -5/400 =45"_s << 400.0;
    // The 11th opens with the 10th's rest of 152.5 for bread and 45 for potatoes, and takes the 20
    // potatoes entered at 85.
    QTest::newRow("a later day") << QDate(2025, 12, 11) << u"152.5 +0@0 =152.5 -0/0 =152.5"_s
                                 << u"45 +20@85 =65 -0/0 =65"_s << 0.0;
    // By year end bread has dropped 7 from 152.5 to 145.5 and potatoes keep 65 (45 + 20). Any
    // movement after the 11th reaches these figures only through the stock before the day.
    QTest::newRow("year end") << QDate(2025, 12, 31) << u"145.5 +0@0 =145.5 -0/0 =145.5"_s
                              << u"65 +0@0 =65 -0/0 =65"_s << 0.0;
}

void TstDailySheet::stockBeforeTheDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, bread);
    QFETCH(QString, potatoes);
    QFETCH(double, consumption);
    const DailySheet s = computeDailySheet(day, cx::sheetMovements());
    QCOMPARE(figures(*rowNamed(s, u"خبز"_s)), bread);
    QCOMPARE(figures(*rowNamed(s, u"بطاطا"_s)), potatoes);
    QCOMPARE(s.consumption, dzd(consumption));
}

void TstDailySheet::namesMatchExactly()
{
    const DailySheet s = computeDailySheet(kDay, cx::sheetMovements());
    // "Riz" and "riz" keep their own stock of 10 and 3, so names are not compared
    // case-insensitively.
    QCOMPARE(figures(*rowNamed(s, u"Riz"_s)), u"10 +0@0 =10 -0/0 =10"_s);
    QCOMPARE(figures(*rowNamed(s, u"riz"_s)), u"3 +0@0 =3 -0/0 =3"_s);
    // The spelling with the tatweel takes the exit and goes to −1. The rest is not held at zero,
    // and the plain spelling keeps 0.
    QCOMPARE(figures(*rowNamed(s, u"عـدس"_s)), u"0 +0@0 =0 -1/200 =-1"_s);
    QCOMPARE(figures(*rowNamed(s, u"عدس"_s)), u"0 +0@0 =0 -0/0 =0"_s);
    // These names get no row on the sheet at all.
    QVERIFY(!rowNamed(s, u"فول"_s));
    QVERIFY(!rowNamed(s, u"أرز قديم"_s));
}

void TstDailySheet::workRowsStoredInOrder()
{
    cx::Program program;
    const StockMovements m = cx::sheetMovements();
    cx::putMovements(program, m);
    // A leftover row is put into Fiche_stock before the write. The read below must still find
    // exactly the sheet's rows, so writeWorkRows has to replace what the table held.
    program.insert(u"Fiche_stock"_s, {{u"Désignation"_s, u"بطاقة مخزون سابقة"_s}});

    // One read of each table gives the same sheet as the rows themselves.
    const DailySheet s = computeDailySheet(kDay, readMovements(program.conn()));
    QCOMPARE(int(s.rows.size()), 11);
    QCOMPARE(s.consumption, computeDailySheet(kDay, m).consumption);
    writeWorkRows(program.conn(), s);

    db::TableReader r(program.conn(), u"Fiche_stock"_s);
    size_t i = 0;
    while (r.next()) {
        QVERIFY(i < s.rows.size());
        const WorkRow& w = s.rows[i++];
        QCOMPARE(db::toText(r.value(u"Ref"_s)), w.ref);
        QCOMPARE(db::toText(r.value(u"Désignation"_s)), w.designation);
        QCOMPARE(db::toCurrency(r.value(u"Prix_U"_s)), w.prixU);
        QCOMPARE(db::toDouble(r.value(u"Quantite_L"_s)), w.quantiteL.toDouble());
        QCOMPARE(db::toDouble(r.value(u"Reste_31_12"_s)), w.reste3112.toDouble());
        QCOMPARE(db::toCurrency(r.value(u"Prix_L"_s)), w.prixL);
        QCOMPARE(db::toDouble(r.value(u"Total_S"_s)), w.totalS.toDouble());
        QCOMPARE(db::toDouble(r.value(u"Quantite_S"_s)), w.quantiteS.toDouble());
        QCOMPARE(db::toCurrency(r.value(u"Total"_s)), w.total);
        QCOMPARE(db::toDouble(r.value(u"Reste"_s)), w.reste.toDouble());
        // Columns the sheet does not fill, such as Nom, stay empty.
        QCOMPARE(db::toText(r.value(u"Nom"_s)), QString()); // insert defaults elsewhere
    }
    QCOMPARE(i, s.rows.size());

    // Ord numbers the rows 1, 2, 3 in the printed order.
    db::TableObject& work = *program.dm().Fiche_S;
    // The table is reopened so the index on Ref and designation takes effect. In that order Ord
    // must run 1, 2, 3 and match s.rows.
    work.setIndexFieldNames(u"Ref;Désignation"_s);
    work.Close();
    work.Open();
    int n = 0;
    for (work.First(); !work.Eof(); work.Next()) {
        ++n;
        QCOMPARE(work.FieldByName(u"Ord"_s)->AsInteger(), n);
        QCOMPARE(work.FieldByName(u"Désignation"_s)->AsString(), s.rows[size_t(n - 1)].designation);
    }
    QCOMPARE(n, 11);
}

void TstDailySheet::decimalQuantitiesOfAYear()
{
    // A year of deliveries and issues in typed quantities of hundredths, over a carried-over
    // stock: every day's sheet is worked out in hundredths here, independently, and the sheet's
    // rows must be exactly those figures and be stored as such (a binary sum of the same lines
    // leaves a twelfth decimal that the work table's columns refuse).
    cx::Program program;
    const QString names[] = {u"خبز"_s, u"لحم"_s, u"عدس"_s, u"بطاطا"_s};
    const QString categories[] = {cx::bakery(), cx::meat(), cx::food(), cx::vegetables()};
    const double typed[] = {0.01, 1.5, 2.35, 0.25, 12.75, 3.1, 0.05, 0.1, 0.2, 7.07};
    StockMovements m;
    std::map<QString, qint64> carried;
    for (int a = 0; a < 4; ++a) {
        m.stock.push_back({names[a], categories[a], dzd(10 + a * 7.35)});
        // Bread opens with 53.5 and the others with 20.01 × a. The figures have two decimals, some
        // of which binary doubles cannot hold exactly.
        const double opening = a == 0 ? 53.5 : 20.01 * a;
        m.opening.push_back({names[a], categories[a], text::Quantity::fromDouble(opening)});
        // The expected stock is kept in whole hundredths; llround takes away the binary error of
        // opening × 100.
        carried[names[a]] = std::llround(opening * 100);
    }
    QRandomGenerator random(7401);
    std::vector<QDate> days;
    // The dates run from September to the next June, stepping 1 to 3 days, so they cross the turn
    // of the year.
    for (QDate d(2025, 9, 7); d <= QDate(2026, 6, 30); d = d.addDays(1 + random.bounded(3)))
        days.push_back(d);
    // hundredths moved per article and day: entries, exits
    std::map<std::pair<QString, QDate>, std::pair<qint64, qint64>> moved;
    for (const QDate& d : days)
        for (int a = 0; a < 4; ++a) {
            const double in = typed[random.bounded(10)] * (1 + random.bounded(40));
            const double out = typed[random.bounded(10)] * (1 + random.bounded(3));
            // Each product is rounded to two decimals before it becomes a Quantity, so the typed
            // figures really are hundredths.
            const text::Quantity inQ = text::Quantity::fromDouble(text::roundHalfAwayFromZero(in, 2));
            const text::Quantity outQ = text::Quantity::fromDouble(text::roundHalfAwayFromZero(out, 2));
            m.entries.push_back({names[a], categories[a], d, inQ, dzd(12.5)});
            m.exits.push_back({names[a], categories[a], d, outQ});
            auto& [hIn, hOut] = moved[{names[a], d}];
            // raw() / 100 is the same scale the hundredths lambda uses below, so the expected and
            // the computed figures compare in one unit.
            hIn += inQ.raw() / 100;
            hOut += outQ.raw() / 100;
        }
    int hairsInBinary = 0;
    for (const QDate& day : days) {
        const DailySheet s = computeDailySheet(day, m);
        for (int a = 0; a < 4; ++a) {
            qint64 before = carried[names[a]];
            // The expected stock before the day is rebuilt from every earlier day's entries less
            // its exits, on top of the carried stock.
            for (const auto& [key, inOut] : moved)
                if (key.first == names[a] && key.second < day)
                    before += inOut.first - inOut.second;
            // As the sheet added them in binary: the entries before the day, less the exits,
            // plus the carried-over stock.
            double binaryBefore = 0;
            for (const EntryLine& l : m.entries)
                if (l.designation == names[a] && l.date < day)
                    binaryBefore += l.quantite.toDouble();
            for (const ExitLine& l : m.exits)
                if (l.designation == names[a] && l.date < day)
                    binaryBefore -= l.quantite.toDouble();
            binaryBefore += carried[names[a]] / 100.0;
            const auto [in, out] = moved[{names[a], day}];
            const WorkRow& r = *rowNamed(s, names[a]);
            const auto hundredths = [](text::Quantity q) { return q.raw() / 100.0; };
            QCOMPARE(hundredths(r.quantiteL), double(before));
            QCOMPARE(hundredths(r.reste3112), double(in));
            QCOMPARE(hundredths(r.totalS), double(before + in));
            QCOMPARE(hundredths(r.quantiteS), double(out));
            QCOMPARE(hundredths(r.reste), double(before + in - out));
            // This counts the cases where a plain double sum does not come back unchanged through
            // Quantity. The check after the loop needs at least one, which proves the data really
            // drifts in binary.
            if (text::Quantity::fromDouble(binaryBefore).toDouble() != binaryBefore)
                ++hairsInBinary;
        }
        // Each day's rows are written. A value that is not exactly hundredths would be refused
        // here.
        writeWorkRows(program.conn(), s); // refused before, for a twelfth decimal
    }
    QVERIFY(hairsInBinary > 0);
    // What the last day stored holds its figures exactly.
    for (const QString& column : {u"Quantite_L"_s, u"Reste_31_12"_s, u"Total_S"_s, u"Quantite_S"_s, u"Reste"_s})
        QCOMPARE(program.scalar(u"SELECT COUNT(*) FROM Fiche_stock WHERE \"%1\" <> round(\"%1\", 2)"_s.arg(column))
                     .toInt(),
                 0);
}

void TstDailySheet::cells()
{
    DayTexts t;
    t.day = kDay;
    for (int k = 1; k <= kClassCount; ++k) {
        // Class k has k breakfasts, 10k lunches and no dinner, so each cell can be told apart.
        t.breakfast[size_t(k - 1)] = QString::number(k);
        t.lunch[size_t(k - 1)] = QString::number(10 * k);
        t.dinner[size_t(k - 1)] = u"0"_s;
    }
    // Index 4 is class 5, typed as "05". Its cell shows "05", yet the breakfast total of 55 (1 + …
    // + 10) counts it as 5.
    t.breakfast[4] = u"05"_s; // typed with a leading zero
    t.dinner[4] = u"3"_s;     // the teachers' dinner
    t.dinner[9] = u"2"_s;
    t.totalFed = u"615"_s;
    t.credit = u"61500.00"_s;
    t.breakfastMenu = u" - خبز"_s;
    t.lunchMenu = u" - لحم  - [frxDBDataset5.\"Nom\"]"_s;
    t.dinnerMenu = QString();
    // Memo113 gives 30750 / 615 fed = 50.00. The divisor is the typed total fed, not the sum of
    // the counts.
    const SheetCells c = dailySheetCells(readDayFigures(t), dzd(30750));
    auto cell = [&](const QString& name) {
        for (const auto& [n, v] : c.cells)
            if (n == name)
                return v;
        return u"<none>"_s;
    };
    // Sheet one: each count as shown, the meal totals, all thirty counts.
    QCOMPARE(cell(u"TableCell16"_s), u"1"_s);
    QCOMPARE(cell(u"TableCell15"_s), u"10"_s);
    QCOMPARE(cell(u"TableCell34"_s), u"05"_s);
    QCOMPARE(cell(u"TableCell28"_s), u"3"_s);
    // Class 10 shows its breakfast 10, lunch 100 and dinner 2.
    QCOMPARE(cell(u"TableCell54"_s), u"10"_s);
    QCOMPARE(cell(u"TableCell53"_s), u"100"_s);
    QCOMPARE(cell(u"TableCell52"_s), u"2"_s);
    QCOMPARE(cell(u"TableCell58"_s), u"55"_s);
    QCOMPARE(cell(u"TableCell57"_s), u"550"_s);
    QCOMPARE(cell(u"TableCell56"_s), u"5"_s);
    // 610 is 55 + 550 + 5, the three meal totals. Memo111 still shows the typed 615.
    QCOMPARE(cell(u"TableCell64"_s), u"610"_s);
    QCOMPARE(cell(u"Memo111"_s), u"615"_s);
    // The day is written dd-MM-yyyy after the label, and both sheets carry the same date cell.
    QCOMPARE(cell(u"Memo45"_s), u"يـــــــوم : 10-12-2025"_s);
    QCOMPARE(cell(u"Memo73"_s), cell(u"Memo45"_s));
    QCOMPARE(cell(u"Memo109"_s), u"30750.00"_s);
    QCOMPARE(cell(u"Memo113"_s), u"50.00"_s);
    QCOMPARE(cell(u"Memo98"_s), t.breakfastMenu);
    // A menu goes through unchanged, even when it holds a report field reference.
    QCOMPARE(cell(u"Memo99"_s), t.lunchMenu);
    QCOMPARE(cell(u"TableCell98"_s), t.lunchMenu);
    QCOMPARE(cell(u"Memo107"_s), QString());
    // Sheet three: assistants, workers, guests with the others; sums in their shortest form.
    QCOMPARE(cell(u"TableCell68"_s), u"1"_s);
    QCOMPARE(cell(u"TableCell72"_s), u"2"_s);
    QCOMPARE(cell(u"TableCell76"_s), u"7"_s);
    QCOMPARE(cell(u"TableCell75"_s), u"70"_s);
    QCOMPARE(cell(u"TableCell80"_s), u"05"_s);
    QCOMPARE(cell(u"TableCell78"_s), u"3"_s);
    QCOMPARE(cell(u"TableCell84"_s), u"13"_s);
    QCOMPARE(cell(u"TableCell88"_s), u"27"_s);
    QCOMPARE(cell(u"TableCell87"_s), u"270"_s);
    QCOMPARE(cell(u"TableCell86"_s), u"2"_s);
    QCOMPARE(cell(u"TableCell92"_s), u"55"_s);
    QCOMPARE(cell(u"TableCell91"_s), u"550"_s);
    QCOMPARE(cell(u"TableCell90"_s), u"5"_s);

    // A count that is not a whole number stops the print before anything is filled.
    t.lunch[2] = u"2.5"_s;
    // readDayFigures throws before any cell is filled, here for a fractional count and below for a
    // credit that is not a number.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, readDayFigures(t));
    t.lunch[2] = u"2"_s;
    t.credit = u"x"_s;
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, readDayFigures(t));
}

void TstDailySheet::costColour_data()
{
    QTest::addColumn<double>("consumption");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("red");
    // The cost is consumption over the 10 fed: 999.90 / 10 = 99.99. Red turns on only when the
    // consumption goes above the credit of 1000.00; exactly 1000.00 stays uncoloured.
    QTest::newRow("below the credit") << 999.90 << u"99.99"_s << false;
    QTest::newRow("exactly the credit") << 1000.00 << u"100.00"_s << false;
    QTest::newRow("one cent above") << 1000.10 << u"100.01"_s << true;
}

void TstDailySheet::costColour()
{
    QFETCH(double, consumption);
    QFETCH(QString, cost);
    QFETCH(bool, red);
    DayTexts t;
    t.day = kDay;
    t.breakfast.fill(u"0"_s);
    t.lunch.fill(u"0"_s);
    t.dinner.fill(u"0"_s);
    t.lunch[4] = u"10"_s;
    t.totalFed = u"10"_s;
    t.credit = u"1000.00"_s;
    const SheetCells c = dailySheetCells(readDayFigures(t), dzd(consumption));
    QCOMPARE(c.overCredit, red);
    for (const auto& [n, v] : c.cells)
        if (n == u"Memo113"_s)
            QCOMPARE(v, cost);
}
