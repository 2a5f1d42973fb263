#pragma once
// The values a stored figure may take: its domain, declared once with the column (the schema
// of core/data declares one for every number and date column of the program's tables), and
// checked wherever a value is written: a table object's post, the jobs that write with their
// own statements, a data-aware box or grid cell as it is typed. Rules across rows or columns
// (credit, stock, balances) are not domains.
//
// A value outside is refused with one message in the program's words, naming the field as the
// user knows it and what it takes: "لا يقبل حقل «المبلغ» إلا مبلغا من 0.00 إلى ... : -100.00".
// NULL (no value) is inside every domain; so is what a new row starts with (0, the zero date
// 30-12-1899, an empty text) wherever the program begins rows.
#include "platform/text/Currency.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QVariant;

namespace db {

struct FieldDef;
struct TableDef;

struct Domain
{
    enum class Kind {
        None,     // not declared
        Number,   // a count, a mark, a rate, a quantity, a number: bounds and decimals
        Money,    // an amount of dinars and centimes: bounds, two decimals
        Date,     // a date-time column: a real day of 1900-2100, or the zero date (no date)
        DateText, // a text column holding a date "dd-mm-yyyy": a real day of 1900-2100, or empty
        Words     // a text column naming a thing: empty, or holding at least one letter
    };
    Kind kind = Kind::None;
    text::Currency least;    // Number, Money: the smallest value (fixed point, 4 decimals)
    text::Currency most;     // Number, Money: the largest value
    bool aboveLeast = false; // `least` itself refused: "above zero"
    int decimals = 0;        // Number, Money: the decimals a value may carry
    QString label;           // the field as the user knows it, in Arabic
    // A message of its own for a value outside (a given text), "%1" the value as shown; empty:
    // the common message.
    QString refusal;

    bool declared() const { return kind != Kind::None; }
};

// "" when `value` is inside the field's domain (or the field declares none); else the message
// refusing it.
QString domainRefusal(const FieldDef& field, const QVariant& value);
// What a domain takes, in words ("مبلغا من 0.00 إلى 1,000,000,000,000.00 دج ...").
QString domainAccepts(const Domain& domain);
// The common message: the field, what it takes, the value as typed or stored.
QString domainMessage(const Domain& domain, const QString& shown);
// Throws db::Error (kind Data) with the refusal when `value` is outside.
void requireInDomain(const FieldDef& field, const QVariant& value);
// The same for values written into columns of `table` by a statement of their own.
void requireInDomain(const TableDef& table, const std::vector<std::pair<QString, QVariant>>& values);

// A figure the program sums from amounts the user typed and stores in a column of its own (a
// total, a balance, an item carried into the next year): the column, a key telling it from the
// other figures of that column, whose it is in words (" للصك C-7"), and its value.
struct SumFigure
{
    const FieldDef* field = nullptr;
    QString key;
    QString whose;
    text::Currency value;
};

// The one rule of such a figure: a step is refused where the sum arises, not later where the
// figure is stored, when it leaves the figure outside its column's domain, unless it stood
// outside before the step (an earlier version's) and the step took it no farther out. "" when
// the figure may stand; otherwise what it would become and what its column takes:
// "يصبح «%1»%2 %3 ، و هذا الحقل لا يقبل إلا %4".
QString sumOutside(const FieldDef& field, text::Currency after, std::optional<text::Currency> before = std::nullopt,
                   const QString& whose = QString());
// The refusal of a user's step by that rule: "لا يمكن التسجيل : " and what sumOutside() says.
QString sumRefusal(const FieldDef& field, text::Currency after, std::optional<text::Currency> before = std::nullopt,
                   const QString& whose = QString());
// The same over the figures a step changes, read before it and after it (by field and key): the
// refusal of the first figure of `after` that the rule refuses, or "".
QString sumsRefusal(const std::vector<SumFigure>& before, const std::vector<SumFigure>& after);

} // namespace db
