#pragma once
// Fixed-point money: an int64 count of 1/10000 units, so sums are exact.
#include <QtGlobal>
#include <compare>

namespace text {

class Currency
{
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.value = raw; return c; }
    // Rounds to 4 decimals, half to even, as a double is stored into a currency column.
    static Currency fromDouble(double x);
    static constexpr Currency fromUnits(qint64 units) { return fromRaw(units * kScale); }

    constexpr qint64 raw() const { return value; }
    double toDouble() const { return double(value) / double(kScale); }

    constexpr Currency operator+(Currency o) const { return fromRaw(value + o.value); }
    constexpr Currency operator-(Currency o) const { return fromRaw(value - o.value); }
    constexpr Currency operator-() const { return fromRaw(-value); }
    Currency& operator+=(Currency o) { value += o.value; return *this; }
    Currency& operator-=(Currency o) { value -= o.value; return *this; }
    // Multiplication and division go through double and round back half-even at 4 decimals.
    Currency operator*(double f) const { return fromDouble(toDouble() * f); }
    Currency operator/(double f) const { return fromDouble(toDouble() / f); }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 value = 0;
};

} // namespace text
