/*
 * Tests the date helpers in text. They cover the fixed day-month-year text form and its parser,
 * which either throws ConversionError or reports false. They also cover format strings with letter
 * codes and Arabic month and day names, a week that starts on Sunday, and month bounds. Serial
 * numbers count days from 30-12-1899, with the fraction giving the time of day. The rest covers
 * the issue line, the school year, and a scoped override of today's date. Most slots are
 * data-driven: each _data slot fills a table that the slot of the same name reads with QFETCH.
 */
#include "TextTests.h"

#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Locale.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dateText();
    void strToDate_data();
    void strToDate();
    void strToDateRefuses_data();
    void strToDateRefuses();
    void strToDateTime_data();
    void strToDateTime();
    void formatDateTime_data();
    void formatDateTime();
    void formatWithSlash_data();
    void formatWithSlash();
    void monthAndDayNames();
    void dayOfWeekStartsOnSunday_data();
    void dayOfWeekStartsOnSunday();
    void encodeDate();
    void monthBounds_data();
    void monthBounds();
    void serials_data();
    void serials();
    void zeroDate();
    void issueLine();
    void schoolYear_data();
    void schoolYear();
    void todayOverride();
};

void TstDates::dateText()
{
    // Day and month are padded to two digits, and an invalid date prints as an empty string.
    QCOMPARE(text::dateToStr(QDate(2025, 3, 7)), u"07-03-2025"_s);
    QCOMPARE(text::dateToStr(QDate()), QString());
    // A midnight time is dropped; any other time is appended as hh:mm:ss.
    QCOMPARE(text::dateTimeToStr(QDateTime(QDate(2025, 3, 7), QTime(0, 0))), u"07-03-2025"_s);
    QCOMPARE(text::dateTimeToStr(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))), u"07-03-2025 14:05:09"_s);
    // The zero date-time is the day that serial 0 maps to.
    QCOMPARE(text::dateTimeToStr(text::zeroDateTime()), u"30-12-1899"_s);
}

void TstDates::strToDate_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("short date") << u"07-03-2025"_s << QDate(2025, 3, 7);
    // Unpadded day and month are accepted.
    QTest::newRow("single digits") << u"7-3-2025"_s << QDate(2025, 3, 7);
    QTest::newRow("blanks around") << u" 31-12-2022 "_s << QDate(2022, 12, 31);
    QTest::newRow("leap day") << u"29-02-2024"_s << QDate(2024, 2, 29);
    // These two rows only fix that 22 reads as 2022 and 99 as 1999.
    QTest::newRow("two-digit year 20xx") << u"01-03-22"_s << QDate(2022, 3, 1);
    QTest::newRow("two-digit year 19xx") << u"01-01-99"_s << QDate(1999, 1, 1);
    QTest::newRow("zero date") << u"30-12-1899"_s << QDate(1899, 12, 30);
}

void TstDates::strToDate()
{
    QFETCH(QString, s);
    QFETCH(QDate, expected);
    QCOMPARE(text::strToDate(s), expected);
    // Whatever dateToStr prints must parse back to the same date.
    QCOMPARE(text::strToDate(text::dateToStr(expected)), expected);
}

void TstDates::strToDateRefuses_data()
{
    QTest::addColumn<QString>("s");
    QTest::newRow("empty") << QString();
    QTest::newRow("word") << u"x"_s;
    // The parser checks real calendar dates, not only the ranges of each field.
    QTest::newRow("not a leap year") << u"29-02-2023"_s;
    QTest::newRow("day 31 of April") << u"31-04-2025"_s;
    QTest::newRow("month 13") << u"01-13-2025"_s;
    // Only day-month-year with hyphens and nothing after it is accepted; other orders, slashes,
    // missing parts and a trailing time are refused.
    QTest::newRow("year first") << u"2025-03-07"_s;
    QTest::newRow("slashes") << u"07/03/2025"_s;
    QTest::newRow("two parts") << u"07-03"_s;
    QTest::newRow("with a time") << u"07-03-2025 10:00"_s;
}

