/*
 * Computes the revenue article and chapter pages of both accounts, together with the shared number
 * helpers: printedAmount rounds to two decimals, amountText and rateText format, and percentOf
 * divides. revenuePages rounds each article's estimate (E), rights (R) and collection (C) and
 * keeps the last figures for each article number. It sums the section-one articles into the Title
 * 1 totals and folds the window's remaining texts into article 8, chapter 05 and the totals. It
 * returns the cells in page order together with chapterRights, which annexRights prints again.
 */
#include "annual/RevenuePages.h"

#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace annual {

namespace {

RevenueRowCells cells(int c1, int c2, int c3, int c4, int c5, int c6)
{
    const auto n = [](int i) { return u"TableCell"_s + QString::number(i); };
    return {n(c1), n(c2), n(c3), n(c4), n(c5), n(c6)};
}

RevenueNames makeManagement()
{
    RevenueNames r;
    // Sixteen article rows in article-number order, so article n uses index n − 1.
    r.articles = {
        cells(3191, 3190, 3189, 3188, 3187, 3186), // 01-01
        cells(3199, 3198, 3197, 3196, 3195, 3194), // 01-02
        cells(3207, 3206, 3205, 3204, 3203, 3202), // 01-03
        cells(2126, 2125, 2124, 2123, 2122, 2121), // 01-04
        cells(3215, 3214, 3213, 3212, 3211, 3210), // 02
        cells(3223, 3222, 3221, 3220, 3219, 3218), // 03
        cells(3231, 3230, 3229, 3228, 3227, 3226), // 04
        cells(3239, 3238, 3237, 3236, 3235, 3234), // 05
        cells(3364, 3363, 3362, 3361, 3360, 3359), // 06
        cells(3373, 3372, 3371, 3370, 3369, 3368), // 07-01
        cells(3382, 3381, 3380, 3379, 3378, 3377), // 07-02
        cells(3247, 3246, 3245, 3244, 3243, 3242), // 07-03
        cells(3255, 3254, 3253, 3252, 3251, 3250), // 08
        cells(3263, 3262, 3261, 3260, 3259, 3258), // 09
        cells(3400, 3399, 3398, 3397, 3396, 3395), // 10
        cells(3271, 3270, 3269, 3268, 3267, 3266), // 11
    };
    r.articleTitleTotal = cells(3279, 3278, 3277, 3276, 3275, 3274);
    r.articleGrandTotal = cells(3335, 3334, 3333, 3332, 3331, 3330);
    // Eleven chapter rows, one for each revenue chapter 01 to 11.
    r.chapters = {
        cells(6, 1072, 1052, 1032, 1012, 989),   cells(11, 1073, 1053, 1033, 1013, 990),
        cells(16, 1074, 1054, 1034, 1014, 994),  cells(21, 1075, 1055, 1035, 1015, 995),
        cells(26, 1076, 1056, 1036, 1016, 996),  cells(31, 1077, 1057, 1037, 1017, 997),
        cells(36, 1078, 1058, 1038, 1018, 998),  cells(41, 1079, 1059, 1039, 1019, 999),
        cells(46, 1080, 1060, 1040, 1020, 1000), cells(51, 1081, 1061, 1041, 1021, 1001),
        cells(56, 1082, 1062, 1042, 1022, 1002),
    };
    r.chapterTitleTotal = cells(61, 1083, 1063, 1043, 1023, 1003);
    r.chapterGrandTotal = cells(54, 1089, 1069, 1049, 1029, 1009);
    r.reductions = u"TableCell943"_s;
    return r;
}

// Articles of each chapter of the chapter page, by their numbers.
const std::array<std::vector<int>, 11> kChapterArticles = {{
    {1, 2, 3, 4}, {5}, {6}, {7}, {8}, {9}, {10, 11, 12}, {13}, {14}, {15}, {16},
}};
constexpr int kVariousRevenues = 8; // the article of chapter 05, which carries the earlier years
constexpr int kChapter05 = 4;

using text::Currency;

struct Figures
{
    Currency e, r, c;
    Currency surplus; // C − E, summed as captured
    Currency left;    // R − C, summed as captured
    // Sums each field as it stands, so surplus and left are sums of the per-article differences
    // rather than recomputed from the summed E, R and C.
    void add(const Figures& f)
    {
        e += f.e;
        r += f.r;
        c += f.c;
        surplus += f.surplus;
        left += f.left;
    }
};

// The six texts of a row; the rate only when the estimate is not 0.
void writeRow(CellTexts& out, const RevenueRowCells& names, Currency e, Currency r, Currency c, Currency surplus,
              Currency left)
{
    out.emplace_back(names[0], amountText(e));
    out.emplace_back(names[1], amountText(r));
    out.emplace_back(names[2], amountText(c));
    out.emplace_back(names[3], amountText(surplus));
    out.emplace_back(names[4], amountText(left));
    // A zero estimate leaves the rate cell empty instead of dividing by zero.
    out.emplace_back(names[5], e != Currency() ? rateText(percentOf(c, e)) : QString());
}

void writeEmpty(CellTexts& out, const RevenueRowCells& names)
{
    for (const QString& n : names)
        out.emplace_back(n, QString());
}

} // namespace

Currency printedAmount(Currency amount)
{
    // Rounds half away from zero to two decimals: 2.345 gives 2.35 and -2.345 gives -2.35.
    return text::roundHalfAwayFromZero(amount, 2);
}

QString amountText(Currency amount)
{
    // Rounds first, so the printed text matches the sums built from printedAmount.
    return text::formatCurrency(u"#,##0.00"_s, printedAmount(amount));
}

