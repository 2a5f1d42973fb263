#include "platform/text/Rounding.h"

#include "platform/text/DecimalDigits.h"

#include <cmath>

namespace text {

namespace {

double roundDecimal(double x, int decimals, detail::Tie tie)
{
    if (!std::isfinite(x))
        return x;
    return detail::toDouble(detail::roundTo(detail::decimalOf(x), decimals, tie));
}

} // namespace

double roundHalfAwayFromZero(double x, int decimals)
{
    return roundDecimal(x, decimals, detail::Tie::AwayFromZero);
}

double roundHalfEven(double x, int decimals)
{
    return roundDecimal(x, decimals, detail::Tie::Even);
}

} // namespace text
