// The figures of the year-end accounts' pages (revenue, expenditure, handover annex, meals
// table) computed from small sets of rows, against figures worked out by hand.
#include "annual/ExpenditurePage.h"
#include "annual/HandoverAnnex.h"
#include "annual/MealsTable.h"
#include "annual/RevenuePages.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QSet>
#include <algorithm>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace annual;

using Expected = QList<QPair<QString, QString>>;
using RevenueRows = std::vector<RevenueArticleRow>;
using ExpenseRows = std::vector<ExpenseArticleRow>;
using Operations = std::vector<AnnexOperation>;
using MealsRows = QList<QPair<qint64, double>>;
// Checks the cell texts that the year-end page builders produce (revenue pages, expenditure page,
// handover annex, meals table) against figures worked out by hand from small input sets. Each
// data-driven slot gets its cases from its `_data` twin through QTest columns, which is why the
// three row-vector types are declared as metatypes here. Small helpers turn plain doubles into
// `text::Currency` rows and operations, so the cases stay readable. `check` is the common gate:
// every cell name must belong to the page and appear only once, and then the listed texts are
// compared. The last slot deals awkward amounts with half centimes and fourth decimals to every
// input, then checks that each printed total equals the sum of the amounts its rows print.
Q_DECLARE_METATYPE(RevenueRows)
Q_DECLARE_METATYPE(ExpenseRows)
Q_DECLARE_METATYPE(Operations)

namespace {

// Every cell written once, each a name of `names`; the texts of `expected` found.
void check(const CellTexts& cells, const std::vector<QString>& names, const Expected& expected)
{
    // Any cell whose name is outside the page's own table fails at once, so a builder cannot write
    // a stray name unnoticed.
    QSet<QString> known(names.begin(), names.end());
    QSet<QString> seen;
    for (const auto& [name, text] : cells) {
        QVERIFY2(known.contains(name), qPrintable(u"not in the page's names: "_s + name));
        // A name written twice would make the lookup below ambiguous, so duplicates fail before
        // any text is compared.
        QVERIFY2(!seen.contains(name), qPrintable(u"written twice: "_s + name));
        seen.insert(name);
    }
    for (const auto& [name, want] : expected) {
        // Takes the first text written under `name`; because duplicates are rejected above, it is
        // also the only one. An unwritten name yields a marker text, so the failure message shows
        // it and not an empty string.
        const QString got = [&] {
            for (const auto& [n, t] : cells)
                if (n == name)
                    return t;
            return u"<not written>"_s;
        }();
        QVERIFY2(got == want, qPrintable(name + u": got \""_s + got + u"\", expected \""_s + want + u"\""_s));
    }
}

// Every figure in these tests goes through `Currency::fromDouble`, so the half-centime cases
// further down test that conversion as well as the page arithmetic.
text::Currency money(double x)
{
    return text::Currency::fromDouble(x);
}

// The section defaults to "1". The cases below treat `e` as the estimate, `r` as the amount
// feeding the rights and `c` as the amount collected. The rate is c over e, for example rev(9,
// 200, 250, 150) prints 75.00%.
RevenueArticleRow rev(qint64 n, double e, double r, double c, const QString& section = u"1"_s)
{
    return {n, section, money(e), money(r), money(c)};
}

// Unlike the struct, the parameters put added and removed last so they can default to 0. The final
// credits are not derived from total, added and removed; the caller passes them. The remaining
// amount is derived here: art(…, 1000, 1000, 1200) carries -200.
ExpenseArticleRow art(const QString& section, const QString& chapter, const QString& code, double total,
                      double finalCredits, double spent, double authorised = 0, double added = 0,
                      double removed = 0)
{
    return {section, chapter, code, money(total), money(added), money(removed), money(finalCredits), money(spent),
            money(finalCredits - spent), money(authorised)};
}

// An operation of the annex.
AnnexOperation op(const QString& chapter, double amount, const QDateTime& date)
{
    // The date and time decide whether the operation falls on or before the handover date in the
    // annex tests.
    return {chapter, money(amount), date};
}

// Converts element by element, so the result compares directly with `chapterRights` and can be fed
// to `annexRights`. N is deduced from the array or, where a braced list is passed, must be given
// as `amounts<12>`.
template <std::size_t N>
std::array<text::Currency, N> amounts(const std::array<double, N>& figures)
{
    std::array<text::Currency, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = money(figures[i]);
    return out;
}

// Hour and minute default to 0, so `at(2024, 7, 1)` is midnight at the start of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

// Each `xxx_data` slot fills the table that QTest runs `xxx` over, once per `newRow`.
class TstAnnualPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameTables();
    void revenue_data();
    void revenue();
    void revenueHandsOnTheRights();
    void conversionErrors();
    void expenditure_data();
    void expenditure();
    void annex_data();
    void annex();
    void annexWithoutHandover();
    void meals_data();
    void meals();
    void printedTotalsAddUpTheirRows_data();
    void printedTotalsAddUpTheirRows();
};

