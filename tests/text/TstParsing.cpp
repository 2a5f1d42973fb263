#include "TextTests.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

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
    void commaAsPoint_data();
    void commaAsPoint();
    void typedNumbers_data();
    void typedNumbers();
    void strToInt_data();
    void strToInt();
    void strToIntRefuses_data();
    void strToIntRefuses();
    void strToCurr_data();
    void strToCurr();
    void strToCurrRefuses_data();
    void strToCurrRefuses();
    void errorsCarryTheirText();
    void quoted_data();
    void quoted();
};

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

void TstParsing::strToFloat()
{
    QFETCH(QString, s);
    QFETCH(double, expected);
    QCOMPARE(text::strToFloat(s), expected);
    double out = 0;
    QVERIFY(text::tryStrToFloat(s, out));
    QCOMPARE(out, expected);
}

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
    double out = 7;
    QVERIFY(!text::tryStrToFloat(s, out));
    QCOMPARE(out, 7.0);
}

void TstParsing::commaAsPoint_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma") << u"1,5"_s << true << 1.5;
    QTest::newRow("point") << u"2.25"_s << true << 2.25;
    QTest::newRow("two commas") << u"1,5,0"_s << false << 0.0;
    QTest::newRow("comma and point") << u"1,5.0"_s << false << 0.0;
}

void TstParsing::commaAsPoint()
{
    QFETCH(QString, s);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    if (valid)
        QCOMPARE(text::strToFloatAcceptingComma(s), expected);
    else
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToFloatAcceptingComma(s));
}

void TstParsing::typedNumbers_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma point") << u"2,5"_s << true << 2.5;
    QTest::newRow("dot point") << u"2.5"_s << true << 2.5;
    QTest::newRow("whole") << u" 12 "_s << true << 12.0;
    QTest::newRow("grouped display form") << u"1,234.50"_s << true << 1234.5;
    QTest::newRow("two groups") << u"12,345,678.00"_s << true << 12345678.0;
    QTest::newRow("comma alone is the point") << u"1,234"_s << true << 1.234;
    QTest::newRow("two points") << u"1.2.3"_s << false << 0.0;
    QTest::newRow("short group") << u"1,23.50"_s << false << 0.0;
    QTest::newRow("grouped without point") << u"1,234,567"_s << false << 0.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("word") << u"abc"_s << false << 0.0;
}

void TstParsing::typedNumbers()
{
    QFETCH(QString, s);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    double out = -1;
    QCOMPARE(text::tryStrToFloatTyped(s, out), valid);
    if (valid) {
        QCOMPARE(out, expected);
        QCOMPARE(text::strToFloatTyped(s), expected);
    } else {
        QCOMPARE(out, -1.0);
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToFloatTyped(s));
    }
}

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
    qint64 out = 5;
    QVERIFY(!text::tryStrToInt(s, out));
    QCOMPARE(out, qint64(5));
}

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
    QTest::newRow("too large") << u"1e30"_s;
}

void TstParsing::strToCurrRefuses()
{
    QFETCH(QString, s);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToCurr(s));
}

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

int runParsingTests(int argc, char** argv)
{
    TstParsing t;
    return QTest::qExec(&t, argc, argv);
}

#include "TstParsing.moc"
