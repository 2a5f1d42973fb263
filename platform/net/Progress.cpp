#include "platform/net/Progress.h"

using namespace Qt::StringLiterals;

namespace net {

QString percentText(qint64 received, qint64 total)
{
    if (total <= 0)
        return u"0%"_s;
    // Work in 128 bits: received × 200 may not fit in 64 for very large counts.
    const __int128 twice = static_cast<__int128>(received) * 200;
    __int128 q = twice / (2 * static_cast<__int128>(total));
    const __int128 rem2 = twice - q * 2 * total; // 2 × remainder, compared with total
    if (rem2 > total || (rem2 == total && (q % 2) != 0))
        ++q;
    return QString::number(static_cast<qint64>(q)) + u"%"_s;
}

} // namespace net