// Checks the sizes of the name tables, which names only the administrative account adds, and that
// no name repeats within one report.
void TstAnnualPages::nameTables()
{
    const auto& rm = RevenueNames::management();
    const auto& ra = RevenueNames::administrative();
    const auto& em = ExpenditureNames::management();
    const auto& ea = ExpenditureNames::administrativeAccount();
    const auto& am = AnnexNames::management();
    const auto& aa = AnnexNames::administrativeAccount();
    QCOMPARE(rm.all().size(), 187u);
    QCOMPARE(ra.all().size(), 187u);
    QCOMPARE(em.all().size(), 182u);
    QCOMPARE(ea.all().size(), 208u); // 204 cells and the rates of the four other total rows
    QCOMPARE(am.all().size(), 76u);
    QCOMPARE(aa.all().size(), 76u);

    // Set difference in one direction only: the names of `a` that `b` lacks. The two comparisons
    // below therefore list only what the administrative tables add.
    const auto differing = [](const std::vector<QString>& a, const std::vector<QString>& b) {
        QSet<QString> sa(a.begin(), a.end()), sb(b.begin(), b.end());
        return sa.subtract(sb);
    };
    // The six names here are the administrative revenue names that management lacks. Since both
    // tables have 187 names, management must also have six names of its own.
    QCOMPARE(differing(ra.all(), rm.all()),
             (QSet<QString>{u"TableCell1981"_s, u"TableCell1980"_s, u"TableCell1979"_s, u"TableCell1978"_s,
                            u"TableCell1977"_s, u"TableCell1976"_s}));
    QCOMPARE(differing(aa.all(), am.all()), (QSet<QString>{u"Memo61"_s, u"TableCell1961"_s, u"TableCell1962"_s}));

    // No name twice within one report, across all its pages.
    for (const auto& pages : {std::vector{rm.all(), em.all(), am.all()}, std::vector{ra.all(), ea.all(), aa.all()}}) {
        QSet<QString> seen;
        for (const auto& names : pages)
            for (const QString& n : names) {
                QVERIFY2(!seen.contains(n.toLower()), qPrintable(u"twice: "_s + n));
                seen.insert(n.toLower());
            }
        // These are the three cells `mealsBudgetCells` writes (see `meals`). They must clash with
        // no name of either report.
        for (const QString& n : {u"TableCell1766"_s, u"TableCell1775"_s, u"TableCell1784"_s})
            QVERIFY(!seen.contains(n.toLower()));
    }
}

// `edit2`, `edit4` and `edit5` are the three remaining-to-collect texts, passed as strings so that
// the page's own conversion runs.
void TstAnnualPages::revenue_data()
{
    QTest::addColumn<RevenueRows>("rows");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<QString>("edit4");
    QTest::addColumn<QString>("edit5");
    QTest::addColumn<Expected>("expected");

    // Article 3 estimates 0 and collects 500: no rate of its own; chapter 01 takes the rate
    // of its sums, (900 + 500) / 1,000 = 140 %.
    QTest::newRow("estimate of 0")
        << RevenueRows{rev(1, 1000, 1000, 900), rev(3, 0, 0, 500)} << u"0"_s << u"0"_s << u"0"_s
        << Expected{{u"TableCell3202"_s, u""_s},        {u"TableCell3204"_s, u"500.00"_s},
                    {u"TableCell3186"_s, u"90.00%"_s},  {u"TableCell989"_s, u"140.00%"_s},
                    {u"TableCell1052"_s, u"1,400.00"_s}, {u"TableCell1032"_s, u"400.00"_s},
                    {u"TableCell1003"_s, u"140.00%"_s}};
    // Chapter 07: (900 + 50 + 1,000) / (1,000 + 0 + 1,000) = 97.50 %, not the mean of 90 % and 100 %.
    QTest::newRow("rate of the chapter's sums")
        << RevenueRows{rev(10, 1000, 1000, 900), rev(11, 0, 50, 50), rev(12, 1000, 1000, 1000)} << u"0"_s << u"0"_s
        << u"0"_s
        << Expected{{u"TableCell998"_s, u"97.50%"_s}, {u"TableCell3377"_s, u""_s},
                    {u"TableCell36"_s, u"2,000.00"_s}, {u"TableCell1058"_s, u"1,950.00"_s},
                    {u"TableCell1018"_s, u"100.00"_s}};
    // Earlier years: 1,000 - 300 = 700 added to the rights of chapter 05 and of Title 1;
    // the grand total's remaining is 100 less (the cancellations).
    QTest::newRow("earlier years on chapter 05")
        << RevenueRows{rev(8, 2500, 2000, 1500), rev(1, 500, 500, 500)} << u"1000"_s << u"100"_s << u"300"_s
        << Expected{{u"TableCell3238"_s, u"2,700.00"_s}, {u"TableCell3235"_s, u"1,200.00"_s},
                    {u"TableCell1076"_s, u"2,700.00"_s}, {u"TableCell1016"_s, u"1,200.00"_s},
                    {u"TableCell3190"_s, u"500.00"_s},   {u"TableCell1083"_s, u"3,200.00"_s},
                    {u"TableCell1023"_s, u"1,200.00"_s}, {u"TableCell3278"_s, u"3,200.00"_s},
                    {u"TableCell3275"_s, u"1,200.00"_s}, {u"TableCell1029"_s, u"1,100.00"_s},
                    {u"TableCell3331"_s, u"1,100.00"_s}, {u"TableCell1089"_s, u"3,200.00"_s},
                    {u"TableCell943"_s, u"100.00"_s},    {u"TableCell61"_s, u"3,000.00"_s},
                    {u"TableCell1009"_s, u"66.67%"_s}};
    // Number 5 carried by no row: its article row is empty, its chapter row zeros without rate.
    QTest::newRow("a number carried by none")
        << RevenueRows{rev(6, 100, 100, 100)} << u"0"_s << u"0"_s << u"0"_s
        << Expected{{u"TableCell3215"_s, u""_s},     {u"TableCell3213"_s, u""_s},  {u"TableCell3210"_s, u""_s},
                    {u"TableCell11"_s, u"0.00"_s},   {u"TableCell1073"_s, u"0.00"_s},
                    {u"TableCell1013"_s, u"0.00"_s}, {u"TableCell990"_s, u""_s},
                    {u"TableCell994"_s, u"100.00%"_s}};
    // Section 2 prints on its rows but stays out of Title 1; number 17 counts in Title 1 only.
    QTest::newRow("a row outside section 1, a number above 16")
        << RevenueRows{rev(2, 400, 400, 300, u"2"_s), rev(17, 1000, 900, 800)} << u"0"_s << u"0"_s << u"0"_s
        << Expected{{u"TableCell3199"_s, u"400.00"_s}, {u"TableCell6"_s, u"400.00"_s},
                    {u"TableCell61"_s, u"1,000.00"_s}, {u"TableCell1063"_s, u"800.00"_s},
                    {u"TableCell1003"_s, u"80.00%"_s}, {u"TableCell3279"_s, u"1,000.00"_s}};
    // Two rows numbered 9: the page shows the later; both count in Title 1. "01" reads as 1.
    QTest::newRow("a number carried by two rows")
        << RevenueRows{rev(9, 100, 100, 100), rev(9, 200, 250, 150, u"01"_s)} << u"0"_s << u"0"_s << u"0"_s
        << Expected{{u"TableCell3364"_s, u"200.00"_s}, {u"TableCell3363"_s, u"250.00"_s},
                    {u"TableCell3359"_s, u"75.00%"_s}, {u"TableCell31"_s, u"200.00"_s},
                    {u"TableCell61"_s, u"300.00"_s},   {u"TableCell1083"_s, u"350.00"_s}};
    // Collecting 750 against 1,000 prints -250.00 in the article, chapter and total cells listed;
    // TableCell3227 prints the same amount unsigned.
    QTest::newRow("a shortfall")
        << RevenueRows{rev(7, 1000, 1000, 750)} << u"0"_s << u"0"_s << u"0"_s
        << Expected{{u"TableCell3228"_s, u"-250.00"_s}, {u"TableCell1035"_s, u"-250.00"_s},
                    {u"TableCell3276"_s, u"-250.00"_s}, {u"TableCell3332"_s, u"-250.00"_s},
                    {u"TableCell3227"_s, u"250.00"_s}};
    // With no rows, every amount prints 0.00 and every rate prints empty text, since there is no
    // sum to divide by.
    QTest::newRow("an empty table")
        << RevenueRows{} << u"0"_s << u"0"_s << u"0"_s
        << Expected{{u"TableCell3191"_s, u""_s}, {u"TableCell6"_s, u"0.00"_s}, {u"TableCell989"_s, u""_s},
                    {u"TableCell61"_s, u"0.00"_s}, {u"TableCell1003"_s, u""_s}, {u"TableCell3335"_s, u"0.00"_s},
                    {u"TableCell943"_s, u"0.00"_s}};
}

