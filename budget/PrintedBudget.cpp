/*
 * Fills the printed budget template's value cells from the budget rows through binding passes.
 * Each pass says which row number writes which payment and commitment cells, and which filtered
 * sums write theirs. printedBudget runs the four passes into one cell map, then adds the revenue
 * total, the meal sub-articles and the section and title totals, and words the revenue, the
 * expenditure and their difference. printedBudgetCellNames runs the same code over made-up rows of
 * every number, to list every cell it can write.
 */
#include "budget/PrintedBudget.h"

#include "platform/text/AmountInArabicWords.h"
#include "budget/Nomenclature.h"

#include "platform/text/Numbers.h"

#include <QSet>
#include <QStringList>
#include <functional>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

QString cell(int n)
{
    // A zero number stands for "no cell" and gives an empty name. run tests commitment and sum
    // cells for zero before writing them.
    return n ? u"TableCell"_s + QString::number(n) : QString();
}

// A row bound to its cells: payment (or the only value) and commitment (0 when none).
struct RowBinding
{
    int number;
    int payment;
    int commitment = 0;
};

using Member = std::function<bool(const PrintedRow&)>;

struct SumBinding
{
    Member member;
    int payment;
    int commitment = 0;
};

Member numbers(std::initializer_list<int> list)
{
    // The set is captured by value, so the returned member test owns its numbers.
    const QSet<int> set(list);
    return [set](const PrintedRow& r) { return set.contains(r.number); };
}
Member section(const QString& s)
{
    return [s](const PrintedRow& r) { return r.section == s; };
}
Member code(const QString& c)
{
    return [c](const PrintedRow& r) { return r.code == c; };
}

struct Pass
{
    std::vector<RowBinding> rows;
    std::vector<SumBinding> sums;
};

// A row's two values: payment, commitment.
struct Values
{
    Currency payment;
    Currency commitment;
};
Values valuesOf(const PrintedRow& r)
{
    // Commitment is the amount less the authorised part. For example, amount 1,000.00 with autor
    // 250.00 gives a commitment of 750.00.
    return {r.amount, r.amount - r.autor};
}

QString money(Currency c)
{
    return text::formatCurrency(u"#,##0.00"_s, c);
}

// Runs a pass: every bound cell of a row that exists, then every sum; returns the sums in
// the order of pass.sums.
std::vector<Values> run(const Pass& pass, const std::vector<PrintedRow>& rows, QMap<QString, QString>& out)
{
    // Every binding whose number matches writes, so one row can fill several cells: revenue
    // article 5 fills both 217 and 220. A row number with no binding writes nothing. Two rows with
    // the same number write the same cells, and the later row wins.
    for (const PrintedRow& r : rows) {
        const Values v = valuesOf(r);
        for (const RowBinding& b : pass.rows)
            if (b.number == r.number) {
                out.insert(cell(b.payment), money(v.payment));
                if (b.commitment)
                    out.insert(cell(b.commitment), money(v.commitment));
            }
    }
    std::vector<Values> sums;
    // A sum adds the exact currency values of its member rows, not the printed texts. A sum with
    // no member row still writes its cells, with a zero amount.
    for (const SumBinding& s : pass.sums) {
        Values total;
        for (const PrintedRow& r : rows)
            if (s.member(r)) {
                const Values v = valuesOf(r);
                total.payment += v.payment;
                total.commitment += v.commitment;
            }
        if (s.payment)
            out.insert(cell(s.payment), money(total.payment));
        if (s.commitment)
            out.insert(cell(s.commitment), money(total.commitment));
        // Sums are returned in pass.sums order, including sums that bind no cell, because callers
        // read them by position.
        sums.push_back(total);
    }
    return sums;
}

// Page2: the revenue chapters.
Pass revenueChapterPass()
{
    Pass p;
    // Revenue chapter N° n writes cells[n-1]: chapter 1 goes to TableCell6 and chapter 11 to
    // TableCell56. The section "1" total goes to 61.
    const int cells[] = {6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56};
    for (int n = 1; n <= 11; ++n)
        p.rows.push_back({n, cells[n - 1]});
    p.sums = {{section(u"1"_s), 61}};
    return p;
}

