/*
 * Qt Test cases for reading typed text into numbers: plain doubles and integers, currencies held
 * in ten-thousandths, and the amount, quantity and mark readers that share one grammar and a cap
 * on decimals. Refusals are checked through the throwing readers, which raise
 * text::ConversionError or another text::Error. They are also checked through the try variants,
 * which must return false and leave their output untouched. Expected messages come from
 * giventexts::given with a key and the typed text, or as literal text with the typed text
 * appended, so a row fails if the wording or the quoted input changes.
 */
#include "TextTests.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstParsing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strToFloat_data();
    void strToFloat();
    void strToFloatRefuses_data();
    void strToFloatRefuses();
    void oneReadingInEveryBox_data();
    void oneReadingInEveryBox();
    void markKeepsFourDecimals();
    void strToInt_data();
    void strToInt();
    void strToIntRefuses_data();
    void strToIntRefuses();
    void strToCurr_data();
    void strToCurr();
    void strToCurrRefuses_data();
    void strToCurrRefuses();
    void errorsCarryTheirText();
    void moneyOfItsDecimals_data();
    void moneyOfItsDecimals();
    void quantityOfItsDecimals_data();
    void quantityOfItsDecimals();
    void quoted_data();
    void quoted();
};

// The reader accepts blanks around the number, a sign, a point at either end and an exponent in
// either case.
void TstParsing::strToFloat_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<double>("expected");
    QTest::newRow("decimal") << u"1.5"_s << 1.5;
    QTest::newRow("blanks around") << u" 2.25 "_s << 2.25;
    QTest::newRow("negative") << u"-3"_s << -3.0;
    QTest::newRow("plus") << u"+4"_s << 4.0;
    QTest::newRow("leading point") << u".5"_s << 0.5;
    QTest::newRow("trailing point") << u"5."_s << 5.0;
    QTest::newRow("exponent") << u"1E3"_s << 1000.0;
    QTest::newRow("negative exponent") << u"1.5e-2"_s << 0.015;
    QTest::newRow("many digits") << u"1234.5678"_s << 1234.5678;
    QTest::newRow("float text") << u"1.5E20"_s << 1.5e20;
}

// Both entry points are checked on each row so that the throwing reader and the try reader cannot
// drift apart.
void TstParsing::strToFloat()
{
    QFETCH(QString, s);
    QFETCH(double, expected);
    QCOMPARE(text::strToFloat(s), expected);
    double out = 0;
    QVERIFY(text::tryStrToFloat(s, out));
    QCOMPARE(out, expected);
}

// Refused: no digits, a comma, a second point or sign, an exponent with no digits, text after the
// number, an inner blank, infinity, a value beyond a double's range, and digits other than ASCII.
void TstParsing::strToFloatRefuses_data()
{
    QTest::addColumn<QString>("s");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << u"  "_s;
    QTest::newRow("word") << u"abc"_s;
    QTest::newRow("comma") << u"1,5"_s;
    QTest::newRow("two points") << u"1.2.3"_s;
    QTest::newRow("bare exponent") << u"1e"_s;
    QTest::newRow("trailing letter") << u"12a"_s;
    QTest::newRow("two signs") << u"--1"_s;
    QTest::newRow("inner blank") << u"1 000"_s;
    QTest::newRow("infinity") << u"INF"_s;
    QTest::newRow("overflow") << u"1e400"_s;
    QTest::newRow("arabic digits") << u"١٢"_s;
}

void TstParsing::strToFloatRefuses()
{
    QFETCH(QString, s);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToFloat(s));
    // 7 is a marker: a failed try must leave the output as it was.
    double out = 7;
    QVERIFY(!text::tryStrToFloat(s, out));
    QCOMPARE(out, 7.0);
}

