/*
 * Reads and writes dates as dd-mm-yyyy with the locale's separator, formats them by Delphi-style
 * patterns, and converts them to and from day serials counted from 30-12-1899. Parsing runs
 * through parseDate and parseTime, which accept only plain groups of digits and then rely on QDate
 * and QTime validity. strToDate and strToDateTime turn a refusal into a ConversionError. today()
 * answers a file-level fixed date while a TodayOverride sets one, and the machine's date
 * otherwise.
 */
#include "platform/text/Dates.h"

#include "platform/text/Error.h"
#include "platform/text/Locale.h"

#include <cmath>

namespace text {

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Zero-fills on the left up to width but never cuts, so year 12345 at width 4 stays five digits.
QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

QString invalidDateTime(const QString& s)
{
    return QStringLiteral("تاريخ وساعة غير صحيحين : %1").arg(s);
}

// Reads 1 to 4 digits; false when the text holds anything else.
bool readNumber(QStringView s, int& out)
{
    if (s.isEmpty() || s.size() > 4)
        return false;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    out = v;
    return true;
}

// Needs exactly three groups of 1 to 4 digits, day first, and only the whole text is trimmed:
// "5-3-2026" is 5 March 2026, while "31-02-2025" fails QDate's check.
bool parseDate(QStringView s, QDate& out)
{
    const auto parts = s.trimmed().split(Locale::kDateSeparator);
    if (parts.size() != 3)
        return false;
    int day = 0, month = 0, year = 0;
    if (!readNumber(parts[0], day) || !readNumber(parts[1], month) || !readNumber(parts[2], year))
        return false;
    // Only the group's length decides: "26" means 2026, but "0026" stays year 26.
    if (parts[2].size() <= 2)   // two-digit years: 00-49 are 2000-2049, 50-99 are 1950-1999
        year += year < 50 ? 2000 : 1900;
    const QDate d(year, month, day);
    if (!d.isValid() || year < 1)
        return false;
    out = d;
    return true;
}

// Takes hh:nn or hh:nn:ss; QTime then refuses values such as 24:00 or 12:60.
bool parseTime(QStringView s, QTime& out)
{
    const auto parts = s.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int h = 0, m = 0, sec = 0;
    if (!readNumber(parts[0], h) || !readNumber(parts[1], m))
        return false;
    if (parts.size() == 3 && !readNumber(parts[2], sec))
        return false;
    const QTime t(h, m, sec);
    if (!t.isValid())
        return false;
    out = t;
    return true;
}

} // namespace

namespace {
QDate fixedToday;
}

QDate today()
{
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

// Keeps the date in force before it so the destructor can restore it; nested overrides must end in
// reverse order.
TodayOverride::TodayOverride(const QDate& date) : previous(fixedToday)
{
    fixedToday = date;
}

TodayOverride::~TodayOverride()
{
    fixedToday = previous;
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QDateTime zeroDateTime()
{
    return QDateTime(zeroDate(), QTime(0, 0));
}

bool isZeroDate(const QDateTime& dt)
{
    return dt.isValid() && dt.date() == zeroDate() && dt.time().msecsSinceStartOfDay() == 0;
}

bool isZeroDate(const QDate& d)
{
    return d == zeroDate();
}

QString dateToStr(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return pad(d.day(), 2) + Locale::kDateSeparator + pad(d.month(), 2) + Locale::kDateSeparator
        + pad(d.year(), 4);
}

QString dateTimeToStr(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    QString s = dateToStr(dt.date());
    const QTime t = dt.time();
    if (t.msecsSinceStartOfDay() != 0)
        s += u' ' + pad(t.hour(), 2) + u':' + pad(t.minute(), 2) + u':' + pad(t.second(), 2);
    return s;
}

QDate strToDate(const QString& s)
{
    QDate d;
    if (!parseDate(s, d))
        throw ConversionError(invalidDateMessage(s));
    return d;
}

bool tryStrToDate(const QString& s, QDate& out)
{
    return parseDate(s, out);
}

// The text before the first blank is the date and the rest is the time, with midnight when there
// is no time: "05-03-2026 8:30" gives 08:30:00.
QDateTime strToDateTime(const QString& s)
{
    const QStringView t = QStringView(s).trimmed();
    const qsizetype blank = t.indexOf(u' ');
    QDate d;
    QTime time(0, 0);
    const bool ok = blank < 0 ? parseDate(t, d)
                              : parseDate(t.left(blank), d) && parseTime(t.mid(blank + 1).trimmed(), time);
    if (!ok)
        throw ConversionError(blank < 0 ? invalidDateMessage(s) : invalidDateTime(s));
    return QDateTime(d, time);
}

// Walks the format once, merging a run of the same letter in either case into one token. lastToken
// keeps the previous specifier so that "hh:mm" writes minutes.
QString formatDateTime(const QString& format, const QDateTime& dt, Slash slash)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    QChar lastToken;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format.at(i);
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // format.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        QChar token = c.toUpper();
        qsizetype count = 1;
        while (i + count < n && format.at(i + count).toUpper() == token && token.isLetter())
            ++count;
        const bool isSpecifier = token == u'D' || token == u'M' || token == u'Y' || token == u'H'
            || token == u'N' || token == u'S' || token == u'Z';
        if (isSpecifier) {
            // "m" right after an hour specifier means minutes.
            if (token == u'M' && lastToken == u'H' && count <= 2)
                token = u'N';
            // Only specifiers set lastToken, so the colon in "h:m" does not break the link, while
            // "hh mmmm" still writes a month name because its run is longer than two.
            lastToken = token;
        }
        switch (isSpecifier ? token.unicode() : 0) {
        case u'D':
            // One or two d's pad the day to that width, three or four give the weekday name, and
            // five or more give the whole dd-mm-yyyy date.
            if (count <= 2)
                out += pad(d.day(), int(count));
            else if (count <= 4)
                out += Locale::dayName(dayOfWeek(d));
            else
                out += dateToStr(d);
            break;
        case u'M':
            if (count <= 2)
                out += pad(d.month(), int(count));
            else
                out += Locale::monthName(d.month());   // short and long names are the same
            break;
        case u'Y':
            // yy gives the last two digits, so 2026 is 26; three or more y's give all four.
            out += count <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            break;
        case u'H':
            out += pad(t.hour(), count >= 2 ? 2 : 1);
            break;
        case u'N':
            out += pad(t.minute(), count >= 2 ? 2 : 1);
            break;
        case u'S':
            out += pad(t.second(), count >= 2 ? 2 : 1);
            break;
        case u'Z':
            out += pad(t.msec(), count >= 3 ? 3 : 1);
            break;
        default:
            // "/" stands for the date separator unless told otherwise; all else is literal.
            for (qsizetype k = 0; k < count; ++k)
                out += c == u'/' && slash == Slash::DateSeparator ? Locale::kDateSeparator : c;
            break;
        }
        i += count;
    }
    return out;
}

