// The annual accounts' plain rules: the fiscal year, the remaining-to-collect totals, the cover
// of either account and the texts of the council minutes.
#include "TstAnnual.h"

#include "annual/AccountFrame.h"
#include "annual/AnnualAccounts.h"
#include "annual/Minutes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sakamoto's weekday, 0 = Sunday, apart from Qt's calendar.
int weekday(int y, int m, int d)
{
    // Per-month offsets. January and February count as months of the previous year. Worked: for 5
    // January 2025, y = 2024, so 2024 + 506 − 20 + 5 + 0 + 5 = 2520, and 2520 % 7 = 0, the first
    // name in kWeekdays.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3)
        y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Indexed by weekday's result, 0 first.
const QStringList kWeekdays = {u"الأحد"_s,  u"الاثنين"_s, u"الثلاثاء"_s, u"الأربعاء"_s,
                               u"الخميس"_s, u"الجمعة"_s,  u"السبت"_s};

using Rows = std::vector<annual::RemainingRow>;

} // namespace

// Lets a vector of rows be a QTest data column.
Q_DECLARE_METATYPE(Rows)

void TstRules::fiscalYear()
{
    // Any date in 2025 (its first day, a middle day, its last) falls in fiscal year 2024.
    QCOMPARE(annual::fiscalYear(QDate(2025, 3, 15)), 2024);
    QCOMPARE(annual::fiscalYear(QDate(2025, 1, 1)), 2024);
    QCOMPARE(annual::fiscalYear(QDate(2025, 12, 31)), 2024);
}

void TstRules::remainingTotals_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("totals"); // Edit2, Edit4, Edit5, Edit6, Edit7
    // Today is in 2025: 2024 is the fiscal year.
    QTest::newRow("empty") << Rows{} << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0.00"_s, u"0.00"_s};
    QTest::newRow("fiscal year") << Rows{{2024, 1500.5, 0}}
                                 << QStringList{u"1500.5"_s, u"0"_s, u"1500.5"_s, u"1,500.50"_s, u"0.00"_s};
    // Rows of an earlier year, or of the current year, count in Edit2 but not in Edit5, which
    // takes only the fiscal year.
    QTest::newRow("earlier year") << Rows{{2023, 1200, 0}}
                                  << QStringList{u"1200"_s, u"0"_s, u"0"_s, u"1,200.00"_s, u"0.00"_s};
    QTest::newRow("current year") << Rows{{2025, 800, 0}}
                                  << QStringList{u"800"_s, u"0"_s, u"0"_s, u"800.00"_s, u"0.00"_s};
    // A cancellation counts in Edit4 and Edit7 and never reduces the amounts.
    QTest::newRow("cancellation") << Rows{{2024, 1000, 250.25}}
                                  << QStringList{u"1000"_s, u"250.25"_s, u"1000"_s, u"1,000.00"_s,
                                                 u"250.25"_s};
    // Each step goes through the shortest 15-digit text: 0.1 + 0.2 is held as 0.3.
    QTest::newRow("running text") << Rows{{2024, 0.1, 0}, {2024, 0.2, 0}, {2022, 1234567.891, 0.05}}
                                  << QStringList{u"1234568.191"_s, u"0.05"_s, u"0.3"_s, u"1,234,568.19"_s,
                                                 u"0.05"_s};
}

void TstRules::remainingTotals()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, totals);
    // 2025 is passed as the current year, so 2024 is the fiscal year.
    const annual::RemainingTotals t = annual::remainingTotals(rows, 2025);
    QCOMPARE((QStringList{t.edit2, t.edit4, t.edit5, t.edit6(), t.edit7()}), totals);
}

void TstRules::cover_data()
{
    QTest::addColumn<bool>("handover");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("departing");
    QTest::addColumn<QStringList>("cells"); // 988 987 986 | 993 992 991
    // With no handover the current name covers the whole year, and the second group's cells stay
    // empty.
    QTest::newRow("no handover") << false << QDate(2024, 6, 30) << u"سعيد"_s
                                 << QStringList{u"بلقاسم يوسف"_s, u"من: 01-01-2024"_s, u"إلى: 31-12-2024"_s,
                                                QString(),        QString(),           QString()};
    // The second period starts the day after the handover date. On the year's last day that next
    // day falls in the following year, while the end stays at the year's close.
    QTest::newRow("30 June") << true << QDate(2024, 6, 30) << u"سعيد مراد"_s
                             << QStringList{u"سعيد مراد"_s,   u"من: 01-01-2024"_s, u"إلى :30-06-2024"_s,
                                            u"بلقاسم يوسف"_s, u"من :01-07-2024"_s, u"إلى 31-12-2024"_s};
    QTest::newRow("31 December") << true << QDate(2024, 12, 31) << u"سعيد مراد"_s
                                 << QStringList{u"سعيد مراد"_s,   u"من: 01-01-2024"_s, u"إلى :31-12-2024"_s,
                                                u"بلقاسم يوسف"_s, u"من :01-01-2025"_s, u"إلى 31-12-2024"_s};
    // An empty departing name leaves its cell empty, but the year is still split at the date.
    QTest::newRow("empty name") << true << QDate(2024, 3, 1) << QString()
                                << QStringList{QString(),        u"من: 01-01-2024"_s, u"إلى :01-03-2024"_s,
                                               u"بلقاسم يوسف"_s, u"من :02-03-2024"_s, u"إلى 31-12-2024"_s};
}