// A text typed as an amount, as a quantity (two boxes of one voucher line) and as a mark (the
// evaluation forms' cells) is one number in all, or refused in all, each naming the text as typed: a comma is a grouping comma only in
// groups of three before a point, never the point itself.
void TstParsing::oneReadingInEveryBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("raw"); // 1/10000; -1: no figure
    QTest::newRow("whole") << u"1500"_s << qint64(15000000);
    QTest::newRow("point") << u"2.25"_s << qint64(22500);
    QTest::newRow("blanks and sign") << u" -3 "_s << qint64(-30000);
    QTest::newRow("point first") << u".5"_s << qint64(5000);
    QTest::newRow("as printed") << u"1,500.00"_s << qint64(15000000);
    QTest::newRow("as printed, with decimals") << u"1,500.25"_s << qint64(15002500);
    QTest::newRow("two groups") << u"12,345,678.50"_s << qint64(123456785000);
    QTest::newRow("a comma for the point") << u"1,5"_s << qint64(-1);
    QTest::newRow("1.5 or 1500") << u"1,500"_s << qint64(-1);
    QTest::newRow("groups without a point") << u"1,234,567"_s << qint64(-1);
    QTest::newRow("short group") << u"1,23.50"_s << qint64(-1);
    QTest::newRow("comma after the point") << u"1.500,25"_s << qint64(-1);
    QTest::newRow("two points") << u"1.2.3"_s << qint64(-1);
    QTest::newRow("exponent") << u"1e3"_s << qint64(-1);
    QTest::newRow("blank inside") << u"1 500"_s << qint64(-1);
    QTest::newRow("letters") << u"abc"_s << qint64(-1);
    QTest::newRow("Arabic-Indic digits") << u"١٥٠٠"_s << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    // Twenty nines exceed what a qint64 in ten-thousandths can hold, and all three readers must
    // refuse them.
    QTest::newRow("beyond what a figure holds") << u"99999999999999999999"_s << qint64(-1);
}

// For accepted rows all three readers must give the same raw value, and the mark is compared as a
// double, raw divided by 10000. For refused rows each reader must throw a ConversionError whose
// message uses its own key and the text as typed.
void TstParsing::oneReadingInEveryBox()
{
    QFETCH(QString, typed);
    QFETCH(qint64, raw);
    if (raw != -1) {
        QCOMPARE(text::strToMoney(typed, 4).raw(), raw);
        QCOMPARE(text::strToQuantity(typed).raw(), raw);
        QCOMPARE(text::strToMark(typed), double(raw) / 10000.0);
        return;
    }
    // Each reader is tried in its own try block so that one reader's refusal does not skip the
    // next reader.
    try {
        text::strToMoney(typed);
        QFAIL("taken as an amount");
    } catch (const text::ConversionError& e) {
        QCOMPARE(e.message(), giventexts::given(u"notAnAmount"_s, typed));
    }
    try {
        text::strToQuantity(typed);
        QFAIL("taken as a quantity");
    } catch (const text::ConversionError& e) {
        QCOMPARE(e.message(), giventexts::given(u"notAQuantity"_s, typed));
    }
    try {
        text::strToMark(typed);
        QFAIL("taken as a mark");
    } catch (const text::ConversionError& e) {
        QCOMPARE(e.message(), giventexts::given(u"notAMark"_s, typed));
    }
}

// A mark keeps four decimals, as every figure read: a fifth is refused naming the text as typed,
// never rounded away; trailing zeros are no decimals.
void TstParsing::markKeepsFourDecimals()
{
    // 7.125000 is accepted because its trailing zeros are not counted, which leaves three
    // decimals.
    QCOMPARE(text::strToMark(u"7.50"_s), 7.5);
    QCOMPARE(text::strToMark(u"0.006"_s), 0.006);
    QCOMPARE(text::strToMark(u"7.125000"_s), 7.125);
    // Five decimals are refused even when the fifth would round away, as 0.00001 shows. The
    // handler catches any text::Error, and the message uses the markDecimals key.
    for (const QString& typed : {u"7.12345"_s, u"0.00001"_s}) {
        try {
            text::strToMark(typed);
            QFAIL("a third decimal taken");
        } catch (const text::Error& e) {
            QCOMPARE(e.message(), giventexts::given(u"markDecimals"_s, typed));
        }
    }
}

// The reader accepts the full qint64 range, both ends included, along with blanks, a sign and
// leading zeros.
void TstParsing::strToInt_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("plain") << u"42"_s << qint64(42);
    QTest::newRow("blanks and sign") << u" -7 "_s << qint64(-7);
    QTest::newRow("plus") << u"+3"_s << qint64(3);
    QTest::newRow("leading zeros") << u"007"_s << qint64(7);
    QTest::newRow("largest") << u"9223372036854775807"_s << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << u"-9223372036854775808"_s << std::numeric_limits<qint64>::min();
}