void TstAnnualPages::revenue()
{
    QFETCH(RevenueRows, rows);
    QFETCH(QString, edit2);
    QFETCH(QString, edit4);
    QFETCH(QString, edit5);
    QFETCH(Expected, expected);
    // The texts go in unconverted; the page reads them itself, and `conversionErrors` shows that a
    // bad text throws.
    const RemainingTexts remaining{edit2, edit4, edit5};
    const RevenuePages m = revenuePages(RevenueNames::management(), rows, remaining);
    // One text per management name, matching the 187 counted in `nameTables`.
    QCOMPARE(m.cells.size(), 187u);
    check(m.cells, RevenueNames::management().all(), expected);

    // The administrative account: the same texts, article 4's row under its own names.
    const RevenuePages a = revenuePages(RevenueNames::administrative(), rows, remaining);
    // Both pages emit their cells in the same order, so the cells can be paired by index.
    QCOMPARE(a.cells.size(), m.cells.size());
    const auto& mn = RevenueNames::management().articles[3];
    const auto& an = RevenueNames::administrative().articles[3];
    // For each index the text must match. The name must match too, except in the row at
    // `articles[3]`: there, the management name is looked up by column and swapped for the
    // administrative name in the same column.
    for (std::size_t i = 0; i < m.cells.size(); ++i) {
        QCOMPARE(a.cells[i].second, m.cells[i].second);
        const auto col = std::find(mn.begin(), mn.end(), m.cells[i].first);
        QCOMPARE(a.cells[i].first, col == mn.end() ? m.cells[i].first : an[col - mn.begin()]);
    }
    // `reductionsCell` must print `edit4` as `amountText` formats it after `strToCurr`. `front()`
    // assumes it returns at least one cell.
    QCOMPARE(reductionsCell(RevenueNames::management(), remaining).front().second,
             amountText(text::strToCurr(edit4)));
}

// Only the second amount is non-zero, so each chapter's rights come from these rows and the
// earlier-years texts alone.
void TstAnnualPages::revenueHandsOnTheRights()
{
    const RevenueRows rows{rev(1, 0, 100, 0), rev(4, 0, 20, 0), rev(8, 0, 2000, 0), rev(10, 0, 5, 0),
                           rev(12, 0, 7, 0), rev(16, 0, 3, 0)};
    // The earlier-years texts are 1,000 and 300 with reductions 0, so chapter 05 gets 2,000 from
    // article 8 plus 1,000 - 300 = 2,700.
    const RevenuePages p = revenuePages(RevenueNames::management(), rows, {u"1000"_s, u"0"_s, u"300"_s});
    // Eleven chapters and the grand total. Index 0 is articles 1 and 4 (100 + 20). Index 6 is
    // articles 10 and 12 (5 + 7). Index 10 is article 16. The total is 120 + 2,700 + 12 + 3 =
    // 2,835.
    const std::array<double, 12> want{120, 0, 0, 0, 2700, 0, 12, 0, 0, 0, 3, 2835};
    QCOMPARE(p.chapterRights, amounts(want));
    // The same figures as printed in column (2) of the chapter page.
    const auto& chapters = RevenueNames::management().chapters;
    // Only the eleven chapter rows are checked here, against column (2) of each. The total at
    // index 11 is checked only through `chapterRights` above.
    for (int ch = 0; ch < 11; ++ch)
        check(p.cells, RevenueNames::management().all(), {{chapters[ch][1], amountText(money(want[ch]))}});
}

void TstAnnualPages::conversionErrors()
{
    // Runs `f` and returns the message of a `ConversionError`, or a marker text if nothing was
    // thrown. Any other exception still propagates and fails the test.
    const auto message = [](auto&& f) -> QString {
        try {
            f();
        } catch (const text::ConversionError& e) {
            return e.message();
        }
        return u"<no error>"_s;
    };
    // A section text that is not a number must throw, and the message must quote the bad text so
    // the user can find the row.
    QVERIFY(message([] { revenuePages(RevenueNames::management(), {rev(1, 1, 1, 1, u"A1"_s)}, {}); }).contains(u"A1"_s));
    // An empty section also throws. Only the presence of an error is checked, since there is no
    // text to quote.
    QVERIFY(message([] { revenuePages(RevenueNames::management(), {rev(1, 1, 1, 1, u""_s)}, {}); }) != u"<no error>"_s);
    // The remaining texts are converted even when there are no rows.
    QVERIFY(message([] { revenuePages(RevenueNames::management(), {}, {u"12x"_s, u"0"_s, u"0"_s}); }).contains(u"12x"_s));
    QVERIFY(message([] { expenditurePage(ExpenditureNames::management(), {art(u"B"_s, u"1"_s, {}, 1, 1, 0)}); })
                .contains(u"B"_s));
    // With administrative names, a non-numeric chapter in section 1 throws and names the chapter
    // text.
    QVERIFY(message([] { expenditurePage(ExpenditureNames::administrativeAccount(), {art(u"1"_s, u"ch3"_s, {}, 1, 1, 0)}); })
                .contains(u"ch3"_s));
    // The chapter text of another section is never read as a number.
    QCOMPARE(message([] { expenditurePage(ExpenditureNames::management(), {art(u"3"_s, u"باب وحيد"_s, {}, 1, 1, 0)}); }),
             u"<no error>"_s);
}

