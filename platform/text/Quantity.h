#pragma once
// Fixed-point quantity of goods: an int64 count of 1/10000 of a unit (a kilogram, a litre, a
// piece), so that sums are exact: 0.1 + 0.2 kg is 0.3 kg. A quantity column of the file holds
// the double nearest to it; whatever double is read back, or was left by an earlier version with
// a binary hair (53.49999999999999) or a fifth decimal, is taken at its four decimals.
#include "platform/text/Currency.h"

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace text {

class Quantity
{
public:
    static constexpr qint64 kScale = 10000;
    static constexpr int kDecimals = 4;

    constexpr Quantity() = default;
    static constexpr Quantity fromRaw(qint64 raw) { Quantity q; q.value = raw; return q; }
    static constexpr Quantity fromUnits(qint64 units) { return fromRaw(units * kScale); }
    // A double taken at four decimals: its decimal form as the program reads every double (15
    // significant digits) rounded half to even, as a double goes into a currency column:
    // 53.49999999999999 -> 53.5, 640.010000000002 -> 640.01, 1.23456 -> 1.2346. Throws
    // ConversionError for NaN, infinities and values beyond the 64-bit range.
    static Quantity fromDouble(double x);

    constexpr qint64 raw() const { return value; }
    // The double nearest to the quantity: what a quantity column stores. fromDouble gives the
    // same quantity back.
    double toDouble() const { return double(value) / double(kScale); }
    // The decimals it carries, 0 to 4 (trailing zeros not counted).
    int decimals() const;

    constexpr Quantity operator+(Quantity o) const { return fromRaw(value + o.value); }
    constexpr Quantity operator-(Quantity o) const { return fromRaw(value - o.value); }
    constexpr Quantity operator-() const { return fromRaw(-value); }
    Quantity& operator+=(Quantity o) { value += o.value; return *this; }
    Quantity& operator-=(Quantity o) { value -= o.value; return *this; }
    constexpr auto operator<=>(const Quantity&) const = default;

private:
    qint64 value = 0;
};

// Quantity × unit price, exactly, brought to `decimals` decimals (0 to 4) with halves away from
// zero: what a row printing the value of its quantity prints (2.35 × 123.45 = 290.11 at two).
Currency amountOf(Quantity quantity, Currency unitPrice, int decimals = 2);

// A quantity as every document prints it: with the decimals it holds, up to four, and no
// trailing zero, its thousands grouped ("1,234.5", "0.125", "2.3456", "40"). A product or a
// difference of printed quantities is then what its row prints.
QString formatQuantity(Quantity quantity);
// A quantity through a display mask (text::formatCurrency's), exactly, never through a double:
// "#0.00##" gives 12 as "12.00" and 5.0625 as "5.0625".
QString formatQuantity(Quantity quantity, const QString& mask);

} // namespace text
