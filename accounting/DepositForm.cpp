#include "accounting/DepositForm.h"

#include "platform/text/AmountInArabicWords.h"

#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <cmath>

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

QString depositAmountInWords(double amount)
{
    // Dinars and centimes of the amount as printed in figures.
    const double rounded = text::strToFloat(text::formatFloat(u"#0.00"_s, amount));
    const qint64 cents = std::llround(std::fabs(rounded) * 100);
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
    if (words.endsWith(u'و'))
        words.back() = u' ';
    words += words == u" "_s ? u"صفر دينار"_s : u" دينار"_s;
    words += u" و "_s;
    text::AppendHundredsWords(words, c);
    words += c != 0 ? u" سنتيم"_s : u" صفر سنتيم"_s;
    return words;
}

const std::array<Denomination, 19>& denominations()
{
    static const std::array<Denomination, 19> lines = {{
        {true, 2000, "Edit13", "Edit24", "TableCell7", "TableCell8"},
        {true, 1000, "Edit14", "Edit25", "TableCell12", "TableCell13"},
        {true, 500, "Edit15", "Edit26", "TableCell17", "TableCell18"},
        {true, 200, "Edit16", "Edit27", "TableCell22", "TableCell23"},
        {true, 100, "Edit17", "Edit29", "TableCell173", "TableCell174"},
        {false, 200, "Edit1", "Edit6", "TableCell91", "TableCell92"},
        {false, 100, "Edit2", "Edit7", "TableCell94", "TableCell95"},
        {false, 50, "Edit3", "Edit8", "TableCell97", "TableCell98"},
        {false, 20, "Edit4", "Edit9", "TableCell100", "TableCell101"},
        {false, 10, "Edit5", "Edit10", "TableCell103", "TableCell104"},
        {false, 5, "Edit11", "Edit12", "TableCell106", "TableCell107"},
        {false, 2, "Edit18", "Edit19", "TableCell109", "TableCell110"},
        {false, 1, "Edit20", "Edit21", "TableCell112", "TableCell113"},
        {false, 0.50, "Edit22", "Edit23", "TableCell115", "TableCell116"},
        {false, 0.20, "Edit28", "Edit30", "TableCell118", "TableCell119"},
        {false, 0.10, "Edit31", "Edit32", "TableCell121", "TableCell122"},
        {false, 0.05, "Edit33", "Edit36", "TableCell124", "TableCell125"},
        {false, 0.02, "Edit34", "Edit37", "TableCell127", "TableCell128"},
        {false, 0.01, "Edit35", "Edit38", "TableCell130", "TableCell131"},
    }};
    return lines;
}

QString lineAmount(const QString& count, double face)
{
    return text::formatFloat(u"#0.00"_s, text::strToFloat(count) * face);
}

QString countTotal(const QStringList& amounts)
{
    double sum = 0;
    for (const QString& a : amounts)
        sum += text::strToFloat(a);
    return text::formatFloat(u"#0.00"_s, sum);
}

CountedCash countedCash(const QStringList& counts)
{
    const auto& lines = denominations();
    if (counts.size() != int(lines.size()))
        throw text::ConversionError(u"19 counts expected"_s);
    std::array<qint64, 19> n{};
    for (size_t i = 0; i < lines.size(); ++i) {
        n[i] = text::strToInt(counts[int(i)]);
        if (n[i] < 0)
            throw text::ConversionError(u"'"_s + counts[int(i)] + u"' n'est pas une valeur entière correcte"_s);
    }
    CountedCash out;
    double notes = 0, coins = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The line amount as the window shows it, read back as the sums read it.
        const double amount = text::strToFloat(text::formatFloat(u"#0.00"_s, double(n[i]) * lines[i].face));
        (lines[i].note ? notes : coins) += amount;
        out.cells[QString::fromLatin1(lines[i].countCell)] = text::formatFloat(u"0#"_s, double(n[i]));
        out.cells[QString::fromLatin1(lines[i].amountCell)] = text::formatFloat(u"#,##0.00"_s, amount);
    }
    out.notes = text::formatFloat(u"#0.00"_s, notes);
    out.coins = text::formatFloat(u"#0.00"_s, coins);
    const double total = text::strToFloat(out.notes) + text::strToFloat(out.coins);
    out.total = text::formatFloat(u"#0.00"_s, total);
    out.cells[u"TableCell25"_s] = text::formatFloat(u"#,##0.00"_s, notes);
    out.cells[u"TableCell27"_s] = text::formatFloat(u"#,##0.00"_s, coins);
    out.cells[u"TableCell29"_s] = text::formatFloat(u"#,##0.00"_s, total);
    return out;
}

} // namespace accounting
