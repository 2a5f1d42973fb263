/*
 * Qt Test cases that pin down how the text layer turns doubles and fixed-point currencies into
 * text and back: mask formatting, printf-like patterns, the shortest decimal form and its round
 * trip. Each *_data slot fills a table of rows, and its paired slot fetches one row at a time and
 * compares the call's result with the expected text, so a new case is one newRow line.
 * runNumbersTests is the entry a driver calls, and it runs every private slot through
 * QTest::qExec.
 */
#include "TextTests.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using text::Currency;

class TstNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatFloat_data();
    void formatFloat();
    void formatCurrencyIsExact_data();
    void formatCurrencyIsExact();
    void formatNumber_data();
    void formatNumber();
    void formatNumberWithChosenSeparator();
    void formatNumberRefusesBadPatterns_data();
    void formatNumberRefusesBadPatterns();
    void floatToStr_data();
    void floatToStr();
    void floatToStrRoundTrips();
};

void TstNumbers::formatFloat_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    const QString money = u"#,##0.00"_s;
    QTest::newRow("money grouped") << money << 1234567.891 << u"1,234,567.89"_s;
    QTest::newRow("money zero") << money << 0.0 << u"0.00"_s;
    QTest::newRow("money negative") << money << -1234.5 << u"-1,234.50"_s;
    // 999.995 rounds up into a carry that adds both a digit and a group separator.
    QTest::newRow("money carry") << money << 999.995 << u"1,000.00"_s;
    QTest::newRow("money tie 1.005") << money << 1.005 << u"1.01"_s;
    QTest::newRow("money under 1000") << money << 100.0 << u"100.00"_s;
    QTest::newRow("money 1e15") << money << 1e15 << u"1,000,000,000,000,000.00"_s;
    QTest::newRow("edit 10.455") << u"#0.00"_s << 10.455 << u"10.46"_s;
    QTest::newRow("edit 2.675") << u"#0.00"_s << 2.675 << u"2.68"_s;
    QTest::newRow("edit 0.125") << u"#0.00"_s << 0.125 << u"0.13"_s;
    QTest::newRow("edit no grouping") << u"#0.00"_s << 1234.5 << u"1234.50"_s;
    // -0.001 rounds to zero and its sign is dropped, so the result is 0.00 and not -0.00.
    QTest::newRow("negative rounds to zero") << u"#0.00"_s << -0.001 << u"0.00"_s;
    QTest::newRow("0.00") << u"0.00"_s << 0.5 << u"0.50"_s;
    QTest::newRow("#0.## drops zeros") << u"#0.##"_s << 1.5 << u"1.5"_s;
    QTest::newRow("#0.## whole") << u"#0.##"_s << 2.0 << u"2"_s;
    QTest::newRow("#0.## zero") << u"#0.##"_s << 0.0 << u"0"_s;
    QTest::newRow("#0.## rounds") << u"#0.##"_s << 1.256 << u"1.26"_s;
    QTest::newRow("#0.## rounds to whole") << u"#0.##"_s << 1.999 << u"2"_s;
    QTest::newRow("0#.## 5") << u"0#.##"_s << 5.0 << u"05"_s;
    QTest::newRow("0#.## 12.5") << u"0#.##"_s << 12.5 << u"12.5"_s;
    QTest::newRow("0#.## 123") << u"0#.##"_s << 123.0 << u"123"_s;
    QTest::newRow("0#.## zero") << u"0#.##"_s << 0.0 << u"00"_s;
    QTest::newRow("trailing blank") << u"#,##0.## "_s << 1234.5 << u"1,234.5 "_s;
    QTest::newRow("trailing blank whole") << u"#,##0.## "_s << 1234.0 << u"1,234 "_s;
    QTest::newRow("##0.00") << u"##0.00"_s << 5.0 << u"5.00"_s;
    QTest::newRow("#0 tie") << u"#0"_s << 2.5 << u"3"_s;
    QTest::newRow("#0") << u"#0"_s << 1234.4 << u"1234"_s;
    QTest::newRow("0#") << u"0#"_s << 7.0 << u"07"_s;
    QTest::newRow("00") << u"00"_s << 3.0 << u"03"_s;
    QTest::newRow("00 wider") << u"00"_s << 123.0 << u"123"_s;
    // A mask with only optional digits prints nothing at all for zero, unlike #0.##, which keeps
    // one required digit.
    QTest::newRow("#### zero is empty") << u"####"_s << 0.0 << QString();
    QTest::newRow("#### year") << u"####"_s << 2024.0 << u"2024"_s;
    // The percent sign is copied as a literal: 12.5 stays 12.5 and is not scaled to 1250.
    QTest::newRow("percent does not scale") << u"#,##0.00%"_s << 12.5 << u"12.50%"_s;
    QTest::newRow("#0.00%") << u"#0.00%"_s << 7.0 << u"7.00%"_s;
    QTest::newRow("0.00%") << u"0.00%"_s << 0.5 << u"0.50%"_s;
    QTest::newRow("dinar suffix") << u"#0.00 دج"_s << 1500.0 << u"1500.00 دج"_s;
    QTest::newRow("dinar suffix negative") << u"#0.00 دج"_s << -2.5 << u"-2.50 دج"_s;
    QTest::newRow("edit with blank") << u"#0.00 "_s << 3.0 << u"3.00 "_s;
    QTest::newRow("quoted literal") << u"'N° '0"_s << 7.0 << u"N° 7"_s;
    // With no mask the double prints in its shortest form.
    QTest::newRow("empty mask") << QString() << 2.5 << u"2.5"_s;
}

