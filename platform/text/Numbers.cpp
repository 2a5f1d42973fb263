/*
 * Turns numbers into text and typed text into numbers, passing every value through
 * detail::DecimalDigits (digits, a power of ten and a sign) so that rounding works on the decimal
 * form. Masked output parses a FormatFloat mask into tokens with parseMask, then lays out the
 * rounded digits with applyMask. Shortest output uses generalText, and formatNumber reads one
 * printf-like spec and feeds one of these two. Input is read by parseDecimal. Typed figures first
 * pass the figureDigits pattern, then a decimals check, and are then scaled to a count of 1/10000.
 */
#include "platform/text/Numbers.h"

#include "platform/text/DecimalDigits.h"
#include "platform/text/Error.h"
#include "platform/text/Locale.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace text {

using detail::DecimalDigits;
using detail::Tie;

namespace {

// Every formatter that meets NaN or an infinity returns these words instead of digits, whatever
// the mask or spec asks for.
QString nonFiniteText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// ---- FormatFloat masks ------------------------------------------------------------

struct MaskToken
{
    enum Kind { Zero, Hash, Point, Literal } kind;
    // Text is held only by Literal tokens; parseMask merges neighbouring literals into one token.
    QString literal;
};

struct Mask
{
    std::vector<MaskToken> integerPart;
    std::vector<MaskToken> fractionPart;
    // Set by a comma anywhere in the mask; the comma itself prints nothing.
    bool grouping = false;
    bool hasPoint = false;
    // Counts the integer placeholders from the first '0' onward: "#0" gives 1, "0#" gives 2 and
    // "##" gives 0.
    int minIntegerDigits = 0;
    int maxDecimals = 0;
    // The fraction position of the last '0': "0.0#" gives a maximum of 2 and a minimum of 1, and
    // "#.##" gives a minimum of 0.
    int minDecimals = 0;
};

Mask parseMask(const QString& text)
{
    Mask m;
    std::vector<MaskToken>* part = &m.integerPart;
    // Merging keeps each run of literal characters in one token, so applyMask prepends it as one
    // string.
    auto addLiteral = [&](const QString& s) {
        if (!part->empty() && part->back().kind == MaskToken::Literal)
            part->back().literal += s;
        else
            part->push_back({MaskToken::Literal, s});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Quoted text is literal. A quote with no closing partner takes the rest of the mask.
        // Setting i to the closing quote lets the loop's ++i step over it.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            addLiteral(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0') {
            part->push_back({MaskToken::Zero, {}});
        } else if (c == u'#') {
            part->push_back({MaskToken::Hash, {}});
        } else if (c == u',') {
            m.grouping = true;
        } else if (c == u'.' && !m.hasPoint) {
            m.hasPoint = true;
            part = &m.fractionPart;
        } else {
            addLiteral(QString(c));
        }
    }
    bool seenZero = false;
    for (const auto& t : m.integerPart) {
        if (t.kind == MaskToken::Zero)
            seenZero = true;
        if (seenZero && (t.kind == MaskToken::Zero || t.kind == MaskToken::Hash))
            ++m.minIntegerDigits;
    }
    for (const auto& t : m.fractionPart) {
        if (t.kind == MaskToken::Literal)
            continue;
        ++m.maxDecimals;
        if (t.kind == MaskToken::Zero)
            m.minDecimals = m.maxDecimals;
    }
    return m;
}

bool isDigitToken(const MaskToken& t)
{
    return t.kind == MaskToken::Zero || t.kind == MaskToken::Hash;
}

