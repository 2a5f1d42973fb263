#pragma once
// Dates and times the way the program reads and writes them.
// A date-time is a QDateTime in local "floating" time; serial 0 is 30-12-1899 00:00,
// the zero value that insertion defaults write and that stays distinct from NULL.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace text {

QDate today();                                      // the calendar date (see TodayOverride)
QDate zeroDate();                                   // 30-12-1899
QDateTime zeroDateTime();
bool isZeroDate(const QDateTime& dt);               // exactly serial 0 (30-12-1899 00:00)
bool isZeroDate(const QDate& d);

QString dateToStr(const QDate& d);                  // "dd-mm-yyyy"
QString dateTimeToStr(const QDateTime& dt);         // date, plus " hh:nn:ss" only when the time is not 0
QDate strToDate(const QString& s);                  // throws ConversionError
bool tryStrToDate(const QString& s, QDate& out);
QDateTime strToDateTime(const QString& s);          // "dd-mm-yyyy[ hh:nn[:ss]]"; throws ConversionError

// What a format's "/" writes: the date separator ("-"), as in the regional settings, or a slash,
// where a document prints the month and the year with a slash between them ("ديسمبر/2026").
enum class Slash { DateSeparator, Literal };

// Delphi-style FormatDateTime: d dd ddd/dddd (day name) m mm mmm mmmm yy yyy yyyy h hh n nn s ss
// z zzz, case-insensitive; "m" after "h" means minutes; "/" as `slash` says; quoted text and
// other characters are literal. An invalid (NULL) date gives an empty text.
QString formatDateTime(const QString& format, const QDateTime& dt, Slash slash = Slash::DateSeparator);
QString formatDate(const QString& format, const QDate& d, Slash slash = Slash::DateSeparator);

// The refusal of a typed text that is no date, in the program's language: "تاريخ غير صحيح : 31-02-2025".
QString invalidDateMessage(const QString& typed);

// The years a date typed by the user may have: a year before 1900 or after 2100 is a slip of the
// keys, refused (invalidDateMessage) wherever a typed date would be stored: the date boxes and
// the date cells of the grids. Dates the program writes itself (the zero date) are not typed.
constexpr int kFirstTypedYear = 1900;
constexpr int kLastTypedYear = 2100;
bool withinTypedYears(const QDate& d);

int yearOf(const QDate& d);
int monthOf(const QDate& d);
int dayOf(const QDate& d);
int dayOfWeek(const QDate& d);                      // Sunday = 1 ... Saturday = 7
QDate encodeDate(int year, int month, int day);     // throws ConversionError on an invalid date
QDate firstDayOfNextMonth(const QDate& d);         // December wraps to 1 January of the next year
QDate lastDayOfPreviousMonth(const QDate& d);      // January wraps to 31 December; 28/29 February

double dateTimeToSerial(const QDateTime& dt);       // days since 30-12-1899, time as fraction
QDateTime serialToDateTime(double serial);

// The issue line of documents: " حرر بـ " + commune + " في: " + "dd-mm-yyyy".
QString issueLine(const QString& commune, const QDate& d);
// The school-year text after "السنة الدراسية :": the other year of the school year (year + 1 from
// September to December, year - 1 otherwise), "/", the year of d: October 2025 -> "2026/2025".
// The schooling-grant list writes them the other way round: reversed -> "2025/2026".
QString schoolYear(const QDate& d, bool reversed = false);

// Fixes the date that today() answers while it lives (tests of dated documents); restores the
// previous answer when it ends. Without one, today() is the machine's calendar date.
class TodayOverride
{
public:
    explicit TodayOverride(const QDate& date);
    ~TodayOverride();
    TodayOverride(const TodayOverride&) = delete;
    TodayOverride& operator=(const TodayOverride&) = delete;

private:
    QDate previous;
};

} // namespace text
