/*
 * Checks the rounding helpers and the fixed-point Currency type with Qt Test data-driven slots.
 * Each _data slot lays out rows of inputs and expected results, and its partner slot fetches one
 * row at a time and compares. The cases require that ties are judged on the decimal form a value
 * is written in, not on its binary value. They also require that half away from zero and half even
 * differ only on ties, and that Currency conversion refuses NaN, infinity and amounts too large to
 * hold. runRoundingTests is the entry the shared test main calls, returning qExec's result, which
 * is zero when all pass.
 */
#include "TextTests.h"

#include "platform/text/Currency.h"
#include "platform/text/Error.h"
#include "platform/text/Rounding.h"

#include <QTest>

#include <cmath>
#include <limits>

using text::Currency;

class TstRounding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halfAwayFromZero_data();
    void halfAwayFromZero();
    void halfEven_data();
    void halfEven();
    void everyCentTieRoundsOnItsDecimalForm();
    void currencyFromDouble_data();
    void currencyFromDouble();
    void currencyFromDoubleRefusesWhatItCannotHold();
    void centsFollowThePrintedDigits();
    void currencySumsAreExact();
    void currencyRounding_data();
    void currencyRounding();
};

// The doubles for 1.005 and 2.675 lie just below their ties, so rounding the binary value would
// give 1.00 and 2.67; the expected values follow the written digits instead.
void TstRounding::halfAwayFromZero_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("10.455") << 10.455 << 2 << 10.46;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("0.125") << 0.125 << 2 << 0.13;
    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("negative tie") << -2.675 << 2 << -2.68;
    // A true below-tie input: 1.0049999 must round down even though it sits close to 1.005.
    QTest::newRow("below the tie") << 1.0049999 << 2 << 1.0;
    // The sum is 0.30000000000000004 in binary and must come back as exactly 0.3.
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << 2 << 0.3;
    QTest::newRow("whole tie") << 1234.5 << 0 << 1235.0;
    QTest::newRow("negative whole tie") << -0.5 << 0 << -1.0;
    // The cents carry into the units: 9.995 becomes 10.00.
    QTest::newRow("carry through nines") << 9.995 << 2 << 10.0;
    QTest::newRow("already short") << 12.5 << 2 << 12.5;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
    // A negative decimals count rounds to tens: 125 is a tie between 120 and 130 and goes away
    // from zero to 130.
    QTest::newRow("tens") << 125.0 << -1 << 130.0;
    QTest::newRow("large") << 123456789.125 << 2 << 123456789.13;
}

void TstRounding::halfAwayFromZero()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(text::roundHalfAwayFromZero(x, decimals), expected);
}

void TstRounding::halfEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("1234.50 down") << 1234.50 << 0 << 1234.0;
    QTest::newRow("1235.50 up") << 1235.50 << 0 << 1236.0;
    QTest::newRow("above the tie") << 1234.51 << 0 << 1235.0;
    // -2.5 lies between -3 and -2, and half even picks -2.
    QTest::newRow("negative") << -2.5 << 0 << -2.0;
    QTest::newRow("0.125") << 0.125 << 2 << 0.12;
    QTest::newRow("0.135") << 0.135 << 2 << 0.14;
    QTest::newRow("2.675 on its decimal form") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005 on its decimal form") << 1.005 << 2 << 1.0;
}

void TstRounding::halfEven()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(text::roundHalfEven(x, decimals), expected);
}

// Every k.kk5 from 0 to 2000 (and its negative): the tie must follow the written digits,
// whichever side of it the binary value happens to fall.
void TstRounding::everyCentTieRoundsOnItsDecimalForm()
{
    // With k up to 199999, x runs from 0.005 to 1999.995. For example, k = 267 gives x = 2.675,
    // away = 2.68 and, since 267 is odd, even = 2.68. k = 100 gives 1.005, away = 1.01 and even =
    // 1.00.
    for (int k = 0; k < 200000; ++k) {
        // x comes from one division of exact integers, so it is the double nearest the decimal
        // k.kk5, which is the same value the literal would give.
        const double x = double(10 * k + 5) / 1000.0;
        const double away = double(k + 1) / 100.0;
        // The kept last digit is k's last digit, so an even k stays and an odd k moves up to k +
        // 1.
        const double even = double(k % 2 == 0 ? k : k + 1) / 100.0;
        // Half away from zero is checked on both signs, half even only on the positive value.
        if (text::roundHalfAwayFromZero(x, 2) != away || text::roundHalfAwayFromZero(-x, 2) != -away)
            QFAIL(qPrintable(QStringLiteral("half away from zero fails at %1").arg(x, 0, 'g', 17)));
        if (text::roundHalfEven(x, 2) != even)
            QFAIL(qPrintable(QStringLiteral("half even fails at %1").arg(x, 0, 'g', 17)));
    }
}