QString formatDate(const QString& format, const QDate& d, Slash slash)
{
    return formatDateTime(format, QDateTime(d, QTime(0, 0)), slash);
}

QString invalidDateMessage(const QString& typed)
{
    return QStringLiteral("تاريخ غير صحيح : %1").arg(typed);
}

bool withinTypedYears(const QDate& d)
{
    return d.isValid() && d.year() >= kFirstTypedYear && d.year() <= kLastTypedYear;
}

int yearOf(const QDate& d)
{
    return d.year();
}

int monthOf(const QDate& d)
{
    return d.month();
}

int dayOf(const QDate& d)
{
    return d.day();
}

int dayOfWeek(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;   // Qt: Monday = 1 ... Sunday = 7
}

QDate encodeDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    // Also throws for years outside 1 to 9999, which QDate alone would accept.
    if (!d.isValid() || year < 1 || year > 9999)
        throw ConversionError(QStringLiteral("ليس تاريخا موجودا"));
    return d;
}

QDate firstDayOfNextMonth(const QDate& d)
{
    return QDate(d.year(), d.month(), 1).addMonths(1);
}

QDate lastDayOfPreviousMonth(const QDate& d)
{
    return QDate(d.year(), d.month(), 1).addDays(-1);
}

double dateTimeToSerial(const QDateTime& dt)
{
    const qint64 days = dt.date().toJulianDay() - zeroDate().toJulianDay();
    // The time is its share of 86,400,000 ms: 31-12-1899 12:00 gives 1.5, and 29-12-1899 06:00
    // gives -1 - 0.25 = -1.25.
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before 30-12-1899 the day counts down while the time still counts up from midnight.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// Reverses dateTimeToSerial: the whole part is the day and the magnitude of the rest is the time,
// so -1.25 gives 29-12-1899 06:00. NaN or infinity gives an invalid, NULL date-time.
QDateTime serialToDateTime(double serial)
{
    if (!std::isfinite(serial))
        return QDateTime();
    const double days = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - days) * double(kMsPerDay));
    qint64 day = qint64(days);
    if (ms >= kMsPerDay) {   // rounding reached the next midnight
        // 1.9999999999 rounds to a full 86,400,000 ms and becomes day 2 at 00:00; on negative
        // serials the carry moves one day further back.
        ms -= kMsPerDay;
        day += serial >= 0 ? 1 : -1;
    }
    return QDateTime(zeroDate().addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString issueLine(const QString& commune, const QDate& d)
{
    return QStringLiteral(" حرر بـ ") + commune + QStringLiteral(" في: ") + dateToStr(d);
}

QString schoolYear(const QDate& d, bool reversed)
{
    const int year = d.year();
    // September starts the school year: September 2025 pairs with 2026, and May 2026 with 2025.
    const int other = d.month() >= 9 ? year + 1 : year - 1;
    const QString a = QString::number(other).rightJustified(4, u'0');
    const QString b = QString::number(year).rightJustified(4, u'0');
    return reversed ? b + u'/' + a : a + u'/' + b;
}

} // namespace text