void TstNumbers::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(text::formatFloat(mask, x), expected);
}

// raw is in ten-thousandths of a unit, so 12345678 is 1234.5678. Rounding works on the integer, so
// 49 (0.0049) gives 0.00, while 50 (0.005) is an exact half and gives 0.01.
void TstNumbers::formatCurrencyIsExact_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four decimals") << u"#,##0.00"_s << qint64(12345678) << u"1,234.57"_s;
    QTest::newRow("below half a cent") << u"#0.00"_s << qint64(49) << u"0.00"_s;
    QTest::newRow("half a cent") << u"#0.00"_s << qint64(50) << u"0.01"_s;
    QTest::newRow("negative") << u"#0.00"_s << qint64(-12345) << u"-1.23"_s;
    // 18 significant digits: a double would lose the last ones.
    QTest::newRow("beyond 15 digits") << u"#0.00"_s << qint64(123456789012345678) << u"12345678901234.57"_s;
    // The smallest qint64 must print in full when its sign is taken off, with all four decimals.
    QTest::newRow("most negative") << u"#0.0000"_s << std::numeric_limits<qint64>::min()
                                   << u"-922337203685477.5808"_s;
    // Without a mask only decimals that are not zero are kept: 12345000 is 1234.5000, which prints
    // as 1234.5.
    QTest::newRow("no mask, shortest") << QString() << qint64(12345000) << u"1234.5"_s;
    QTest::newRow("no mask, smallest step") << QString() << qint64(1) << u"0.0001"_s;
    QTest::newRow("no mask, whole") << QString() << qint64(-70000) << u"-7"_s;
}

void TstNumbers::formatCurrencyIsExact()
{
    QFETCH(QString, mask);
    QFETCH(qint64, raw);
    QFETCH(QString, expected);
    QCOMPARE(text::formatCurrency(mask, Currency::fromRaw(raw)), expected);
    // When there is no mask, currToStr must give the same text as formatCurrency, so both are
    // checked on the same row.
    if (mask.isEmpty())
        QCOMPARE(text::currToStr(Currency::fromRaw(raw)), expected);
}

// Patterns follow a printf-like %width.precisionType. n groups thousands and f does not. g gives
// the shortest form with an upper-case E, d takes an integer, and %% is a literal percent. Ties
// round half away from zero on the decimal form, so 2.25 under %-6.1f gives 2.3. A width pads on
// the left unless a minus moves the padding to the right.
void TstNumbers::formatNumber_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("%2.2n") << u"%2.2n"_s << 1234567.891 << u"1,234,567.89"_s;
    QTest::newRow("%2.2n tie") << u"%2.2n"_s << 0.125 << u"0.13"_s;
    QTest::newRow("%2.2n negative") << u"%2.2n"_s << -1500.0 << u"-1,500.00"_s;
    QTest::newRow("%2.2f") << u"%2.2f"_s << 1234.5 << u"1234.50"_s;
    QTest::newRow("%2.2f tie") << u"%2.2f"_s << 2.675 << u"2.68"_s;
    // %n with no precision takes two decimals.
    QTest::newRow("%n default decimals") << u"%n"_s << 1234.0 << u"1,234.00"_s;
    QTest::newRow("%.0n") << u"%.0n"_s << 1234.5 << u"1,235"_s;
    QTest::newRow("%g") << u"%g"_s << 0.1 << u"0.1"_s;
    QTest::newRow("%g decimals") << u"%g"_s << 1234.5 << u"1234.5"_s;
    QTest::newRow("%g large") << u"%g"_s << 1e20 << u"1E20"_s;
    QTest::newRow("%d") << u"%d"_s << 42.0 << u"42"_s;
    QTest::newRow("%s") << u"%s"_s << 2.5 << u"2.5"_s;
    QTest::newRow("width pads left") << u"%5.2f"_s << 1.5 << u" 1.50"_s;
    QTest::newRow("minus pads right") << u"%-6.1f|"_s << 2.25 << u"2.3   |"_s;
    QTest::newRow("text around") << u"Total: %2.2n دج"_s << 1500.0 << u"Total: 1,500.00 دج"_s;
    QTest::newRow("percent sign") << u"%%%2.0f"_s << 50.0 << u"%50"_s;
    QTest::newRow("upper case type") << u"%2.2N"_s << 1000.0 << u"1,000.00"_s;
}

