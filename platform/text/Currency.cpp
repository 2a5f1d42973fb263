/*
 * Turns a double into money: its 15-digit decimal form, rounded half to even at 4 decimals, is
 * scaled to an integer count.
 */
#include "platform/text/Currency.h"

#include "platform/text/DecimalDigits.h"
#include "platform/text/Error.h"

#include <cmath>

namespace text {

Currency Currency::fromDouble(double x)
{
    if (!std::isfinite(x))
        throw ConversionError(QStringLiteral("ليس مبلغا يحسبه البرنامج"));
    const auto d = detail::roundTo(detail::decimalOf(x), 4, detail::Tie::Even);
    const auto raw = detail::toScaledInteger(d, 4);
    // Empty when the scaled amount overflows qint64.
    if (!raw)
        throw ConversionError(QStringLiteral("المبلغ أكبر مما يحفظه البرنامج"));
    return fromRaw(*raw);
}

} // namespace text