// Page3 and Page4: the expenditure chapters.
Pass chapterPass()
{
    Pass p;
    const int payment[] = {69, 75, 84, 90, 93, 96, 99, 102, 105, 108, 111, 114, 117, 120, 123, 981};
    // Chapters 1..15 take commitment cell 127+n, so chapter 1 gets 128 and chapter 15 gets 142.
    // Chapter 16 breaks the pattern and uses 981/982.
    for (int n = 1; n <= 16; ++n)
        p.rows.push_back({n, payment[n - 1], n < 16 ? 127 + n : 982});
    // Chapters 17 and 18 each appear twice, so each fills two pairs of cells.
    p.rows.insert(
        p.rows.end(),
        {{17, 151, 152}, {17, 155, 156}, {18, 164, 165}, {18, 168, 169}, {19, 172, 173}, {20, 176, 177}});
    // The three sums are section "1", then chapters 19 and 20, then chapters 18 to 20.
    p.sums = {{section(u"1"_s), 143, 144}, {numbers({19, 20}), 184, 185}, {numbers({18, 19, 20}), 192, 193}};
    return p;
}

// Page6 and Page8: the revenue articles; the last sum is R.
Pass revenueArticlePass()
{
    Pass p;
    // Revenue articles bind payment cells only. Articles 5 to 9 and 13 to 16 fill two cells each.
    p.rows = {{1, 205},  {2, 208},  {3, 211},  {4, 1007}, {5, 217},  {5, 220},  {6, 223},
              {6, 226},  {7, 229},  {7, 232},  {8, 235},  {8, 238},  {9, 241},  {9, 244},
              {10, 250}, {11, 253}, {12, 256}, {13, 262}, {13, 265}, {14, 288}, {14, 291},
              {15, 294}, {15, 297}, {16, 303}, {16, 306}};
    // The section "1" sum must stay last: printedBudget reads R as the pass's back().
    p.sums = {{numbers({1, 2, 3, 4}), 214}, {numbers({10, 11, 12}), 259}, {section(u"1"_s), 312}};
    return p;
}

// Page10 to Page14: the expenditure articles, both passes. The first three sums are S1, S2, S3.
Pass articlePass()
{
    Pass p;
    // Article N° -> payment cell; the commitment cell is the next number.
    const std::pair<int, int> articles[] = {
        {1, 363},  {2, 367},  {3, 379},  {4, 383},  {5, 387},  {6, 391},  {7, 395},  {8, 399},  {9, 411},
        {10, 415}, {11, 419}, {12, 441}, {13, 446}, {14, 451}, {15, 471}, {16, 476}, {17, 481}, {18, 486},
        {19, 491}, {20, 506}, {21, 511}, {22, 516}, {23, 556}, {24, 567}, {25, 582}, {26, 597}, {27, 602},
        {28, 607}, {29, 612}, {30, 617}, {31, 637}, {32, 642}, {33, 647}, {34, 652}, {35, 657}, {36, 662},
        {37, 667}, {38, 672}, {39, 682}, {40, 697}, {41, 702}, {42, 717}, {43, 722}, {44, 743}, {45, 748},
        {46, 753}, {47, 758}, {48, 773}, {49, 987}, {50, 992}, {51, 804}, {52, 809}, {53, 814}, {54, 859},
        {55, 864}, {56, 894}, {57, 914}};
    // Each article's commitment cell is its payment cell + 1. For example, article 1 writes 363
    // and 364.
    for (const auto& [n, c] : articles)
        p.rows.push_back({n, c, c + 1});
    // Chapter totals of one-article chapters, bound to the row itself.
    p.rows.insert(
        p.rows.end(),
        {{24, 572, 573}, {25, 587, 588}, {39, 687, 688}, {48, 778, 779}, {56, 899, 900}, {57, 919, 920}});
    // The order matters, because printedBudget reads s[0], s[1] and s[2] as S1, S2 and S3. Code
    // "ف2-باب وحيد" is summed twice, into 829/830 and 819/820.
    p.sums = {
        {section(u"1"_s), 788, 789},        {code(u"ف2-باب وحيد"_s), 829, 830},
        {section(u"3"_s), 934, 935},        {numbers({1, 2}), 371, 372},
        {code(u"ف1-ب2"_s), 403, 404},       {code(u"ف1-ب3"_s), 456, 457},
        {code(u"ف1-ب4"_s), 496, 497},       {code(u"ف1-ب5"_s), 521, 522},
        {code(u"ف1-ب9"_s), 622, 623},       {code(u"ف1-ب10"_s), 677, 678},
        {code(u"ف1-ب12"_s), 707, 708},      {code(u"ف1-ب13"_s), 727, 728},
        {code(u"ف1-ب14"_s), 763, 764},      {code(u"ف1-ب16"_s), 997, 998},
        {code(u"ف2-باب وحيد"_s), 819, 820}, {code(u"ف3-باب وحيد"_s), 869, 870},
        {numbers({56, 57}), 924, 925},
    };
    return p;
}

