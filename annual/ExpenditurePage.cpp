/*
 * Builds the cell names of the expenditure page for both accounts and fills them with the sums of
 * the expenditure articles. makeNames joins firstSixColumns with column (7) and, for the
 * administrative account only, column (8) into one name list per row; each account's list is built
 * once, on first use. expenditurePage adds every article to the rows that its section, chapter and
 * code select. It then emits, row by row, one text per name in the order of those lists, so the
 * columns written must match the number of names in each row.
 */
#include "annual/ExpenditurePage.h"

#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace annual {

namespace {

QString cell(int i)
{
    return u"TableCell"_s + QString::number(i);
}

// Six cells (1) to (6) numbered down from `first`.
std::vector<QString> descending(int first)
{
    std::vector<QString> out;
    // For example first = 1100 gives TableCell1100 down to TableCell1095, the cells of chapter 02
    // in column order (1) to (6).
    for (int i = 0; i < 6; ++i)
        out.push_back(cell(first - i));
    return out;
}

// Columns (1) to (6) of each row, the same in both accounts but for chapter 16.
std::array<std::vector<QString>, ExpenseRowCount> firstSixColumns(bool administrative)
{
    std::array<std::vector<QString>, ExpenseRowCount> rows;
    // Chapter 01 does not follow the step of eight used by the other chapters, so its six names
    // are listed one by one.
    rows[0] = {cell(1092), cell(1091), cell(1090), cell(968), cell(967), cell(966)};
    // Chapters 02 to 15 sit at rows 1 to 14, each block eight numbers above the one before:
    // chapter 15 starts at 1100 + 8 × 13 = 1204.
    for (int k = 2; k <= 15; ++k)
        rows[k - 1] = descending(1100 + 8 * (k - 2));
    // Chapter 16 is the only section-one row whose names differ between the two accounts.
    rows[15] = descending(administrative ? 2057 : 2274);
    rows[SectionOneTotal] = descending(1283);
    rows[SectionTwoChapter] = descending(1228);
    rows[SectionTwoTotal] = descending(1265);
    rows[GroupTwoChapter] = descending(1292);
    rows[GroupTwoTotal] = descending(1301);
    rows[GroupFourChapter01] = descending(1319);
    rows[GroupFourChapter02] = descending(1328);
    rows[GroupFourTotal] = descending(1337);
    rows[SectionThreeTotal] = descending(1346);
    rows[TitleTwoTotal] = descending(1355);
    return rows;
}

// Column (7): the remaining credit of the management account, the rate of the administrative
// one; the same names but for chapter 16.
int seventh(int row, bool administrative)
{
    // Rows 0 to 14 take consecutive numbers, so row 14 gives 3429; the total rows below use their
    // own numbers.
    if (row < 15)
        return 3415 + row;
    switch (row) {
    case 15: return administrative ? 2051 : 2268;
    case SectionOneTotal: return 3430;
    case SectionTwoChapter: return 3432;
    case SectionTwoTotal: return 3433;
    case GroupTwoChapter: return 3435;
    case GroupTwoTotal: return 3436;
    case GroupFourChapter01: return 3438;
    case GroupFourChapter02: return 3439;
    case GroupFourTotal: return 3440;
    case SectionThreeTotal: return 3441;
    // The default covers TitleTwoTotal, the only row left, since makeNames passes rows 0 to 25
    // only.
    default: return 3442;
    }
}

// Column (8) of the administrative account: the credits cancelled.
int eighth(int row)
{
    // Same layout as column (7), starting at 2258: row 0 gives 2258 and row 14 gives 2272.
    if (row < 15)
        return 2258 + row;
    switch (row) {
    case 15: return 2050;
    case SectionOneTotal: return 2273;
    case SectionTwoChapter: return 2275;
    case SectionTwoTotal: return 2276;
    case GroupTwoChapter: return 2278;
    case GroupTwoTotal: return 2279;
    case GroupFourChapter01: return 2281;
    case GroupFourChapter02: return 2282;
    case GroupFourTotal: return 2283;
    case SectionThreeTotal: return 2284;
    default: return 2285;
    }
}

ExpenditureNames makeNames(bool administrative)
{
    ExpenditureNames names;
    names.administrative = administrative;
    names.rows = firstSixColumns(administrative);
    // Column (7) lands at index 6 and column (8) at index 7, the positions expenditurePage writes
    // them to.
    for (int row = 0; row < ExpenseRowCount; ++row) {
        names.rows[row].push_back(cell(seventh(row, administrative)));
        if (administrative)
            names.rows[row].push_back(cell(eighth(row)));
    }
    return names;
}

// Compared exactly with an article's chapter and code fields, so the spelling must match the
// stored texts.
const QString kSingleChapter = u"باب وحيد"_s;
const QString kGroupFourChapter01 = u"ف3-ب1"_s;
const QString kGroupFourChapter02 = u"ف3-ب2"_s;

// The running sums of a row, of the amounts as printed.
struct Sums
{
    text::Currency total, added, removed, finalCredits, commitments, spent, left;
    void add(const ExpenseArticleRow& a)
    {
        // Each amount is rounded to two printed decimals before it is summed, so the totals agree
        // with the printed lines.
        total += printedAmount(a.total);
        added += printedAmount(a.added);
        removed += printedAmount(a.removed);
        finalCredits += printedAmount(a.finalCredits);
        // Commitments count both the paid and the authorised amounts, each rounded first.
        commitments += printedAmount(a.spent) + printedAmount(a.authorised);
        spent += printedAmount(a.spent);
        left += printedAmount(a.left);
    }
    void add(const Sums& s)
    {
        total += s.total;
        added += s.added;
        removed += s.removed;
        finalCredits += s.finalCredits;
        commitments += s.commitments;
        spent += s.spent;
        left += s.left;
    }
};

} // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const ExpenditureNames& ExpenditureNames::management()
{
    static const ExpenditureNames names = makeNames(false);
    return names;
}

