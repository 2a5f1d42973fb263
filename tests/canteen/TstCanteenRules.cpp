// The count panel's figures, the tariffs as stored and the common-table click rules, as plain
// functions; the shipped tariff rows.
#include "CanteenFixture.h"
#include "TstCanteen.h"

#include "stock/CanteenClasses.h"
#include "stock/CanteenCommonTable.h"
#include "stock/CanteenDayPrices.h"

#include "platform/db/Readers.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include "tests/common/GivenTexts.h"

#include <QtTest>
#include <map>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

// (class, meal) -> count or net change.
using Counts = std::map<std::pair<int, int>, qint64>;

Counts counts(std::initializer_list<std::tuple<int, Meal, qint64>> list)
{
    Counts out;
    for (const auto& [k, meal, n] : list)
        out[{k, int(meal)}] = n;
    return out;
}

// The day every click and day-start test works on. Its day of month, 12, is the only day bit a row
// may carry, and its month, 3, is what a row's mois must hold.
const QDate kDay(2025, 3, 12);

// Tariffs of the ten classes by class number k from 1, in whole amounts: class 1 is 3000.00 and
// class 5 is 50.00. Indexing t[k - 1] needs k in 1..kClassCount. The click expectations below take
// their prices from this table: 50.00 for a class 5 lunch, 300.00 for the internal flat rate and
// 200.00 for the external one.
text::Currency tariffs(int k)
{
    static const qint64 t[kClassCount] = {3000, 1500, 300, 200, 50, 40, 45, 60, 70, 80};
    return text::Currency::fromUnits(t[k - 1]);
}

} // namespace

// Registers Counts with the meta-type system so a QTest column can carry it.
Q_DECLARE_METATYPE(Counts)

void TstCanteenRules::countPanel_data()
{
    // typed holds head counts by (class, meal). tariff is a per-class amount at index k - 1. costs
    // is each class's expected cost text. fed is the expected sum of every count, and credit is
    // the expected total text.
    QTest::addColumn<Counts>("typed");
    QTest::addColumn<QList<double>>("tariff");
    QTest::addColumn<QStringList>("costs");
    QTest::addColumn<qint64>("fed");
    QTest::addColumn<QString>("credit");

    // none, with and zeros build full per-class lists. with sets only the listed tariffs and
    // leaves the rest at 0. zeros sets only the listed costs and leaves the rest at "0.00".
    const QList<double> none(kClassCount, 0.0);
    auto with = [](std::initializer_list<std::pair<int, double>> t) {
        QList<double> out(kClassCount, 0.0);
        for (const auto& [k, v] : t)
            out[k - 1] = v;
        return out;
    };
    auto zeros = [](std::initializer_list<std::pair<int, const char16_t*>> c) {
        QStringList out(kClassCount, u"0.00"_s);
        for (const auto& [k, v] : c)
            out[k - 1] = QString::fromUtf16(v);
        return out;
    };
    // Class 1 is charged by the month: 30 meals × 3000 / 30 = 3000.00, with 30 fed.
    QTest::newRow("boarders 10/10/10 at 3000, by the month")
        << counts({{1, Meal::Breakfast, 10}, {1, Meal::Lunch, 10}, {1, Meal::Dinner, 10}})
        << with({{1, 3000}}) << zeros({{1, u"3000.00"}}) << qint64(30) << u"3000.00"_s;
    QTest::newRow("two teachers' lunches at 50") << counts({{5, Meal::Lunch, 2}}) << with({{5, 50}})
                                                 << zeros({{5, u"100.00"}}) << qint64(2) << u"100.00"_s;
    QTest::newRow("both: the credit adds the costs")
        << counts(
               {{1, Meal::Breakfast, 10}, {1, Meal::Lunch, 10}, {1, Meal::Dinner, 10}, {5, Meal::Lunch, 2}})
        << with({{1, 3000}, {5, 50}}) << zeros({{1, u"3000.00"}, {5, u"100.00"}}) << qint64(32)
        << u"3100.00"_s;
    // Class 2 divides by 30: 15 × 600 / 30 = 300.00. Class 3 does not: 15 × 600 = 9000.00. Class 4
    // adds one lunch at 600.00, so the credit is 9900.00 and fed is 15 + 15 + 1 = 31.
    QTest::newRow("only classes 1 and 2 divide by 30")
        << counts({{2, Meal::Lunch, 15}, {3, Meal::Dinner, 15}, {4, Meal::Lunch, 1}})
        << with({{2, 600}, {3, 600}, {4, 600}}) << zeros({{2, u"300.00"}, {3, u"9000.00"}, {4, u"600.00"}})
        << qint64(31) << u"9900.00"_s;
    // Three breakfasts and -1 lunch make 2, and 2 × 40 = 80.00. The negative count is neither
    // clamped nor dropped.
    QTest::newRow("negative counts count as they are")
        << counts({{6, Meal::Breakfast, 3}, {6, Meal::Lunch, -1}}) << with({{6, 40}})
        << zeros({{6, u"80.00"}}) << qint64(2) << u"80.00"_s;
    // Classes 1 and 2 each cost 100 / 30 = 3.333..., shown as 3.33. The credit is 3.33 + 3.33 =
    // 6.66, not the 6.67 the unrounded sum would give.
    QTest::newRow("the credit adds the costs as shown")
        << counts({{1, Meal::Breakfast, 1}, {2, Meal::Lunch, 1}}) << with({{1, 100}, {2, 100}})
        << zeros({{1, u"3.33"}, {2, u"3.33"}}) << qint64(2) << u"6.66"_s;
    // A tariff reckons with every decimal it keeps: 11 × 91.2345 = 1,003.5795 (at 91.23 the
    // cost would be 1,003.53); the pupils' 30 days divide the exact product.
    QTest::newRow("four decimals, every one reckoned")
        << counts({{5, Meal::Lunch, 11}, {1, Meal::Lunch, 7}}) << with({{5, 91.2345}, {1, 3000.0045}})
        << zeros({{1, u"700.00"}, {5, u"1003.58"}}) << qint64(18) << u"1703.58"_s;
    // A half centime is carried away from zero exactly, as the decimal figure says: 3 × 0.0015 =
    // 0.0045 is 0.00, 5 × 0.0015 = 0.0075 is 0.01, 1 × 10.0050 is 10.01 (a double has 10.004999...).
    QTest::newRow("halves away from zero, exactly")
        << counts({{6, Meal::Lunch, 3}, {7, Meal::Lunch, 5}, {8, Meal::Lunch, 1}, {9, Meal::Lunch, -1}})
        << with({{6, 0.0015}, {7, 0.0015}, {8, 10.005}, {9, 10.005}})
        << zeros({{7, u"0.01"}, {8, u"10.01"}, {9, u"-10.01"}}) << qint64(8) << u"0.01"_s;
    // With no counts and zero tariffs, every cost, the fed total and the credit are zero.
    QTest::newRow("nobody") << Counts{} << none << zeros({}) << qint64(0) << u"0.00"_s;
}

