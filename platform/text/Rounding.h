#pragma once
// Rounding helpers. Both work on the decimal form of the number (its 15-significant-digit
// rendering), so 1.005 rounds to 1.01 and 2.675 to 2.68, unlike printf.
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"

#include <QtGlobal>
#include <initializer_list>
#include <optional>

namespace text {

double roundHalfAwayFromZero(double x, int decimals);
double roundHalfEven(double x, int decimals);
// The same on a currency value, exactly, for 0 to 4 decimals (e.g. a payroll amount to the
// centime, or an amount to the whole dinar half to even).
Currency roundHalfAwayFromZero(Currency c, int decimals);
Currency roundHalfEven(Currency c, int decimals);
// A quantity brought to 0 to 4 decimals, halves away from zero, exactly (10.455 -> 10.46).
Quantity roundHalfAwayFromZero(Quantity q, int decimals);

// Whole centimes of an amount brought to two decimals as "#0.00" prints it (halves away from
// zero on the decimal form): 0.29 -> 29, 0.125 -> 13. Empty for NaN, infinities and amounts
// beyond the 64-bit range.
std::optional<qint64> roundToCents(double x);
// Whole centimes of a currency value, halves away from zero, exactly.
qint64 roundToCents(Currency c);

// Figures as a document prints them, so that what it prints adds, subtracts and multiplies as
// printed: each term is brought to the centime first, then summed or multiplied.
// A figure brought to the centime as "#,##0.00" prints it (21814.375 -> 21814.38). Throws
// ConversionError for NaN, infinities and figures beyond the 64-bit range.
Currency printedCents(double x);
// The product of figures as printed (each already at the decimals it prints with), exactly,
// brought to the centime, halves away from zero: 6000.00 × 33.33 = 199980.00.
Currency printedProduct(std::initializer_list<Currency> factors);

} // namespace text
