/*
 * Turns amounts per article and per sub-line into the named text cells of the two estimate lists.
 * ListLine values add column by column. Writer formats one line's four amounts into the cells
 * "<stem>_1" to "<stem>_4". sumRange adds up the rows found in one chapter's number range.
 * expenditureListCells writes the article and meal lines, then builds chapter totals into section
 * totals. revenueListCells writes the sub-lines, then the chapter totals, the section total and
 * the grand total. Each call builds a fresh map and keeps no state.
 */
#include "budget/EstimateLists.h"

#include "budget/Nomenclature.h"

#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace budget {

namespace {

// All four columns add, Total included, so the Total of a sum is the sum of the Totals.
ListLine& operator+=(ListLine& a, const ListLine& b)
{
    a.montant += b.montant;
    a.plus += b.plus;
    a.minus += b.minus;
    a.total += b.total;
    return a;
}

ListLine operator+(ListLine a, const ListLine& b)
{
    return a += b;
}

struct Writer
{
    CellTexts& cells;
    // The four cells "<stem>_1" to "<stem>_4".
    void line(const QString& stem, const ListLine& v) const
    {
        const double values[4] = {v.montant, v.plus, v.minus, v.total};
        // QMap::insert replaces a cell of the same name, so the last line written under a stem
        // wins.
        for (int c = 0; c < 4; ++c)
            cells.insert(stem + u'_' + QString::number(c + 1), text::formatFloat(u"#,##0.00"_s, values[c]));
    }
    // For example, prefix "C" and number 17 give the stem "C17" and the cells "C17_1" to "C17_4".
    void line(const QString& prefix, int number, const ListLine& v) const
    {
        line(prefix + QString::number(number), v);
    }
};

// Σ of the rows present among first..last; false when none is.
bool sumRange(const std::map<int, ListLine>& rows, NumberRange range, ListLine& sum)
{
    bool any = false;
    // The sum is reset first, so the chapter loops can reuse one variable. Numbers outside the
    // range are never looked at.
    sum = {};
    for (int k = range.first; k <= range.last; ++k)
        if (const auto it = rows.find(k); it != rows.end()) {
            sum += it->second;
            any = true;
        }
    return any;
}

} // namespace

QString listCell(const QString& prefix, int number, int column)
{
    return prefix + QString::number(number) + u'_' + QString::number(column);
}

CellTexts expenditureListCells(const std::map<int, ListLine>& articles, const std::vector<ListLine>& meals)
{
    CellTexts cells;
    const Writer w{cells};
    // The meals article gets no line of its own because its sub-articles are listed in its place.
    // It still counts in the chapter sums below.
    for (const auto& [k, v] : articles)
        if (k != kMealsArticle && k >= 1 && k <= kArticles)
            w.line(u"A"_s, k, v);

    // Chapter 6 lists the meal sub-articles and totals them; the section totals take the meals
    // article itself.
    ListLine meal;
    // Only the first kMealSubArticles entries are written. Any extra entries are ignored.
    for (size_t i = 0; i < meals.size() && i < size_t(kMealSubArticles); ++i) {
        w.line(u"R"_s, int(i) + 1, meals[i]);
        meal += meals[i];
    }
    if (!meals.empty())
        w.line(u"C"_s, 6, meal);

    ListLine section1, sum;
    for (int n = 1; n <= 16; ++n) {
        if (!sumRange(articles, chapterArticles(n), sum))
            continue;
        // C6 was already written from the sub-articles. The articles' sum for chapter 6 still goes
        // into section 1.
        if (n != 6)
            w.line(u"C"_s, n, sum);
        section1 += sum;
    }
    // S1 is written even when no chapter had an article, and then all its cells are zeros.
    w.line(u"S1"_s, section1);

    ListLine section2;
    // sumRange leaves section2 at zero when chapter 17 has no article, so S2 is still written.
    if (sumRange(articles, chapterArticles(17), section2))
        w.line(u"C"_s, 17, section2);
    w.line(u"S2"_s, section2);

    ListLine single, t4;
    if (sumRange(articles, chapterArticles(18), single))
        w.line(u"C"_s, 18, single);
    for (int n : {19, 20})
        if (sumRange(articles, chapterArticles(n), sum)) {
            w.line(u"C"_s, n, sum);
            t4 += sum;
        }
    w.line(u"T4"_s, t4);
    // Example: Montant is 100 for chapter 18, 50 for chapter 19 and 25 for chapter 20. That gives
    // T4_1 = 75 and S3_1 = 175.
    w.line(u"S3"_s, single + t4);
    return cells;
}

CellTexts revenueListCells(const std::map<int, ListLine>& subLines)
{
    CellTexts cells;
    const Writer w{cells};
    for (const auto& [k, v] : subLines)
        if (k >= 1 && k <= kRevenueSubLines)
            w.line(u"L"_s, k, v);

    ListLine all, sum;
    for (int n = 1; n <= kRevenueChapters; ++n) {
        const NumberRange articles = revenueChapterArticles(n);
        // A chapter takes every sub-line numbered from the first sub-line of its first article to
        // the last sub-line of its last article.
        const NumberRange lines{subLinesOfRevenueArticle(articles.first).first,
                                subLinesOfRevenueArticle(articles.last).last};
        if (!sumRange(subLines, lines, sum))
            continue;
        // Chapters above 7 count in the totals but get no C line.
        if (n <= 7)
            w.line(u"C"_s, n, sum);
        all += sum;
    }
    w.line(u"S1"_s, all);
    w.line(u"G"_s, all);
    return cells;
}

} // namespace budget