// Builds the panel input from the row. Each Counts key fills one meal of class key.first. The
// nested conditional selects the assignment target, so any meal value other than Breakfast or
// Lunch lands in dinner. Tariffs pass through Currency::fromDouble, so the double 10.005 is what
// the decimal reckoning must turn into exactly 10.0050.
void TstCanteenRules::countPanel()
{
    QFETCH(Counts, typed);
    QFETCH(QList<double>, tariff);
    QFETCH(QStringList, costs);
    QFETCH(qint64, fed);
    QFETCH(QString, credit);

    std::array<ClassCounts, kClassCount> c{};
    for (const auto& [key, n] : typed) {
        ClassCounts& cc = c[size_t(key.first - 1)];
        (key.second == int(Meal::Breakfast) ? cc.breakfast
         : key.second == int(Meal::Lunch)   ? cc.lunch
                                            : cc.dinner) = n;
    }
    std::array<text::Currency, kClassCount> t{};
    for (int k = 0; k < kClassCount; ++k)
        t[size_t(k)] = text::Currency::fromDouble(tariff[k]);
    // panelFor takes counts and tariffs as arrays indexed by class minus one. Its costs and credit
    // are compared as text, so rounding is checked exactly as displayed.
    const Panel p = panelFor(c, t);
    for (int k = 1; k <= kClassCount; ++k) {
        const ClassCounts& cc = c[size_t(k - 1)];
        QCOMPARE(p.totals[size_t(k - 1)], cc.breakfast + cc.lunch + cc.dinner);
        QCOMPARE(p.costs[size_t(k - 1)], costs[k - 1]);
    }
    QCOMPARE(p.totalFed, fed);
    QCOMPARE(p.credit, credit);
}

