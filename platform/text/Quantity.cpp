#include "platform/text/Quantity.h"

#include "platform/text/DecimalDigits.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include <limits>

namespace text {

Quantity Quantity::fromDouble(double x)
{
    if (!std::isfinite(x))
        throw ConversionError(QStringLiteral("ليست هذه كمية : ") + QString::number(x));
    // What a quantity column holds is already the double nearest to four decimals: taken as it
    // is (its decimal form gives the same), without writing it out.
    if (std::fabs(x) < 1e11) {
        const double scaled = std::nearbyint(x * kScale);
        if (scaled / kScale == x)
            return fromRaw(qint64(scaled));
    }
    const auto d = detail::roundTo(detail::decimalOf(x), kDecimals, detail::Tie::Even);
    const auto raw = detail::toScaledInteger(d, kDecimals);
    if (!raw)
        throw ConversionError(QStringLiteral("كمية أكبر مما يحفظ : ") + QString::number(x, 'g', 17));
    return fromRaw(*raw);
}

int Quantity::decimals() const
{
    int n = kDecimals;
    for (qint64 v = value; n > 0 && v % 10 == 0; v /= 10)
        --n;
    return n;
}

Currency amountOf(Quantity quantity, Currency unitPrice, int decimals)
{
    // The exact product holds eight decimals; one step of 10^(8 - decimals) is the unit kept.
    const __int128 product = __int128(quantity.raw()) * unitPrice.raw();
    __int128 step = 1;
    for (int i = qBound(0, decimals, 4); i < 8; ++i)
        step *= 10;
    __int128 whole = product / step;
    const __int128 rest = product % step;
    if (2 * (rest < 0 ? -rest : rest) >= step)
        whole += product < 0 ? -1 : 1;
    // Back to 1/10000 of a dinar.
    const __int128 raw = whole * (step / 10000);
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        throw ConversionError(QStringLiteral("مبلغ أكبر مما يحفظ"));
    return Currency::fromRaw(qint64(raw));
}

QString formatQuantity(Quantity quantity)
{
    return formatCurrency(QStringLiteral("#,##0.####"), Currency::fromRaw(quantity.raw()));
}

QString formatQuantity(Quantity quantity, const QString& mask)
{
    return formatCurrency(mask, Currency::fromRaw(quantity.raw()));
}

} // namespace text
