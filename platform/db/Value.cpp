/*
 * Converts field values between the program's kinds and the form kept in database columns, and
 * compares them. The to* functions turn any Value into one kind, with null giving that kind's
 * zero. coerce fits an assigned value to a field type, toStorage builds what is written to a
 * column, and fromStorage reads a column back, throwing ConversionError when the stored value
 * cannot belong to that type. compareValues gives the ordering used for sorting and master-detail
 * links. typeFromDeclared maps a declared column type to a FieldType.
 */
#include "platform/db/Value.h"

#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QHash>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Bool counts as integral, so true becomes 1 in toInteger and one unit in toCurrency.
bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The serials of a date column: from 1 January 0001 to the end of 9999 (day 0 is 30-12-1899).
constexpr double kFirstSerial = -693593.0;
constexpr double kLastSerial = 2958466.0;

} // namespace

QDateTime storedDateTime(QByteArrayView s)
{
    // Local date-times are costly to build and a table repeats few distinct dates: keep the
    // recent ones (single thread: the program's one database thread).
    thread_local QHash<QByteArray, QDateTime> cache;
    // The lookup key only refers to s's bytes without copying them; the bytes are copied with
    // toByteArray only when a new entry is inserted.
    const auto hit = cache.constFind(QByteArray::fromRawData(s.data(), s.size()));
    if (hit != cache.constEnd())
        return hit.value();
    // num reads len decimal digits starting at from; any non-digit clears ok and returns 0. For
    // example, "0715" gives 715.
    auto num = [&](qsizetype from, qsizetype len, bool& ok) {
        int n = 0;
        for (qsizetype i = from; i < from + len; ++i) {
            const char c = s.at(i);
            if (c < '0' || c > '9') {
                ok = false;
                return 0;
            }
            n = n * 10 + (c - '0');
        }
        return n;
    };
    // The fast path takes only "yyyy-MM-dd" (10 characters) or "yyyy-MM-dd HH:mm:ss" (19
    // characters) with the dashes and colons in place. The character between date and time is not
    // checked.
    bool ok = (s.size() == 10 || (s.size() == 19 && s.at(13) == ':' && s.at(16) == ':'))
              && s.at(4) == '-' && s.at(7) == '-';
    if (ok) {
        const int y = num(0, 4, ok), m = num(5, 2, ok), d = num(8, 2, ok);
        int hh = 0, mm = 0, ss = 0;
        if (ok && s.size() == 19) {
            hh = num(11, 2, ok);
            mm = num(14, 2, ok);
            ss = num(17, 2, ok);
        }
        if (ok) {
            const QDate date(y, m, d);
            const QTime time(hh, mm, ss);
            // A date such as month 13 or 30 February is not valid here and falls through to the
            // slower parsers instead of failing at once.
            if (date.isValid() && time.isValid()) {
                const QDateTime dt(date, time);
                // The cache is emptied whole once it passes 4096 entries, which bounds its size
                // without tracking use.
                if (cache.size() > 4096)
                    cache.clear();
                cache.insert(s.toByteArray(), dt);
                return dt;
            }
        }
    }
    // Files written by other tools: ISO with a "T", or the program's own day-month-year text.
    const QString t = QString::fromUtf8(s.data(), s.size()).trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        QDate d;
        if (text::tryStrToDate(t, d))
            dt = QDateTime(d, QTime(0, 0));
        else
            dt = text::strToDateTime(t);   // throws when it is no date at all
    }
    // Rebuilding from date and time drops any offset given in ISO text, so the result is local
    // time like the fast path.
    return QDateTime(dt.date(), dt.time());
}

bool isCurrency(const Value& v)
{
    return v.metaType() == QMetaType::fromType<text::Currency>();
}

qint64 toInteger(const Value& v)
{
    if (isNull(v))
        return 0;
    if (isIntegral(v))
        return v.toLongLong();
    // Reals round to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (isFloating(v))
        return qint64(std::llround(v.toDouble()));
    if (isCurrency(v))
        return qint64(std::llround(v.value<text::Currency>().toDouble()));
    if (v.typeId() == QMetaType::QString)
        return text::strToInt(v.toString().trimmed());
    return v.toLongLong();
}

double toDouble(const Value& v)
{
    if (isNull(v))
        return 0.0;
    if (isCurrency(v))
        return v.value<text::Currency>().toDouble();
    if (v.typeId() == QMetaType::QString)
        return text::strToFloat(v.toString().trimmed());
    // Date-times become serial day numbers, so they compare with numbers.
    if (v.typeId() == QMetaType::QDateTime)
        return text::dateTimeToSerial(v.toDateTime());
    return v.toDouble();
}

text::Currency toCurrency(const Value& v)
{
    if (isNull(v))
        return {};
    if (isCurrency(v))
        return v.value<text::Currency>();
    // An integer goes through fromUnits, unlike the raw 1/10000 count that storage holds.
    if (isIntegral(v))
        return text::Currency::fromUnits(v.toLongLong());
    if (v.typeId() == QMetaType::QString)
        return text::strToCurr(v.toString().trimmed());
    return text::Currency::fromDouble(v.toDouble());
}