void TstRules::cover()
{
    QFETCH(bool, handover);
    QFETCH(QDate, date);
    QFETCH(QString, departing);
    QFETCH(QStringList, cells);
    // The last argument is the current name, printed for the whole year or for the period after
    // the handover.
    const annual::CellTexts got = annual::coverCells(2024, {handover, date, departing}, u"بلقاسم يوسف"_s);
    QStringList texts;
    for (const char16_t* name : {u"TableCell988", u"TableCell987", u"TableCell986", u"TableCell993",
                                 u"TableCell992", u"TableCell991"})
        texts << annual::cellText(got, QString::fromUtf16(name));
    QCOMPARE(texts, cells);
    // Six cells come out even with no handover; three of them are then empty.
    QCOMPARE(int(got.size()), 6);
}

void TstRules::minutesTexts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<QString>("council");
    QTest::newRow("14:30 secondary") << QDate(2025, 1, 5) << QTime(14, 30) << true << u"الأحد، 5 جانفي 2025"_s
                                     << u" الثانية و ثلاثون دقيقة "_s << u"مجلس التوجيه و التسيير"_s;
    // The 12:00 and 00:30 rows share their hour words, so midnight is read as twelve. The 45
    // seconds of the 12:00 row are not spelled.
    QTest::newRow("12:00") << QDate(2025, 6, 12) << QTime(12, 0, 45) << true << u"الخميس، 12 جوان 2025"_s
                           << u" الثانية عشرة تماماً "_s << u"مجلس التوجيه و التسيير"_s;
    QTest::newRow("19:05") << QDate(2024, 12, 31) << QTime(19, 5) << true << u"الثلاثاء، 31 ديسمبر 2024"_s
                           << u" السابعة و خمسة دقيقة "_s << u"مجلس التوجيه و التسيير"_s;
    QTest::newRow("00:30") << QDate(2025, 2, 28) << QTime(0, 30) << true << u"الجمعة، 28 فيفري 2025"_s
                           << u" الثانية عشرة و ثلاثون دقيقة "_s << u"مجلس التوجيه و التسيير"_s;
    QTest::newRow("middle cycle, 03:59")
        << QDate(2025, 3, 1) << QTime(3, 59) << false << u"السبت، 1 مارس 2025"_s
        << u" الثلاثة و تسعة وخمسون دقيقة "_s << u"مجلس التربية و التسيير"_s;
}

void TstRules::minutesTexts()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(bool, secondary);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    QFETCH(QString, council);
    // The expected date text must begin with the weekday computed independently of Qt, followed by
    // the Arabic comma.
    QVERIFY(dateText.startsWith(kWeekdays[weekday(date.year(), date.month(), date.day())] + u"،"_s));
    QCOMPARE(annual::minutesDateText(date), dateText);
    QCOMPARE(annual::minutesTimeText(time), timeText);

    annual::MinutesInput in;
    in.date = date;
    in.time = time;
    in.secondary = secondary;
    in.director = u"زهرة بن عيسى"_s;
    // Twelve numbered members, so each can be traced to its cell.
    for (int i = 0; i < 12; ++i)
        in.members[size_t(i)] = u"عضو %1"_s.arg(i + 1);
    const annual::CellTexts cells = annual::minutesCells(in);
    QCOMPARE(annual::cellText(cells, u"memo2"_s), council);
    QCOMPARE(annual::cellText(cells, u"memo4"_s), u" في دورته بتاريخ "_s + date.toString(u"dd-MM-yyyy"_s));
    QCOMPARE(annual::cellText(cells, u"memo5"_s), u"في يوم  "_s + dateText + u"... وعلى الساعة : "_s +
                                                      timeText + u" ... إجتمع أعضاء مجلس "_s + council +
                                                      u" تحت رئاسة السيد(ة) زهرة بن عيسى مدير(ة) المؤسسة"_s);
    // Each member control's text goes to its own cell.
    const QStringList expected = {u"TableCell11"_s, u"TableCell21"_s, u"TableCell8"_s,  u"TableCell18"_s,
                                  u"TableCell20"_s, u"TableCell24"_s, u"TableCell67"_s, u"TableCell70"_s,
                                  u"TableCell30"_s, u"TableCell62"_s, u"TableCell34"_s, u"TableCell32"_s};
    // Member i must appear in the i-th expected cell and nowhere else.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(annual::cellText(cells, expected[i]), u"عضو %1"_s.arg(i + 1));
}