void TstCanteenRules::guestRows()
{
    // Made or kept with the meals that have diners; removed at 0 or below.
    const GuestRow lunchOnly = guestRowFor(3, 0, 3, 0);
    QVERIFY(lunchOnly.keep);
    QVERIFY(!lunchOnly.breakfast && lunchOnly.lunch && !lunchOnly.dinner);
    const GuestRow all = guestRowFor(3, 1, 1, 1);
    QVERIFY(all.keep && all.breakfast && all.lunch && all.dinner);
    // The first argument is the total. (0, 2, -2, 0) is dropped although its breakfast count is 2,
    // so keeping a row follows the total and not any single meal.
    QVERIFY(!guestRowFor(0, 0, 0, 0).keep);
    QVERIFY(!guestRowFor(-1, 0, -1, 0).keep);
    QVERIFY(!guestRowFor(0, 2, -2, 0).keep);

    // The panel's guest rows are classes 8, 9 and 10 in that order; guests[0] comes from c[7].
    // Class 9 has no diners, so its row is not kept. Class 10 takes breakfast and dinner without
    // lunch. The empty tariff array shows that guest rows need no tariff.
    std::array<ClassCounts, kClassCount> c{};
    c[7].lunch = 4;
    c[9].breakfast = 1;
    c[9].dinner = 2;
    const Panel p = panelFor(c, {});
    QVERIFY(p.guests[0].keep && p.guests[0].lunch && !p.guests[0].breakfast);
    QVERIFY(!p.guests[1].keep);
    QVERIFY(p.guests[2].keep && p.guests[2].breakfast && !p.guests[2].lunch && p.guests[2].dinner);

    // Guest captions are matched character for character. The same words written without the
    // elongation character give no class, and class 10's own caption maps back to 10.
    QCOMPARE(guestClassOf(u"ضيـــوف القطاع"_s), std::optional<int>(8));
    QCOMPARE(guestClassOf(u"ضيـــوف خارج القطاع"_s), std::optional<int>(9));
    QCOMPARE(guestClassOf(classCaption(10)), std::optional<int>(10));
    QCOMPARE(guestClassOf(u"ضيوف القطاع"_s), std::nullopt); // without its elongation marks
    QCOMPARE(classCaption(10).count(u'ـ'), 27);
}

// raw is the stored integer, the amount times 10,000: 2500 is 25,000,000 and 12.3456 is 123,456.
// shown is tariffText of the stored value, with at least two decimals.
void TstCanteenRules::tariffsAsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << u"2500"_s << qint64(25000000) << u"2500.00"_s;
    // Shown as kept: the field the window reckons and charges with holds every decimal.
    QTest::newRow("four decimals kept") << u"12.3456"_s << qint64(123456) << u"12.3456"_s;
    QTest::newRow("three decimals") << u"91.125"_s << qint64(911250) << u"91.125"_s;
    // Zeros past the fourth decimal are not digits the amount keeps. "0.000100" is therefore read
    // as 0.0001 (raw 1) rather than refused as a fifth decimal.
    QTest::newRow("trailing zeros aside") << u"0.000100"_s << qint64(1) << u"0.0001"_s;
    QTest::newRow("zero") << u"0"_s << qint64(0) << u"0.00"_s;
    // A comma grouping thousands is accepted, while the "1,5" below is refused as not an amount.
    QTest::newRow("as printed") << u"1,500.00"_s << qint64(15000000) << u"1500.00"_s;
}

// Each row checks one reading; the refusals after it run on every row and do not depend on its
// data. Text that is not a number throws ConversionError with the given notAnAmount message. A
// fifth decimal throws text::Error with its own message ending in the text as typed.
void TstCanteenRules::tariffsAsStored()
{
    QFETCH(QString, typed);
    QFETCH(qint64, raw);
    QFETCH(QString, shown);
    const text::Currency stored = readTariff(typed);
    QCOMPARE(stored.raw(), raw);
    QCOMPARE(tariffText(stored), shown);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, readTariff(u"٣٠٠ دج"_s));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, readTariff(QString()));
    // Read as every amount is: an exponent, a comma for the point, letters are refused in the
    // program's words.
    for (const QString& loose : {u"1e3"_s, u"1,5"_s, u"abc"_s, u"١٥٠٠"_s}) {
        // readTariff must throw here. Reaching QFAIL means the loose text was accepted, and the
        // failure names it.
        try {
            readTariff(loose);
            QFAIL(qPrintable(loose));
        } catch (const text::ConversionError& e) {
            QCOMPARE(e.message(), giventexts::given(u"notAnAmount"_s, loose));
        }
    }
    // A fifth decimal is refused, never rounded away (0.00005 would be stored as 0.00).
    for (const QString& fine : {u"0.00005"_s, u"1234.56789"_s, u"1,500.00001"_s}) {
        // These are caught as text::Error. A value with a non-zero fifth decimal, such as
        // 1234.56789, is refused whole, never truncated.
        try {
            readTariff(fine);
            QFAIL(qPrintable(fine));
        } catch (const text::Error& e) {
            QCOMPARE(e.message(), u"لا يقبل المبلغ أكثر من 4 أرقام بعد الفاصلة : "_s + fine);
        }
    }
}

// Categories around each class limit: 6 and below (0 and -1 included) give class 6, 7 to 10 give
// class 7, and 11 and 17 give class 5.
void TstCanteenRules::mealClasses_data()
{
    QTest::addColumn<int>("categ");
    QTest::addColumn<int>("mealClass");
    for (const auto& [categ, k] : std::initializer_list<std::pair<int, int>>{
             {-1, 6}, {0, 6}, {1, 6}, {5, 6}, {6, 6}, {7, 7}, {10, 7}, {11, 5}, {17, 5}})
        QTest::addRow("category %d", categ) << categ << k;
}

