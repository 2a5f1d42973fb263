#pragma once
// Rounding helpers. Both work on the decimal form of the number (its 15-significant-digit
// rendering), so 1.005 rounds to 1.01 and 2.675 to 2.68, unlike printf.
namespace text {

double roundHalfAwayFromZero(double x, int decimals);
double roundHalfEven(double x, int decimals);

} // namespace text
