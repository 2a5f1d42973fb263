/*
 * Qt Test cases for Quantity, a fixed-point count held in ten-thousandths like Currency, and for
 * the helpers that price and print it. fromDouble reads a double through its decimal form at four
 * decimals, half to even, so stored values a hair off their figures come back as typed. The random
 * slots check that it agrees with Currency::fromDouble, and that sums of quantities never drift
 * the way double sums do. amountOf multiplies a quantity by a price and rounds to the chosen
 * decimals, while printedCents and printedProduct bring figures to the centime half away from
 * zero.
 */
#include "TextTests.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Quantity.h"
#include "platform/text/Rounding.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using text::Currency;
using text::Quantity;

class TstQuantity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromDouble_data();
    void fromDouble();
    void fromDoubleRefusesWhatItCannotHold();
    void fromDoubleFollowsTheDecimalForm();
    void decimalsAndRounding();
    void sumsOfTypedQuantitiesStayExact();
    void amountOf_data();
    void amountOf();
    void printedAsHeld_data();
    void printedAsHeld();
    void printedFigures();
};

void TstQuantity::fromDouble_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("raw");
    // What an earlier version stored, and what binary sums leave: read at four decimals.
    QTest::newRow("53.5 stored a hair below") << 53.49999999999999 << Q_INT64_C(535000);
    QTest::newRow("20.01 stored a hair below") << 20.00999999999999 << Q_INT64_C(200100);
    // The twelfth-decimal tail left by a binary sum disappears at four decimals, leaving 640.0100.
    QTest::newRow("a twelfth decimal of a sum") << 640.010000000002 << Q_INT64_C(6400100);
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << Q_INT64_C(3000);
    // 1.23456 rounds up at the fourth decimal to 1.2346. At an exact half the even digit wins:
    // 1.00005 gives 1.0000 and 1.00015 gives 1.0002.
    QTest::newRow("a fifth decimal") << 1.23456 << Q_INT64_C(12346);
    QTest::newRow("a fifth decimal at the half, even below") << 1.00005 << Q_INT64_C(10000);
    QTest::newRow("a fifth decimal at the half, even above") << 1.00015 << Q_INT64_C(10002);
    QTest::newRow("negative") << -2.35 << Q_INT64_C(-23500);
    QTest::newRow("zero") << 0.0 << Q_INT64_C(0);
    // 10^9 is 10^13 in ten-thousandths, well inside qint64.
    QTest::newRow("the largest stock") << 1000000000.0 << Q_INT64_C(10000000000000);
}

void TstQuantity::fromDouble()
{
    QFETCH(double, x);
    QFETCH(qint64, raw);
    const Quantity q = Quantity::fromDouble(x);
    QCOMPARE(q.raw(), raw);
    // Written back, it is the double nearest to its decimal form, which reads back the same.
    QCOMPARE(q.toDouble(), text::strToFloat(text::floatToStr(q.toDouble())));
    // A quantity written out as a double and read again must compare equal, so storing and
    // reloading cannot shift it.
    QCOMPARE(Quantity::fromDouble(q.toDouble()), q);
}

void TstQuantity::fromDoubleRefusesWhatItCannotHold()
{
    // NaN, infinity and 1e300 have no value in ten-thousandths that a qint64 can hold, so each
    // must throw.
    for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, Quantity::fromDouble(x));
}

void TstQuantity::fromDoubleFollowsTheDecimalForm()
{
    // Whatever double it is given, the quantity is its decimal form rounded half to even at four
    // decimals, as a currency takes it; what a column holds reads back as written.
    QRandomGenerator random(7402);
    for (int i = 0; i < 20000; ++i) {
        // The product spreads raw values from -4e14 up to just below 6e14, covering both signs and
        // large magnitudes.
        const qint64 raw = qint64(random.bounded(2000000000)) * qint64(random.bounded(500000)) - Q_INT64_C(400000000000000);
        QCOMPARE(Quantity::fromDouble(Quantity::fromRaw(raw).toDouble()).raw(), raw);
        // The factor picks -1, 0 or 1, so x is either the exact figure or the figure shifted by
        // 2^-50 of its size, a few units in the last place. Both types must still read the same
        // raw value.
        const double x = double(raw) / 10000.0 + (random.bounded(3) - 1) * std::ldexp(std::fabs(double(raw)) / 10000.0, -50);
        QCOMPARE(Quantity::fromDouble(x).raw(), Currency::fromDouble(x).raw());
        const double y = random.generateDouble() * 2000 - 1000;
        QCOMPARE(Quantity::fromDouble(y).raw(), Currency::fromDouble(y).raw());
    }
}