void TstParsing::strToInt()
{
    QFETCH(QString, s);
    QFETCH(qint64, expected);
    QCOMPARE(text::strToInt(s), expected);
}

// Refused: a sign alone, a point, one past the largest qint64, an inner blank and a hex prefix.
void TstParsing::strToIntRefuses_data()
{
    QTest::addColumn<QString>("s");
    QTest::newRow("empty") << QString();
    QTest::newRow("sign only") << u"-"_s;
    QTest::newRow("word") << u"abc"_s;
    QTest::newRow("decimal") << u"1.0"_s;
    QTest::newRow("too large") << u"9223372036854775808"_s;
    QTest::newRow("inner blank") << u"12 3"_s;
    QTest::newRow("hex") << u"0x10"_s;
}

void TstParsing::strToIntRefuses()
{
    QFETCH(QString, s);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToInt(s));
    // 5 is a marker that a failed tryStrToInt must leave in place.
    qint64 out = 5;
    QVERIFY(!text::tryStrToInt(s, out));
    QCOMPARE(out, qint64(5));
}

// strToCurr rounds past four decimals half to even, so 0.00005 is raw 0 and 0.00015 is raw 2.
// 123456789012345.6789 has 19 digits, more than a double keeps, so the exact raw shows the text is
// read as decimal digits.
void TstParsing::strToCurr_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("four decimals") << u"1234.5678"_s << qint64(12345678);
    QTest::newRow("negative") << u"-1.5"_s << qint64(-15000);
    QTest::newRow("fifth decimal tie down") << u"0.00005"_s << qint64(0);
    QTest::newRow("fifth decimal tie up") << u"0.00015"_s << qint64(2);
    QTest::newRow("beyond a double's digits") << u"123456789012345.6789"_s << qint64(1234567890123456789);
}

void TstParsing::strToCurr()
{
    QFETCH(QString, s);
    QFETCH(qint64, raw);
    QCOMPARE(text::strToCurr(s).raw(), raw);
}

void TstParsing::strToCurrRefuses_data()
{
    QTest::addColumn<QString>("s");
    QTest::newRow("empty") << QString();
    QTest::newRow("comma") << u"1,5"_s;
    QTest::newRow("word") << u"abc"_s;
    // 1e30 units would not fit a qint64 counted in ten-thousandths.
    QTest::newRow("too large") << u"1e30"_s;
}

void TstParsing::strToCurrRefuses()
{
    QFETCH(QString, s);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToCurr(s));
}

// A conversion failure is an Error of kind Conversion whose message ends with the offending text
// after a colon, and what() returns that message as UTF-8. An Error built from a text alone is of
// kind General and keeps non-ASCII text intact through what().
void TstParsing::errorsCarryTheirText()
{
    try {
        text::strToInt(u"abc"_s);
        QFAIL("no error");
    } catch (const text::Error& e) {
        QCOMPARE(e.kind(), text::Error::Kind::Conversion);
        QVERIFY(e.message().endsWith(u": abc"_s));
        QCOMPARE(QString::fromUtf8(e.what()), e.message());
    }
    const text::Error arabic(u"خطأ في القراءة"_s);
    QCOMPARE(QString::fromUtf8(arabic.what()), u"خطأ في القراءة"_s);
    QCOMPARE(arabic.kind(), text::Error::Kind::General);
}

// quoted wraps the text in single quotes and doubles each quote inside it. Two quotes therefore
// become four, and six with the wrapping, while an empty text gives just the pair.
void TstParsing::quoted_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"عمر"_s << u"'عمر'"_s;
    QTest::newRow("inner quote") << u"O'Neil"_s << u"'O''Neil'"_s;
    QTest::newRow("only quotes") << u"''"_s << u"''''''"_s;
    QTest::newRow("empty") << QString() << u"''"_s;
}

void TstParsing::quoted()
{
    QFETCH(QString, s);
    QFETCH(QString, expected);
    QCOMPARE(text::quoted(s), expected);
}

