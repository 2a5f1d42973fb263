#pragma once
// A cell value is a QVariant: invalid = NULL, QString, int, qint64, double, text::Currency,
// QDateTime, bool, QByteArray. These helpers convert between cells and the field types.
#include "platform/db/Schema.h"
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"
#include <QDateTime>
#include <QVariant>

#include <optional>

namespace db {

using Value = QVariant;

inline bool isNull(const Value& v) { return !v.isValid() || v.isNull(); }
inline Value currencyValue(text::Currency c) { return QVariant::fromValue(c); }
// A quantity as a quantity column holds it: the double nearest to it.
inline Value quantityValue(text::Quantity q) { return Value(q.toDouble()); }
bool isCurrency(const Value& v);

// Reads NULL as 0 / "" / false, like the fields' As* accessors.
qint64 toInteger(const Value& v);
double toDouble(const Value& v);
text::Currency toCurrency(const Value& v);
// A number taken at a quantity's four decimals (text::Quantity::fromDouble for a double: a
// binary hair or a fifth decimal left by an earlier version is read at four decimals).
text::Quantity toQuantity(const Value& v);
bool toBoolean(const Value& v);
QDateTime toDateTime(const Value& v);
// The day a stored date names; none for an empty value (a value the file held that reads as
// empty among them), which counts on no day, where toDateTime reads 30-12-1899.
std::optional<QDate> storedDay(const Value& v);
// The text form: dates "dd-mm-yyyy" (time only when not 0), numbers shortest 15 digits.
QString toText(const Value& v);

// Converts any value to the in-memory form of a field type (text parsed with the program's
// locale). NULL stays NULL; throws text::ConversionError when the value does not fit.
Value coerce(const Value& v, FieldType type);

// Storage form in the file (currency as int64 ×10⁴, dates "YYYY-MM-DD HH:MM:SS", Booleans 0/1)
// and back from what SQLite returns for a column of that type.
// A stored value that its column cannot hold is of the wrong kind, as bytes in a text column
// are: fromStorage throws text::ConversionError for it and the reader takes it as empty. So a
// whole number beyond the range of its column (4294967298 in a 32-bit one), a real in a
// whole-number column (2.7) or in a currency column (which holds a count of 1/10000 units),
// a serial beyond the calendar in a date column.
Value toStorage(const Value& v, FieldType type);
Value fromStorage(const Value& raw, FieldType type);
// `n` when a whole-number column of `type` (Int16, Int32, AutoInc) holds it; throws
// text::ConversionError otherwise, naming the range.
qint64 storedWholeNumber(qint64 n, FieldType type);
// "YYYY-MM-DD[ HH:MM:SS]" as stored; throws text::ConversionError on another form.
QDateTime storedDateTime(QByteArrayView text);

// Order of two cells: NULL first, numbers numerically, dates chronologically, text by code point,
// byte arrays by their bytes.
int compareValues(const Value& a, const Value& b);

// Field type of a column from its declared SQL type ("VARCHAR(50)", "CURRENCY", ...).
FieldType typeFromDeclared(const QString& declaredType, bool autoIncrement, int* size = nullptr);

} // namespace db
