/*
 * Builds filter text in the language that FilterProgram compiles, from column names, operators and
 * values. Each where or like call adds one term, rendering columns in brackets and values as
 * literals that read back as the value given. text() joins the terms with "and".
 */
#include "platform/db/FilterBuilder.h"

#include "platform/db/Error.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Always brackets the name, so spaces or keywords in it are harmless; ']' is refused because the
// lexer ends a bracketed name at the first one.
QString columnRef(const QString& column)
{
    if (column.contains(u']'))
        throw dataError(u"Nom de champ incorrect : "_s + column);
    return u'[' + column + u']';
}

} // namespace

QString FilterBuilder::literal(const Value& value)
{
    // Refused because a comparison with NULL never matches.
    if (isNull(value))
        throw dataError(u"Valeur vide dans un filtre"_s);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return text::intToStr(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return text::floatToStr(value.toDouble());
    case QMetaType::QDate:
        // Dates are quoted because a date-time column accepts only a quoted literal.
        return text::quoted(text::dateToStr(value.toDate()));
    case QMetaType::QDateTime:
        return text::quoted(text::dateTimeToStr(value.toDateTime()));
    default:
        break;
    }
    // Currency is written as a bare number, which the compiler reads back into currency units.
    if (isCurrency(value))
        return text::floatToStr(value.value<text::Currency>().toDouble());
    return text::quoted(value.toString());
}

QString FilterBuilder::likePattern(const QString& typed, Match match)
{
    QString p;
    for (const QChar c : typed) {
        // Each character with a pattern meaning is wrapped as a literal, so "50%" becomes "50[%]"
        // and, with Prefix, "50[%]*"; without Prefix the whole value must match.
        if (c == u'*' || c == u'?' || c == u'%' || c == u'_' || c == u'[')
            p += u'[' + QString(c) + u']';
        else
            p += c;
    }
    if (match == Prefix)
        p += u'*';
    return p;
}

FilterBuilder& FilterBuilder::where(const QString& column, const QString& op, const Value& value)
{
    static const QStringList ops{u"="_s, u"<>"_s, u"<"_s, u">"_s, u"<="_s, u">="_s};
    // Only the six comparisons are allowed here; LIKE terms go through like().
    if (!ops.contains(op))
        throw dataError(u"Opérateur de filtre incorrect : "_s + op);
    terms << columnRef(column) + u' ' + op + u' ' + literal(value);
    return *this;
}

FilterBuilder& FilterBuilder::like(const QString& column, const QString& typed, Match match)
{
    terms << columnRef(column) + u" LIKE "_s + text::quoted(likePattern(typed, match));
    return *this;
}

QString FilterBuilder::text() const
{
    // With no terms this is empty, and an empty filter compiles to one that matches every row.
    return terms.join(u" and "_s);
}

} // namespace db
