/*
 * Writes an amount in French words. The amount becomes whole centimes, through the "#0.00" text
 * for a double or through roundToCents() for a Currency, and wordsFromCents() splits that into
 * dinars and centimes. appendGroups() writes the dinars by billions, millions, thousands and the
 * last three digits, passing each group to appendHundreds(), which builds words from the tables
 * below. Each table word brings its own leading blank.
 */
#include "platform/text/AmountInFrenchWords.h"

#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

namespace text {

namespace {

const QString kUnits[] = {
    QString(),
    QStringLiteral(" Un"), QStringLiteral(" Deux"), QStringLiteral(" Trois"),
    QStringLiteral(" Quatre"), QStringLiteral(" Cinq"), QStringLiteral(" Six"),
    QStringLiteral(" Sept"), QStringLiteral(" Huit"), QStringLiteral(" Neuf"),
};

const QString kTeens[] = {
    QStringLiteral(" Dix"), QStringLiteral(" Onze"), QStringLiteral(" Douze"),
    QStringLiteral(" Treize"), QStringLiteral(" Quatorze"), QStringLiteral(" Quinze"),
    QStringLiteral(" Seize"), QStringLiteral(" Dix Sept"), QStringLiteral(" Dix Huit"),
    QStringLiteral(" Dix Neuf"),
};

// The table stops at sixty: 70 to 99 are built from sixty or "Quatre Vingt" plus a unit or teen
// word.
const QString kTens[] = {
    QString(), QString(),
    QStringLiteral(" Vingt"), QStringLiteral(" Trente"), QStringLiteral(" Quarante"),
    QStringLiteral(" Cinquante"), QStringLiteral(" Soixante"),
};

const QString kHundreds[] = {
    QString(),
    QStringLiteral(" Cent"), QStringLiteral(" Deux Cent"), QStringLiteral(" Trois Cent"),
    QStringLiteral(" Quatre Cent"), QStringLiteral(" Cinq Cent"), QStringLiteral(" Six Cent"),
    QStringLiteral(" Sept Cent"), QStringLiteral(" Huit Cent"), QStringLiteral(" Neuf Cent"),
};

void appendUnits(QString& s, int n)
{
    if (n >= 1 && n <= 9)
        s += kUnits[n];
}

void appendTeens(QString& s, int n)
{
    if (n >= 10 && n <= 19)
        s += kTeens[n - 10];
}

// 0 <= m <= 999; a negative m (negative amounts) writes nothing.
void appendHundreds(QString& s, int m)
{
    const int h = m / 100;
    if (h >= 1 && h <= 9)
        s += kHundreds[h];
    const int r = m - 100 * h;
    const int t = r / 10;
    if (t == 0)
        appendUnits(s, r);
    else if (t == 1)
        appendTeens(s, r);
    else if (t >= 2 && t <= 6) {
        s += kTens[t];
        appendUnits(s, r - 10 * t);
    } else if (t == 7) {
        // Example: 75 gives " Soixante Quinze", and 93 below gives " Quatre Vingt Treize".
        s += kTens[6];
        appendTeens(s, r - 60);
    } else if (t == 8) {
        s += QStringLiteral(" Quatre Vingt");
        appendUnits(s, r - 80);
    } else if (t == 9) {
        s += QStringLiteral(" Quatre Vingt");
        appendTeens(s, r - 80);
    }
}

void appendGroups(QString& s, qint64 n);

// A count of billions above 999 is itself written in groups.
void appendCount(QString& s, qint64 n)
{
    if (n <= 999)
        appendHundreds(s, int(n));
    else
        appendGroups(s, n);
}

void appendGroups(QString& s, qint64 n)
{
    if (n > 999999999) {
        const qint64 g = n / 1000000000;
        n %= 1000000000;
        // Example: 1,000,000,000 dinars give " Un Milliard"; a count above 999 is spelled in
        // groups by appendCount().
        appendCount(s, g);
        s += QStringLiteral(" Milliard");
    }
    if (n > 999999) {
        const qint64 g = n / 1000000;
        n %= 1000000;
        appendHundreds(s, int(g));
        s += QStringLiteral(" Million");
    }
    if (n > 999) {
        const qint64 g = n / 1000;
        n %= 1000;
        if (g == 1) {
            // When the thousands come first, s is still the single leading blank, so no blank is
            // added before Mille and 1000 gives " Mille". Any other count takes lowercase "
            // mille", as in " Deux mille".
            s += s == QStringLiteral(" ") ? QStringLiteral("Mille") : QStringLiteral(" Mille");
        } else {
            appendHundreds(s, int(g));
            s += QStringLiteral(" mille");
        }
    }
    // After the groups, n is 0 to 999 for any amount that is not negative.
    if (n >= 0 && n <= 999)
        appendHundreds(s, int(n));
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
    // Truncating division keeps the sign on both parts: a negative amount writes no words.
    const qint64 dinars = cents / 100;
    // Example: 123457 centimes give 1234 dinars and 57, written " Mille Deux Cent Trente Quatre
    // Dinars et Cinquante Sept CTS". An amount of 0 gives "  Dinars et CTS", because a zero group
    // writes nothing.
    const int centimes = int(cents % 100);
    QString s = QStringLiteral(" ");
    appendGroups(s, dinars);
    s += QStringLiteral(" Dinars");
    s += QStringLiteral(" et");
    appendHundreds(s, centimes);
    s += QStringLiteral(" CTS");
    return s;
}

} // namespace

QString AmountInFrenchWords(double amount)
{
    return wordsFromCents(centsThroughText(amount));
}

QString AmountInFrenchWords(Currency amount)
{
    // The Currency amount goes to centimes directly, without the text step.
    return wordsFromCents(roundToCents(amount));
}

} // namespace text