// Rounds half away from zero at maxDecimals, then drops trailing fraction zeros down to
// minDecimals and pads leading zeros up to minIntegerDigits. With "#,##0.00" and 1234.5, the Zero
// takes 4 and the two Hashes take 3 and 2. The leftmost Hash takes the remaining 1, after a
// separator because three digits came before, giving "1,234.50".
QString applyMask(const Mask& m, DecimalDigits d, QChar decimalSeparator, QChar thousandsSeparator)
{
    d = detail::roundTo(d, m.maxDecimals, Tie::AwayFromZero);
    std::string intDigits, fracDigits;
    detail::splitDigits(d, m.maxDecimals, intDigits, fracDigits);
    // Example: "#0.##" with 2.50 keeps only "5" and prints "2.5". The loop cannot empty the string
    // below minDecimals, so back() is only read on a non-empty string.
    while (int(fracDigits.size()) > m.minDecimals && fracDigits.back() == '0')
        fracDigits.pop_back();
    if (int(intDigits.size()) < m.minIntegerDigits)
        intDigits.insert(0, std::size_t(m.minIntegerDigits - int(intDigits.size())), '0');

    // Integer part, right to left: each placeholder takes one digit, the leftmost takes the rest.
    QString integerText;
    // The leftmost placeholder absorbs every digit the mask has no room for, so "#0" with 12345
    // still prints all five digits.
    int leftmostPlaceholder = -1;
    for (int i = 0; i < int(m.integerPart.size()); ++i)
        if (isDigitToken(m.integerPart[std::size_t(i)])) {
            leftmostPlaceholder = i;
            break;
        }
    qsizetype next = qsizetype(intDigits.size());
    int emitted = 0;
    auto takeDigit = [&] {
        // Grouping counts digits emitted across all placeholders, not where commas stood in the
        // mask. A separator goes before every third digit from the right, and only when another
        // digit follows it.
        if (m.grouping && emitted > 0 && emitted % 3 == 0)
            integerText.prepend(thousandsSeparator);
        integerText.prepend(QChar(QLatin1Char(intDigits[std::size_t(--next)])));
        ++emitted;
    };
    for (int i = int(m.integerPart.size()) - 1; i >= 0; --i) {
        const auto& t = m.integerPart[std::size_t(i)];
        if (t.kind == MaskToken::Literal) {
            integerText.prepend(t.literal);
        } else if (i == leftmostPlaceholder) {
            while (next > 0)
                takeDigit();
        } else if (next > 0) {
            takeDigit();
        }
    }
    // These digits are prepended, so they land left of every integer literal already placed.
    if (leftmostPlaceholder < 0) // no integer placeholder: the digits go before the point
        while (next > 0)
            takeDigit();

    QString fractionText;
    std::size_t used = 0;
    // Fraction placeholders fill left to right. Placeholders beyond the digits that are left print
    // nothing, while literals always print.
    for (const auto& t : m.fractionPart) {
        if (t.kind == MaskToken::Literal)
            fractionText += t.literal;
        else if (used < fracDigits.size())
            fractionText += QChar(QLatin1Char(fracDigits[used++]));
    }
    QString result = integerText;
    // The point appears only when a fraction digit survives. "#0.##" with 3 gives "3".
    if (!fracDigits.empty())
        result += decimalSeparator;
    result += fractionText;
    // The sign is taken after rounding, so -0.001 with "0.00" prints "0.00" rather than "-0.00".
    if (d.negative && !d.isZero())
        result.prepend(u'-');
    return result;
}

// The mask is parsed again on every call, and the locale's separators are always used.
QString formatDecimalMask(const QString& mask, const DecimalDigits& d)
{
    return applyMask(parseMask(mask), d, Locale::kDecimal, Locale::kThousands);
}

// ---- general (shortest) form ------------------------------------------------------