void TstAnnualPages::expenditure_data()
{
    QTest::addColumn<bool>("administrative");
    QTest::addColumn<ExpenseRows>("rows");
    QTest::addColumn<Expected>("expected");

    // Management names: chapter 03 (1) 1108, (4) 1105, (5) 1104, (6) 1103, (7) 3417; section 1
    // total 1283..1278, 3430; Title 2 total 1355..1350, 3442.
    QTest::newRow("chapter 03 with two articles, \"01\" as chapter 1")
        << false
        << ExpenseRows{art(u"1"_s, u"3"_s, {}, 1000, 1000, 0), art(u"1"_s, u"03"_s, {}, 2500.5, 2500.5, 300),
                       art(u"1"_s, u"01"_s, {}, 10, 10, 0)}
        << Expected{{u"TableCell1108"_s, u"3,500.50"_s}, {u"TableCell1104"_s, u"300.00"_s},
                    {u"TableCell1103"_s, u"300.00"_s},   {u"TableCell3417"_s, u"3,200.50"_s},
                    {u"TableCell1092"_s, u"10.00"_s},    {u"TableCell1283"_s, u"3,510.50"_s},
                    {u"TableCell1355"_s, u"3,510.50"_s}, {u"TableCell1350"_s, u"300.00"_s},
                    {u"TableCell3442"_s, u"3,210.50"_s}};
    // The overspend is not clipped: -200 flows into the section and Title 2 remaining totals
    // unchanged.
    QTest::newRow("an overspent article")
        << false << ExpenseRows{art(u"1"_s, u"5"_s, {}, 1000, 1000, 1200)}
        << Expected{{u"TableCell3419"_s, u"-200.00"_s}, {u"TableCell3430"_s, u"-200.00"_s},
                    {u"TableCell3442"_s, u"-200.00"_s}, {u"TableCell1120"_s, u"1,200.00"_s}};
    // Total 1,000, 200 added and 50 removed, with final credits 1,150 passed in directly.
    // TableCell1282 and TableCell1281 are the section total's added and removed columns.
    QTest::newRow("transfers in and out")
        << false << ExpenseRows{art(u"1"_s, u"16"_s, {}, 1000, 1150, 0, 0, 200, 50)}
        << Expected{{u"TableCell2274"_s, u"1,000.00"_s}, {u"TableCell2273"_s, u"200.00"_s},
                    {u"TableCell2272"_s, u"50.00"_s},    {u"TableCell2271"_s, u"1,150.00"_s},
                    {u"TableCell2268"_s, u"1,150.00"_s}, {u"TableCell1282"_s, u"200.00"_s},
                    {u"TableCell1281"_s, u"50.00"_s}};
    // Chapter 17 of section 1 feeds the section total only; Branche 4 feeds nothing.
    QTest::newRow("section 1 chapter 17, Branche 4")
        << false << ExpenseRows{art(u"1"_s, u"17"_s, {}, 700, 700, 0), art(u"4"_s, u"1"_s, {}, 90, 90, 0)}
        << Expected{{u"TableCell1283"_s, u"700.00"_s}, {u"TableCell1355"_s, u"700.00"_s},
                    {u"TableCell1092"_s, u"0.00"_s}, {u"TableCell2274"_s, u"0.00"_s}};
    // Section 3: the single chapter of the second title; the fourth title's two chapters; an
    // empty Code with N°_chap 3 feeds only the fourth title's total and the section total.
    QTest::newRow("section 3 groups")
        << false
        << ExpenseRows{art(u"3"_s, u"باب وحيد"_s, u"ف3-باب وحيد"_s, 100, 100, 0),
                       art(u"3"_s, u"1"_s, u"ف3-ب1"_s, 200, 200, 0), art(u"3"_s, u"2"_s, u"ف3-ب2"_s, 400, 400, 0),
                       art(u"3"_s, u"3"_s, {}, 800, 800, 0)}
        << Expected{{u"TableCell1292"_s, u"100.00"_s},   {u"TableCell1301"_s, u"100.00"_s},
                    {u"TableCell1319"_s, u"200.00"_s},   {u"TableCell1328"_s, u"400.00"_s},
                    {u"TableCell1337"_s, u"1,400.00"_s}, {u"TableCell1346"_s, u"1,500.00"_s},
                    {u"TableCell1355"_s, u"1,500.00"_s}, {u"TableCell1283"_s, u"0.00"_s}};
    // Both section 2 articles add into one row: 100 + 50 = 150, 10 + 5 spent, and 135 remaining in
    // two cells.
    QTest::newRow("several section 2 articles")
        << false << ExpenseRows{art(u"2"_s, u"1"_s, {}, 100, 100, 10), art(u"2"_s, u"2"_s, {}, 50, 50, 5)}
        << Expected{{u"TableCell1228"_s, u"150.00"_s}, {u"TableCell1265"_s, u"150.00"_s},
                    {u"TableCell1224"_s, u"15.00"_s},  {u"TableCell1261"_s, u"15.00"_s},
                    {u"TableCell3432"_s, u"135.00"_s}, {u"TableCell3433"_s, u"135.00"_s},
                    {u"TableCell1355"_s, u"150.00"_s}};
    // Lists no texts; the zero-only rule for empty input is checked in `expenditure` itself.
    QTest::newRow("empty table, management") << false << ExpenseRows{} << Expected{};

    // Administrative names: (5) commitments, (6) orders, (7) rate, (8) cancelled.
    QTest::newRow("commitments and rate")
        << true << ExpenseRows{art(u"1"_s, u"1"_s, {}, 2000, 2000, 500, 300)}
        << Expected{{u"TableCell967"_s, u"800.00"_s},  {u"TableCell966"_s, u"500.00"_s},
                    {u"TableCell3415"_s, u"25.00%"_s}, {u"TableCell2258"_s, u"1,500.00"_s},
                    {u"TableCell3430"_s, u"25.00%"_s}, {u"TableCell3442"_s, u"25.00%"_s},
                    {u"TableCell1351"_s, u"800.00"_s}, {u"TableCell1350"_s, u"500.00"_s},
                    {u"TableCell2285"_s, u"1,500.00"_s}};
    // Final credits of 0 or -50 print 0.00% and do not divide. Chapter 16 gives 1,200 / 1,000 =
    // 120%. The section rate uses its sums: (100 + 40 + 1,200) / (0 - 50 + 1,000) = 1,340 / 950 =
    // 141.05%.
    QTest::newRow("final credits of 0 and below, overspent")
        << true
        << ExpenseRows{art(u"1"_s, u"2"_s, {}, 0, 0, 100), art(u"1"_s, u"3"_s, {}, 100, -50, 40),
                       art(u"1"_s, u"16"_s, {}, 1000, 1000, 1200)}
        << Expected{{u"TableCell3416"_s, u"0.00%"_s},    {u"TableCell3417"_s, u"0.00%"_s},
                    {u"TableCell2051"_s, u"120.00%"_s},  {u"TableCell2050"_s, u"-200.00"_s},
                    {u"TableCell2057"_s, u"1,000.00"_s}, {u"TableCell2053"_s, u"1,200.00"_s},
                    {u"TableCell2052"_s, u"1,200.00"_s}, {u"TableCell3430"_s, u"141.05%"_s}};
    // Rates of the sums: section 2 with 1,000 / 3,000 and orders 1,000 / 0 gives 25 %, not 50 %.
    // Four other total rows: fourth title 200 of 400 = 50 %, section 3 (100 + 200) of 1,400,
    // Title 2 (300 + 1,000) of (1,400 + 4,000).
    QTest::newRow("rates of the sums, total rows")
        << true
        << ExpenseRows{art(u"2"_s, u"1"_s, {}, 1000, 1000, 1000), art(u"2"_s, u"1"_s, {}, 3000, 3000, 0),
                       art(u"3"_s, u"باب وحيد"_s, u"ف3-باب وحيد"_s, 1000, 1000, 100),
                       art(u"3"_s, u"1"_s, u"ف3-ب1"_s, 400, 400, 200)}
        << Expected{{u"TableCell3432"_s, u"25.00%"_s}, {u"TableCell3433"_s, u"25.00%"_s},
                    {u"TableCell3435"_s, u"10.00%"_s}, {u"TableCell3436"_s, u"10.00%"_s},
                    {u"TableCell3438"_s, u"50.00%"_s}, {u"TableCell3439"_s, u"0.00%"_s},
                    {u"TableCell3440"_s, u"50.00%"_s}, {u"TableCell3441"_s, u"21.43%"_s},
                    {u"TableCell3442"_s, u"24.07%"_s}, {u"TableCell3430"_s, u"0.00%"_s}};
    // Same zero-only check as the management case, with the administrative table's rate columns
    // printing 0.00%.
    QTest::newRow("empty table, administrative") << true << ExpenseRows{} << Expected{};
}