void TstDates::strToDateRefuses()
{
    QFETCH(QString, s);
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToDate(s));
    // Seeds out with a known date so the next lines can prove that a failed parse leaves it
    // untouched.
    QDate out(2000, 1, 1);
    QVERIFY(!text::tryStrToDate(s, out));
    QCOMPARE(out, QDate(2000, 1, 1));
}

void TstDates::strToDateTime_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("expected");
    // A date without a time gives midnight.
    QTest::newRow("date only") << u"07-03-2025"_s << true << QDateTime(QDate(2025, 3, 7), QTime(0, 0));
    QTest::newRow("hours and minutes") << u"07-03-2025 14:30"_s << true
                                       << QDateTime(QDate(2025, 3, 7), QTime(14, 30));
    QTest::newRow("seconds") << u"07-03-2025 14:30:15"_s << true
                             << QDateTime(QDate(2025, 3, 7), QTime(14, 30, 15));
    // The time part is checked too, so hour 25 throws.
    QTest::newRow("hour 25") << u"07-03-2025 25:00"_s << false << QDateTime();
    QTest::newRow("bad date") << u"32-03-2025 10:00"_s << false << QDateTime();
    // A time without a date is refused.
    QTest::newRow("time only") << u"10:00"_s << false << QDateTime();
}

void TstDates::strToDateTime()
{
    QFETCH(QString, s);
    QFETCH(bool, valid);
    QFETCH(QDateTime, expected);
    if (valid)
        QCOMPARE(text::strToDateTime(s), expected);
    else
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::strToDateTime(s));
}

void TstDates::formatDateTime_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Sunday 5 January 2025, 09:07:03.
    QTest::newRow("short date") << u"dd-mm-yyyy"_s << u"05-01-2025"_s;
    QTest::newRow("iso") << u"yyyy-mm-dd"_s << u"2025-01-05"_s;
    // Upper-case codes give the same result as lower-case ones.
    QTest::newRow("DD-MM") << u"DD-MM"_s << u"05-01"_s;
    // "mmm" gives the full month name, the same as "mmmm".
    QTest::newRow("dd mmm yyyy") << u"dd mmm yyyy"_s << u"05 جانفي 2025"_s;
    QTest::newRow("dd MMM yyyy") << u"dd MMM yyyy"_s << u"05 جانفي 2025"_s;
    QTest::newRow("mmm") << u"mmm"_s << u"جانفي"_s;
    QTest::newRow("MMMM") << u"MMMM"_s << u"جانفي"_s;
    // By default "/" prints as "-", the date separator.
    QTest::newRow("MMMM/YYY") << u"MMMM/YYY"_s << u"جانفي-2025"_s;
    QTest::newRow("MMM/YYY") << u"MMM/YYY"_s << u"جانفي-2025"_s;
    // The blank before the separator stays.
    QTest::newRow("MMMM /yyy") << u"MMMM /yyy"_s << u"جانفي -2025"_s;
    QTest::newRow("mmmm/yyyy") << u"mmmm/yyyy"_s << u"جانفي-2025"_s;
    // "YYY" and "YYYY" both give four digits; "yy" gives two.
    QTest::newRow("YYY") << u"YYY"_s << u"2025"_s;
    QTest::newRow("YYYY") << u"YYYY"_s << u"2025"_s;
    QTest::newRow("yy") << u"yy"_s << u"25"_s;
    // Single letters print without padding.
    QTest::newRow("single letters") << u"d-m-yy"_s << u"5-1-25"_s;
    // "n" means minutes.
    QTest::newRow("time") << u"hh:nn:ss"_s << u"09:07:03"_s;
    QTest::newRow("m after h is minutes") << u"hh:mm"_s << u"09:07"_s;
    QTest::newRow("short time") << u"h:m"_s << u"9:7"_s;
    // Within one format, "mm" after "d" is the month and after "h" the minutes.
    QTest::newRow("m after d is the month") << u"dd-mm hh:mm"_s << u"05-01 09:07"_s;
    QTest::newRow("day name") << u"dddd"_s << u"الأحد"_s;
    // Text in single or double quotes is copied as it is, even letters that are codes elsewhere.
    QTest::newRow("quoted text") << u"'le' dd \"yy\""_s << u"le 05 yy"_s;
    // Arabic letters are not codes and are copied as they are.
    QTest::newRow("arabic text is literal") << u"السنة yyyy"_s << u"السنة 2025"_s;
}