QString generalText(DecimalDigits d, int precision, QChar decimalSeparator)
{
    if (d.isZero())
        return QStringLiteral("0");
    // Cuts to `precision` significant digits. For 123.456 (digits "123456", exponent -3) at
    // precision 4, decimals = -(-3 + 6 - 4) = 1, so the value rounds half away to 123.5.
    if (int(d.digits.size()) > precision) {
        const int decimals = -(d.exponent + int(d.digits.size()) - precision);
        d = detail::roundTo(d, decimals, Tie::AwayFromZero);
    }
    // For 123.5 (digits "1235", exponent -1), leading = -1 + 4 - 1 = 2.
    const int leading = d.exponent + int(d.digits.size()) - 1;   // power of ten of the first digit
    QString out;
    if (d.negative)
        out += u'-';
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    // Exponent form is used when the first digit's power reaches precision or falls below -5.
    // Digits "1" at exponent 20 give "1E20", and 0.0000012 (leading -6) gives "1.2E-6".
    if (leading >= precision || leading < -5) {
        out += digits.at(0);
        if (digits.size() > 1)
            out += decimalSeparator + digits.mid(1);
        out += u'E';
        if (leading < 0)
            out += u'-';
        out += QString::number(std::abs(leading));
    } else if (leading < 0) {
        out += u'0';
        out += decimalSeparator;
        out += QString(-leading - 1, u'0') + digits;
    } else if (d.exponent >= 0) {
        out += digits + QString(d.exponent, u'0');
    } else {
        out += digits.left(leading + 1) + decimalSeparator + digits.mid(leading + 1);
    }
    return out;
}

// ---- parsing ------------------------------------------------------------------------

QString invalidFloat(const QString& s)
{
    return QStringLiteral("لا يقبل هذا الحقل إلا عددا بالأرقام، و النقطة قبل الكسر (12.5) : %1").arg(s);
}

// Reads [blanks][sign]digits[point digits][E[sign]digits][blanks] into decimal digits.
// The point may be any of `points`.
std::optional<DecimalDigits> parseDecimal(const QString& s, QStringView points)
{
    // Trims blanks and takes a sign, then digits with at most one point from `points`, then an
    // optional exponent. Leading zeros are stripped and trailing zeros are folded into the
    // exponent. "-012.500E2" gives digits "012500" with 3 fraction digits and an exponent of 2-3 =
    // -1. Stripping leaves "125" at exponent 1, which is -1250.
    const QString t = s.trimmed();
    qsizetype i = 0;
    DecimalDigits d;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        d.negative = t[i] == u'-';
        ++i;
    }
    std::string digits;
    int fractionDigits = 0;
    bool seenPoint = false, anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits += char(c.unicode());
            anyDigit = true;
            if (seenPoint)
                ++fractionDigits;
        } else if (!seenPoint && points.contains(c)) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or point is refused, but "5." and ".5" both read.
    if (!anyDigit)
        return std::nullopt;
    long long exp10 = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            negExp = t[i] == u'-';
            ++i;
        }
        bool expDigit = false;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            expDigit = true;
            // Clamping at 100000 keeps exp10 from overflowing and keeps the int conversion below
            // in range.
            exp10 = std::min<long long>(exp10 * 10 + (t[i].unicode() - '0'), 100000);
        }
        if (!expDigit)
            return std::nullopt;
        if (negExp)
            exp10 = -exp10;
    }
    // Any character left after the number refuses the whole text.
    if (i != t.size())
        return std::nullopt;
    d.digits = digits;
    d.exponent = int(exp10) - fractionDigits;
    const auto first = d.digits.find_first_not_of('0');
    // All-zero digits return a default-built DecimalDigits, dropping the sign and exponent that
    // were read.
    if (first == std::string::npos)
        return DecimalDigits{};
    d.digits.erase(0, first);
    const auto last = d.digits.find_last_not_of('0');
    d.exponent += int(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
    return d;
}

// Fails both on bad syntax and when the value has no finite double, as with "1E400". `out` is left
// untouched on failure.
bool parseFloat(const QString& s, QStringView points, double& out)
{
    const auto d = parseDecimal(s, points);
    if (!d)
        return false;
    const double x = detail::toDouble(*d);
    if (!std::isfinite(x))
        return false;
    out = x;
    return true;
}

} // namespace

QString formatFloat(const QString& mask, double x)
{
    if (!std::isfinite(x))
        return nonFiniteText(x);
    if (mask.isEmpty())
        return floatToStr(x);
    return formatDecimalMask(mask, detail::decimalOf(x));
}

QString formatCurrency(const QString& mask, Currency c)
{
    // The raw integer counts 1/10000 of the unit, so raw 12345 stands for 1.2345 and no binary
    // rounding enters.
    const auto d = detail::decimalOfScaled(c.raw(), 4);
    if (mask.isEmpty())
        return currToStr(c);
    return formatDecimalMask(mask, d);
}