void TstAnnualPages::expenditure()
{
    QFETCH(bool, administrative);
    QFETCH(ExpenseRows, rows);
    QFETCH(Expected, expected);
    // The flag picks the name table; the same function builds both pages.
    const ExpenditureNames& names =
        administrative ? ExpenditureNames::administrativeAccount() : ExpenditureNames::management();
    const CellTexts cells = expenditurePage(names, rows);
    // One text per name, so the page never omits a name nor adds one.
    QCOMPARE(cells.size(), names.all().size());
    check(cells, names.all(), expected);
    // With no input, every cell, rates included, must print a zero, never an empty text.
    if (rows.empty()) {
        for (const auto& [name, text] : cells)
            QVERIFY2(text == u"0.00"_s || text == u"0.00%"_s, qPrintable(name + u" "_s + text));
    }
    // Every amount column of the Title 2 total is the sum of the three section totals.
    const auto value = [&cells](const QString& name) {
        for (const auto& [n, t] : cells)
            if (n == name)
                return QString(t).remove(u',').remove(u'%').toDouble();
        return -1e9;
    };
    const auto& r = names.rows;
    // Checks every column of the Title 2 total row against the three section totals. QCOMPARE on
    // doubles compares fuzzily, so the float sum of two-decimal texts still matches.
    for (std::size_t col = 0; col < r[TitleTwoTotal].size(); ++col) {
        // On the administrative page, column 6 is the rate, and rates of sums do not add up across
        // rows.
        if (administrative && col == 6)
            continue;
        QCOMPARE(value(r[TitleTwoTotal][col]),
                 value(r[SectionOneTotal][col]) + value(r[SectionTwoTotal][col]) + value(r[SectionThreeTotal][col]));
    }
}