void TstCanteenRules::mealClasses()
{
    QFETCH(int, categ);
    QFETCH(int, mealClass);
    QCOMPARE(mealClassOf(categ), mealClass);
}

namespace {

// One member, his day row if he has one, and the net count changes his clicks made. Each
// ClickResult is applied to them as the window applies it.
struct Person
{
    Member m;
    std::optional<DayRow> row;
    Counts counts;

    void click(MarkColumn c)
    {
        // The click is given the present row, so the rules can choose between insert and update.
        // tariffs is the fixed table above.
        const ClickResult r = clickMark(m, c, row, kDay, tariffs);
        // The returned marks are taken as they are, whether or not marksChanged is set.
        m.marks = r.marks;
        switch (r.rowOp) {
        case ClickResult::RowOp::None:
            break;
        case ClickResult::RowOp::Insert:
        case ClickResult::RowOp::Update:
            row = r.row;
            break;
        case ClickResult::RowOp::Delete:
            row.reset();
            break;
        }
        // Deltas add up per (class, meal). Any entry that comes back to zero is then erased, so
        // enrolling and withdrawing leaves a map equal to Counts{}.
        for (const CountChange& ch : r.counts)
            counts[{ch.classK, int(ch.meal)}] += ch.delta;
        std::erase_if(counts, [](const auto& kv) { return kv.second == 0; });
    }
};

using Clicks = QList<int>; // MarkColumn values

} // namespace

// Registers Marks so a QTest column can carry it.
Q_DECLARE_METATYPE(Marks)

void TstCanteenRules::clickRules_data()
{
    QTest::addColumn<int>("categ");
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("row"); // check/montant/B L D/day
    QTest::addColumn<Counts>("net");

    // Mark columns are held as ints so a Clicks list can carry them. marks(...) takes check1,
    // breakfast, lunch, dinner, internal and external flat rate in Marks's field order.
    const int C = int(MarkColumn::Check1), B = int(MarkColumn::Breakfast), L = int(MarkColumn::Lunch),
              D = int(MarkColumn::Dinner), FI = int(MarkColumn::FlatInt), FE = int(MarkColumn::FlatExt);
    auto marks = [](bool check1, bool b, bool l, bool d, bool fi, bool fe) {
        return Marks{check1, b, l, d, fi, fe};
    };

    // Enrolling alone makes a row with check 0, montant 0.00, no meal and no day bit. Category 11
    // is class 5, so a lunch after it is charged at 50.00 and sets the day bit.
    QTest::newRow("enrol") << 11 << Clicks{C} << marks(true, 0, 0, 0, 0, 0) << true << u"0/0.00/000/0"_s
                           << Counts{};
    QTest::newRow("enrol, withdraw") << 11 << Clicks{C, C} << Marks{} << false << QString() << Counts{};
    QTest::newRow("teacher's lunch") << 11 << Clicks{C, L} << marks(true, 0, 1, 0, 0, 0) << true
                                     << u"0/50.00/010/1"_s << counts({{5, Meal::Lunch, 1}});
    QTest::newRow("category 6 breakfast") << 6 << Clicks{C, B} << marks(true, 1, 0, 0, 0, 0) << true
                                          << u"0/40.00/100/1"_s << counts({{6, Meal::Breakfast, 1}});
    QTest::newRow("category 5 dinner in class 6") << 5 << Clicks{C, D} << marks(true, 0, 0, 1, 0, 0) << true
                                                  << u"0/40.00/001/1"_s << counts({{6, Meal::Dinner, 1}});
    QTest::newRow("category 7 in class 7") << 7 << Clicks{C, L} << marks(true, 0, 1, 0, 0, 0) << true
                                           << u"0/45.00/010/1"_s << counts({{7, Meal::Lunch, 1}});
    QTest::newRow("category 0 in class 6") << 0 << Clicks{C, L} << marks(true, 0, 1, 0, 0, 0) << true
                                           << u"0/40.00/010/1"_s << counts({{6, Meal::Lunch, 1}});
    QTest::newRow("two meals, one withdrawn: the day stays")
        << 11 << Clicks{C, L, B, B} << marks(true, 0, 1, 0, 0, 0) << true << u"0/50.00/010/1"_s
        << counts({{5, Meal::Lunch, 1}});
    // The row outlives its meals. After L, D, D, L it keeps montant 50.00 with every meal and the
    // day bit cleared, while the counts net to nothing.
    QTest::newRow("every meal withdrawn: the day goes")
        << 11 << Clicks{C, L, D, D, L} << marks(true, 0, 0, 0, 0, 0) << true << u"0/50.00/000/0"_s
        << Counts{};
    // The internal flat rate charges class 3's 300.00 and counts a class 3 dinner. The external
    // one charges class 4's 200.00 and counts a class 4 lunch. Both set check to 1 without a day
    // bit.
    QTest::newRow("flat rate, internal") << 11 << Clicks{C, FI} << marks(true, 0, 0, 0, 1, 0) << true
                                         << u"1/300.00/000/0"_s << counts({{3, Meal::Dinner, 1}});
    QTest::newRow("flat rate, external") << 6 << Clicks{C, FE} << marks(true, 0, 0, 0, 0, 1) << true
                                         << u"1/200.00/000/0"_s << counts({{4, Meal::Lunch, 1}});
    // Withdrawing the flat rate keeps check at 1 but brings montant to 0.00 and its count back to
    // zero. A meal clicked afterwards resets check to 0 and charges the meal.
    QTest::newRow("flat rate withdrawn keeps Check")
        << 11 << Clicks{C, FI, FI} << marks(true, 0, 0, 0, 0, 0) << true << u"1/0.00/000/0"_s << Counts{};
    QTest::newRow("flat rate withdrawn, then a meal: charged by the meal")
        << 11 << Clicks{C, FI, FI, L} << marks(true, 0, 1, 0, 0, 0) << true << u"0/50.00/010/1"_s
        << counts({{5, Meal::Lunch, 1}});
    QTest::newRow("meal-taker made flat-rate")
        << 11 << Clicks{C, L, B, FI} << marks(true, 0, 0, 0, 1, 0) << true << u"1/300.00/000/0"_s
        << counts({{3, Meal::Dinner, 1}});
    QTest::newRow("external switched to internal")
        << 11 << Clicks{C, FE, FI} << marks(true, 0, 0, 0, 1, 0) << true << u"1/300.00/000/0"_s
        << counts({{3, Meal::Dinner, 1}});
    // Meal clicks on a flat-rate subscriber change nothing: marks, row and counts stay as they
    // were after FI.
    QTest::newRow("a flat-rate subscriber takes no meal")
        << 11 << Clicks{C, FI, L, B} << marks(true, 0, 0, 0, 1, 0) << true << u"1/300.00/000/0"_s
        << counts({{3, Meal::Dinner, 1}});
    // A second Check1 click withdraws the member. It removes the row and takes back the counts of
    // his meals or flat rate.
    QTest::newRow("withdrawal lowers the meals")
        << 7 << Clicks{C, L, D, C} << Marks{} << false << QString() << Counts{};
    QTest::newRow("withdrawal lowers the flat rate")
        << 11 << Clicks{C, FE, C} << Marks{} << false << QString() << Counts{};
    // Without check1 first, meal and flat-rate clicks set no mark, make no row and move no count.
    QTest::newRow("marks need check1") << 11 << Clicks{L, FI} << Marks{} << false << QString() << Counts{};
}