void TstQuantity::decimalsAndRounding()
{
    // decimals() counts the decimals the held value needs once trailing zeros are dropped, so a
    // default Quantity, which is zero, has none.
    QCOMPARE(Quantity::fromDouble(12.5).decimals(), 1);
    QCOMPARE(Quantity::fromDouble(3).decimals(), 0);
    QCOMPARE(Quantity::fromDouble(0.0001).decimals(), 4);
    QCOMPARE(Quantity::fromDouble(-2.35).decimals(), 2);
    QCOMPARE(Quantity().decimals(), 0);
    // Two decimals, halves away from zero.
    QCOMPARE(text::roundHalfAwayFromZero(Quantity::fromDouble(10.455), 2), Quantity::fromDouble(10.46));
    QCOMPARE(text::roundHalfAwayFromZero(Quantity::fromDouble(1.005), 2), Quantity::fromDouble(1.01));
    QCOMPARE(text::roundHalfAwayFromZero(Quantity::fromDouble(-1.005), 2), Quantity::fromDouble(-1.01));
    QCOMPARE(text::roundHalfAwayFromZero(Quantity::fromDouble(9.9949), 2), Quantity::fromDouble(9.99));
}

void TstQuantity::sumsOfTypedQuantitiesStayExact()
{
    // A year of deliveries and issues of typed quantities: every running stock is exactly its
    // hundredths, and the double written for it has four decimals at most as the program reads
    // it (the binary sum of the same figures does not: 23.5 + 0.01 ... ends a hair away).
    const double typed[] = {0.01, 1.5, 2.35, 0.25, 12.75, 3.1, 0.05, 640.01, 0.1, 0.2};
    QRandomGenerator random(74);
    int binaryHairs = 0;
    for (int series = 0; series < 50; ++series) {
        Quantity stock;
        qint64 hundredths = 0;
        double binary = 0;
        for (int step = 0; step < 400; ++step) {
            const double x = typed[random.bounded(int(std::size(typed)))];
            const Quantity q = Quantity::fromDouble(x);
            // Every typed value has at most two decimals, so llround of x times 100 gives its
            // exact hundredths, and a raw in ten-thousandths is a hundred times that.
            const qint64 h = std::llround(x * 100);
            if (random.bounded(2) == 0) {
                stock += q;
                hundredths += h;
                binary += x;
            } else {
                stock -= q;
                hundredths -= h;
                binary -= x;
            }
            // At every step the stock must equal the integer tally and must survive a trip through
            // a double.
            QCOMPARE(stock.raw(), hundredths * 100);
            QCOMPARE(Quantity::fromDouble(stock.toDouble()), stock);
            // Counts the steps where the plain double sum, read at four decimals and written back,
            // is no longer the same double.
            if (Quantity::fromDouble(binary).toDouble() != binary)
                ++binaryHairs;
        }
    }
    QVERIFY(binaryHairs > 0); // the fault the type keeps out
}

void TstQuantity::amountOf_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("amount");
    // Each amount is the quantity times the price, rounded half away from zero. 2.35 × 123.45 =
    // 290.1075 gives 290.11, 3 × 0.335 = 1.005 gives 1.01, and 0.01 × 0.49 = 0.0049 gives 0.
    QTest::newRow("2.35 kg at 123.45") << 2.35 << u"123.45"_qs << 2 << u"290.11"_qs;
    QTest::newRow("4.25 at 228.37") << 4.25 << u"228.37"_qs << 2 << u"970.57"_qs;
    QTest::newRow("1.25 at 18.10") << 1.25 << u"18.10"_qs << 2 << u"22.63"_qs;
    QTest::newRow("a half centime away from zero") << 3.0 << u"0.335"_qs << 2 << u"1.01"_qs;
    QTest::newRow("below the half") << 0.01 << u"0.49"_qs << 2 << u"0"_qs;
    QTest::newRow("negative") << -1.25 << u"18.10"_qs << 2 << u"-22.63"_qs;
    QTest::newRow("four decimals kept") << 1.2345 << u"1.0001"_qs << 4 << u"1.2346"_qs;
    // The stored 53.49999999999999 is read as 53.5, so ten times it is 535 with no fraction.
    QTest::newRow("a fifth-decimal stock read at four") << 53.49999999999999 << u"10"_qs << 2 << u"535"_qs;
    QTest::newRow("large") << 1000000.0 << u"999999.99"_qs << 2 << u"999999990000"_qs;
}

