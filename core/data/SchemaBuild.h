#pragma once
// Short builders for the table declarations; used only by the Schema*.cpp files.
#include "platform/db/Schema.h"
#include "platform/text/Currency.h"

namespace coredata::build {

using db::Align;
using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::TableDef;

inline FieldDef make(const QString& name, FieldType type, int size = 0, const QString& display = {},
                     const QString& edit = {})
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.displayFormat = display;
    f.editFormat = edit;
    return f;
}

inline FieldDef text(const QString& name, int size)
{
    return make(name, FieldType::Text, size);
}
inline FieldDef memo(const QString& name)
{
    return make(name, FieldType::Memo);
}
inline FieldDef int16(const QString& name, const QString& display = {})
{
    return make(name, FieldType::Int16, 0, display);
}
inline FieldDef int32(const QString& name, const QString& display = {})
{
    return make(name, FieldType::Int32, 0, display);
}
inline FieldDef autoInc(const QString& name)
{
    return make(name, FieldType::AutoInc);
}
inline FieldDef real(const QString& name, const QString& display = {}, const QString& edit = {})
{
    return make(name, FieldType::Double, 0, display, edit);
}
// A quantity of goods: DOUBLE in the file, read and written at four decimals (text::Quantity).
inline FieldDef quantityField(const QString& name, const QString& display = {}, const QString& edit = {})
{
    return make(name, FieldType::Quantity, 0, display, edit);
}
inline FieldDef currency(const QString& name, const QString& display = {}, const QString& edit = {})
{
    return make(name, FieldType::Currency, 0, display, edit);
}
inline FieldDef dateTime(const QString& name)
{
    return make(name, FieldType::DateTime);
}
inline FieldDef boolean(const QString& name)
{
    return make(name, FieldType::Boolean);
}
inline FieldDef blob(const QString& name)
{
    return make(name, FieldType::Blob);
}

// Money shown the usual way in grids and documents.
inline QString money()
{
    return QStringLiteral("#,##0.00");
}

inline FieldDef calculated(FieldDef f)
{
    f.calculated = true;
    return f;
}
inline FieldDef zeroDefault(FieldDef f)
{
    f.defaultZero = true;
    return f;
}
inline FieldDef centred(FieldDef f)
{
    f.align = Align::Center;
    return f;
}

// ---- domains: the values a stored figure may take (platform/db/Domain.h) -------------------

using db::Domain;
using text::Currency;

// The largest amount typed or stored for one thing (a credit, an order, a price, an operation):
// a thousand milliard dinars. Totals and balances of many such amounts go up to a hundred times
// more.
constexpr qint64 kLargestAmount = Q_INT64_C(1000000000000);
constexpr qint64 kLargestTotal = Q_INT64_C(100000000000000);

inline FieldDef with(FieldDef f, Domain d)
{
    f.domain = std::move(d);
    return f;
}

// An amount from 0 (where a row begins) to the largest amount, in dinars and centimes.
inline Domain amountOf(const QString& label)
{
    Domain d;
    d.kind = Domain::Kind::Money;
    d.least = Currency();
    d.most = Currency::fromUnits(kLargestAmount);
    d.decimals = 2;
    d.label = label;
    return d;
}
// An amount above zero: where the program never means zero (an order, an operation, a price).
inline Domain positiveAmountOf(const QString& label)
{
    Domain d = amountOf(label);
    d.aboveLeast = true;
    return d;
}
// A total of amounts, from 0; signed: a difference or a balance that may fall below zero. A
// total the program computes keeps the currency's four decimals: the amounts of an earlier
// version it adds up may carry more than two.
inline Domain totalOf(const QString& label, bool isSigned = false)
{
    Domain d = amountOf(label);
    d.most = Currency::fromUnits(kLargestTotal);
    d.decimals = 4;
    if (isSigned)
        d.least = -d.most;
    return d;
}
// An amount the program copies from another row or computes (a price carried to the year-end
// stock, an operation copied for the reconciliation, a charge of the day): 0 or above, with the
// currency's four decimals, as an earlier version may have stored the amount it comes from.
inline Domain copiedAmountOf(const QString& label)
{
    Domain d = amountOf(label);
    d.decimals = 4;
    return d;
}
// An amount in whole dinars (an integer column).
inline Domain wholeAmountOf(const QString& label, qint64 most = kLargestAmount)
{
    Domain d = amountOf(label);
    d.kind = Domain::Kind::Number;
    d.decimals = 0;
    d.most = Currency::fromUnits(most);
    return d;
}
// A number from `least` to `most` with at most `decimals` decimals: a count, a mark, a rate, a
// quantity, a key.
inline Domain numberOf(const QString& label, double least, double most, int decimals = 0)
{
    Domain d;
    d.kind = Domain::Kind::Number;
    d.least = Currency::fromDouble(least);
    d.most = Currency::fromDouble(most);
    d.decimals = decimals;
    d.label = label;
    return d;
}
// A whole count or number from 0.
inline Domain countOf(const QString& label, qint64 most)
{
    return numberOf(label, 0, double(most));
}
// A key or a number given by the program or typed (an employee's, a voucher's, an order's).
inline Domain keyOf(const QString& label)
{
    return countOf(label, 2147483647);
}
// A rate in percent.
inline Domain rateOf(const QString& label)
{
    return numberOf(label, 0, 100, 2);
}
// A real day of 1900 to 2100, or the zero date (no date).
inline Domain dayOf(const QString& label)
{
    Domain d;
    d.kind = Domain::Kind::Date;
    d.label = label;
    return d;
}
// A day held as text "dd-mm-yyyy", or empty.
inline Domain dayTextOf(const QString& label)
{
    Domain d = dayOf(label);
    d.kind = Domain::Kind::DateText;
    return d;
}
// A name that must hold words: empty, or at least one letter.
inline Domain wordsOf(const QString& label)
{
    Domain d;
    d.kind = Domain::Kind::Words;
    d.label = label;
    return d;
}

inline IndexDef index(const QString& table, const QStringList& columns)
{
    return IndexDef{QStringLiteral("idx_") + table + u'_' + columns.join(u'_'), columns};
}

} // namespace coredata::build