// The meal sub-article rows of chapter 6, in table order.
constexpr int kMealCells[] = {536, 541, 546, 551};

} // namespace

PrintedBudget printedBudget(const PrintedBudgetRows& rows)
{
    PrintedBudget out;
    // These two passes only write cells; their sums are not needed afterwards.
    run(revenueChapterPass(), rows.revenueChapters, out.cells);
    run(chapterPass(), rows.chapters, out.cells);

    const std::vector<Values> revenue = run(revenueArticlePass(), rows.revenueArticles, out.cells);
    // The pass always has three sums, so back() exists. With no revenue article in section "1", R
    // is zero.
    out.revenue = revenue.back().payment;
    // The same R is printed in three more cells.
    for (int c : {315, 947, 957})
        out.cells.insert(cell(c), money(out.revenue));
    out.memo35 = u"في الإيدرادت بمبلغ يقدر بـ : "_s + text::AmountInArabicWords(out.revenue);

    const std::vector<Values> s = run(articlePass(), rows.articles, out.cells);
    bool meals = false;
    // Meal cells are written only when the article rows include article 23. At most four meal rows
    // are used, and extra rows are ignored.
    for (const PrintedRow& a : rows.articles)
        meals = meals || a.number == kMealsArticle;
    for (size_t i = 0; meals && i < rows.meals.size() && i < std::size(kMealCells); ++i) {
        const Values v = valuesOf(rows.meals[i]);
        out.cells.insert(cell(kMealCells[i]), money(v.payment));
        out.cells.insert(cell(kMealCells[i] + 1), money(v.commitment));
    }
    // The title total is S1 + S2 + S3. An article in neither section "1" nor "3" and without code
    // "ف2-باب وحيد" is counted in none of them.
    const Values title{s[0].payment + s[1].payment + s[2].payment,
                       s[0].commitment + s[1].commitment + s[2].commitment};
    out.cells.insert(cell(1002), money(title.payment));
    out.cells.insert(cell(1003), money(title.commitment));
    // The summary page: each section in both columns, then the title total.
    const int summary[3][2] = {{961, 950}, {962, 954}, {963, 956}};
    for (int i = 0; i < 3; ++i) {
        out.cells.insert(cell(summary[i][0]), money(s[size_t(i)].payment));
        out.cells.insert(cell(summary[i][1]), money(s[size_t(i)].commitment));
    }
    out.cells.insert(cell(966), money(title.payment));
    out.cells.insert(cell(967), money(title.commitment));

    out.expenditure = title.payment;
    out.memo37 = u"في النفقات  بمبلغ يقدر بـ : "_s + text::AmountInArabicWords(out.expenditure);
    const Currency difference = out.revenue - out.expenditure;
    // A negative difference takes the deficit wording, worded as its absolute value, while zero
    // takes the surplus wording. For example, R 1,000.00 and E 1,200.00 give a difference of
    // -200.00, and the line words 200.00 as a deficit.
    out.memo36 = (difference < Currency() ? u"أي بعجز في الإيرادات يقدر بمبلغ :"_s
                                          : u"أي بفائض في الإيرادات يقدر بمبلغ :"_s) +
                 text::AmountInArabicWords(difference < Currency() ? -difference : difference);
    return out;
}

QStringList printedBudgetCellNames()
{
    // The made-up rows carry every N° from 1 to each table's count. This includes article 23, so
    // the meal cells are listed too. Sum cells are written whether or not a row matches, so empty
    // codes still list them.
    PrintedBudgetRows all;
    auto add = [](std::vector<PrintedRow>& list, int count, auto keys) {
        for (int n = 1; n <= count; ++n) {
            PrintedRow r;
            r.number = n;
            keys(r);
            list.push_back(r);
        }
    };
    add(all.revenueChapters, kRevenueChapters, [](PrintedRow& r) { r.section = u"1"_s; });
    add(all.chapters, kChapters, [](PrintedRow&) {});
    add(all.revenueArticles, kRevenueArticles, [](PrintedRow& r) { r.section = u"1"_s; });
    add(all.articles, kArticles, [](PrintedRow&) {});
    add(all.meals, kMealSubArticles, [](PrintedRow&) {});
    // QMap keys come out in string order, not in cell number order.
    return printedBudget(all).cells.keys();
}

} // namespace budget