text::Quantity toQuantity(const Value& v)
{
    if (isNull(v))
        return {};
    // A currency's raw count is carried over as the quantity's raw value, with no pass through
    // double.
    if (isCurrency(v))
        return text::Quantity::fromRaw(v.value<text::Currency>().raw());
    if (isIntegral(v))
        return text::Quantity::fromUnits(v.toLongLong());
    return text::Quantity::fromDouble(toDouble(v));
}

bool toBoolean(const Value& v)
{
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Only "true" or "false" in any case, "1", "0" or blank text are accepted; other text,
        // such as "yes", throws.
        if (s.compare(u"true"_s, Qt::CaseInsensitive) == 0 || s == u"1"_s)
            return true;
        if (s.compare(u"false"_s, Qt::CaseInsensitive) == 0 || s == u"0"_s || s.isEmpty())
            return false;
        throw text::ConversionError(u"لا يقبل هذا الحقل إلا نعم أو لا : %1"_s.arg(s));
    }
    if (isCurrency(v))
        return v.value<text::Currency>().raw() != 0;
    return v.toBool();
}

std::optional<QDate> storedDay(const Value& v)
{
    if (isNull(v))
        return std::nullopt;
    if (const QDate day = toDateTime(v).date(); day.isValid())
        return day;
    return std::nullopt;
}

QDateTime toDateTime(const Value& v)
{
    // Null and blank text give text::zeroDateTime rather than an invalid date-time.
    if (isNull(v))
        return text::zeroDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return text::zeroDateTime();
        return text::strToDateTime(s);
    }
    return text::serialToDateTime(toDouble(v));
}

QString toText(const Value& v)
{
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        // Booleans are written as "True" or "False", which toBoolean reads back.
        return v.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::Double:
    case QMetaType::Float:
        return text::floatToStr(v.toDouble());
    case QMetaType::QDateTime:
        return text::dateTimeToStr(v.toDateTime());
    case QMetaType::QDate:
        return text::dateToStr(v.toDate());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    if (isIntegral(v))
        return text::intToStr(v.toLongLong());
    if (isCurrency(v))
        return text::floatToStr(v.value<text::Currency>().toDouble());
    return v.toString();
}

Value coerce(const Value& v, FieldType type)
{
    if (isNull(v))
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    // Blank text is null for every non-text field, so clearing a number field empties it instead
    // of failing to parse. Text fields keep blank text as given.
    if (isText && type != FieldType::Text && type != FieldType::Memo && v.toString().trimmed().isEmpty())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return isText ? v : Value(toText(v));
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc: {
        // The range is checked for the column's width before narrowing to int, so 40000 assigned
        // to an Int16 field throws instead of wrapping.
        return Value(int(storedWholeNumber(toInteger(v), type)));
    }
    case FieldType::Double:
        return Value(toDouble(v));
    case FieldType::Quantity:
        return quantityValue(toQuantity(v));
    case FieldType::Currency:
        return currencyValue(toCurrency(v));
    case FieldType::DateTime:
        return Value(toDateTime(v));
    case FieldType::Boolean:
        return Value(toBoolean(v));
    case FieldType::Blob:
        return Value(v.toByteArray());
    }
    return v;
}

Value toStorage(const Value& v, FieldType type)
{
    if (isNull(v))
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return Value(toText(v));
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
        return Value(toInteger(v));
    case FieldType::Double:
        return Value(toDouble(v));
    case FieldType::Quantity:
        return quantityValue(toQuantity(v));
    case FieldType::Currency:
        // Currency is written as its raw 1/10000 count, an integer; fromStorage's Currency branch
        // reads that count back from a whole-number value.
        return Value(toCurrency(v).raw());
    case FieldType::DateTime:
        // Date-times go out as fixed 19-character text, the form storedDateTime parses without the
        // slower fallbacks.
        return Value(toDateTime(v).toString(u"yyyy-MM-dd HH:mm:ss"_s));
    case FieldType::Boolean:
        return Value(qint64(toBoolean(v) ? 1 : 0));
    case FieldType::Blob:
        return Value(v.toByteArray());
    }
    return v;
}

qint64 storedWholeNumber(qint64 n, FieldType type)
{
    // Int16 holds -32768 to 32767; Int32 and AutoInc hold the int range.
    const qint64 lo = type == FieldType::Int16 ? -32768 : INT_MIN;
    const qint64 hi = type == FieldType::Int16 ? 32767 : INT_MAX;
    if (n < lo || n > hi)
        throw text::ConversionError(u"لا يحفظ هذا الحقل إلا عددا من %1 إلى %2 : %3"_s.arg(lo).arg(hi).arg(n));
    return n;
}