void TstQuantity::amountOf()
{
    QFETCH(double, quantity);
    QFETCH(QString, price);
    QFETCH(int, decimals);
    QFETCH(QString, amount);
    QCOMPARE(text::amountOf(Quantity::fromDouble(quantity), text::strToCurr(price), decimals),
             text::strToCurr(amount));
}

void TstQuantity::printedAsHeld_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("printed");
    // Every decimal it holds, up to four, no trailing zero; the thousands grouped.
    QTest::newRow("three decimals") << 1.234 << u"1.234"_qs;
    QTest::newRow("one decimal stays one") << 1.5 << u"1.5"_qs;
    QTest::newRow("four decimals") << 2.3456 << u"2.3456"_qs;
    QTest::newRow("whole") << 40.0 << u"40"_qs;
    QTest::newRow("below one") << 0.125 << u"0.125"_qs;
    QTest::newRow("grouped") << 1234.5 << u"1,234.5"_qs;
    QTest::newRow("a hair below, as stored") << 53.49999999999999 << u"53.5"_qs;
    QTest::newRow("a fifth decimal, read at four") << 1.23456 << u"1.2346"_qs;
    QTest::newRow("zero") << 0.0 << u"0"_qs;
    QTest::newRow("negative") << -0.756 << u"-0.756"_qs;
}

void TstQuantity::printedAsHeld()
{
    QFETCH(double, stored);
    QFETCH(QString, printed);
    // The double is first read at four decimals through fromDouble, so 1.23456 prints as 1.2346
    // and 53.49999999999999 prints as 53.5.
    QCOMPARE(text::formatQuantity(Quantity::fromDouble(stored)), printed);
}

void TstQuantity::printedFigures()
{
    // A figure as printed: brought to the centime, a half away from zero on its decimal form.
    QCOMPARE(text::printedCents(21814.375), text::strToCurr(u"21814.38"_qs));
    QCOMPARE(text::printedCents(-0.125), text::strToCurr(u"-0.13"_qs));
    // Subtracting the doubles first gives a value whose decimal form ends in 555, which rounds up
    // to .56. Rounding each figure first, as the next line does, gives 94061.93 - 21814.38 =
    // 72247.55.
    QCOMPARE(text::printedCents(94061.93 - 21814.375), text::strToCurr(u"72247.56"_qs));
    QCOMPARE(text::printedCents(94061.93) - text::printedCents(21814.375), text::strToCurr(u"72247.55"_qs));
    // NaN has no decimal form, so printedCents throws ConversionError.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::printedCents(std::nan("")));
    // Products of printed figures, exactly, then to the centime.
    QCOMPARE(text::printedProduct({text::strToCurr(u"6000.00"_qs), text::strToCurr(u"33.33"_qs)}),
             text::strToCurr(u"199980"_qs));
    // 0.5 × 114.25 = 57.125 is a half and rounds away from zero to 57.13. Likewise, -1.25 × 18.10
    // = -22.625 goes to -22.63.
    QCOMPARE(text::printedProduct({text::strToCurr(u"0.5"_qs), text::strToCurr(u"114.25"_qs)}),
             text::strToCurr(u"57.13"_qs));
    // With three factors the rounding happens only once, at the end: 4 × 3000 × 33.335 is exactly
    // 400020.
    QCOMPARE(text::printedProduct({Currency::fromUnits(4), text::strToCurr(u"3000.00"_qs), text::strToCurr(u"33.335"_qs)}),
             text::strToCurr(u"400020"_qs));
    QCOMPARE(text::printedProduct({text::strToCurr(u"-1.25"_qs), text::strToCurr(u"18.10"_qs)}),
             text::strToCurr(u"-22.63"_qs));
}

// Runs every slot of TstQuantity and returns qExec's count of failures.
int runQuantityTests(int argc, char** argv)
{
    TstQuantity t;
    return QTest::qExec(&t, argc, argv);
}

#include "TstQuantity.moc"