QString currToStr(Currency c)
{
    // A qint64 raw value has at most 19 digits, and at four decimals its first digit's power stays
    // between -4 and 14. So this never rounds and never takes exponent form.
    return generalText(detail::decimalOfScaled(c.raw(), 4), 19, Locale::kDecimal);
}

QString formatNumber(const QString& pattern, double x)
{
    return formatNumber(pattern, x, Locale::kDecimal);
}

QString formatNumber(const QString& pattern, double x, QChar decimalSeparator)
{
    // Groups take whichever of the two locale characters is not the decimal, so with "," as the
    // point, groups use ".".
    const QChar thousands = decimalSeparator == Locale::kThousands ? Locale::kDecimal : Locale::kThousands;
    const auto invalidFormat = [&] {
        // Thrown for a second spec, a spec without a type letter, an unknown type, and for "d"
        // given a non-whole or too large value.
        return ConversionError(QStringLiteral("Format '%1' incorrect ou incompatible avec l'argument").arg(pattern));
    };
    QString out;
    bool used = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern.at(i + 1) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // One number fills one spec, so a second "%" spec throws.
        if (used)
            throw invalidFormat();
        used = true;
        ++i;
        // [index:][-][width][.precision]type
        qsizetype j = i;
        while (j < pattern.size() && pattern.at(j).isDigit())
            ++j;
        if (j < pattern.size() && pattern.at(j) == u':')
            i = j + 1;
        bool leftJustify = false;
        if (i < pattern.size() && pattern.at(i) == u'-') {
            leftJustify = true;
            ++i;
        }
        int width = 0;
        while (i < pattern.size() && pattern.at(i).isDigit())
            width = width * 10 + pattern.at(i++).digitValue();
        int precision = -1;
        if (i < pattern.size() && pattern.at(i) == u'.') {
            ++i;
            precision = 0;
            while (i < pattern.size() && pattern.at(i).isDigit())
                precision = precision * 10 + pattern.at(i++).digitValue();
        }
        if (i >= pattern.size())
            throw invalidFormat();
        const char16_t type = pattern.at(i).toLower().unicode();
        QString field;
        // A non-finite value skips the type check, so even an unknown type letter gives "NAN" or
        // "INF" without throwing.
        if (!std::isfinite(x)) {
            field = nonFiniteText(x);
        } else if (type == u'f' || type == u'n') {
            Mask m;
            // Builds the mask "0" plus `precision` zeros, two when no precision is given; "n" adds
            // grouping. "%.2n" with 1234.567 gives "1,234.57".
            m.maxDecimals = m.minDecimals = precision < 0 ? 2 : precision;
            m.minIntegerDigits = 1;
            m.grouping = type == u'n';
            m.integerPart.push_back({MaskToken::Zero, {}});
            for (int k = 0; k < m.maxDecimals; ++k)
                m.fractionPart.push_back({MaskToken::Zero, {}});
            field = applyMask(m, detail::decimalOf(x), decimalSeparator, thousands);
        } else if (type == u'g') {
            const int p = precision <= 0 || precision > 15 ? 15 : precision;
            field = generalText(detail::decimalOf(x), p, decimalSeparator);
        } else if (type == u'd') {
            // Only whole values within about ±9.2e18 pass, so the qint64 cast fits. Zeros pad the
            // magnitude before the sign, so "%.5d" with -42 gives "-00042".
            if (x != std::trunc(x) || std::fabs(x) > 9.2e18)
                throw invalidFormat();
            field = QString::number(qint64(std::fabs(x)));
            if (precision > field.size())
                field.prepend(QString(precision - field.size(), u'0'));
            if (x < 0)
                field.prepend(u'-');
        } else if (type == u's') {
            // The precision cuts characters, not digits: "%.3s" with 3.14159 gives "3.1".
            field = generalText(detail::decimalOf(x), 15, decimalSeparator);
            if (precision >= 0)
                field.truncate(precision);
        } else {
            throw invalidFormat();
        }
        // Width pads with spaces, on the right when '-' was given. A longer field is never cut.
        if (field.size() < width)
            field = leftJustify ? field.leftJustified(width) : field.rightJustified(width);
        out += field;
    }
    return out;
}