// raw counts ten-thousandths: 1500.0 gives 15000000 and 0.1 gives 1000. A fifth decimal rounds
// half even: 1.00005 gives 10000, 1.00015 gives 10002, and -1.23455 gives -12346 because the kept
// 5 is odd.
void TstRounding::currencyFromDouble_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("whole") << 1500.0 << qint64(15000000);
    QTest::newRow("0.1") << 0.1 << qint64(1000);
    QTest::newRow("cents") << 123456.78 << qint64(1234567800);
    QTest::newRow("tie to even, down") << 1.00005 << qint64(10000);
    QTest::newRow("tie to even, up") << 1.00015 << qint64(10002);
    QTest::newRow("negative tie") << -1.23455 << qint64(-12346);
    QTest::newRow("above the tie") << 2.000051 << qint64(20001);
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << qint64(3000);
}

void TstRounding::currencyFromDouble()
{
    QFETCH(double, x);
    QFETCH(qint64, raw);
    QCOMPARE(Currency::fromDouble(x).raw(), raw);
}

// 1e16 cannot be held. -9e14 can: it lands at -9e18 raw, inside qint64's range of about ±9.22e18.
void TstRounding::currencyFromDoubleRefusesWhatItCannotHold()
{
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, Currency::fromDouble(std::numeric_limits<double>::infinity()));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, Currency::fromDouble(1e16));
    QCOMPARE(Currency::fromDouble(-9e14).raw(), qint64(-9000000000000000000));
}

// The centimes of an amount are those that "#0.00" prints, never those of the binary value.
void TstRounding::centsFollowThePrintedDigits()
{
    QCOMPARE(text::roundToCents(0.29), std::optional<qint64>(29));
    QCOMPARE(text::roundToCents(0.125), std::optional<qint64>(13));
    QCOMPARE(text::roundToCents(1.005), std::optional<qint64>(101));
    QCOMPARE(text::roundToCents(-2.675), std::optional<qint64>(-268));
    // 214748364799 cents is past the 32-bit range, so the result needs the 64-bit type.
    QCOMPARE(text::roundToCents(2147483647.99), std::optional<qint64>(214748364799));
    // NaN and 1e300 give no value rather than a number.
    QCOMPARE(text::roundToCents(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    QCOMPARE(text::roundToCents(1e300), std::nullopt);
}

// A thousand additions of 0.1 stay exactly 100 units because each 0.1 is 1000 raw with no binary
// drift. Products and quotients round their raw result half even: 1.0 / 3 is 3333.33 raw, which
// becomes 3333.
void TstRounding::currencySumsAreExact()
{
    Currency sum;
    for (int i = 0; i < 1000; ++i)
        sum += Currency::fromDouble(0.1);
    QCOMPARE(sum, Currency::fromUnits(100));
    QCOMPARE((Currency::fromDouble(10.0) * 0.33333).raw(), qint64(33333));
    QCOMPARE((Currency::fromDouble(1.0) / 3.0).raw(), qint64(3333));
    QCOMPARE((Currency::fromDouble(0.0003) * 0.5).raw(), qint64(2));   // 1.5 -> 2 (even)
    QCOMPARE((Currency::fromDouble(0.0005) * 0.5).raw(), qint64(2));   // 2.5 -> 2 (even)
}

// Inputs are raw ten-thousandths. The cents column rounds half away from zero: 10050 (1.0050)
// gives 101 cents, -10150 gives -102, and 12345 (1.2345) falls below the tie and gives 123.
void TstRounding::currencyRounding_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("away");
    QTest::addColumn<qint64>("even");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("1234.50 to dinars") << qint64(12345000) << 0 << qint64(12350000) << qint64(12340000) << qint64(123450);
    QTest::newRow("1235.50 to dinars") << qint64(12355000) << 0 << qint64(12360000) << qint64(12360000) << qint64(123550);
    QTest::newRow("negative tie") << qint64(-25000) << 0 << qint64(-30000) << qint64(-20000) << qint64(-250);
    QTest::newRow("half a centime") << qint64(10050) << 2 << qint64(10100) << qint64(10000) << qint64(101);
    QTest::newRow("under half") << qint64(10049) << 2 << qint64(10000) << qint64(10000) << qint64(100);
    QTest::newRow("negative half centime") << qint64(-10150) << 2 << qint64(-10200) << qint64(-10200) << qint64(-102);
    QTest::newRow("four decimals unchanged") << qint64(12345) << 4 << qint64(12345) << qint64(12345) << qint64(123);
}

// One raw value is fed to the three Currency overloads.
void TstRounding::currencyRounding()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(qint64, away);
    QFETCH(qint64, even);
    QFETCH(qint64, cents);
    QCOMPARE(text::roundHalfAwayFromZero(Currency::fromRaw(raw), decimals).raw(), away);
    QCOMPARE(text::roundHalfEven(Currency::fromRaw(raw), decimals).raw(), even);
    QCOMPARE(text::roundToCents(Currency::fromRaw(raw)), cents);
}

int runRoundingTests(int argc, char** argv)
{
    TstRounding t;
    return QTest::qExec(&t, argc, argv);
}

#include "TstRounding.moc"
