/*
 * Produces the name-to-text pairs that fill the first three pages of the situation document.
 * chapterSums walks the shown Recette and Dépense rows once each and adds every amount into the
 * slot its chapter label maps to. situationTexts parses the window's six figure texts and adds the
 * three carried off-budget amounts. It then writes dates, issue lines, page figures, chapter cells
 * and their totals into one list in writing order, which textOf reads back by name.
 */
#include "accounting/SituationDocument.h"

#include "accounting/OperationNames.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace accounting {

QString textOf(const ObjectTexts& texts, const QString& name)
{
    // Names match ignoring case and the first match wins, so a later entry of the same name is
    // never returned.
    for (const auto& [n, t] : texts)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

QString figureText(text::Currency amount)
{
    // The text form of a figure in dinars and centimes, no sum in it.
    return text::formatNumber(u"%2.2n"_s, amount.toDouble());
}

QString yearEndText(const QDate& date)
{
    // Only the year of `date` is used: any day of year Y gives December 31 of Y-1.
    return QString::number(date.year() - 1) + u"-12-31"_s;
}

namespace {

QHash<QString, int> revenueGroups()
{
    QHash<QString, int> out;
    const auto& labels = names::revenueArticleLabels();
    // revenueArticleLabels is read at indices 0 to 15, so it must hold at least sixteen labels.
    // The first four share slot 0, and label i from 4 on takes slot i-3: index 4 goes to slot 1
    // and index 15 to slot 12.
    for (int i = 0; i < 16; ++i)
        out.insert(labels[size_t(i)], i < 4 ? 0 : i - 3); // 01-01 .. 01-04 form one group
    // The three off-budget labels take slots 13 to 15, after the thirteen budget groups.
    for (int i = 0; i < 3; ++i)
        out.insert(names::offBudget(i), 13 + i);
    return out;
}

QHash<QString, int> expenseChapterSlots()
{
    QHash<QString, int> out;
    const QStringList chapters = names::expenseChapters();
    // A chapter's slot is its list position, and the expense sums hold 23 entries, so the list
    // must hold no more than 23 chapters.
    for (int i = 0; i < chapters.size(); ++i)
        out.insert(chapters[i], i);
    return out;
}

template <size_t N>
void sumByChapter(db::TableObject& table, const QHash<QString, int>& slots, std::array<text::Currency, N>& sums)
{
    db::ViewReader rows(table);
    const int amount = rows.fieldIndex(u"Montant"_s);
    const int chapter = rows.fieldIndex(u"Chapit"_s);
    while (rows.next()) {
        // Rows whose chapter label has no slot (transfers, unknown or empty labels) are skipped.
        // Labels that share a slot add into the same sum.
        const auto it = slots.constFind(db::toText(rows.value(chapter)));
        if (it != slots.constEnd())
            sums[size_t(*it)] += db::toCurrency(rows.value(amount));
    }
}

QString amount(text::Currency x)
{
    return text::formatCurrency(u"#,##0.00"_s, x);
}

// A chapter cell shows its sum only when it is above zero.
QString chapterCell(text::Currency x)
{
    // A zero or negative sum leaves the cell empty, while the totals below are printed whatever
    // their sign.
    return x > text::Currency() ? amount(x) : QString();
}

template <size_t N> text::Currency sumRange(const std::array<text::Currency, N>& a, size_t from, size_t to)
{
    text::Currency s;
    for (size_t i = from; i < to; ++i)
        s += a[i];
    return s;
}

} // namespace

ChapterSums chapterSums(db::TableObject& recette, db::TableObject& depense)
{
    ChapterSums out;
    sumByChapter(recette, revenueGroups(), out.revenue);
    sumByChapter(depense, expenseChapterSlots(), out.expense);
    return out;
}

ObjectTexts situationTexts(const SituationFigures& f)
{
    const text::Currency e2 = text::strToCurr(f.e2), e3 = text::strToCurr(f.e3);
    const text::Currency e4 = text::strToCurr(f.e4), e5 = text::strToCurr(f.e5);
    const text::Currency e13 = text::strToCurr(f.e13), e14 = text::strToCurr(f.e14);
    // h is the carried off-budget amount. It enters page 1's off-budget balance and grand total,
    // and page 3's Memo188 and Memo180.
    const text::Currency h = f.carriedOffBudget[0] + f.carriedOffBudget[1] + f.carriedOffBudget[2];
    const QString yearEnd = yearEndText(f.date);
    const QString day = text::formatDate(u"yyyy-mm-dd"_s, f.date);
    const QString issue = text::issueLine(f.commune, f.date);

    ObjectTexts out;
    // Each put appends, so the list keeps the order of the calls below.
    const auto put = [&out](const char16_t* name, const QString& text) {
        out.emplace_back(QString::fromUtf16(name), text);
    };
    // Year-end texts and situation dates of pages 1 and 3.
    put(u"Memo192", yearEnd);
    put(u"Memo193", day);
    put(u"Memo194", day);
    put(u"Memo195", day);
    put(u"Memo196", yearEnd);
    put(u"Memo197", day);
    put(u"Memo198", yearEnd);
    put(u"Memo199", day);
    // Page 1 figures.
    put(u"Memo18", amount(e2));
    put(u"Memo22", amount(e4));
    put(u"Memo28", amount(e2 + e4));
    put(u"Memo20", amount(e3));
    put(u"Memo23", amount(e5));
    put(u"Memo29", amount(e3 + e5));
    // With e2 1000.00, e3 400.00, e4 200.00, e5 50.00 and h 30.00, Memo21 is 600.00, Memo24 is
    // 180.00 and Memo32 is 780.00.
    put(u"Memo21", amount(e2 - e3));
    put(u"Memo24", amount(e4 - e5 + h));
    put(u"Memo32", amount(e2 + e4 - e3 - e5 + h));
    put(u"Memo34", amount(e14));
    put(u"Memo35", amount(e13));
    put(u"Memo37", amount(e14 + e13));
    // Title dates and issue lines of pages 1 and 3.
    put(u"Memo31", day);
    put(u"Memo8", issue);
    put(u"Memo158", day);
    put(u"Memo165", issue);

    // Page 2: revenue groups, then their totals.
    const auto& r = f.chapters.revenue;
    static const char16_t* const revenueCells[16] = {
        u"Memo100", u"Memo101", u"Memo102", u"Memo103", u"Memo104", u"Memo105", u"Memo106", u"Memo107",
        u"Memo108", u"Memo109", u"Memo110", u"Memo111", u"Memo112", u"Memo115", u"Memo116", u"Memo117"};
    for (size_t i = 0; i < 16; ++i)
        put(revenueCells[i], chapterCell(r[i]));
    // Slots 0 to 12 are the budget revenue groups and 13 to 15 the off-budget ones. Memo97 adds
    // all sixteen.
    put(u"Memo114", amount(sumRange(r, 0, 13)));
    put(u"Memo141", amount(sumRange(r, 13, 16)));
    put(u"Memo97", amount(sumRange(r, 0, 16)));

    const auto& d = f.chapters.expense;
    static const char16_t* const expenseCells[23] = {
        u"Memo118", u"Memo119", u"Memo120", u"Memo121", u"Memo122", u"Memo123", u"Memo124", u"Memo125",
        u"Memo126", u"Memo127", u"Memo128", u"Memo129", u"Memo130", u"Memo131", u"Memo200", u"Memo136",
        u"Memo132", u"Memo133", u"Memo134", u"Memo135", u"Memo138", u"Memo139", u"Memo140"};
    for (size_t i = 0; i < 23; ++i)
        put(expenseCells[i], chapterCell(d[i]));
    // Expense slots 0 to 19 are the budget chapters and 20 to 22 the off-budget 511, 512 and 513.
    put(u"Memo137", amount(sumRange(d, 0, 20)));
    put(u"Memo142", amount(sumRange(d, 20, 23)));
    put(u"Memo52", amount(sumRange(d, 0, 23)));
    put(u"Memo45", day);
    put(u"Memo49", issue);

    // Page 3 figures.
    put(u"Memo171", amount(e2));
    put(u"Memo174", amount(e3));
    put(u"Memo178", amount(e2 - e3));
    put(u"Memo173", amount(e4));
    put(u"Memo176", amount(e5));
    put(u"Memo189", amount(e4 - e5));
    put(u"Memo188", amount(e4 + e2 + h));
    put(u"Memo168", amount(e3 + e5));
    // With the numbers above, (200 + 1000 + 30) - (50 + 400) gives 780.00, the same as Memo32.
    put(u"Memo180", amount((e4 + e2 + h) - (e5 + e3)));
    put(u"Memo182", amount(e14));
    put(u"Memo183", amount(e13));
    put(u"Memo185", amount(e14 + e13));
    return out;
}

} // namespace accounting