void TstCanteenRules::clickRules()
{
    QFETCH(int, categ);
    QFETCH(Clicks, clicks);
    QFETCH(Marks, marks);
    QFETCH(bool, hasRow);
    QFETCH(QString, row);
    QFETCH(Counts, net);

    // Member number 4 and his names let the test check that the row copies num and joins nom and
    // prenom with one space into name.
    Person p;
    p.m.key = 7;
    p.m.number = 4;
    p.m.nom = u"بن علي"_s;
    p.m.prenom = u"أحمد"_s;
    p.m.fonction = u"أستاذ"_s;
    p.m.categ = categ;
    for (int c : clicks)
        p.click(MarkColumn(c));
    QCOMPARE(p.m.marks, marks);
    QCOMPARE(p.row.has_value(), hasRow);
    if (hasRow) {
        const DayRow& r = *p.row;
        // The row is rendered as one text: the check flag, montant through tariffText, the three
        // meal flags as digits, and the bit of kDay's day.
        const QString shown = QString::number(int(r.check)) + u'/' + tariffText(r.montant) + u'/' +
                              QString::number(int(r.breakfast)) + QString::number(int(r.lunch)) +
                              QString::number(int(r.dinner)) + u'/' + QString::number(int(r.day(kDay.day())));
        QCOMPARE(shown, row);
        QCOMPARE(r.num, qint64(4));
        QCOMPARE(r.name, u"بن علي أحمد"_s);
        QCOMPARE(r.date, kDay);
        QCOMPARE(r.mois, 3);
        // Only kDay's bit may be set among days 1 to 31.
        for (int d = 1; d <= 31; ++d)
            if (d != kDay.day())
                QVERIFY(!r.day(d));
    }
    QCOMPARE(p.counts, net);
}