// An amount kept with two or four decimals: as many are read exactly, trailing zeros aside; one
// more is refused with the decimals message, never rounded.
void TstParsing::moneyOfItsDecimals_data()
{
    // raw in these rows is still in ten-thousandths whatever the decimals, so 1250.5 at two
    // decimals is 12505000.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("raw"); // -1: refused
    QTest::addColumn<QString>("message");
    const QString two = u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : "_s;
    const QString four = u"لا يقبل المبلغ أكثر من 4 أرقام بعد الفاصلة : "_s;
    QTest::newRow("four kept") << u"12.3456"_s << 4 << qint64(123456) << QString();
    // 0.000100 has six digits after the point, but only four of them count, so it is read as raw
    // 1.
    QTest::newRow("a fifth of zeros") << u"0.000100"_s << 4 << qint64(1) << QString();
    QTest::newRow("as printed") << u"1,500.0001"_s << 4 << qint64(15000001) << QString();
    QTest::newRow("a fifth") << u"0.00005"_s << 4 << qint64(-1) << four + u"0.00005"_s;
    QTest::newRow("a fifth, printed") << u"1,500.00001"_s << 4 << qint64(-1) << four + u"1,500.00001"_s;
    QTest::newRow("two kept") << u"1250.5"_s << 2 << qint64(12505000) << QString();
    QTest::newRow("a third") << u"0.005"_s << 2 << qint64(-1) << two + u"0.005"_s;
}

void TstParsing::moneyOfItsDecimals()
{
    QFETCH(QString, typed);
    QFETCH(int, decimals);
    QFETCH(qint64, raw);
    QFETCH(QString, message);
    // An excess decimal must raise a text::Error that is not a ConversionError. The first handler
    // fails the test if it catches one, so the order of the two catch blocks matters.
    if (raw >= 0) {
        QCOMPARE(text::strToMoney(typed, decimals).raw(), raw);
        return;
    }
    try {
        text::strToMoney(typed, decimals);
        QFAIL("taken");
    } catch (const text::ConversionError&) {
        QFAIL("not an amount");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), message);
    }
}

// A quantity kept with four decimals, or two (a voucher line's): as many are read exactly,
// trailing zeros aside; one more is refused naming the text as typed, never rounded first.
void TstParsing::quantityOfItsDecimals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("raw"); // -1: refused
    QTest::addColumn<QString>("message");
    // The four-decimal message takes the cap as its first argument, while the two-decimal message
    // takes only the typed text.
    const auto four = [](const QString& t) {
        return giventexts::given(u"quantityMoreDecimals"_s, u"4"_s, t);
    };
    const auto two = [](const QString& t) { return giventexts::given(u"quantityDecimals"_s, t); };
    QTest::newRow("four kept") << u"0.1234"_s << 4 << qint64(1234) << QString();
    QTest::newRow("a fifth of zeros") << u"43.000100"_s << 4 << qint64(430001) << QString();
    QTest::newRow("as printed") << u"1,000.0001"_s << 4 << qint64(10000001) << QString();
    QTest::newRow("0.00005") << u"0.00005"_s << 4 << qint64(-1) << four(u"0.00005"_s);
    QTest::newRow("1.00005") << u"1.00005"_s << 4 << qint64(-1) << four(u"1.00005"_s);
    QTest::newRow("0.12345") << u"0.12345"_s << 4 << qint64(-1) << four(u"0.12345"_s);
    QTest::newRow("a fifth, printed") << u"1,000.00005"_s << 4 << qint64(-1) << four(u"1,000.00005"_s);
    QTest::newRow("two kept") << u"2.5"_s << 2 << qint64(25000) << QString();
    QTest::newRow("a third") << u"10.455"_s << 2 << qint64(-1) << two(u"10.455"_s);
    // 0.0001 is refused at two decimals even though a quantity can hold it at four.
    QTest::newRow("a third of four") << u"0.0001"_s << 2 << qint64(-1) << two(u"0.0001"_s);
}

void TstParsing::quantityOfItsDecimals()
{
    QFETCH(QString, typed);
    QFETCH(int, decimals);
    QFETCH(qint64, raw);
    QFETCH(QString, message);
    // As with amounts, a refusal must not be a ConversionError, and its own message is compared.
    if (raw >= 0) {
        QCOMPARE(text::strToQuantity(typed, decimals).raw(), raw);
        return;
    }
    try {
        text::strToQuantity(typed, decimals);
        QFAIL("taken");
    } catch (const text::ConversionError&) {
        QFAIL("not a quantity");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), message);
    }
}

// Runs every slot of TstParsing and returns qExec's count of failures.
int runParsingTests(int argc, char** argv)
{
    TstParsing t;
    return QTest::qExec(&t, argc, argv);
}

#include "TstParsing.moc"