QString floatToStr(double x)
{
    if (!std::isfinite(x))
        return nonFiniteText(x);
    return generalText(detail::decimalOf(x), 15, Locale::kDecimal);
}

QString intToStr(qint64 x)
{
    return QString::number(x);
}

double strToFloat(const QString& s)
{
    double x = 0;
    if (!tryStrToFloat(s, x))
        throw ConversionError(invalidFloat(s));
    return x;
}

bool tryStrToFloat(const QString& s, double& out)
{
    // Only '.' is accepted as the point; a comma ends the number and refuses the text.
    const QChar point = Locale::kDecimal;
    return parseFloat(s, QStringView(&point, 1), out);
}

QString moneyDecimalsMessage(const QString& typed)
{
    return QStringLiteral("لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : ") + typed;
}

QString notAnAmountMessage(const QString& typed)
{
    return QStringLiteral("لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : ") + typed;
}

namespace {

enum class Figure { Amount, Quantity, Mark };

QString notAFigure(Figure kind, const QString& typed)
{
    return kind == Figure::Amount ? notAnAmountMessage(typed)
           : kind == Figure::Mark ? notAMarkMessage(typed)
                                  : notAQuantityMessage(typed);
}

// The digits of a typed figure, its groups' commas taken out: digits with a "." point, or the
// printed groups of three before the point. A comma anywhere else (a point typed as a comma,
// "1,5"; groups without a point, "1,500", which a comma for the point would read as 1.5), an
// exponent, blanks inside, letters or other digits than 0-9 are no figure.
QString figureDigits(const QString& typed, Figure kind)
{
    // The plain form allows "5." and ".5". The grouped form needs a point and at least one decimal
    // digit, so "1,500" and "1,500." are refused. The message names the text untrimmed, as typed.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+\\.[0-9]+$"));
    const QString t = typed.trimmed();
    if (!plain.match(t).hasMatch() && !grouped.match(t).hasMatch())
        throw ConversionError(notAFigure(kind, typed));
    // Commas are removed only after one of the patterns matched, so every comma removed is a group
    // separator.
    return QString(t).remove(Locale::kThousands);
}

// A typed figure as a count of 1/10000, with at most `decimals` decimals, trailing zeros aside.
qint64 typedFigure(const QString& typed, int decimals, Figure kind)
{
    const QString number = figureDigits(typed, kind);
    QStringView fraction;
    // Trailing zeros are dropped before counting: "5000.00" has no decimals, while "0.005000"
    // keeps "005", three decimals, which an amount refuses.
    if (const qsizetype point = number.indexOf(Locale::kDecimal); point >= 0)
        fraction = QStringView(number).mid(point + 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.size() > decimals)
        throw Error(kind == Figure::Amount ? amountDecimalsMessage(typed, decimals)
                    : kind == Figure::Mark ? markDecimalsMessage(typed)
                                           : quantityDecimalsMessage(typed, decimals));
    // Decimals were already checked to be at most four, so scaling by four decimals is exact. A
    // null result means the figure exceeds a qint64. "1,500.25" becomes "1500.25" and then raw
    // 15002500.
    const auto d = parseDecimal(number, QStringView(&Locale::kDecimal, 1));
    const auto raw = d ? detail::toScaledInteger(*d, 4) : std::nullopt;
    if (!raw)
        throw ConversionError(notAFigure(kind, typed)); // beyond what a figure holds
    return *raw;
}

} // namespace

QString amountDecimalsMessage(const QString& typed, int decimals)
{
    if (decimals == 2)
        return moneyDecimalsMessage(typed);
    return QStringLiteral("لا يقبل المبلغ أكثر من ") + QString::number(decimals) +
           QStringLiteral(" أرقام بعد الفاصلة : ") + typed;
}

QString notAMarkMessage(const QString& typed)
{
    return QStringLiteral("لا تقبل النقطة إلا أرقاما مثل 7.5 أو 12 : ") + typed;
}