void TstCanteenRules::clickWithoutRowChangesNothing()
{
    Member e;
    e.number = 9;
    e.categ = 11;
    e.marks.check1 = true;
    e.marks.lunch = true;
    // noTariff throws if it is ever called. A click that returns normally therefore proves that no
    // tariff was looked up.
    auto noTariff = [](int) -> text::Currency { throw text::ConversionError(u"not read"_s); };
    // Clicks on the name and function columns are no mark clicks.
    QVERIFY(!markColumnOf(u"Nom"_s) && !markColumnOf(u"Fonction"_s));
    QCOMPARE(markColumnOf(u"FORFITAIRE_INT"_s), std::optional<MarkColumn>(MarkColumn::FlatInt));
    for (MarkColumn c :
         {MarkColumn::Breakfast, MarkColumn::Lunch, MarkColumn::FlatInt, MarkColumn::FlatExt}) {
        // Without a row, meal and flat-rate clicks give no row operation, unchanged marks and no
        // counts, even though the member's marks say he takes lunch.
        const ClickResult r = clickMark(e, c, std::nullopt, kDay, noTariff);
        QVERIFY(r.rowOp == ClickResult::RowOp::None);
        QVERIFY(!r.marksChanged);
        QVERIFY(r.counts.empty());
    }
    // The withdrawal still takes the person off the table.
    const ClickResult out = clickMark(e, MarkColumn::Check1, std::nullopt, kDay, noTariff);
    // Check1 without a row still clears every mark and reports the change. There is no row to
    // delete and no count to take back.
    QVERIFY(out.rowOp == ClickResult::RowOp::None);
    QCOMPARE(out.marks, Marks{});
    QVERIFY(out.marksChanged);
    QVERIFY(out.counts.empty());
    // A tariff that is not a number stops the click before anything is written.
    DayRow row = memberRow(e, kDay);
    // With a row, the breakfast click reads the class tariff. The thrown ConversionError reaches
    // the caller, so the click yields no result at all.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, clickMark(e, MarkColumn::Breakfast, row, kDay, noTariff));
}

void TstCanteenRules::dayStartKeepsFlatRates()
{
    std::vector<Member> staff(5);
    const char16_t* names[] = {u"أ", u"ب", u"ج", u"د", u"ه"};
    for (size_t i = 0; i < staff.size(); ++i) {
        staff[i].key = qint64(i + 10);
        staff[i].number = qint64(i + 1);
        staff[i].nom = QString::fromUtf16(names[i]);
        staff[i].prenom = u"x"_s;
        staff[i].categ = 11;
    }
    // Marks fields, in order: check1, breakfast, lunch, dinner, internal flat rate, external flat
    // rate.
    staff[0].marks = {true, false, false, false, true, false}; // internal
    staff[1].marks = {true, false, false, false, false, true}; // external
    staff[2].marks = {true, false, true, true, false, false};  // ate yesterday
    staff[3].marks = {false, false, false, false, false, false};
    staff[4].marks = {true, false, false, false, false, false}; // enrolled without a meal
    // Only the two flat-rate subscribers get rows, priced 300.00 and 200.00 from the class 3 and
    // class 4 tariffs, with no meal and no day bit. Members enrolled with meals or with nothing
    // are withdrawn by key (12 and 14). The member who is not enrolled is neither given a row nor
    // withdrawn.
    const DayStart s = rebuildDayTable(staff, kDay, tariffs);
    QCOMPARE(s.internal, qint64(1));
    QCOMPARE(s.external, qint64(1));
    QCOMPARE(s.withdrawn, (std::vector<qint64>{12, 14}));
    QCOMPARE(int(s.rows.size()), 2);
    QCOMPARE(s.rows[0].num, qint64(1));
    QVERIFY(s.rows[0].check);
    QCOMPARE(tariffText(s.rows[0].montant), u"300.00"_s);
    QCOMPARE(s.rows[1].num, qint64(2));
    QCOMPARE(tariffText(s.rows[1].montant), u"200.00"_s);
    for (const DayRow& r : s.rows) {
        QCOMPARE(r.date, kDay);
        QVERIFY(!r.day(kDay.day()) && !r.breakfast && !r.lunch && !r.dinner);
    }
    // Without a flat-rate subscriber no tariff is read.
    staff.erase(staff.begin(), staff.begin() + 2);
    // With only the three members who are not flat-rate subscribers left, the throwing tariff
    // function is never called. The result has no rows and the same two withdrawals.
    const DayStart none =
        rebuildDayTable(staff, kDay, [](int) -> text::Currency { throw text::ConversionError(u"not read"_s); });
    QVERIFY(none.rows.empty());
    QCOMPARE(none.withdrawn.size(), size_t(2));
}

