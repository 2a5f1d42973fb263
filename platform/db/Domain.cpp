/*
 * Checks a value against the domain declared on its field and words the refusal. domainRefusal
 * reads the value by the domain's kind: numbers and amounts as fixed-point Currency with a count
 * of decimals, dates through toDateTime, date texts by pattern and names by letters. A refused
 * value gets domainMessage's text, and requireInDomain throws that as a data error. The sum
 * functions judge a computed figure after a step and let one that already stood outside pass when
 * the step takes it no farther out. sumsRefusal pairs each figure with its earlier reading by
 * field and key.
 */
#include "platform/db/Domain.h"

#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/Value.h"
#include "platform/text/Dates.h"
#include "platform/text/DecimalDigits.h"
#include "platform/text/Numbers.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace db {

namespace {

QString decimalsWords(int decimals)
{
    if (decimals == 1)
        return u"برقم واحد بعد الفاصلة على الأكثر"_s;
    if (decimals == 2)
        return u"برقمين بعد الفاصلة على الأكثر"_s;
    // Counts other than 1 or 2 use the general wording with the number filled in.
    return u"بـ %1 أرقام بعد الفاصلة على الأكثر"_s.arg(decimals);
}

QString moneyText(text::Currency c)
{
    return text::formatCurrency(u"#,##0.00"_s, c);
}

// The decimals a double carries as the program reads it (15 significant digits): a binary hair
// of a sum (0.1 + 0.2) carries none.
int decimalsOf(double x)
{
    const text::detail::DecimalDigits d = text::detail::decimalOf(x);
    // A negative exponent gives the count of decimals, so an exponent of -3 gives 3. A zero value
    // or a non-negative exponent gives 0.
    return d.isZero() || d.exponent >= 0 ? 0 : -d.exponent;
}

// A number as the domain compares it, with the text naming it; false when it is no finite
// number at all.
bool numberOf(const Value& v, text::Currency& c, int& decimals, QString& shown)
{
    // A Currency is already fixed point with 4 decimals, so its decimals are counted from the raw
    // scaled digits and never exceed 4.
    if (isCurrency(v)) {
        c = v.value<text::Currency>();
        const text::detail::DecimalDigits d = text::detail::decimalOfScaled(c.raw(), 4);
        decimals = d.isZero() || d.exponent >= 0 ? 0 : -d.exponent;
        shown = text::currToStr(c);
        return true;
    }
    double x = 0;
    // A value that cannot be read as a number is shown as its own text and refused.
    try {
        x = toDouble(v);
    } catch (const text::Error&) {
        shown = toText(v);
        return false;
    }
    shown = text::floatToStr(x);
    // Beyond what a fixed-point amount holds: no domain takes it.
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e14)
        return false;
    c = text::Currency::fromDouble(x);
    decimals = decimalsOf(x);
    return true;
}

bool insideBounds(const Domain& d, text::Currency c)
{
    // With aboveLeast, least itself is refused. For example, least 0 refuses 0 but takes 0.01, if
    // most allows it.
    return c >= d.least && c <= d.most && !(d.aboveLeast && c == d.least);
}

// A date held as text "dd-mm-yyyy" (or with "/"), a real day of the typed years; an empty one
// (blanks, the mask's empty places) is a date not given.
bool dateTextInside(const QString& s)
{
    // Separators and the mask's blanks are stripped first, so a mask left empty counts as a date
    // not given.
    QString rest = s;
    rest.remove(u' ').remove(u'_').remove(u'-').remove(u'/');
    if (rest.isEmpty())
        return true;
    static const QRegularExpression form(u"^\\s*([0-9]{2})[-/]([0-9]{2})[-/]([0-9]{4})\\s*$"_s);
    const QRegularExpressionMatch m = form.match(s);
    if (!m.hasMatch())
        return false;
    // QDate takes the year, month and day from groups 3, 2 and 1. A day such as 31-02 fails
    // isValid and is refused.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() && text::withinTypedYears(d);
}

bool hasLetter(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLetter(); });
}

} // namespace

QString domainAccepts(const Domain& d)
{
    switch (d.kind) {
    case Domain::Kind::None:
        return {};
    case Domain::Kind::Money:
        if (d.aboveLeast)
            return u"مبلغا أكبر من %1 لا يتجاوز %2 دج، %3"_s.arg(moneyText(d.least), moneyText(d.most),
                                                                  decimalsWords(d.decimals));
        return u"مبلغا من %1 إلى %2 دج، %3"_s.arg(moneyText(d.least), moneyText(d.most),
                                                decimalsWords(d.decimals));
    case Domain::Kind::Number:
        if (d.decimals == 0) {
            if (d.aboveLeast)
                return u"عددا صحيحا أكبر من %1 لا يتجاوز %2"_s.arg(text::currToStr(d.least), text::currToStr(d.most));
            return u"عددا صحيحا من %1 إلى %2"_s.arg(text::currToStr(d.least), text::currToStr(d.most));
        }
        if (d.aboveLeast)
            return u"عددا أكبر من %1 لا يتجاوز %2، %3"_s.arg(text::currToStr(d.least), text::currToStr(d.most),
                                                            decimalsWords(d.decimals));
        return u"عددا من %1 إلى %2، %3"_s.arg(text::currToStr(d.least), text::currToStr(d.most),
                                             decimalsWords(d.decimals));
    case Domain::Kind::Date:
        return u"تاريخا موجودا من 01-01-1900 إلى 31-12-2100"_s;
    case Domain::Kind::DateText:
        return u"تاريخا موجودا من 01-01-1900 إلى 31-12-2100، يكتب يوم-شهر-سنة"_s;
    case Domain::Kind::Words:
        return u"اسما فيه حروف، لا أرقاما فقط"_s;
    }
    return {};
}

