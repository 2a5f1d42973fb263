#include "platform/db/Field.h"

#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Quantity.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace db {

Field::Field(TableObject* owner, int index, const FieldDef& def) : owner(owner), idx(index), def(def)
{
}

Value Field::value() const
{
    return owner->fieldValue(idx);
}

void Field::setValue(const Value& v)
{
    owner->setFieldValue(idx, coerce(v, def.type));
}

bool Field::IsNull() const
{
    return isNull(value());
}

void Field::Clear()
{
    owner->setFieldValue(idx, Value());
}

QString Field::AsString() const
{
    return toText(value());
}

void Field::setAsString(const QString& s)
{
    if (s.isEmpty() && def.type != FieldType::Text && def.type != FieldType::Memo) {
        Clear();
        return;
    }
    if (holdsMoney()) {
        // An amount as typed or printed ("1,500.00"); any other text is refused in the program's
        // words, never read loosely (an exponent) nor with the toolkit's message. A value with more
        // decimals, handed over by the program's own reckoning, is taken as given.
        try {
            setValue(currencyValue(text::strToMoney(s)));
            return;
        } catch (const text::ConversionError&) {
            throw;
        } catch (const text::Error&) {
        }
    }
    setValue(Value(s));
}

bool Field::holdsMoney() const
{
    if (def.domain.declared())
        return def.domain.kind == Domain::Kind::Money;
    if (def.type == FieldType::Currency)
        return true;
    return def.type == FieldType::Double &&
           (def.displayFormat.startsWith(u"#,##0.00") || def.displayFormat.startsWith(u"#0.00"));
}

namespace {

// A number typed for a field of a declared domain: a sign, digits 0-9 and, where the domain
// takes decimals, one "." point; nothing else (no exponent, no grouping, no other digits).
bool typedNumber(const QString& s, int decimals, Value& out)
{
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
    static const QRegularExpression decimal(u"^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"_s);
    const QString t = s.trimmed();
    if (!(decimals == 0 ? whole : decimal).match(t).hasMatch())
        return false;
    if (decimals == 0) {
        qint64 n = 0;
        if (!text::tryStrToInt(t, n))
            return false;
        out = Value(n);
        return true;
    }
    double x = 0;
    if (!text::tryStrToFloat(t, x))
        return false;
    out = Value(x);
    return true;
}

} // namespace

Value Field::typedValue(const QString& s, bool checkDomain) const
{
    if (s.isEmpty() && def.type != FieldType::Text && def.type != FieldType::Memo)
        return {};
    const Domain& d = def.domain;
    Value v;
    if (holdsMoney()) {
        try {
            v = currencyValue(text::strToMoney(s));
        } catch (const text::Error& e) {
            throw text::ConversionError(e.message()); // not an amount, a third decimal
        }
    } else if (def.type == FieldType::Quantity) {
        // A quantity as every quantity box reads it: its decimals judged on the text as typed
        // (the column's, four at most), never after the column's four decimals rounded it.
        const int decimals = d.kind == Domain::Kind::Number ? qBound(0, d.decimals, text::Quantity::kDecimals)
                                                            : text::Quantity::kDecimals;
        try {
            v = quantityValue(text::strToQuantity(s, decimals));
        } catch (const text::Error& e) {
            throw text::ConversionError(e.message()); // not a quantity, a decimal too many
        }
    } else if (d.kind == Domain::Kind::Number) {
        if (!typedNumber(s, d.decimals, v))
            throw text::ConversionError(domainMessage(d, s));
    } else {
        v = coerce(Value(s), def.type);
    }
    if (!checkDomain)
        return v;
    if (const QString refusal = domainRefusal(def, v); !refusal.isEmpty())
        throw text::ConversionError(refusal);
    return v;
}

void Field::setEditText(const QString& s)
{
    setValue(typedValue(s));
}

int Field::AsInteger() const
{
    return int(toInteger(value()));
}

void Field::setAsInteger(qint64 v)
{
    setValue(Value(v));
}

qint64 Field::AsLargeInt() const
{
    return toInteger(value());
}

double Field::AsFloat() const
{
    return toDouble(value());
}

void Field::setAsFloat(double v)
{
    setValue(Value(v));
}

text::Currency Field::AsCurrency() const
{
    return toCurrency(value());
}

void Field::setAsCurrency(text::Currency v)
{
    setValue(currencyValue(v));
}

text::Quantity Field::AsQuantity() const
{
    return toQuantity(value());
}

void Field::setAsQuantity(text::Quantity v)
{
    setValue(quantityValue(v));
}

bool Field::AsBoolean() const
{
    return toBoolean(value());
}

void Field::setAsBoolean(bool v)
{
    setValue(Value(v));
}

QDateTime Field::AsDateTime() const
{
    const Value v = value();
    return isNull(v) ? text::zeroDateTime() : toDateTime(v);
}

void Field::setAsDateTime(const QDateTime& v)
{
    setValue(Value(v));
}

QByteArray Field::AsBytes() const
{
    return value().toByteArray();
}

void Field::setAsBytes(const QByteArray& v)
{
    setValue(Value(v));
}

QString Field::DisplayText() const
{
    return displayTextOf(value());
}

QString Field::EditText() const
{
    return editTextOf(value());
}

static QString formatted(const FieldDef& def, const Value& v, const QString& mask)
{
    if (isNull(v))
        return {};
    if (mask.isEmpty())
        return toText(v);
    switch (def.type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
    case FieldType::Double:
        return text::formatFloat(mask, toDouble(v));
    case FieldType::Quantity: {
        // A quantity is shown exactly, with every decimal it holds (four at most), whatever fewer
        // its mask names: the mask's decimals stay, more shown as "#" digits.
        QString exact = mask;
        static const QRegularExpression decimalsLast(u"\\.[0#]*$"_s);
        if (const qsizetype point = exact.indexOf(u'.'); point >= 0 && decimalsLast.match(exact).hasMatch())
            while (exact.size() - point - 1 < text::Quantity::kDecimals)
                exact += u'#';
        return text::formatQuantity(toQuantity(v), exact);
    }
    case FieldType::Currency:
        return text::formatCurrency(mask, toCurrency(v));
    case FieldType::DateTime:
        return text::formatDateTime(mask, toDateTime(v));
    default:
        return toText(v);
    }
}

QString Field::displayTextOf(const Value& v) const
{
    return formatted(def, v, def.displayFormat);
}

QString Field::editTextOf(const Value& v) const
{
    // Without an edit format the plain text, which parses back (no grouping).
    return formatted(def, v, def.editFormat);
}

} // namespace db