// A fresh Program's prix_table_com must hold one row per class, in reading order. N° and code give
// the position, Désignation the class caption, and Montant an empty amount. The count after the
// loop rules out extra or missing rows.
void TstCanteenRules::shippedTariffRows()
{
    cx::Program program;
    db::TableReader r(program.conn(), u"prix_table_com"_s);
    int position = 0;
    while (r.next()) {
        ++position;
        QCOMPARE(db::toInteger(r.value(u"N°"_s)), qint64(position));
        QCOMPARE(db::toText(r.value(u"code"_s)), QString::number(position));
        QCOMPARE(db::toText(r.value(u"Désignation"_s)), classCaption(position));
        QCOMPARE(db::toCurrency(r.value(u"Montant"_s)), text::Currency());
    }
    QCOMPARE(position, kClassCount);
}

namespace {

// Short name for an amount built from a double.
text::Currency dinars(double x)
{
    return text::Currency::fromDouble(x);
}

// The credit the count panel shows for these head counts and tariffs (an empty tariff as 0).
QString creditAt(const std::array<qint64, kClassCount>& totals, const DayTariffs& t)
{
    // Each class's cost text comes from its head count and tariff, with class 1 and 2 costs
    // divided by 30 as in the panel rows above. creditText then sums the costs as texts.
    std::array<QString, kClassCount> costs;
    for (int k = 1; k <= kClassCount; ++k)
        costs[size_t(k - 1)] = costText(k, totals[size_t(k - 1)], t[size_t(k - 1)].value_or(text::Currency()));
    return creditText(costs);
}

} // namespace

// The prices of a day saved without its tariffs, from what it stored: the tariff table of the
// upgrade gives the ones that make the stored credit; the guests' prices are what the month book
// charged; a member whose category changed does not price his present class; tariffs changed
// since are found back from the credit; what no price gives keeps the likely one.
void TstCanteenRules::pricesOfDaysSavedWithoutThem()
{
    // Today's tariff table. In every case below the class 10 value of -5 is never returned as a
    // price, so class 10 always shows "-".
    const DayTariffs table = [] {
        DayTariffs t;
        const double now[kClassCount] = {3300, 1650, 300, 220, 50, 40, 77, 60, 90, -5};
        for (int k = 1; k <= kClassCount; ++k)
            t[size_t(k - 1)] = dinars(now[k - 1]);
        return t;
    }();
    std::vector<Member> staff(2);
    staff[0].number = 1, staff[0].categ = 12; // a teacher now, of category 5 before
    staff[1].number = 2, staff[1].categ = 11;
    const QDate day(2025, 12, 3);
    // A posting of one member or guest on the day at one price, with montant and added both equal
    // to that price. It is a lunch unless dinner is set.
    const auto posting = [&day](qint64 num, const QString& name, double price, bool check = false,
                                bool dinner = false) {
        Posting p;
        p.day = day, p.num = num, p.name = name, p.montant = dinars(price), p.added = dinars(price);
        p.check = check, p.dinner = dinner, p.lunch = !dinner;
        return p;
    };
    // prices is compared only when it is not empty. creditKept says whether the prices found must
    // rebuild the stored credit.
    struct Case
    {
        const char* name;
        std::map<int, qint64> totals;
        double credit;
        std::vector<Posting> postings;
        std::vector<MonthBookRow> ticking;
        QString prices; // "k=amount" of every class, "-" for none
        bool creditKept = true;
    };
    MonthBookRow guests;
    guests.name = classCaption(8), guests.montant = dinars(55), guests.date = QDate(2025, 12, 1);
    MonthBookRow teacher;
    teacher.num = 2, teacher.montant = dinars(45), teacher.date = QDate(2025, 12, 1);
    // Worked credits, case by case. Case 1: 300 + 6 × 50 + 40 = 640 straight from the table. Case
    // 2: 2 × 50 + 50 = 150 once the guest posting prices class 8 at 50. Case 4: 30 × 3000 / 30 + 2
    // × 55 + 45 = 3155, with class 1 found back from the month-book rows' remainder. Case 5: 3000
    // + 20 × 1500 / 30 + 3 × 200 + 5 × 70 = 4950, the table's 5445 without its tenth. Last case: a
    // guest posted at 60 gives 2 × 60 = 120, not 100.
    const std::vector<Case> cases{
        {"the table gives the credit", {{3, 1}, {5, 6}, {6, 1}}, 640, {}, {},
         u"1=3300.00 2=1650.00 3=300.00 4=220.00 5=50.00 6=40.00 7=77.00 8=60.00 9=90.00 10=-"_s},
        {"a guest's price is what the month book owes", {{8, 2}, {5, 1}}, 150,
         {posting(0, classCaption(8), 50), posting(2, u"ب"_s, 50)}, {},
         u"1=3300.00 2=1650.00 3=300.00 4=220.00 5=50.00 6=40.00 7=77.00 8=50.00 9=90.00 10=-"_s},
        {"a member whose category changed", {{3, 1}, {5, 6}, {6, 1}}, 640,
         {posting(1, u"أ"_s, 40), posting(9, u"ج"_s, 300, true, true)}, {},
         u"1=3300.00 2=1650.00 3=300.00 4=220.00 5=50.00 6=40.00 7=77.00 8=60.00 9=90.00 10=-"_s},
        {"a day saved before postings were kept", {{8, 2}, {5, 1}, {1, 30}}, 3155, {}, {guests, teacher},
         u"1=3000.00 2=1650.00 3=300.00 4=220.00 5=45.00 6=40.00 7=77.00 8=55.00 9=90.00 10=-"_s},
        {"tariffs raised alike since", {{1, 30}, {2, 20}, {4, 3}, {7, 5}}, 4950, {}, {},
         u"1=3000.00 2=1500.00 3=300.00 4=200.00 5=50.00 6=40.00 7=70.00 8=60.00 9=90.00 10=-"_s},
        {"one tariff changed since", {{1, 30}, {5, 6}}, 3300, {}, {}, QString()},
        {"a credit no tariff above zero gives", {{8, 2}}, 100, {posting(0, classCaption(8), 60)}, {},
         u"1=3300.00 2=1650.00 3=300.00 4=220.00 5=50.00 6=40.00 7=77.00 8=60.00 9=90.00 10=-"_s, false},
    };
    // Each case becomes a StoredDay holding its credit, head counts by class, postings and
    // month-book rows. staff supplies members' present categories: member 1 is class 5 through
    // category 12, member 2 through category 11.
    for (const Case& c : cases) {
        StoredDay stored;
        stored.date = day;
        stored.credit = dinars(c.credit);
        for (const auto& [k, n] : c.totals)
            stored.totals[size_t(k - 1)] = n;
        stored.postings = c.postings;
        stored.ticking = c.ticking;
        const DayTariffs prices = pricesOfStoredDay(stored, table, staff);
        QStringList shown;
        for (int k = 1; k <= kClassCount; ++k)
            shown << QString::number(k) + u'=' +
                         (prices[size_t(k - 1)] ? tariffText(*prices[size_t(k - 1)]) : u"-"_s);
        // The expected prices are compared only when given. The "one tariff changed since" case is
        // checked by its credit alone, since the table's 3000 × 30 / 30 + 6 × 50 = 3600 would not
        // give its 3300.
        if (!c.prices.isEmpty())
            QVERIFY2(shown.join(u' ') == c.prices, qPrintable(QLatin1String(c.name) + u": "_s + shown.join(u' ')));
        // The credit counts as kept when reckoning with the found prices prints the same text as
        // the stored credit in "#0.00". A class without a price reckons as zero.
        const bool kept = creditAt(stored.totals, prices) == text::formatFloat(u"#0.00"_s, c.credit);
        QVERIFY2(kept == c.creditKept, qPrintable(QLatin1String(c.name) + u": "_s + creditAt(stored.totals, prices)));
    }
}

