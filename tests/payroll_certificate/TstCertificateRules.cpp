// The certificate's plain rules, each as a table of cases.
#include "TstCertificate.h"

#include "payroll/CertificateRules.h"
#include "payroll/PayrollEngine.h"

#include "platform/text/Error.h"
#include "tests/common/GivenTexts.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
namespace rules = payroll::certificates;

namespace {

// The passes as the dates they compute at, in the order they run; "today" for the final
// computation when a month reads it.
QString passList(const payroll::CertificatePasses& p)
{
    // A fixed order, whatever the flags, lets the table's expected strings be compared directly.
    QStringList out;
    if (p.dec2022)
        out << u"31-12-2022"_s;
    if (p.feb2022)
        out << u"28-02-2022"_s;
    if (p.dec2023)
        out << u"31-12-2023"_s;
    if (p.dec2024)
        out << u"31-12-2024"_s;
    if (p.today)
        out << u"today"_s;
    return out.join(u", "_s);
}

} // namespace

// from and to are month indices, 0 for January, and a to below from runs into the next year, as
// November 2022 to February 2023 shows. January and February 2022, and any earlier year, read
// 28-02-2022; March to December 2022 reads 31-12-2022; 2023 and 2024 read their 31 December; 2025
// reads today. A from of -1 gives no pass.
void TstCertificateRules::passesOfAPeriod_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("passes");
    QTest::newRow("within 2021") << 2021 << 2 << 11 << u"28-02-2022"_s;
    QTest::newRow("from January 2022") << 2022 << 0 << 11 << u"31-12-2022, 28-02-2022"_s;
    QTest::newRow("February 2022 only") << 2022 << 1 << 1 << u"28-02-2022"_s;
    QTest::newRow("from March 2022") << 2022 << 2 << 11 << u"31-12-2022"_s;
    QTest::newRow("November 2022 to February 2023") << 2022 << 10 << 1 << u"31-12-2022, 31-12-2023"_s;
    QTest::newRow("November 2023 to February 2024") << 2023 << 10 << 1 << u"31-12-2023, 31-12-2024"_s;
    QTest::newRow("December 2024 to March 2025") << 2024 << 11 << 2 << u"31-12-2024, today"_s;
    QTest::newRow("within 2025") << 2025 << 0 << 5 << u"today"_s;
    QTest::newRow("December 2021 to January 2022") << 2021 << 11 << 0 << u"28-02-2022"_s;
    QTest::newRow("no month chosen") << 2022 << -1 << 3 << QString();
}

void TstCertificateRules::passesOfAPeriod()
{
    QFETCH(int, year);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, passes);
    QCOMPARE(passList(payroll::certificatePasses(year, from, to)), passes);
}

// error is the exact message expected from ConversionError. Years outside the arrows' range are
// refused, as 99 and 2501 show, and so is a day of 0. With dayChosen false the day text is not
// read, and without a reason the start date is not read.
void TstCertificateRules::printInputs_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("dayChosen");
    QTest::addColumn<bool>("reason");
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("error"); // empty: accepted
    const QString digits = given(u"digitsOnly"_s);
    QTest::newRow("sound") << u"2024"_s << u"15"_s << true << true << u"01-03-2024"_s << QString();
    QTest::newRow("year with a letter") << u"20x4"_s << u"15"_s << true << false << QString() << digits;
    QTest::newRow("empty year") << QString() << QString() << false << false << QString() << digits;
    QTest::newRow("year below the arrows' range")
        << u"99"_s << QString() << false << false << QString() << digits;
    QTest::newRow("year above it") << u"2501"_s << QString() << false << false << QString() << digits;
    QTest::newRow("day not a number") << u"2024"_s << u"1x"_s << true << false << QString() << digits;
    QTest::newRow("day 0") << u"2024"_s << u"0"_s << true << false << QString() << digits;
    QTest::newRow("list text without a chosen day")
        << u"2024"_s << u"اليوم"_s << false << false << QString() << QString();
    QTest::newRow("start date not a date")
        << u"2024"_s << QString() << false << true << u"أمس"_s << given(u"badUnbrokenServiceStart"_s, u"أمس"_s);
    QTest::newRow("no such day") << u"2024"_s << QString() << false << true << u"30-02-2024"_s
                                 << given(u"badUnbrokenServiceStart"_s, u"30-02-2024"_s);
    QTest::newRow("start date unread without a reason")
        << u"2024"_s << QString() << false << false << u"أمس"_s << QString();
}