QString markDecimalsMessage(const QString& typed)
{
    return QStringLiteral("لا تقبل النقطة أكثر من 4 أرقام بعد الفاصلة : ") + typed;
}

QString notAQuantityMessage(const QString& typed)
{
    return QStringLiteral("لا تقبل الكمية إلا أرقاما مثل 12.5 أو 1,500.25 : ") + typed;
}

QString quantityDecimalsMessage(const QString& shown, int decimals)
{
    if (decimals == 2)
        return QStringLiteral("لا تقبل الكمية أكثر من رقمين بعد الفاصلة : ") + shown;
    return QStringLiteral("لا تقبل الكمية أكثر من ") + QString::number(decimals) +
           QStringLiteral(" أرقام بعد الفاصلة : ") + shown;
}

QString quantityToStr(Quantity q)
{
    return generalText(detail::decimalOfScaled(q.raw(), Quantity::kDecimals), 19, Locale::kDecimal);
}

Currency strToMoney(const QString& typed)
{
    return strToMoney(typed, 2);
}

Currency strToMoney(const QString& typed, int decimals)
{
    // The range is checked by Q_ASSERT only in debug builds.
    Q_ASSERT(decimals >= 2 && decimals <= 4);
    return Currency::fromRaw(typedFigure(typed, decimals, Figure::Amount));
}

Quantity strToQuantity(const QString& typed, int decimals)
{
    Q_ASSERT(decimals >= 0 && decimals <= Quantity::kDecimals);
    // typedFigure scales every kind by four decimals, so Quantity's raw unit must match
    // Currency's.
    static_assert(Quantity::kScale == Currency::kScale);
    return Quantity::fromRaw(typedFigure(typed, decimals, Figure::Quantity));
}

double strToMark(const QString& typed)
{
    // The raw count of 1/10000 is divided by Currency::kScale: "7.5" gives raw 75000 and then 7.5.
    return double(typedFigure(typed, Quantity::kDecimals, Figure::Mark)) / double(Currency::kScale);
}

double strToAmount(const QString& typed)
{
    double x = 0;
    // The pattern has already fixed the syntax and removed the commas, so this fails only when the
    // figure has no finite double. Decimals are not limited here.
    if (!tryStrToFloat(figureDigits(typed, Figure::Amount), x))
        throw ConversionError(notAnAmountMessage(typed));
    return x;
}

QString invalidInteger(const QString& s)
{
    return QStringLiteral("لا يقبل هذا الحقل إلا عددا صحيحا بالأرقام، بلا حروف و لا فاصلة : %1").arg(s);
}

qint64 strToInt(const QString& s)
{
    qint64 x = 0;
    if (!tryStrToInt(s, x))
        throw ConversionError(invalidInteger(s));
    return x;
}

bool tryStrToInt(const QString& s, qint64& out)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    if (i == t.size())
        return false;
    quint64 magnitude = 0;
    // A negative number may reach one past qint64's maximum, so "-9223372036854775808" reads.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        const unsigned digit = t[i].unicode() - u'0';
        // Tests magnitude * 10 + digit <= limit without computing it, so the unsigned product
        // never wraps.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negating in unsigned arithmetic gives qint64's minimum without signed overflow. On every
    // false return, `out` stays unchanged.
    out = negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    return true;
}

Currency strToCurr(const QString& s)
{
    const QChar point = Locale::kDecimal;
    const auto d = parseDecimal(s, QStringView(&point, 1));
    if (d) {
        // Unlike typed figures, extra decimals are rounded half to even at four rather than
        // refused, and an exponent is accepted. "0.00005" gives 0 and "0.00015" gives 0.0002.
        if (const auto raw = detail::toScaledInteger(detail::roundTo(*d, 4, Tie::Even), 4))
            return Currency::fromRaw(*raw);
    }
    throw ConversionError(invalidFloat(s));
}

QString quoted(const QString& s)
{
    QString out = s;
    // "it's" becomes 'it''s'.
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

} // namespace text
