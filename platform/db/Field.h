#pragma once
// One column of a table object, stored or calculated. Reads and writes go to the object's
// current row (or to the row a calc handler / record filter is looking at).
// NULL reads as 0, "" or false through the As* accessors.
#include "platform/db/Schema.h"
#include "platform/db/Value.h"
#include <QDateTime>
#include <QString>

namespace db {

class TableObject;

class Field
{
public:
    Field(TableObject* owner, int index, const FieldDef& def);

    const QString& FieldName() const { return def.name; }
    FieldType DataType() const { return def.type; }
    int Size() const { return def.size; }
    bool Calculated() const { return def.calculated; }
    int Index() const { return idx; }
    TableObject* DataSet() const { return owner; }
    const FieldDef& Def() const { return def; }

    QString DisplayFormat() const { return def.displayFormat; }
    void setDisplayFormat(const QString& format) { def.displayFormat = format; }
    QString EditFormat() const { return def.editFormat; }
    void setEditFormat(const QString& format) { def.editFormat = format; }
    Align Alignment() const { return def.align; }

    Value value() const;                 // Delphi's Value (NULL-able)
    void setValue(const Value& v);       // converted to the field's type; throws on a misfit
    bool IsNull() const;
    void Clear();                        // sets NULL

    QString AsString() const;            // dates "dd-mm-yyyy" (+ time when not 0); floats 15 digits
    void setAsString(const QString& s);  // parsed with the program's locale; "" stores NULL (text fields: "")
    int AsInteger() const;
    void setAsInteger(qint64 v);
    qint64 AsLargeInt() const;
    double AsFloat() const;
    void setAsFloat(double v);
    text::Currency AsCurrency() const;
    void setAsCurrency(text::Currency v);
    // A quantity, at its four decimals (toQuantity).
    text::Quantity AsQuantity() const;
    void setAsQuantity(text::Quantity v);
    bool AsBoolean() const;
    void setAsBoolean(bool v);
    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime& v);
    QByteArray AsBytes() const;
    void setAsBytes(const QByteArray& v);

    // Text through the display format (grids, labels) and the edit format (edit boxes).
    QString DisplayText() const;
    QString EditText() const;
    // What a data-aware box or grid cell writes back, typed by the user: an amount read as every
    // money box reads it (text::strToMoney), a quantity as every quantity box reads it
    // (text::strToQuantity, with the column's decimals, so that a decimal too many is refused as
    // typed, never rounded first), a number of a declared domain read strictly (no exponent, no
    // grouping, digits 0-9), anything else as setAsString; then the value must lie
    // in the field's domain. A text that cannot be read or a value outside throws
    // text::ConversionError (or text::Error for an amount's third decimal) with the program's
    // message, and the field keeps its value.
    void setEditText(const QString& s);
    // The value setEditText would write, read and checked without writing it; without
    // `checkDomain`, only read (a grid cell: the row's own rules speak first, the domain at the
    // post).
    Value typedValue(const QString& s, bool checkDomain = true) const;
    // The field holds an amount of money: its domain says so, or, undeclared, a currency column
    // or a double column shown as money ("#,##0.00", "#0.00"; not a mark shown "0.00").
    bool holdsMoney() const;

    // Formats a value of this field the way DisplayText / EditText would.
    QString displayTextOf(const Value& v) const;
    QString editTextOf(const Value& v) const;

private:
    TableObject* owner;
    int idx;
    FieldDef def;
};

} // namespace db
