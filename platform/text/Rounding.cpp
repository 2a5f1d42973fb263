/*
 * Rounds doubles, currency values and quantities to a number of decimals, halves going away from
 * zero or to even. Doubles are rounded on their decimal form via detail::decimalOf and
 * detail::roundTo, so the result follows the printed digits. Currency and Quantity raw counts of
 * 1/10000 are rounded in integer arithmetic by roundSteps and roundScaled. printedCents and
 * printedProduct bring figures to the centime and throw ConversionError when the result does not
 * fit 64 bits.
 */
#include "platform/text/Rounding.h"

#include "platform/text/DecimalDigits.h"
#include "platform/text/Error.h"

#include <cmath>
#include <limits>

namespace text {

namespace {

double roundDecimal(double x, int decimals, detail::Tie tie)
{
    // NaN and infinities have no decimal form, so they come back unchanged.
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
    // The remainder's magnitude, doubled, is compared with step. For raw 250 and step 100, q is 2
    // and twice is 100, a tie: Even keeps 2 and AwayFromZero gives 3.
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
    // step is 10^(4 - decimals), so two decimals gives 100 and the result keeps the 1/10000 scale.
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

Currency printedCents(double x)
{
    const std::optional<qint64> cents = roundToCents(x);
    // The cents are multiplied by 100 below, so that product must fit qint64.
    if (!cents || *cents > std::numeric_limits<qint64>::max() / 100 || *cents < std::numeric_limits<qint64>::min() / 100)
        throw ConversionError(QStringLiteral("مبلغ أكبر مما يحفظ"));
    return Currency::fromRaw(*cents * 100);
}

Currency printedProduct(std::initializer_list<Currency> factors)
{
    // Each factor holds four decimals: n factors hold 4n, brought back to two.
    __int128 product = 1;
    __int128 step = 1;
    bool first = true;
    for (const Currency f : factors) {
        // For 6000.00 × 33.33 the raw product is 60,000,000 × 333,300; step ends at 10000 × 100,
        // giving 19,998,000 cents.
        product *= f.raw();
        if (!first)
            step *= Currency::kScale;
        first = false;
    }
    step *= 100; // from four decimals to two
    __int128 cents = product / step;
    const __int128 rest = product % step;
    if (2 * (rest < 0 ? -rest : rest) >= step)
        cents += product < 0 ? -1 : 1;
    const __int128 raw = cents * 100;
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        throw ConversionError(QStringLiteral("مبلغ أكبر مما يحفظ"));
    return Currency::fromRaw(qint64(raw));
}

} // namespace text