void TstCanteenRules::savedMealClasses_data()
{
    QTest::addColumn<int>("kept");    // the class the posting keeps, 0 for none
    QTest::addColumn<int>("price");   // in dinars
    QTest::addColumn<int>("present"); // the member's class now, 0 when he is gone
    QTest::addColumn<int>("counted");
    // The day's tariffs: 5 and 6 at 40.00, 7 at 30.00.
    QTest::newRow("kept, whatever the price") << 7 << 40 << 5 << 7;
    QTest::newRow("none kept: the class his price was the tariff of") << 0 << 30 << 5 << 7;
    QTest::newRow("two classes at his price: his present one") << 0 << 40 << 6 << 6;
    QTest::newRow("two classes at his price, neither his now: the first") << 0 << 40 << 7 << 5;
    QTest::newRow("no class at his price: his present one") << 0 << 99 << 7 << 7;
    QTest::newRow("gone from the staff file") << 0 << 30 << 0 << 7;
    QTest::newRow("gone, no class at his price") << 0 << 99 << 0 << 0;
}

// The class a saved day counted a member by the meal in, from his posting.
void TstCanteenRules::savedMealClasses()
{
    QFETCH(int, kept);
    QFETCH(int, price);
    QFETCH(int, present);
    QFETCH(int, counted);
    // Indexes 4 and 5 are classes 5 and 6, both at 40.00. Index 6 is class 7 at 30.00. Every other
    // class has no tariff.
    std::array<std::optional<text::Currency>, kClassCount> tariffs{};
    tariffs[4] = tariffs[5] = text::Currency::fromUnits(40);
    tariffs[6] = text::Currency::fromUnits(30);
    // The rows show savedMealClass's order of choice. A kept class wins. Otherwise it takes the
    // present class if that is one of the classes whose tariff equals the price, and else the
    // first such class. With no matching class it takes the present one, which is 0 when the
    // member is gone.
    QCOMPARE(savedMealClass(kept, text::Currency::fromUnits(price), tariffs, present), counted);
}