void TstNumbers::formatNumber()
{
    QFETCH(QString, pattern);
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(text::formatNumber(pattern, x), expected);
}

// The third argument chooses the decimal point. A comma point leaves f ungrouped, and under n the
// groups switch to a point.
void TstNumbers::formatNumberWithChosenSeparator()
{
    QCOMPARE(text::formatNumber(u"%2.2n"_s, 1234.5, u'.'), u"1,234.50"_s);
    QCOMPARE(text::formatNumber(u"%2.2f"_s, 1234.5, u','), u"1234,50"_s);
    // A comma point cannot share its sign with the grouping: the grouping takes the point.
    QCOMPARE(text::formatNumber(u"%2.2n"_s, 1234.5, u','), u"1.234,50"_s);
}

// Each row must throw ConversionError: an unknown type letter, a fraction under %d, a second
// conversion in one pattern, or a precision with no type.
void TstNumbers::formatNumberRefusesBadPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("x");
    QTest::newRow("unknown type") << u"%x"_s << 1.0;
    QTest::newRow("integer of a fraction") << u"%d"_s << 1.5;
    QTest::newRow("two numbers") << u"%2.2f %2.2f"_s << 1.0;
    QTest::newRow("no type") << u"%2.2"_s << 1.0;
}

void TstNumbers::formatNumberRefusesBadPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(double, x);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::formatNumber(pattern, x));
}

// floatToStr keeps at most 15 significant digits, so the binary tail of 0.1 + 0.2 disappears and
// 2/3 ends in 7. A whole value of 16 digits, or a value below 1e-5, switches to an exponent
// written with E and no plus sign or leading zeros.
void TstNumbers::floatToStr_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("one") << 1.0 << u"1"_s;
    QTest::newRow("hundred") << 100.0 << u"100"_s;
    QTest::newRow("0.1") << 0.1 << u"0.1"_s;
    QTest::newRow("negative") << -2.25 << u"-2.25"_s;
    QTest::newRow("money") << 1234567.89 << u"1234567.89"_s;
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << u"0.3"_s;
    QTest::newRow("two thirds") << (2.0 / 3.0) << u"0.666666666666667"_s;
    QTest::newRow("15 digits") << 123456789012345.0 << u"123456789012345"_s;
    QTest::newRow("16 digits") << 1e15 << u"1E15"_s;
    QTest::newRow("large") << 1.5e20 << u"1.5E20"_s;
    QTest::newRow("small fixed") << 1e-5 << u"0.00001"_s;
    QTest::newRow("small exponent") << 1e-6 << u"1E-6"_s;
}

void TstNumbers::floatToStr()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(text::floatToStr(x), expected);
}

// A running sum kept in an edit passes through its text at every step: the text must read back
// to a value that prints the same, and a value with at most 15 digits must come back unchanged.
void TstNumbers::floatToStrRoundTrips()
{
    // The fixed seed makes every run draw the same 20000 cases.
    QRandomGenerator rng(20261214);
    for (int i = 0; i < 20000; ++i) {
        // Subtracting 0.3 from the draw gives both signs. The scale is a power of ten from 10^-8
        // to 10^17, because bounded excludes its upper end.
        const double x = (rng.generateDouble() - 0.3) * std::pow(10.0, rng.bounded(-8, 18));
        const QString s = text::floatToStr(x);
        // Printing, reading and printing again must give the same text, even when 15 digits do not
        // name the original double exactly.
        QCOMPARE(text::floatToStr(text::strToFloat(s)), s);

        // Whole cents up to a million in size, with two decimals, must read back as the very same
        // double.
        const double cents = double(rng.bounded(-100000000, 100000000)) / 100.0;
        QCOMPARE(text::strToFloat(text::floatToStr(cents)), cents);
    }
}

// Runs every test slot of TstNumbers with the given command line and returns qExec's result, the
// count of failed tests.
int runNumbersTests(int argc, char** argv)
{
    TstNumbers t;
    return QTest::qExec(&t, argc, argv);
}

#include "TstNumbers.moc"