void TstDates::formatDateTime()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const QDateTime dt(QDate(2025, 1, 5), QTime(9, 7, 3));
    QCOMPARE(text::formatDateTime(format, dt), expected);
    // formatDate is only tried on formats with no hour or minute code, since it has no time to
    // print.
    if (!format.contains(u'h') && !format.contains(u'n'))
        QCOMPARE(text::formatDate(format, dt.date()), expected);
    // An invalid date-time formats to an empty string.
    QCOMPARE(text::formatDateTime(format, QDateTime()), QString());
}

// Where a document prints a slash, the slash stays; by default "/" is the date separator (the
// month book's title and the stored forms rely on it).
void TstDates::formatWithSlash_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("slash");
    QTest::addColumn<QString>("separator");
    // Tuesday 15 December 2026.
    QTest::newRow("monthly sheet") << u"MMM/YYY"_s << u"ديسمبر/2026"_s << u"ديسمبر-2026"_s;
    QTest::newRow("period sheet") << u"MMMM /yyy"_s << u"ديسمبر /2026"_s << u"ديسمبر -2026"_s;
    QTest::newRow("two slashes") << u"dd/mm/yyyy"_s << u"15/12/2026"_s << u"15-12-2026"_s;
    QTest::newRow("no slash") << u"dd-mm-yyyy"_s << u"15-12-2026"_s << u"15-12-2026"_s;
    // A quoted slash prints as a slash under both modes.
    QTest::newRow("quoted slash") << u"mmmm'/'yyyy"_s << u"ديسمبر/2026"_s << u"ديسمبر/2026"_s;
}

void TstDates::formatWithSlash()
{
    QFETCH(QString, format);
    QFETCH(QString, slash);
    QFETCH(QString, separator);
    const QDate d(2026, 12, 15);
    QCOMPARE(text::formatDate(format, d, text::Slash::Literal), slash);
    // formatDateTime takes the same slash mode and gives the same text.
    QCOMPARE(text::formatDateTime(format, QDateTime(d, QTime(8, 0)), text::Slash::Literal), slash);
    QCOMPARE(text::formatDate(format, d), separator);
}

void TstDates::monthAndDayNames()
{
    // Twelve names in calendar order, so month m is at index m - 1.
    const QStringList months{u"جانفي"_s, u"فيفري"_s, u"مارس"_s,  u"أفريل"_s,  u"ماي"_s,    u"جوان"_s,
                             u"جويلية"_s, u"أوت"_s,  u"سبتمبر"_s, u"أكتوبر"_s, u"نوفمبر"_s, u"ديسمبر"_s};
    QCOMPARE(text::Locale::monthNames(), months);
    for (int m = 1; m <= 12; ++m) {
        const QDate d(2024, m, 28);
        QCOMPARE(text::formatDate(u"mmmm"_s, d), months.at(m - 1));
        QCOMPARE(text::formatDate(u"mmm"_s, d), months.at(m - 1));
    }
    // Day 1 is Sunday and day 7 Saturday; month 0 gives an empty name.
    QCOMPARE(text::Locale::dayNames().size(), 7);
    QCOMPARE(text::Locale::dayName(1), u"الأحد"_s);
    QCOMPARE(text::Locale::dayName(7), u"السبت"_s);
    QCOMPARE(text::Locale::monthName(0), QString());
}