void TstAnnualPages::annex_data()
{
    QTest::addColumn<bool>("administrative");
    QTest::addColumn<Operations>("receipts");
    QTest::addColumn<Operations>("payments");
    QTest::addColumn<Expected>("expected");

    // Handover on 30-06-2024: what is dated that day counts, at any time of day; 01-07 does not.
    QTest::newRow("around the handover date")
        << false
        << Operations{op(u"الباب 02"_s, 100, at(2024, 6, 30, 10, 0)), op(u"الباب 02"_s, 40, at(2024, 7, 1)),
                      op(u"الباب 01-03"_s, 5, at(2024, 1, 2))}
        << Operations{op(u"ف1-ب3"_s, 70, at(2024, 6, 30, 23, 59)), op(u"ف1-ب3"_s, 9, at(2024, 7, 1))}
        << Expected{{u"TableCell3157"_s, u"100.00"_s}, {u"TableCell3156"_s, u"5.00"_s},
                    {u"TableCell3167"_s, u"105.00"_s}, {u"TableCell3158"_s, u"0.00"_s},
                    {u"TableCell84"_s, u"70.00"_s},    {u"TableCell143"_s, u"70.00"_s},
                    {u"TableCell75"_s, u"0.00"_s}};
    // Of the four receipts, only the 30 and the 3 reach the collected total of 33; the 1,000 and
    // the 2,000 under the other two labels do not.
    QTest::newRow("revenue labels")
        << false
        << Operations{op(u"الباب 07-2"_s, 30, at(2024, 3, 1)), op(u"الباب 512"_s, 1000, at(2024, 3, 1)),
                      op(u"تحويل"_s, 2000, at(2024, 3, 1)), op(u"خارج"_s, 3, at(2024, 3, 1))}
        << Operations{}
        << Expected{{u"TableCell3162"_s, u"30.00"_s}, {u"TableCell3167"_s, u"33.00"_s}};
    // The two section 3 codes print 50 and 20 in their own cells, and their group prints 70. The
    // section 1 chapters 16 and 1 print 8 and 2, adding to 10 in TableCell143. The 500 under a
    // revenue label shows in none of the cells listed.
    QTest::newRow("expenditure codes")
        << false << Operations{}
        << Operations{op(u"ف2-باب وحيد"_s, 100, at(2024, 2, 1)), op(u"ف3-باب وحيد"_s, 50, at(2024, 2, 1)),
                      op(u"ف3-ب2"_s, 20, at(2024, 2, 1)), op(u"ف1-ب16"_s, 8, at(2024, 2, 1)),
                      op(u"ف1-ب1"_s, 2, at(2024, 2, 1)), op(u"الباب 511"_s, 500, at(2024, 2, 1))}
        << Expected{{u"TableCell151"_s, u"100.00"_s}, {u"TableCell155"_s, u"100.00"_s},
                    {u"TableCell164"_s, u"50.00"_s},  {u"TableCell168"_s, u"50.00"_s},
                    {u"TableCell180"_s, u"20.00"_s},  {u"TableCell184"_s, u"20.00"_s},
                    {u"TableCell192"_s, u"70.00"_s},  {u"TableCell2116"_s, u"8.00"_s},
                    {u"TableCell3175"_s, u"2.00"_s},  {u"TableCell143"_s, u"10.00"_s}};
    // TableCell1961 and TableCell1962 exist only in the administrative annex. The 16.00 is chapter
    // 16's credit from the Total_G values that `annex` builds.
    QTest::newRow("administrative chapter 16")
        << true << Operations{} << Operations{op(u"ف1-ب16"_s, 8, at(2024, 2, 1))}
        << Expected{{u"TableCell1961"_s, u"8.00"_s}, {u"TableCell1962"_s, u"16.00"_s},
                    {u"TableCell143"_s, u"8.00"_s}};
}

void TstAnnualPages::annex()
{
    QFETCH(bool, administrative);
    QFETCH(Operations, receipts);
    QFETCH(Operations, payments);
    QFETCH(Expected, expected);
    const AnnexNames& names = administrative ? AnnexNames::administrativeAccount() : AnnexNames::management();
    // The handover is on, and the name, bracketed text included, must be printed as given.
    const AnnexHandover h{true, QDate(2024, 6, 30), u"أحمد [Page] بن علي"_s};
    // Chapitre numbered 1 to 21 with Total_G equal to the number; 21 is passed over.
    std::vector<AnnexChapter> chapters;
    // `fromUnits(k)` prints as k.00 (TableCell128 expects 1.00). The section 1 credits total is
    // then 1 + … + 16 = 136, and TableCell185 is 19 + 20 = 39.
    for (int k = 1; k <= 21; ++k)
        chapters.push_back({QString::number(k), text::Currency::fromUnits(k)});
    // Index 4 and index 11 are the two rights expected below, printed as 2,705.50 and 3,200.00.
    const std::array<text::Currency, 12> rights = amounts<12>({1, 2, 3, 4, 2705.5, 6, 7, 8, 9, 10, 11, 3200});

    // The parts are concatenated in page order; `check` later requires each name once across all
    // of them.
    CellTexts cells = annexTitleCells(names, h);
    for (const CellTexts& part : {annexRightsCleared(names), annexCollected(names, h, receipts),
                                  annexPaid(names, h, payments), annexCredits(names, h, chapters)})
        cells.insert(cells.end(), part.begin(), part.end());
    // The rights cells, emptied first, then written: keep the last text of each name.
    const CellTexts r = annexRights(names, h, rights);
    // `annexRightsCleared` writes the rights names with the handover off. The cleared entries must
    // be dropped before the real rights are appended, or those names would appear twice and
    // `check` would fail.
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&names](const auto& c) {
                                   return std::find(names.rights.begin(), names.rights.end(), c.first)
                                       != names.rights.end();
                               }),
                cells.end());
    cells.insert(cells.end(), r.begin(), r.end());
    // After the swap, the cells cover all 76 annex names exactly once.
    QCOMPARE(cells.size(), 76u);

    Expected all = expected;
    // Expected texts common to every case, all derived from `h`, `chapters` and `rights` above:
    // the name cell, the two rights, and the credit sums, for example 17 + 18 + 39 = 57 in
    // TableCell193.
    all += {{names.nameCell, u" السيد / أحمد [Page] بن علي"_s},
            {u"TableCell3111"_s, u"2,705.50"_s}, {u"TableCell3132"_s, u"3,200.00"_s},
            {u"TableCell144"_s, u"136.00"_s},    {u"TableCell156"_s, u"17.00"_s},
            {u"TableCell169"_s, u"18.00"_s},     {u"TableCell185"_s, u"39.00"_s},
            {u"TableCell193"_s, u"57.00"_s},     {u"TableCell128"_s, u"1.00"_s}};
    // The title differs between the two accounts, but both end with the handover date as
    // 30-06-2024.
    all += {{names.title, administrative
                              ? u"وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين االأمرين بالصرف بتاريخ : 30-06-2024"_s
                              : u"وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين الأعوان المحاسبين: 30-06-2024"_s}};
    check(cells, names.all(), all);
}

