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

namespace text {

std::optional<qint64> roundToCents(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const auto d = detail::roundTo(detail::decimalOf(x), 2, detail::Tie::AwayFromZero);
    return detail::toScaledInteger(d, 2);
}

qint64 roundToCents(Currency c)
{
    const qint64 raw = c.raw();
    qint64 cents = raw / 100;
    const qint64 rest = raw % 100;
    if (rest >= 50)
        ++cents;
    else if (rest <= -50)
        --cents;
    return cents;
}

} // namespace text