void TstDates::dayOfWeekStartsOnSunday_data()
{
    QTest::addColumn<QDate>("d");
    QTest::addColumn<int>("day");
    // QDate::dayOfWeek gives 7 for Sunday 5 January 2025, but text::dayOfWeek gives 1 because its
    // week starts on Sunday; Saturday is 7.
    QTest::newRow("sunday") << QDate(2025, 1, 5) << 1;
    QTest::newRow("monday") << QDate(2025, 1, 6) << 2;
    QTest::newRow("friday") << QDate(2025, 1, 10) << 6;
    QTest::newRow("saturday") << QDate(2025, 1, 11) << 7;
}

void TstDates::dayOfWeekStartsOnSunday()
{
    QFETCH(QDate, d);
    QFETCH(int, day);
    QCOMPARE(text::dayOfWeek(d), day);
}

void TstDates::encodeDate()
{
    QCOMPARE(text::encodeDate(2022, 12, 31), QDate(2022, 12, 31));
    QCOMPARE(text::encodeDate(2024, 2, 29), QDate(2024, 2, 29));
    // Invalid parts throw ConversionError instead of yielding an invalid QDate, including year 0.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::encodeDate(2023, 2, 29));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::encodeDate(2025, 13, 1));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, text::encodeDate(0, 1, 1));
}

void TstDates::monthBounds_data()
{
    QTest::addColumn<QDate>("d");
    QTest::addColumn<QDate>("nextFirst");
    QTest::addColumn<QDate>("previousLast");
    // In January the previous month is December of the previous year.
    QTest::newRow("january") << QDate(2025, 1, 10) << QDate(2025, 2, 1) << QDate(2024, 12, 31);
    QTest::newRow("december") << QDate(2025, 12, 15) << QDate(2026, 1, 1) << QDate(2025, 11, 30);
    QTest::newRow("march after short february") << QDate(2025, 3, 15) << QDate(2025, 4, 1) << QDate(2025, 2, 28);
    QTest::newRow("march in a leap year") << QDate(2024, 3, 1) << QDate(2024, 4, 1) << QDate(2024, 2, 29);
    // Century years are leap only when divisible by 400, so February 1900 ends on the 28th and
    // February 2000 on the 29th.
    QTest::newRow("1900 is not leap") << QDate(1900, 3, 31) << QDate(1900, 4, 1) << QDate(1900, 2, 28);
    QTest::newRow("2000 is leap") << QDate(2000, 3, 31) << QDate(2000, 4, 1) << QDate(2000, 2, 29);
    QTest::newRow("may after april") << QDate(2025, 5, 31) << QDate(2025, 6, 1) << QDate(2025, 4, 30);
    QTest::newRow("last day of january") << QDate(2025, 1, 31) << QDate(2025, 2, 1) << QDate(2024, 12, 31);
}

void TstDates::monthBounds()
{
    QFETCH(QDate, d);
    QFETCH(QDate, nextFirst);
    QFETCH(QDate, previousLast);
    QCOMPARE(text::firstDayOfNextMonth(d), nextFirst);
    QCOMPARE(text::lastDayOfPreviousMonth(d), previousLast);
}

void TstDates::serials_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDateTime>("dt");
    QTest::newRow("zero") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    // The whole part counts days from 30-12-1899 and the fraction is the time of day: 1.5 gives
    // 31-12-1899 at 12:00.
    QTest::newRow("noon next day") << 1.5 << QDateTime(QDate(1899, 12, 31), QTime(12, 0));
    // For -1.25 the day moves back one to 29-12 and the .25 still adds 06:00, so it does not floor
    // to 28-12 18:00.
    QTest::newRow("before zero") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    QTest::newRow("2025") << 45658.0 << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QTest::newRow("2025 evening") << 45658.75 << QDateTime(QDate(2025, 1, 1), QTime(18, 0));
    // 1/86400 of a day is one second.
    QTest::newRow("one second") << (45658.0 + 1.0 / 86400.0) << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1));
}

