/*
 * Builds the texts of the treasury deposit form: the amount written out in Arabic words and the
 * results of the cash count. depositAmountInWords splits the rounded amount into scale groups and
 * spells each group with the shared hundreds routine. denominations is the fixed table tying each
 * face value to its window boxes and form cells. lineAmount, countTotal and countedCash use it to
 * compute line and grand totals.
 */
#include "accounting/DepositForm.h"

#include "platform/text/AmountInArabicWords.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// A count written before a scale word keeps no joining " و" of its own ("مئة الف").
void appendScale(QString& words, const QString& scale)
{
    if (words.endsWith(u" و"_s))
        words.chop(2);
    words += scale;
}

} // namespace

QString depositAmountInWords(text::Currency amount)
{
    // Dinars and centimes of the amount as printed in figures.
    const qint64 cents = std::abs(text::roundToCents(amount));
    // Example: 2,500,000.75 gives cents 250000075, so n = 2500000 dinars and c = 75. The millions
    // step takes q = 2 and leaves 500000, and the thousands step takes q = 500. The sign was
    // dropped by abs above.
    qint64 n = cents / 100;
    const int c = int(cents % 100);

    QString words = u" "_s;
    if (n >= 1000000000) {
        const qint64 q = n / 1000000000;
        n %= 1000000000;
        text::AppendHundredsWords(words, int(q));
        appendScale(words, u" مليار"_s);
    }
    if (n >= 1000000) {
        const qint64 q = n / 1000000;
        n %= 1000000;
        text::AppendHundredsWords(words, int(q));
        appendScale(words, u" ملايين"_s);
    }
    if (n >= 1000) {
        const qint64 q = n / 1000;
        n %= 1000;
        // Exactly two thousand takes its own single word instead of a count plus scale. Counts of
        // 3 to 10 take the plural scale word, any other count the singular one.
        if (q == 2) {
            if (!words.endsWith(u' '))
                words += u' ';
            words += u"ألفين"_s;
        } else {
            text::AppendHundredsWords(words, int(q));
            appendScale(words, q >= 3 && q <= 10 ? u" الاف"_s : u" الف"_s);
        }
    }
    text::AppendHundredsWords(words, int(n));
    // A joining conjunction left at the very end by the last group is blanked so the currency word
    // follows it cleanly.
    if (words.endsWith(u'و'))
        words.back() = u' ';
    // words is still the lone starting blank only when no group added anything, that is for zero
    // dinars.
    words += words == u" "_s ? u"صفر دينار"_s : u" دينار"_s;
    words += u" و "_s;
    text::AppendHundredsWords(words, c);
    words += c != 0 ? u" سنتيم"_s : u" صفر سنتيم"_s;
    return words;
}

const std::array<Denomination, 19>& denominations()
{
    const auto dinars = [](qint64 n) { return text::Currency::fromUnits(n); };
    const auto centimes = [](qint64 n) { return text::Currency::fromRaw(n * 100); };
    // Built once on first call, in the window's order, which is also the order countedCash reads
    // its counts.
    static const std::array<Denomination, 19> lines = {{
        {true, dinars(2000), "Edit13", "Edit24", "TableCell7", "TableCell8"},
        {true, dinars(1000), "Edit14", "Edit25", "TableCell12", "TableCell13"},
        {true, dinars(500), "Edit15", "Edit26", "TableCell17", "TableCell18"},
        {true, dinars(200), "Edit16", "Edit27", "TableCell22", "TableCell23"},
        {true, dinars(100), "Edit17", "Edit29", "TableCell173", "TableCell174"},
        {false, dinars(200), "Edit1", "Edit6", "TableCell91", "TableCell92"},
        {false, dinars(100), "Edit2", "Edit7", "TableCell94", "TableCell95"},
        {false, dinars(50), "Edit3", "Edit8", "TableCell97", "TableCell98"},
        {false, dinars(20), "Edit4", "Edit9", "TableCell100", "TableCell101"},
        {false, dinars(10), "Edit5", "Edit10", "TableCell103", "TableCell104"},
        {false, dinars(5), "Edit11", "Edit12", "TableCell106", "TableCell107"},
        {false, dinars(2), "Edit18", "Edit19", "TableCell109", "TableCell110"},
        {false, dinars(1), "Edit20", "Edit21", "TableCell112", "TableCell113"},
        {false, centimes(50), "Edit22", "Edit23", "TableCell115", "TableCell116"},
        {false, centimes(20), "Edit28", "Edit30", "TableCell118", "TableCell119"},
        {false, centimes(10), "Edit31", "Edit32", "TableCell121", "TableCell122"},
        {false, centimes(5), "Edit33", "Edit36", "TableCell124", "TableCell125"},
        {false, centimes(2), "Edit34", "Edit37", "TableCell127", "TableCell128"},
        {false, centimes(1), "Edit35", "Edit38", "TableCell130", "TableCell131"},
    }};
    return lines;
}

QString lineAmount(const QString& count, text::Currency face)
{
    // The count is read with strToFloat before multiplying the face value, whereas countedCash
    // reads counts as whole numbers.
    return text::formatCurrency(u"#0.00"_s, face * text::strToFloat(count));
}

QString countTotal(const QStringList& amounts)
{
    text::Currency sum;
    for (const QString& a : amounts)
        sum += text::strToCurr(a);
    return text::formatCurrency(u"#0.00"_s, sum);
}

CountedCash countedCash(const QStringList& counts)
{
    const auto& lines = denominations();
    // All nineteen counts are parsed and checked for negatives before any output is built, so a
    // bad count throws with nothing filled.
    if (counts.size() != int(lines.size()))
        throw text::ConversionError(u"19 counts expected"_s);
    std::array<qint64, 19> n{};
    for (size_t i = 0; i < lines.size(); ++i) {
        n[i] = text::strToInt(counts[int(i)]);
        if (n[i] < 0)
            throw text::ConversionError(text::invalidInteger(counts[int(i)]));
    }
    CountedCash out;
    text::Currency notes, coins;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Multiplying the face's raw units by the count keeps the product exact, unlike the
        // floating multiply in lineAmount.
        const text::Currency amount = text::Currency::fromRaw(lines[i].face.raw() * n[i]); // exact
        (lines[i].note ? notes : coins) += amount;
        // Counts pad to two digits: 7 prints "07", and 123 stays "123".
        out.cells[QString::fromLatin1(lines[i].countCell)] = u"%1"_s.arg(n[i], 2, 10, QLatin1Char('0'));
        out.cells[QString::fromLatin1(lines[i].amountCell)] = text::formatCurrency(u"#,##0.00"_s, amount);
    }
    const text::Currency total = notes + coins;
    out.notes = text::formatCurrency(u"#0.00"_s, notes);
    out.coins = text::formatCurrency(u"#0.00"_s, coins);
    out.total = text::formatCurrency(u"#0.00"_s, total);
    // Each total is written twice: as plain "#0.00" for the window fields and grouped "#,##0.00"
    // for the form cells, e.g. 6000 notes show "6000.00" and "6,000.00".
    out.cells[u"TableCell25"_s] = text::formatCurrency(u"#,##0.00"_s, notes);
    out.cells[u"TableCell27"_s] = text::formatCurrency(u"#,##0.00"_s, coins);
    out.cells[u"TableCell29"_s] = text::formatCurrency(u"#,##0.00"_s, total);
    return out;
}

} // namespace accounting