const ExpenditureNames& ExpenditureNames::administrativeAccount()
{
    static const ExpenditureNames names = makeNames(true);
    return names;
}

// Row-major order: the names of row 0, then those of row 1, and so on.
std::vector<QString> ExpenditureNames::all() const
{
    std::vector<QString> out;
    for (const auto& row : rows)
        out.insert(out.end(), row.begin(), row.end());
    return out;
}

CellTexts expenditurePage(const ExpenditureNames& names, const std::vector<ExpenseArticleRow>& rows)
{
    // Value-initialised, so a row that no article reaches prints zero amounts.
    std::array<Sums, ExpenseRowCount> sums{};
    for (const ExpenseArticleRow& a : rows) {
        // Reads the section again for every test below; a section that is not a whole number
        // throws and ends the whole page.
        const auto section = [&a] { return text::strToInt(a.section); };
        if (section() == 1) {
            // Only chapters 1 to 16 have rows of their own; a section-one article with any other
            // chapter number still counts in SectionOneTotal below.
            const qint64 n = text::strToInt(a.chapter);
            if (n >= 1 && n <= 16)
                sums[n - 1].add(a);
        }
        if (section() == 2) {
            sums[SectionTwoChapter].add(a);
            sums[SectionTwoTotal].add(a);
        }
        // Group two takes section-three articles by chapter, and group four's two rows take them
        // by code. GroupFourTotal takes every section-three article whose chapter is not the
        // single chapter, so it can include codes outside those two rows.
        if (section() == 3 && a.chapter == kSingleChapter) {
            sums[GroupTwoChapter].add(a);
            sums[GroupTwoTotal].add(a);
        }
        if (section() == 3 && a.code == kGroupFourChapter01)
            sums[GroupFourChapter01].add(a);
        if (section() == 3 && a.code == kGroupFourChapter02)
            sums[GroupFourChapter02].add(a);
        if (section() == 1)
            sums[SectionOneTotal].add(a);
        if (section() == 3 && a.chapter != kSingleChapter)
            sums[GroupFourTotal].add(a);
        if (section() == 3)
            sums[SectionThreeTotal].add(a);
    }
    // The Title 2 row sums the three section totals after the loop; an article with any other
    // section number counts in no row.
    sums[TitleTwoTotal].add(sums[SectionOneTotal]);
    sums[TitleTwoTotal].add(sums[SectionThreeTotal]);
    sums[TitleTwoTotal].add(sums[SectionTwoTotal]);

    CellTexts out;
    for (int row = 0; row < ExpenseRowCount; ++row) {
        const Sums& s = sums[row];
        const std::vector<QString>& n = names.rows[row];
        // Columns (1) to (4) are shared by both accounts; the branch writes the remaining three or
        // four names, so every name of the row gets a text.
        out.emplace_back(n[0], amountText(s.total));
        out.emplace_back(n[1], amountText(s.added));
        out.emplace_back(n[2], amountText(s.removed));
        out.emplace_back(n[3], amountText(s.finalCredits));
        if (names.administrative) {
            out.emplace_back(n[4], amountText(s.commitments));
            out.emplace_back(n[5], amountText(s.spent));
            // Rate of the spent sum to the final credits, or 0 when the final credits are zero or
            // negative: spent 250 against final credits 1000 gives 25.
            out.emplace_back(n[6], rateText(s.finalCredits > text::Currency() ? percentOf(s.spent, s.finalCredits) : 0.0));
            out.emplace_back(n[7], amountText(s.left));
        } else {
            out.emplace_back(n[4], amountText(s.spent));
            out.emplace_back(n[5], amountText(s.spent));
            out.emplace_back(n[6], amountText(s.left));
        }
    }
    return out;
}

} // namespace annual