double percentOf(Currency part, Currency whole)
{
    // The callers test the whole first: writeRow for a non-zero estimate, expenditurePage for
    // positive final credits.
    return part.toDouble() * 100 / whole.toDouble();
}

QString rateText(double percent)
{
    return text::formatFloat(u"#,##0.00%"_s, percent);
}

const RevenueNames& RevenueNames::management()
{
    static const RevenueNames names = makeManagement();
    return names;
}

// The same as the management names except for article 01-04, at index 3.
const RevenueNames& RevenueNames::administrative()
{
    static const RevenueNames names = [] {
        RevenueNames r = makeManagement();
        r.articles[3] = cells(1981, 1980, 1979, 1978, 1977, 1976);
        return r;
    }();
    return names;
}

// Order: articles, the two article totals, chapters, the two chapter totals, then the reductions
// cell.
std::vector<QString> RevenueNames::all() const
{
    std::vector<QString> out;
    const auto add = [&out](const RevenueRowCells& row) { out.insert(out.end(), row.begin(), row.end()); };
    for (const auto& row : articles)
        add(row);
    add(articleTitleTotal);
    add(articleGrandTotal);
    for (const auto& row : chapters)
        add(row);
    add(chapterTitleTotal);
    add(chapterGrandTotal);
    out.push_back(reductions);
    return out;
}

namespace {

// A total the window keeps, as printed.
Currency windowTotal(const QString& text)
{
    // Parses the window's text and rounds it the same way as the article amounts.
    return printedAmount(text::strToCurr(text));
}

} // namespace

CellTexts reductionsCell(const RevenueNames& names, const RemainingTexts& remaining)
{
    // Writes the same text that revenuePages puts last, for use without the pages.
    return {{names.reductions, amountText(windowTotal(remaining.cancelled))}};
}

RevenuePages revenuePages(const RevenueNames& names, const std::vector<RevenueArticleRow>& rows,
                          const RemainingTexts& remaining)
{
    const Currency all = windowTotal(remaining.all);
    const Currency cancelled = windowTotal(remaining.cancelled);
    const Currency fiscalYear = windowTotal(remaining.fiscalYear);

    RevenuePages pages;
    CellTexts& out = pages.cells;

    // Article page: the last row carrying a number gives its figures; a number no row carries
    // leaves its row empty.
    std::array<Figures, 17> captured{};
    std::array<bool, 17> met{};
    Figures title;
    for (const RevenueArticleRow& row : rows) {
        Figures f;
        f.e = printedAmount(row.estimate);
        f.r = printedAmount(row.rights);
        f.c = printedAmount(row.collected);
        f.surplus = f.c - f.e;
        f.left = f.r - f.c;
        if (row.number >= 1 && row.number <= 16) {
            // A later row with the same number replaces the earlier one; index 0 is never used.
            captured[row.number] = f;
            met[row.number] = true;
        }
        if (text::strToInt(row.section) == 1)
            title.add(f);
    }
    for (int n = 1; n <= 16; ++n) {
        const RevenueRowCells& cellNames = names.articles[n - 1];
        if (!met[n]) {
            writeEmpty(out, cellNames);
            continue;
        }
        const Figures& f = captured[n];
        if (n == kVariousRevenues) {
            // Example: all 100, R 50 and fiscalYear 30 give rights of 120, and left becomes 120 −
            // C.
            const Currency rights = (all + f.r) - fiscalYear;
            writeRow(out, cellNames, f.e, rights, f.c, f.surplus, rights - f.c);
        } else {
            writeRow(out, cellNames, f.e, f.r, f.c, f.surplus, f.left);
        }
    }

    // The title's rights and left take the same correction; its surplus stays as summed.
    const Currency titleRights = (all + title.r) - fiscalYear;
    const Currency titleLeft = (all + title.left) - fiscalYear;
    // The article page and the chapter page print the same title totals; only the grand totals
    // differ, by taking the cancelled remainder off the left column.
    for (const auto& [total, grand] : {std::pair{&names.articleTitleTotal, &names.articleGrandTotal},
                                       std::pair{&names.chapterTitleTotal, &names.chapterGrandTotal}}) {
        writeRow(out, *total, title.e, titleRights, title.c, title.surplus, titleLeft);
        writeRow(out, *grand, title.e, titleRights, title.c, title.surplus, titleLeft - cancelled);
    }

    // Chapter page: the sums of each chapter's captured articles; the rate of the sums.
    for (int ch = 0; ch < 11; ++ch) {
        // captured is zero-initialised, so an article that no row carries adds nothing to its
        // chapter.
        Figures sum;
        for (int n : kChapterArticles[ch])
            sum.add(captured[n]);
        Currency rights = sum.r;
        Currency left = sum.left;
        // Chapter 05 holds only article 8, so this applies article 8's correction again, to the
        // chapter's sums.
        if (ch == kChapter05) {
            rights = (all + sum.r) - fiscalYear;
            left = (all + sum.left) - fiscalYear;
        }
        writeRow(out, names.chapters[ch], sum.e, rights, sum.c, sum.surplus, left);
        // Only the rights are kept for the annex: one for each chapter, then the Title 1 rights at
        // index 11.
        pages.chapterRights[ch] = rights;
    }
    pages.chapterRights[11] = titleRights;

    // The reductions cell comes last, from the same cancelled total that reductionsCell uses.
    out.emplace_back(names.reductions, amountText(cancelled));
    return pages;
}

} // namespace annual