void TstCertificateRules::printInputs()
{
    QFETCH(QString, year);
    QFETCH(QString, day);
    QFETCH(bool, dayChosen);
    QFETCH(bool, reason);
    QFETCH(QString, startDate);
    QFETCH(QString, error);
    // The form holds the months at 2 and 5, so an accepted case can check that they pass through
    // unchanged.
    rules::PrintForm form{year, 2, 5, day, dayChosen, reason, startDate};
    // An expected error that is not thrown fails at QVERIFY2. A thrown error must carry exactly
    // the expected message, so a rejection of a sound form fails too.
    try {
        const rules::PrintInputs in = rules::checkPrintInputs(form);
        QVERIFY2(error.isEmpty(), "accepted");
        QCOMPARE(in.numbers.monthFrom, 2);
        QCOMPARE(in.numbers.monthTo, 5);
        // The start date is parsed only with a reason; "01-03-2024" reads day first, as 1 March
        // 2024.
        if (reason)
            QCOMPARE(in.startDate, QDate(2024, 3, 1));
        if (dayChosen)
            QCOMPARE(in.numbers.lastMonthDays, std::optional<int>(15));
        else
            QVERIFY(!in.numbers.lastMonthDays);
    } catch (const text::ConversionError& e) {
        QCOMPARE(e.message(), error);
    }
}

// The old day count comes from the Jours text, wherever the number sits around the word, and the
// answer is the new count. Worked case: 35000 over 21 days corrected to 20 gives 35000 × 20 / 21 =
// 33333.3333, and 9 % of that, 2999.99999..., rounds to 3000.0000.
void TstCertificateRules::dayCorrections_data()
{
    QTest::addColumn<QString>("jours");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("result"); // "jours|total|rSs", or "unchanged" / "unreadable"
    QTest::newRow("half the month") << u" يوم 30"_s << 30000.0 << 15 << u" يوم 15|15000.0000|1350.0000"_s;
    // Answers above 30 or below 0 leave the line as it was; 0 itself is accepted and writes "00".
    QTest::newRow("31 days") << u" يوم 30"_s << 30000.0 << 31 << u"unchanged"_s;
    QTest::newRow("-1") << u" يوم 30"_s << 30000.0 << -1 << u"unchanged"_s;
    QTest::newRow("00 (the box's default)") << u" يوم 30"_s << 30000.0 << 0 << u" يوم 00|0.0000|0.0000"_s;
    QTest::newRow("one day, two digits") << u" يوم 30"_s << 30000.0 << 1 << u" يوم 01|1000.0000|90.0000"_s;
    QTest::newRow("old count after the word")
        << u"21 يوم "_s << 35000.0 << 20 << u" يوم 20|33333.3333|3000.0000"_s;
    // A Jours text without digits, with digits reading 0, or empty cannot be corrected at all.
    QTest::newRow("no digit") << u"يوم"_s << 30000.0 << 15 << u"unreadable"_s;
    QTest::newRow("digits read 0") << u" يوم 00"_s << 30000.0 << 15 << u"unreadable"_s;
    QTest::newRow("empty line") << QString() << 0.0 << 15 << u"unreadable"_s;
}

void TstCertificateRules::dayCorrections()
{
    QFETCH(QString, jours);
    QFETCH(double, total);
    QFETCH(int, answer);
    QFETCH(QString, result);
    // Reading stops at an unreadable count, so those rows never reach correctDays.
    const std::optional<int> old = rules::dayCount(jours);
    if (!old) {
        QCOMPARE(u"unreadable"_s, result);
        return;
    }
    const auto c = rules::correctDays(total, *old, answer);
    if (!c) {
        QCOMPARE(u"unchanged"_s, result);
        return;
    }
    // Four decimals show roundAmount's result: 30000 × 15 / 30 = 15000, and 9 % of it is 1350.
    QCOMPARE(c->jours + u'|' + QString::number(c->total, 'f', 4) + u'|' + QString::number(c->rSs, 'f', 4),
             result);
}

// Ties go to the even last digit at the fourth decimal: 0.00005 to 0, 0.00015 to 0.0002,
// 1234.56785 to 1234.5678.
void TstCertificateRules::amountsRoundHalfToEven()
{
    QCOMPARE(rules::roundAmount(0.00005), 0.0);
    QCOMPARE(rules::roundAmount(0.00015), 0.0002);
    QCOMPARE(rules::roundAmount(1234.56785), 1234.5678);
    // 9 % of 12,345.6785 is 1,111.111065: four decimals.
    QCOMPARE(rules::contribution(12345.6785), 1111.1111);
    // contribution is 9 % rounded the same way: 45000 gives 4050.
    QCOMPARE(rules::contribution(45000), 4050.0);
}

void TstCertificateRules::attestationPeriods()
{
    // Dates print day first with the month's name. The unpaid period runs from the day after the
    // last working day to the day before work resumed, here 11 to 19 March, and the unbroken
    // service period runs from its start through the last working day.
    const QDate lastDay(2025, 3, 10), resumed(2025, 3, 20);
    QCOMPARE(rules::documentDate(lastDay), u"10 مارس 2025"_s);
    QCOMPARE(rules::unpaidPeriod(lastDay, resumed), u"11 مارس 2025  إلى: 19 مارس 2025"_s);
    // A single-digit day is padded, so 1 September prints as "01".
    QCOMPARE(rules::unbrokenServicePeriod(QDate(2024, 9, 1), lastDay),
             u"01 سبتمبر 2024  إلى: 10 مارس 2025"_s);
    // Across a month and a year end.
    QCOMPARE(rules::unpaidPeriod(QDate(2024, 12, 31), QDate(2025, 1, 1)),
             u"01 جانفي 2025  إلى: 31 ديسمبر 2024"_s);
}