QString domainMessage(const Domain& d, const QString& shown)
{
    // A custom refusal is used in place of the common message, with the value shown in its %1.
    if (!d.refusal.isEmpty())
        return d.refusal.arg(shown);
    return u"لا يقبل حقل «%1» إلا %2 : %3"_s.arg(d.label, domainAccepts(d), shown);
}

QString domainRefusal(const FieldDef& field, const Value& value)
{
    const Domain& d = field.domain;
    // NULL and fields without a domain pass before any conversion is tried.
    if (!d.declared() || isNull(value))
        return {};
    switch (d.kind) {
    case Domain::Kind::None:
        return {};
    case Domain::Kind::Number:
    case Domain::Kind::Money: {
        text::Currency c;
        int decimals = 0;
        QString shown;
        // Refused when the value is no finite number, carries too many decimals or lies outside
        // the bounds. For example, 10.005 against 2 decimals carries 3 and is refused.
        if (!numberOf(value, c, decimals, shown) || decimals > d.decimals || !insideBounds(d, c))
            return domainMessage(d, shown);
        return {};
    }
    case Domain::Kind::Date: {
        QDateTime dt;
        try {
            dt = toDateTime(value);
        } catch (const text::Error&) {
            return domainMessage(d, toText(value));
        }
        // The zero date passes as "no date"; any other date must be real and inside the typed
        // years.
        if (text::isZeroDate(dt.date()) || (dt.date().isValid() && text::withinTypedYears(dt.date())))
            return {};
        // A valid date is shown formatted, and anything else is shown as its stored text.
        return domainMessage(d, dt.date().isValid() ? text::dateToStr(dt.date()) : toText(value));
    }
    case Domain::Kind::DateText: {
        const QString s = toText(value);
        return dateTextInside(s) ? QString() : domainMessage(d, s);
    }
    case Domain::Kind::Words: {
        const QString s = toText(value).trimmed();
        // A blank text passes. Otherwise at least one letter is needed, so "123" is refused.
        return s.isEmpty() || hasLetter(s) ? QString() : domainMessage(d, s);
    }
    }
    return {};
}

void requireInDomain(const FieldDef& field, const Value& value)
{
    if (const QString refusal = domainRefusal(field, value); !refusal.isEmpty())
        throw dataError(refusal);
}

void requireInDomain(const TableDef& table, const std::vector<std::pair<QString, Value>>& values)
{
    // Columns that the table does not define are skipped, not refused.
    for (const auto& [column, value] : values)
        if (const FieldDef* f = table.field(column))
            requireInDomain(*f, value);
}

namespace {

// How far a number stands outside a domain's bounds (0 inside them).
text::Currency distanceOutside(const Domain& d, text::Currency c)
{
    // For example, with least 0 and most 100, a value of -5 stands 5 outside and a value of 130
    // stands 30 outside.
    if (c < d.least || (d.aboveLeast && c == d.least))
        return d.least - c;
    if (c > d.most)
        return c - d.most;
    return {};
}

int decimalsOf(text::Currency c)
{
    const text::detail::DecimalDigits digits = text::detail::decimalOfScaled(c.raw(), 4);
    return digits.isZero() || digits.exponent >= 0 ? 0 : -digits.exponent;
}

bool sumInside(const Domain& d, text::Currency c)
{
    // Only Number and Money bound a sum; a sum under any other kind always stands.
    if (d.kind != Domain::Kind::Money && d.kind != Domain::Kind::Number)
        return true;
    return insideBounds(d, c) && decimalsOf(c) <= d.decimals;
}

} // namespace

QString sumOutside(const FieldDef& field, text::Currency after, std::optional<text::Currency> before,
                   const QString& whose)
{
    const Domain& d = field.domain;
    if (!d.declared() || sumInside(d, after))
        return {};
    // An earlier outside value lets the step pass if it moves no farther out. For example, with
    // most 100 and before 150, an after of 120 (20 ≤ 50) passes, while 160 (60 > 50) is refused.
    if (before && !sumInside(d, *before) && distanceOutside(d, after) <= distanceOutside(d, *before))
        return {};
    // An amount as the documents print it, unless it carries more than the centimes.
    const QString shown = d.kind == Domain::Kind::Money && decimalsOf(after) <= 2 ? moneyText(after)
                                                                                   : text::currToStr(after);
    return u"يصبح «%1»%2 %3 ، و هذا الحقل لا يقبل إلا %4"_s.arg(d.label, whose, shown, domainAccepts(d));
}

QString sumRefusal(const FieldDef& field, text::Currency after, std::optional<text::Currency> before,
                   const QString& whose)
{
    const QString outside = sumOutside(field, after, before, whose);
    // An empty result is passed through unchanged, so "" still means the figure may stand.
    return outside.isEmpty() ? outside : u"لا يمكن التسجيل : "_s + outside;
}

QString sumsRefusal(const std::vector<SumFigure>& before, const std::vector<SumFigure>& after)
{
    for (const SumFigure& figure : after) {
        // When no earlier figure has the same field and key, was stays empty and the new figure is
        // judged alone.
        std::optional<text::Currency> was;
        for (const SumFigure& b : before)
            if (b.field == figure.field && b.key == figure.key) {
                was = b.value;
                break;
            }
        // Only the first refused figure is reported, and the figures after it are not checked.
        if (QString refusal = sumRefusal(*figure.field, figure.value, was, figure.whose); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

} // namespace db
