#include "platform/text/AmountInArabicWords.h"

#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <limits>

namespace text {

namespace {

constexpr char16_t kAnd = u'و';

const QString kUnits[] = {
    QString(),
    QStringLiteral(" واحد"), QStringLiteral(" اثنان"), QStringLiteral(" ثلاثة"),
    QStringLiteral(" اربعة"), QStringLiteral(" خمسة"), QStringLiteral(" ستة"),
    QStringLiteral(" سبعة"), QStringLiteral(" ثمانية"), QStringLiteral(" تسعة"),
};

const QString kTeens[] = {
    QStringLiteral(" عشرة"), QStringLiteral(" احدى عشر"), QStringLiteral(" اثنا عشر"),
    QStringLiteral(" ثلاثة عشر"), QStringLiteral(" اربعة عشر"), QStringLiteral(" خمسة عشر"),
    QStringLiteral(" ستة عشر"), QStringLiteral(" سبعة عشر "), QStringLiteral(" ثمانية عشر "),
    QStringLiteral(" تسعة عشر "),
};

const QString kTens[] = {
    QString(), QString(),
    QStringLiteral(" عشرون"), QStringLiteral(" ثلاثون"), QStringLiteral(" اربعون"),
    QStringLiteral(" خمسون"), QStringLiteral(" ستون"), QStringLiteral(" سبعون"),
    QStringLiteral("  ثمانون"), QStringLiteral("  تسعون"),
};

const QString kHundreds[] = {
    QString(),
    QStringLiteral(" مئة"), QStringLiteral(" مئتان"), QStringLiteral(" ثلاث مئة"),
    QStringLiteral(" اربع مئة"), QStringLiteral(" خمس مئة"), QStringLiteral(" ست مئة"),
    QStringLiteral(" سبع مئة"), QStringLiteral(" ثمان مئة"), QStringLiteral(" تسع مئة"),
};

// Puts " و" between words: the text never ends in a blank or "و" after it.
void applySeparator(QString& text)
{
    const QChar last = text.back();
    if (last != u' ' && last != kAnd)
        text += QStringLiteral(" و");
}

// A count written before a scale word keeps no conjunction of its own at its end
// ("مئة الف", not "مئة و الف", which a reader takes for 1,100).
void appendScale(QString& text, const QString& scale)
{
    if (text.endsWith(QStringLiteral(" و")))
        text.chop(2);
    text += scale;
}

void appendCount(QString& text, qint64 n);

// Billions, millions, thousands, then the last three digits (also when they are 0).
void appendGroups(QString& text, qint64 n)
{
    if (n >= 1000000000) {
        const qint64 q = n / 1000000000;
        n -= q * 1000000000;
        appendCount(text, q);
        appendScale(text, QStringLiteral(" مليار"));
    }
    if (n >= 1000000) {
        const qint64 q = n / 1000000;
        n -= q * 1000000;
        AppendHundredsWords(text, int(q));
        appendScale(text, QStringLiteral(" ملايين"));
    }
    if (n >= 1000) {
        const qint64 q = n / 1000;
        n -= q * 1000;
        if (q == 2) {
            text += QStringLiteral(" ألفين");
        } else {
            AppendHundredsWords(text, int(q));
            appendScale(text, q >= 3 && q <= 10 ? QStringLiteral(" الاف") : QStringLiteral(" الف"));
        }
    }
    AppendHundredsWords(text, int(n));
}

// A count of billions above 999 is itself written in groups.
void appendCount(QString& text, qint64 n)
{
    if (n <= 999) {
        AppendHundredsWords(text, int(n));
        return;
    }
    appendGroups(text, n);
}

// The amount as "#0.00" prints it, read back as whole centimes ("1234.57" -> 123457);
// 0 when the amount has no such text (NaN, infinities, beyond the 64-bit range).
qint64 centsThroughText(double amount)
{
    qint64 cents = 0;
    if (!tryStrToInt(formatFloat(QStringLiteral("#0.00"), amount).remove(u'.'), cents))
        return 0;
    return cents;
}

QString wordsFromCents(qint64 cents)
{
    if (cents < 0)
        cents = cents == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -cents;
    const qint64 dinars = cents / 100;
    const int centimes = int(cents % 100);
    QString text = QStringLiteral(" ");
    appendGroups(text, dinars);
    if (text.back() == kAnd)
        text.back() = u' ';
    if (text == QStringLiteral(" "))
        text += QStringLiteral("صفر دينار");
    else
        text += QStringLiteral(" دينار");
    AppendHundredsWords(text, centimes);
    text += centimes == 0 ? QStringLiteral(" صفر سنتيم") : QStringLiteral(" سنتيم");
    return text;
}

} // namespace

void AppendUnitsWord(QString& text, int n)
{
    applySeparator(text);
    if (n >= 1 && n <= 9)
        text += kUnits[n];
}

void AppendTeensWord(QString& text, int n)
{
    applySeparator(text);
    if (n >= 10 && n <= 19)
        text += kTeens[n - 10];
}

void AppendHundredsWords(QString& text, int n)
{
    applySeparator(text);
    const int h = n / 100;
    if (h >= 1 && h <= 9)
        text += kHundreds[h];
    const int r = n - 100 * h;
    const int t = r / 10;
    if (t >= 2 && t <= 9) {
        AppendUnitsWord(text, r - 10 * t);
        applySeparator(text);
        text += kTens[t];
    } else if (t == 0) {
        AppendUnitsWord(text, r);
    } else if (t == 1) {
        AppendTeensWord(text, r);
    }
}

QString AmountInArabicWords(double amount)
{
    return wordsFromCents(centsThroughText(amount));
}

QString AmountInArabicWords(Currency amount)
{
    return wordsFromCents(roundToCents(amount));
}

} // namespace text
