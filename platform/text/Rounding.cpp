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

namespace {

// raw / step rounded to a whole number of steps, by the tie rule.
qint64 roundSteps(qint64 raw, qint64 step, detail::Tie tie)
{
    qint64 q = raw / step;
    const qint64 rest = raw % step;   // takes the sign of raw
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    const bool up = twice > step
        || (twice == step && (tie == detail::Tie::AwayFromZero || q % 2 != 0));
    if (up)
        q += raw < 0 ? -1 : 1;
    return q;
}

// A count of 1/10000 units brought to `decimals` decimals by the tie rule.
qint64 roundScaled(qint64 raw, int decimals, detail::Tie tie)
{
    if (decimals >= 4)
        return raw;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return roundSteps(raw, step, tie) * step;
}

} // namespace

qint64 roundToCents(Currency c)
{
    return roundSteps(c.raw(), 100, detail::Tie::AwayFromZero);
}

Currency roundHalfAwayFromZero(Currency c, int decimals)
{
    return Currency::fromRaw(roundScaled(c.raw(), decimals, detail::Tie::AwayFromZero));
}

Currency roundHalfEven(Currency c, int decimals)
{
    return Currency::fromRaw(roundScaled(c.raw(), decimals, detail::Tie::Even));
}

Quantity roundHalfAwayFromZero(Quantity q, int decimals)
{
    return Quantity::fromRaw(roundScaled(q.raw(), decimals, detail::Tie::AwayFromZero));
}

} // namespace text