void TstAnnualPages::annexWithoutHandover()
{
    // The other account's handover changes nothing here: the inputs are this account's own.
    for (const AnnexNames* names : {&AnnexNames::management(), &AnnexNames::administrativeAccount()}) {
        // The flag is off, so the date and name must not appear anywhere.
        const AnnexHandover none{false, QDate(2024, 6, 30), u"أحمد"_s};
        const Operations ops{op(u"الباب 02"_s, 100, at(2024, 1, 1)), op(u"ف1-ب1"_s, 100, at(2024, 1, 1))};
        CellTexts cells = annexTitleCells(*names, none);
        // The name cell keeps only its fixed prefix, and the title ends at its colon with no date.
        QCOMPARE(cells.back().second, u" السيد / "_s);
        QVERIFY(cells.front().second.endsWith(u": "_s));
        // With the handover off, no rights cells are produced at all, whatever the amounts.
        QVERIFY(annexRights(*names, none, amounts<12>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})).empty());
        for (const CellTexts& part : {annexRightsCleared(*names), annexCollected(*names, none, ops),
                                      annexPaid(*names, none, ops), annexCredits(*names, none, {{u"1"_s, money(5)}})})
            cells.insert(cells.end(), part.begin(), part.end());
        // The cleared rights keep the count at 76 even though `annexRights` returned nothing.
        QCOMPARE(cells.size(), 76u);
        // The first two cells are the title cells checked above. Every later cell must be empty,
        // even though the operations and credits have non-zero amounts.
        for (std::size_t i = 2; i < cells.size(); ++i)
            QVERIFY2(cells[i].second.isEmpty(), qPrintable(cells[i].first));
        check(cells, names->all(), {});
    }
}

void TstAnnualPages::meals_data()
{
    QTest::addColumn<MealsRows>("rows");
    QTest::addColumn<QStringList>("texts");
    // Numbers 1 and 2 add into the first text (100 + 50 = 150); numbers 3 and 4 fill the second
    // and third.
    QTest::newRow("four lines") << MealsRows{{1, 100}, {2, 50}, {3, 30}, {4, 20}}
                                << QStringList{u"150.00"_s, u"30.00"_s, u"20.00"_s};
    // Number 5's 10 changes none of the three texts, which match the four-row case.
    QTest::newRow("a fifth row counts in the total only")
        << MealsRows{{1, 100}, {2, 50}, {3, 30}, {4, 20}, {5, 10}}
        << QStringList{u"150.00"_s, u"30.00"_s, u"20.00"_s};
    // A number with no row leaves its text empty rather than 0.00.
    QTest::newRow("half-board alone") << MealsRows{{2, 50}} << QStringList{u"50.00"_s, {}, {}};
    QTest::newRow("no rows") << MealsRows{} << QStringList{{}, {}, {}};
}

void TstAnnualPages::meals()
{
    QFETCH(MealsRows, rows);
    QFETCH(QStringList, texts);
    // Each pair becomes a `MealsRow` of a number and an amount in Currency.
    std::vector<MealsRow> meals;
    for (const auto& [n, t] : rows)
        meals.push_back(MealsRow{n, money(t)});
    const CellTexts cells = mealsBudgetCells(meals);
    // Always three cells, in this fixed name order, even with no rows.
    QCOMPARE(cells.size(), 3u);
    QCOMPARE(cells[0].first, u"TableCell1766"_s);
    QCOMPARE(cells[1].first, u"TableCell1775"_s);
    QCOMPARE(cells[2].first, u"TableCell1784"_s);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cells[i].second, texts[i]);
}

namespace {

// A printed amount read back: "-1,234.57" is -1234.57.
text::Currency printedValue(const CellTexts& cells, const QString& name)
{
    // Drops the thousands separators so that `strToCurr` can read the printed text.
    return text::strToCurr(QString(cellText(cells, name)).remove(u','));
}

// Each total of `totals` prints the sum of its rows' printed amounts, column by column.
void checkTotals(const CellTexts& cells, const QList<QPair<QStringList, QList<QStringList>>>& totals)
{
    // The total is compared with the sum of the amounts its rows print, not the amounts stored. A
    // page that rounds only the total of raw amounts can miss by a centime, for example with two
    // rows of 0.005.
    for (const auto& [total, rows] : totals)
        for (qsizetype col = 0; col < total.size(); ++col) {
            text::Currency sum;
            QStringList parts;
            for (const QStringList& row : rows) {
                sum += printedValue(cells, row[col]);
                parts << cellText(cells, row[col]);
            }
            QVERIFY2(printedValue(cells, total[col]) == sum,
                     qPrintable(total[col] + u" prints "_s + cellText(cells, total[col]) + u", its rows "_s +
                                parts.join(u" + "_s)));
        }
}

QStringList amountsOf(const RevenueRowCells& row)
{
    return {row[0], row[1], row[2], row[3], row[4]}; // the rate is no amount
}

} // namespace

void TstAnnualPages::printedTotalsAddUpTheirRows_data()
{
    // `deal` below cycles through this list, so the number of amounts needs no relation to the
    // number of inputs.
    QTest::addColumn<QList<double>>("amounts"); // dealt out in turn to every amount read
    QTest::addColumn<QString>("earlierYears");  // the window's total remaining to collect
    // Amounts that sit exactly on a half centime, where rounding each row and rounding the sum can
    // differ.
    QTest::newRow("half centimes") << QList<double>{0.005, 1.005, 2.675, 0.125, 100.015} << u"0"_s;
    QTest::newRow("fourth decimals") << QList<double>{0.0049, 0.0051, 1234.5678, 0.0001, 9.9999} << u"0"_s;
    // The remaining text of 10.005 also lands on a half centime and feeds chapter 05's rights.
    QTest::newRow("both, with earlier years")
        << QList<double>{0.005, 0.0049, 1.005, 1234.5678, 0.0051, 2.675, 0.0001} << u"10.005"_s;
}

