#pragma once
// The progress window's percentage text.
#include <QString>

namespace net {

// received / total × 100 rounded to a whole number, halves to the even number, followed by
// "%". Computed on integers, so 12.5 % reads "12%" and 37.5 % reads "38%". total must be > 0.
QString percentText(qint64 received, qint64 total);

} // namespace net