Value fromStorage(const Value& raw, FieldType type)
{
    if (isNull(raw))
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return raw.typeId() == QMetaType::QString ? raw : Value(toText(raw));
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
        if (raw.typeId() == QMetaType::LongLong)
            return Value(int(storedWholeNumber(raw.toLongLong(), type)));
        if (isFloating(raw)) {
            // The engine keeps a whole number given as a real in a whole-number column as an
            // integer: a real left there has a fraction, or is beyond any integer.
            const double d = raw.toDouble();
            if (!std::isfinite(d) || d != std::trunc(d))
                throw text::ConversionError(u"ليس عددا صحيحا : %1"_s.arg(text::floatToStr(d)));
            // Reals beyond ±9e18 become the qint64 extremes before the cast, so the cast stays
            // defined and storedWholeNumber throws its range error. For example, 3.0 gives 3, and
            // 1e20 gives LLONG_MAX, which throws.
            return Value(int(storedWholeNumber(std::fabs(d) < 9e18 ? qint64(d) : (d > 0 ? LLONG_MAX : LLONG_MIN), type)));
        }
        return Value(int(storedWholeNumber(toInteger(raw), type)));
    case FieldType::Double:
        return raw.typeId() == QMetaType::QString ? Value(toDouble(raw)) : Value(raw.toDouble());
    case FieldType::Quantity:
        return quantityValue(toQuantity(raw));
    case FieldType::Currency:
        // The column holds the count of 1/10000 units, a whole number: a real there is none
        // (12.5 would be 0.0013, 1e19 beyond every amount).
        if (raw.typeId() == QMetaType::LongLong)
            return currencyValue(text::Currency::fromRaw(raw.toLongLong()));
        if (isFloating(raw))
            throw text::ConversionError(u"ليس مبلغا يحسبه البرنامج"_s);
        // Any other kind, such as text, is parsed with strToCurr.
        return currencyValue(text::strToCurr(raw.toString()));
    case FieldType::DateTime:
        // Text goes through storedDateTime; anything else is a serial checked against the column's
        // date range before conversion.
        if (raw.typeId() == QMetaType::QString)
            return Value(storedDateTime(raw.toString().toLatin1()));
        // The negated test also rejects NaN, which fails both comparisons.
        if (const double serial = raw.toDouble(); !(serial >= kFirstSerial && serial < kLastSerial))
            throw text::ConversionError(u"ليس تاريخا موجودا"_s);
        return Value(text::serialToDateTime(raw.toDouble()));
    case FieldType::Boolean:
        return Value(toBoolean(raw));
    case FieldType::Blob:
        return Value(raw.toByteArray());
    }
    return raw;
}

// Ordering and link comparisons: numbers numerically, dates chronologically, text by code
// point, binary values byte by byte; NULL before everything.
int compareValues(const Value& a, const Value& b)
{
    // Null equals null and sorts before any value.
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QStringView(a.toString()).compare(QStringView(b.toString()));
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Pictures and other binary values: byte by byte, a shorter prefix first.
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray) {
        const int c = QByteArrayView(a.toByteArray()).compare(QByteArrayView(b.toByteArray()));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (isCurrency(a) && isCurrency(b)) {
        const qint64 x = a.value<text::Currency>().raw(), y = b.value<text::Currency>().raw();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // When only one side is text, both sides go through toText, so 10 and "9" compare as text and
    // 10 comes first.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QStringView(toText(a)).compare(QStringView(toText(b)));
    // Everything else, mixed integers, reals and date-times included, compares as doubles, with
    // date-times as serials.
    const double x = toDouble(a), y = toDouble(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

FieldType typeFromDeclared(const QString& declaredType, bool autoIncrement, int* size)
{
    const QString t = declaredType.trimmed().toUpper();
    if (size)
        *size = 0;
    auto has = [&](const char16_t* word) { return t.contains(QStringView(word)); };
    // autoIncrement wins over any declared type.
    if (autoIncrement)
        return FieldType::AutoInc;
    // The order of tests decides overlapping names: "VARCHAR" hits CHAR, "SMALLINT" is tested
    // before INT, "BIGINT" becomes Int32, and "DATETIME" reaches DATE.
    if (has(u"CHAR")) {
        const qsizetype open = t.indexOf(u'('), close = t.indexOf(u')');
        // The size is read between the first parentheses, so "VARCHAR(40)" gives 40; text that is
        // not a number gives 0.
        if (size && open > 0 && close > open)
            *size = t.mid(open + 1, close - open - 1).trimmed().toInt();
        return FieldType::Text;
    }
    if (has(u"LONGTEXT") || has(u"TEXT") || has(u"MEMO") || has(u"CLOB"))
        return FieldType::Memo;
    if (has(u"SMALLINT"))
        return FieldType::Int16;
    if (has(u"BOOL") || has(u"BIT"))
        return FieldType::Boolean;
    if (has(u"INT"))
        return FieldType::Int32;
    if (has(u"CURRENCY") || has(u"MONEY") || has(u"DECIMAL"))
        return FieldType::Currency;
    if (has(u"DOUBLE") || has(u"REAL") || has(u"FLOAT") || has(u"NUMERIC"))
        return FieldType::Double;
    if (has(u"DATE") || has(u"TIME"))
        return FieldType::DateTime;
    // An empty declared type maps to Blob, while any name matching no test falls back to Memo.
    if (has(u"BLOB") || t.isEmpty())
        return FieldType::Blob;
    return FieldType::Memo;
}

} // namespace db
