// Window inputs are checked before a job starts.
#include "TstPayroll.h"
#include "payroll/PayrollInputs.h"
#include "platform/text/Error.h"
#include "tests/common/GivenTexts.h"

#include <QtTest>

using namespace payroll;
using namespace Qt::StringLiterals;
using giventexts::given;

// Each row gives the typed text, whether parseWholeNumber must accept it, and the integer
// expected; the value column of a refused row is never read. Leading zeros and blanks at either
// end are accepted ("07" and " 7 " both give 7). A decimal point, a letter, a quote or an empty
// text is refused.
void TstInputs::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QStringLiteral("12") << true << 12;
    QTest::newRow("leading zero, as the category table writes it") << QStringLiteral("07") << true << 7;
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true << 7;
    QTest::newRow("decimal") << QStringLiteral("7.5") << false << 0;
    QTest::newRow("letters") << QStringLiteral("7a") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("quote") << QStringLiteral("7'") << false << 0;
}

// Accepted rows compare the integer and return early. Refused rows must throw
// text::ConversionError whose message is the given "digitsOnly" text; if the call returns, QFAIL
// ends the row.
void TstInputs::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(parseWholeNumber(text), value);
        return;
    }
    try {
        parseWholeNumber(text);
        QFAIL("accepted");
    } catch (const text::ConversionError& e) {
        QCOMPARE(e.message(), given(u"digitsOnly"_s));
    }
}

// Both fields parse as decimals, and an empty field counts as 0. Days may be fractional (2.5), but
// a comma decimal such as "1,5" is refused. Rows with 31 days or -1 day show that the day count
// must stay between 0 and 30.
void TstInputs::slipInputs_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("parsedDays");
    QTest::addColumn<double>("parsedDeduction");
    QTest::newRow("days and deduction")
        << QStringLiteral("3") << QStringLiteral("150.75") << true << 3.0 << 150.75;
    QTest::newRow("empty fields") << QString() << QString() << true << 0.0 << 0.0;
    QTest::newRow("half day") << QStringLiteral("2.5") << QStringLiteral("0") << true << 2.5 << 0.0;
    QTest::newRow("days not a number") << QStringLiteral("abc") << QStringLiteral("0") << false << 0.0 << 0.0;
    QTest::newRow("comma decimal") << QStringLiteral("3") << QStringLiteral("1,5") << false << 0.0 << 0.0;
    QTest::newRow("more than a month") << QStringLiteral("31") << QStringLiteral("0") << false << 0.0 << 0.0;
    QTest::newRow("negative days") << QStringLiteral("-1") << QStringLiteral("0") << false << 0.0 << 0.0;
}

// Refused rows check only the exception type, not its message or which of the two fields caused
// it.
void TstInputs::slipInputs()
{
    QFETCH(QString, days);
    QFETCH(QString, deduction);
    QFETCH(bool, valid);
    QFETCH(double, parsedDays);
    QFETCH(double, parsedDeduction);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, parseSlipInputs(days, deduction));
        return;
    }
    const SlipInputs in = parseSlipInputs(days, deduction);
    QCOMPARE(in.absenceDays, parsedDays);
    QCOMPARE(in.otherDeduction, parsedDeduction);
}

// The category "07" parses to 7 and the title is returned unchanged. The three refusals show that
// a category holding a quote, a fractional step and a category of 0 all throw before any
// computation.
void TstInputs::retirementGrade()
{
    const RetirementGrade g = parseRetirementGrade(QStringLiteral("07"), QStringLiteral("3"),
                                                   QStringLiteral("مقتصد"), QStringLiteral("4"));
    QCOMPARE(g.categ, 7);
    QCOMPARE(g.echel, 3);
    QCOMPARE(g.jobTitle, QStringLiteral("مقتصد"));
    QCOMPARE(g.jobCode, 4);
    // A category or step typed into the editable lists is refused before any computation.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError,
                             parseRetirementGrade(QStringLiteral("7' or '1'='1"), QStringLiteral("3"),
                                                  QString(), QStringLiteral("4")));
    QVERIFY_THROWS_EXCEPTION(
        text::ConversionError,
        parseRetirementGrade(QStringLiteral("7"), QStringLiteral("3.5"), QString(), QStringLiteral("4")));
    QVERIFY_THROWS_EXCEPTION(
        text::ConversionError,
        parseRetirementGrade(QStringLiteral("0"), QStringLiteral("3"), QString(), QStringLiteral("4")));
}

// The months arrive as integers and pass through unchecked: from 10 to 1 is accepted, and -1 is
// kept as is. With the last-month flag true, "15" becomes an engaged optional; with the flag false
// and an empty text, the optional stays empty.
void TstInputs::certificateNumbers()
{
    const CertificateNumbers n =
        parseCertificateNumbers(QStringLiteral("2024"), 10, 1, QStringLiteral("15"), true);
    QCOMPARE(n.year, 2024);
    QCOMPARE(n.monthFrom, 10);
    QCOMPARE(n.monthTo, 1);
    QCOMPARE(n.lastMonthDays, std::optional<int>(15));
    const CertificateNumbers none = parseCertificateNumbers(QStringLiteral("2024"), -1, 3, QString(), false);
    QCOMPARE(none.monthFrom, -1);
    QVERIFY(!none.lastMonthDays);
    // A year with a letter is refused, and so is a last-month day count of 32 when the flag asks
    // for one.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError,
                             parseCertificateNumbers(QStringLiteral("20x4"), 0, 1, QString(), false));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, parseCertificateNumbers(QStringLiteral("2024"), 0, 1,
                                                                            QStringLiteral("32"), true));
}