void TstDates::serials()
{
    QFETCH(double, serial);
    QFETCH(QDateTime, dt);
    QCOMPARE(text::serialToDateTime(serial), dt);
    // The serial must round-trip, with an error far below one second (about 1.16e-5 of a day).
    QCOMPARE(text::serialToDateTime(text::dateTimeToSerial(dt)), dt);
    QVERIFY(qAbs(text::dateTimeToSerial(dt) - serial) < 1e-9);
}

void TstDates::zeroDate()
{
    QCOMPARE(text::zeroDate(), QDate(1899, 12, 30));
    QVERIFY(text::isZeroDate(text::zeroDateTime()));
    QVERIFY(text::isZeroDate(text::serialToDateTime(0)));
    // Only midnight on 30-12-1899 counts as the zero date; a later time that day, or an invalid
    // value, does not.
    QVERIFY(!text::isZeroDate(QDateTime(QDate(1899, 12, 30), QTime(6, 0))));
    QVERIFY(!text::isZeroDate(QDateTime()));
    QCOMPARE(text::dateTimeToSerial(text::zeroDateTime()), 0.0);
}

void TstDates::issueLine()
{
    QCOMPARE(text::issueLine(u"الجلفة"_s, QDate(2025, 3, 7)), u" حرر بـ الجلفة في: 07-03-2025"_s);
    // An empty place leaves two blanks between "بـ" and "في".
    QCOMPARE(text::issueLine(QString(), QDate(2025, 3, 7)), u" حرر بـ  في: 07-03-2025"_s);
}

void TstDates::schoolYear_data()
{
    QTest::addColumn<QDate>("d");
    QTest::addColumn<QString>("usual");
    QTest::addColumn<QString>("reversed");
    // The school year begins on 1 September. The usual form writes the later year first, and
    // passing true reverses the order.
    QTest::newRow("15 September") << QDate(2025, 9, 15) << u"2026/2025"_s << u"2025/2026"_s;
    QTest::newRow("October") << QDate(2025, 10, 15) << u"2026/2025"_s << u"2025/2026"_s;
    QTest::newRow("20 December") << QDate(2025, 12, 20) << u"2026/2025"_s << u"2025/2026"_s;
    // January to August belong to the year that began the previous September.
    QTest::newRow("10 January") << QDate(2026, 1, 10) << u"2025/2026"_s << u"2026/2025"_s;
    QTest::newRow("March") << QDate(2026, 3, 15) << u"2025/2026"_s << u"2026/2025"_s;
    QTest::newRow("31 August") << QDate(2026, 8, 31) << u"2025/2026"_s << u"2026/2025"_s;
    // 1 September starts the next school year, while 31 August above still falls in the old one.
    QTest::newRow("1 September") << QDate(2026, 9, 1) << u"2027/2026"_s << u"2026/2027"_s;
}

void TstDates::schoolYear()
{
    QFETCH(QDate, d);
    QFETCH(QString, usual);
    QFETCH(QString, reversed);
    QCOMPARE(text::schoolYear(d), usual);
    QCOMPARE(text::schoolYear(d, true), reversed);
}

int runDatesTests(int argc, char** argv)
{
    TstDates t;
    // Returns QTest::qExec's result: zero only when every test passed.
    return QTest::qExec(&t, argc, argv);
}

#include "TstDates.moc"

void TstDates::todayOverride()
{
    // Read before the overrides, so the final check can tell that the real date is back.
    const QDate machine = QDate::currentDate();
    {
        text::TodayOverride outer(QDate(2025, 10, 15));
        QCOMPARE(text::today(), QDate(2025, 10, 15));
        {
            // Overrides nest: the inner one applies within its scope, and leaving that scope
            // brings back the outer date.
            text::TodayOverride inner(QDate(2026, 3, 15));
            QCOMPARE(text::today(), QDate(2026, 3, 15));
        }
        QCOMPARE(text::today(), QDate(2025, 10, 15));
    }
    // Either date is accepted, since midnight may pass while the test runs.
    QVERIFY(text::today() == machine || text::today() == QDate::currentDate());
}
