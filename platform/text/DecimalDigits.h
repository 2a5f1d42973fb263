#pragma once
// A number as a string of decimal digits and a power of ten: the form on which the program
// rounds and formats, so that results follow the printed digits and not the binary value.
#include <QtGlobal>
#include <optional>
#include <string>

namespace text::detail {

struct DecimalDigits
{
    bool negative = false;
    std::string digits = "0";   // no leading zeros; "0" for zero
    int exponent = 0;           // value = digits * 10^exponent

    bool isZero() const { return digits == "0"; }
};

enum class Tie { AwayFromZero, Even };

// The 15-significant-digit decimal form of a finite double.
DecimalDigits decimalOf(double x);
// The exact decimal form of raw / 10^scale.
DecimalDigits decimalOfScaled(qint64 raw, int scale);
// Rounds to the given number of decimals (may be negative: tens, hundreds...).
DecimalDigits roundTo(DecimalDigits d, int decimals, Tie tie);
// Integer digits (empty for zero) and exactly `decimals` fraction digits; d must have
// at most `decimals` decimals already.
void splitDigits(const DecimalDigits& d, int decimals, std::string& integerPart, std::string& fraction);
double toDouble(const DecimalDigits& d);
// d * 10^scale as an integer when it is whole and fits in 64 bits.
std::optional<qint64> toScaledInteger(const DecimalDigits& d, int scale);

} // namespace text::detail