// Amounts stored with half centimes or fourth decimals: every total of the revenue pages, the
// expenditure page and the handover annex prints the sum of the amounts its rows print.
void TstAnnualPages::printedTotalsAddUpTheirRows()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QString, earlierYears);
    qsizetype next = 0;
    // `next` is never reset, so the expenditure and annex inputs continue the cycle where the
    // revenue ones stopped.
    const auto deal = [&] { return amounts[next++ % amounts.size()]; };

    RevenueRows revenues;
    // All sixteen article numbers get three dealt amounts, so every article and chapter row
    // carries awkward figures.
    for (int n = 1; n <= 16; ++n)
        revenues.push_back(rev(n, deal(), deal(), deal()));
    const RevenueNames& rn = RevenueNames::management();
    const RevenuePages pages = revenuePages(rn, revenues, {earlierYears, u"0"_s, u"0"_s});
    QList<QStringList> articles, chapters;
    for (const RevenueRowCells& row : rn.articles)
        articles << amountsOf(row);
    for (const RevenueRowCells& row : rn.chapters)
        chapters << amountsOf(row);
    // Both title totals are checked against their rows: the article page's total against all 16
    // articles, and the chapter page's total against all chapters.
    checkTotals(pages.cells, {{amountsOf(rn.articleTitleTotal), articles}, {amountsOf(rn.chapterTitleTotal), chapters}});
    // Each chapter of the chapter page prints the sum of its articles' printed amounts.
    checkTotals(pages.cells, {{amountsOf(rn.chapters[0]), articles.mid(0, 4)},
                              {amountsOf(rn.chapters[6]), articles.mid(9, 3)}});

    for (const bool administrative : {false, true}) {
        ExpenseRows articlesOf;
        // Two articles per chapter, so each chapter row is itself a sum of two rounded amounts.
        // The six dealt values are total, final credits, spent, authorised, added and removed.
        for (int k = 1; k <= 16; ++k)
            for (int i = 0; i < 2; ++i)
                articlesOf.push_back(art(u"1"_s, QString::number(k), {}, deal(), deal(), deal(), deal(), deal(), deal()));
        articlesOf.push_back(art(u"2"_s, u"1"_s, {}, deal(), deal(), deal(), deal(), deal(), deal()));
        // The section 3 rows leave added and removed at 0, filling the second title's single
        // chapter and the fourth title's two chapters.
        articlesOf.push_back(art(u"3"_s, u"باب وحيد"_s, u"ف3-باب وحيد"_s, deal(), deal(), deal(), deal()));
        articlesOf.push_back(art(u"3"_s, u"1"_s, u"ف3-ب1"_s, deal(), deal(), deal(), deal()));
        articlesOf.push_back(art(u"3"_s, u"2"_s, u"ف3-ب2"_s, deal(), deal(), deal(), deal()));
        const ExpenditureNames& en =
            administrative ? ExpenditureNames::administrativeAccount() : ExpenditureNames::management();
        const CellTexts cells = expenditurePage(en, articlesOf);
        // The names of one row's cells, without the administrative rate column, which is a ratio
        // and not a sum.
        const auto amountColumns = [&en](int row) {
            QStringList out;
            for (std::size_t col = 0; col < en.rows[row].size(); ++col)
                if (!(en.administrative && col == 6)) // the rate
                    out << en.rows[row][col];
            return out;
        };
        QList<QStringList> sectionOne;
        // Relies on the row enum listing section 1's chapter rows in order, directly before
        // `SectionOneTotal`.
        for (int row = SectionOneChapter01; row < SectionOneTotal; ++row)
            sectionOne << amountColumns(row);
        // Four levels are checked: section 1 against its chapters, the fourth title against its
        // two chapters, section 3 against its two title totals, and Title 2 against the three
        // sections.
        checkTotals(cells, {{amountColumns(SectionOneTotal), sectionOne},
                            {amountColumns(GroupFourTotal), {amountColumns(GroupFourChapter01), amountColumns(GroupFourChapter02)}},
                            {amountColumns(SectionThreeTotal), {amountColumns(GroupTwoTotal), amountColumns(GroupFourTotal)}},
                            {amountColumns(TitleTwoTotal),
                             {amountColumns(SectionOneTotal), amountColumns(SectionTwoTotal), amountColumns(SectionThreeTotal)}}});
    }

    // The handover annex: each receipt and payment, then the chapters' credits.
    const AnnexNames& an = AnnexNames::management();
    const AnnexHandover h{true, QDate(2024, 6, 30), u"أحمد"_s};
    Operations receipts, payments;
    // Three receipts per label, all dated in March, before the handover, so every one counts.
    for (const QString& label : {u"الباب 01-01"_s, u"الباب 01-02"_s, u"الباب 02"_s, u"الباب 07-1"_s, u"الباب 07-3"_s,
                                 u"الباب 11"_s})
        for (int i = 0; i < 3; ++i)
            receipts.push_back(op(label, deal(), at(2024, 3, 1 + i)));
    // One payment per section 1 chapter code, from 1 to 16.
    for (int k = 1; k <= 16; ++k)
        payments.push_back(op(u"ف1-ب"_s + QString::number(k), deal(), at(2024, 4, 1)));
    std::vector<AnnexChapter> credits;
    // Credits for chapters 1 to 20, as dealt amounts.
    for (int k = 1; k <= 20; ++k)
        credits.push_back({QString::number(k), money(deal())});
    const CellTexts collected = annexCollected(an, h, receipts);
    QList<QStringList> collectedRows;
    // Entries 0–10 of `collected` are the chapter rows and entry 11 is their total.
    for (int ch = 0; ch < 11; ++ch)
        collectedRows << QStringList{an.collected[ch]};
    checkTotals(collected, {{QStringList{an.collected[11]}, collectedRows}});
    // The annex's paid and credit name arrays follow the same row enum as the expenditure page, so
    // section 1's chapters are the entries before `SectionOneTotal`.
    const auto sectionOne = [](const std::array<QString, 25>& names) {
        QList<QStringList> rows;
        for (int row = SectionOneChapter01; row < SectionOneTotal; ++row)
            rows << QStringList{names[row]};
        return QList<QPair<QStringList, QList<QStringList>>>{{QStringList{names[SectionOneTotal]}, rows}};
    };
    checkTotals(annexPaid(an, h, payments), sectionOne(an.paid));
    checkTotals(annexCredits(an, h, credits), sectionOne(an.credits));
}

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstAnnualPages)
#include "tst_annual_pages.moc"
