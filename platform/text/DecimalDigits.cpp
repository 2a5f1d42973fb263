#include "platform/text/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace text::detail {

namespace {

// Digits "01200" with exponent -4 become "12" with exponent -2; all zeros become positive zero, so
// no -0 remains.
void normalise(DecimalDigits& d)
{
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits = "0";
        d.exponent = 0;
        d.negative = false;
        return;
    }
    d.digits.erase(0, first);
    const auto last = d.digits.find_last_not_of('0');
    d.exponent += int(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
}

// Returns true when the carry adds a digit in front, as when "99" becomes "100".
bool incrementDigits(std::string& s)
{
    for (auto i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return false;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
    return true;
}

} // namespace

DecimalDigits decimalOf(double x)
{
    DecimalDigits d;
    if (x == 0 || !std::isfinite(x))
        return d;
    char buf[64];
    // d.dddddddddddddde±x: 15 significant digits, correctly rounded from the binary value.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const auto e = s.find('e');
    std::string mantissa;
    for (std::size_t k = i; k < e; ++k)
        if (s[k] != '.')
            mantissa += s[k];
    int exp10 = 0;
    // Skips the "+" that to_chars writes in the exponent, which from_chars does not accept.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
    d.digits = mantissa;
    // 1.25e+01 yields the 15 digits "125000000000000" with exponent -13, normalised to "125" and
    // -1.
    d.exponent = exp10 - int(mantissa.size() - 1);
    normalise(d);
    return d;
}

DecimalDigits decimalOfScaled(qint64 raw, int scale)
{
    DecimalDigits d;
    d.negative = raw < 0;
    // Work on the unsigned magnitude so the most negative value is handled too.
    quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    d.digits = std::to_string(magnitude);
    d.exponent = -scale;
    normalise(d);
    return d;
}

DecimalDigits roundTo(DecimalDigits d, int decimals, Tie tie)
{
    if (d.isZero() || -d.exponent <= decimals)
        return d;
    const std::size_t drop = std::size_t(-d.exponent - decimals);
    // Pads so that a kept digit exists: 0.004 rounded to 1 decimal gives kept "0" and dropped
    // "04".
    if (d.digits.size() <= drop)
        d.digits.insert(0, drop + 1 - d.digits.size(), '0');
    std::string kept = d.digits.substr(0, d.digits.size() - drop);
    const std::string dropped = d.digits.substr(d.digits.size() - drop);
    bool up = false;
    // Half to even rounds up on a lone 5 only after an odd digit: 0.125 to 2 decimals gives 0.12,
    // and 0.135 gives 0.14.
    if (tie == Tie::AwayFromZero) {
        up = dropped[0] >= '5';
    } else {
        const bool restNonZero = dropped.find_first_not_of('0', 1) != std::string::npos;
        const bool lastOdd = (kept.back() - '0') % 2 == 1;
        up = dropped[0] > '5' || (dropped[0] == '5' && (restNonZero || lastOdd));
    }
    if (up)
        incrementDigits(kept);
    d.digits = kept;
    // With negative decimals the kept digits count hundreds and the like: 1250 to -2 decimals
    // keeps "12" with exponent 2, that is 1200.
    d.exponent = -decimals;
    normalise(d);
    return d;
}

void splitDigits(const DecimalDigits& d, int decimals, std::string& integerPart, std::string& fraction)
{
    std::string all = d.digits;
    const int pad = d.exponent + decimals;   // >= 0 when d has at most `decimals` decimals
    if (pad > 0)
        all.append(std::size_t(pad), '0');
    // 0.05 at 2 decimals splits into "" and "05".
    if (all.size() < std::size_t(decimals) + 1)
        all.insert(0, std::size_t(decimals) + 1 - all.size(), '0');
    fraction = all.substr(all.size() - std::size_t(decimals));
    integerPart = all.substr(0, all.size() - std::size_t(decimals));
    const auto first = integerPart.find_first_not_of('0');
    integerPart = first == std::string::npos ? std::string() : integerPart.substr(first);
}

double toDouble(const DecimalDigits& d)
{
    // Integer mantissa with an exponent: no decimal point, so no locale can interfere.
    const std::string s = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
    double x = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), x);
    // Overflow and underflow both report out of range. A positive digit count before the point
    // means overflow, so 1e400 gives infinity and 1e-400 gives zero, with the sign kept.
    if (res.ec == std::errc::result_out_of_range) {
        const bool overflow = d.exponent + int(d.digits.size()) > 0;
        x = overflow ? std::numeric_limits<double>::infinity() : 0.0;
        if (d.negative)
            x = -x;
    }
    return x;
}

std::optional<qint64> toScaledInteger(const DecimalDigits& d, int scale)
{
    const int exp = d.exponent + scale;
    // Refuses a fraction left after scaling and anything over 19 digits; a 19-digit value can
    // still exceed the limit checked below.
    if (exp < 0 || d.digits.size() + std::size_t(exp) > 19)
        return std::nullopt;
    const std::string s = d.digits + std::string(std::size_t(exp), '0');
    quint64 magnitude = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (res.ec != std::errc())
        return std::nullopt;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (d.negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return d.negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
}

} // namespace text::detail
