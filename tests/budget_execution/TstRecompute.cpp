/*
 * Checks the passes that recompute each article's spent amount, remainder, rate text and check
 * mark from the orders. It also checks the chapter totals built from the articles' stored figures,
 * and the article lookup and running-credit lines of the commitment register. Each test builds a
 * fixture program, writes credits and orders into its tables, reopens the accounting and budget
 * modules, runs one pass and reads the stored rows back. The article recompute is driven by a
 * table of cases, each pairing a setup with the figures the named articles must hold afterwards.
 */
#include "TstExecution.h"

#include "ExecFixture.h"

#include "budget/Execution.h"
#include "budget/Nomenclature.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

#include <QTest>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using budgetfx::Program;
using execfx::Order;
using text::Currency;

namespace {

Currency money(double x)
{
    return Currency::fromDouble(x);
}

// The figures one article must hold after the recompute: Depence, Reste, the Pourc text and the
// check mark.
struct Expected
{
    Currency depence;
    Currency reste;
    QString pourc;
    bool check = false;
};

struct Case
{
    const char* name;
    std::map<int, double> credits;    // article N° -> Total_G (others keep the seeded 0)
    std::function<void(Program&)> setup; // orders and other rows
    std::map<int, Expected> expected; // others: 0 spent, Reste = Total_G, "0.00%", check off
};

// Built once on first call and shared by recompute_data, which names the rows, and recompute,
// which looks each case up by index.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"no orders", {{1, 100}, {2, 0}, {57, 250.5}}, [](Program&) {}, {}},
        {"an order on an article",
         {{1, 100}, {57, 80}},
         [](Program& p) {
             // Chapter code, article and amount: 40 of 100 on article 1 leaves 60 at 40.00%, and 8
             // of 80 on article 57 leaves 72 at 10.00%.
             execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 40});
             execfx::addOrder(p, {u"ف3-ب2"_s, u"1"_s, 8});
         },
         {{1, {money(40), money(60), u"40.00%"_s, true}}, {57, {money(8), money(72), u"10.00%"_s, true}}}},
        {"two article rows with the same keys",
         {{1, 100}},
         [](Program& p) {
             // The copy keeps article 1's keys and its Total_G of 100. Only the lower N° is
             // charged, so the twin keeps 0 spent, 100 left and check off.
             const int twin = execfx::duplicateArticle(p, 1);
             QCOMPARE(twin, budget::kArticles + 1);
             execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 30});
         },
         {{1, {money(30), money(70), u"30.00%"_s, true}}, {58, {money(0), money(100), u"0.00%"_s, false}}}},
        {"orders on no article",
         {{1, 100}},
         [](Program& p) {
             // None of these orders matches an article: "/" names none, 511 and 513 are
             // off-budget, ف1-ب1 has no article 11, and a trailing blank breaks the code. Article
             // 1 therefore keeps its full 100.
             execfx::addOrder(p, {u"ف1-ب1"_s, u"/"_s, 10});
             execfx::addOrder(p, {u"الباب 511"_s, u"1"_s, 10});
             execfx::addOrder(p, {u"الباب 513"_s, u"/"_s, 10});
             execfx::addOrder(p, {u"ف1-ب1"_s, u"11"_s, 10});
             execfx::addOrder(p, {u"ف1-ب1 "_s, u"1"_s, 10}); // a blank more: no match
         },
         {}},
        {"no credit but orders",
         {{2, 0}},
         [](Program& p) { execfx::addOrder(p, {u"ف1-ب1"_s, u"2"_s, 25}); },
         {{2, {money(25), money(-25), u"0.00%"_s, true}}}},
        {"spent above the credit",
         {{3, 100}},
         [](Program& p) {
             // A zero credit keeps the rate at 0.00%, but 150 spent of 100 prints 150.00% and
             // leaves Reste at −50.
             execfx::addOrder(p, {u"ف1-ب2"_s, u"1"_s, 100});
             execfx::addOrder(p, {u"ف1-ب2"_s, u"1"_s, 50});
         },
         {{3, {money(150), money(-50), u"150.00%"_s, true}}}},
        {"a third", {{1, 3}}, [](Program& p) { execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 1}); },
         {{1, {money(1), money(2), u"33.33%"_s, true}}}},
        {"fractional amounts summed as currency",
         {{1, 10}},
         [](Program& p) {
             // Each amount becomes 0.1235 before it is added: 0.2470, not 0.2469 of the plain sum.
             execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 0.123456});
             // Reste is 10 − 0.2470 = 9.7530, and the rate is 2.47%.
             execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 0.123456});
         },
         {{1, {Currency::fromRaw(2470), Currency::fromRaw(97530), u"2.47%"_s, true}}}},
        {"check never cleared",
         {{1, 100}, {4, 100}},
         [](Program& p) {
             // Article 4 was charged once; its orders are gone since, and its mark stays.
             p.set(u"Article"_s, u"N°"_s, 4, {{u"check"_s, true}, {u"Depence"_s, db::currencyValue(money(70))}});
         },
         {{4, {money(0), money(100), u"0.00%"_s, true}}}},
    };
    return all;
}

} // namespace

// One row per case, named after it, carrying only the index into cases().
void TstRecompute::recompute_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void TstRecompute::recompute()
{
    QFETCH(int, index);
    const Case& c = cases()[size_t(index)];
    Program p;
    // Stale figures of an earlier run, which the recompute must overwrite.
    for (int k = 1; k <= budget::kArticles; ++k)
        p.set(u"Article"_s, u"N°"_s, k,
              {{u"Depence"_s, db::currencyValue(money(k))}, {u"Reste"_s, db::currencyValue(money(-k))},
               {u"Pourc"_s, u"99.00%"_s}});
    for (const auto& [article, credit] : c.credits)
        execfx::setCredit(p, article, money(credit));
    c.setup(p);
    // Both modules are reopened after the direct writes and before the recompute reads them.
    execfx::reopenAccounting(p);
    p.reopenBudget();

    budget::RecomputeArticleExecution(p.dm());

    db::TableReader r(p.main(), u"Article"_s);
    int rows = 0;
    while (r.next()) {
        ++rows;
        const int n = int(db::toInteger(r.value(u"N°"_s)));
        const Currency totalG = db::toCurrency(r.value(u"Total_G"_s));
        const auto it = c.expected.find(n);
        // Articles a case does not name default to nothing spent, Reste equal to their own
        // Total_G, "0.00%" and check off.
        const Expected e = it != c.expected.end() ? it->second : Expected{Currency(), totalG, u"0.00%"_s, false};
        const QByteArray where = "article " + QByteArray::number(n);
        QVERIFY2(db::toCurrency(r.value(u"Depence"_s)) == e.depence, where);
        QVERIFY2(db::toCurrency(r.value(u"Reste"_s)) == e.reste, where);
        QCOMPARE(db::toText(r.value(u"Pourc"_s)), e.pourc);
        QVERIFY2(db::toBoolean(r.value(u"check"_s)) == e.check, where);
    }
    // At least kArticles rows, and one more when a case duplicated an article.
    QVERIFY(rows >= budget::kArticles);
}

void TstRecompute::articleTableLeftUnlinked()
{
    // However the article table was linked, ordered and filtered, it comes back showing every
    // article, in N° order, with no master fields; the orders' filter is the caller's and is kept.
    Program p;
    execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 5});
    execfx::addOrder(p, {u"ف1-ب2"_s, u"1"_s, 7});
    execfx::reopenAccounting(p);
    db::TableObject& a = *p.dm().article;
    QVERIFY(!a.MasterFields().isEmpty()); // the design state: a detail of the chapters
    a.setFilter(u"Code = 'ف1-ب3'"_s);
    a.setFiltered(true);
    db::TableObject& orders = *p.dm().Mondat;
    // With the orders filtered to ف1-ب2, only the 7 on article 3 is charged; the 5 on article 1 is
    // skipped.
    orders.setFilter(u"Chap = 'ف1-ب2'"_s);
    orders.setFiltered(true);

    budget::RecomputeArticleExecution(p.dm());

    QVERIFY(!a.Filtered());
    QVERIFY(a.IndexFieldNames().isEmpty());
    QVERIFY(a.MasterFields().isEmpty());
    // Every article is visible again and the cursor rests on N° 1.
    QCOMPARE(a.RecordCount(), budget::kArticles);
    QCOMPARE(a.FieldByName(u"N°"_s)->AsInteger(), 1);
    QVERIFY(orders.Filtered());
    QCOMPARE(orders.Filter(), u"Chap = 'ف1-ب2'"_s);
    // Only the orders the table object shows were charged.
    QVERIFY(p.amount(u"Article"_s, u"N°"_s, 1, u"Depence"_s) == Currency());
    QVERIFY(p.amount(u"Article"_s, u"N°"_s, 3, u"Depence"_s) == money(7));
}

void TstRecompute::spendingPassesAlone()
{
    // The annual accounts run the spending passes only: spent and remaining, the rate left "0".
    Program p;
    execfx::setCredit(p, 1, money(100));
    execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 40});
    execfx::reopenAccounting(p);
    p.reopenBudget();
    budget::RecomputeArticleSpending(p.dm());
    QVERIFY(p.amount(u"Article"_s, u"N°"_s, 1, u"Depence"_s) == money(40));
    QVERIFY(p.amount(u"Article"_s, u"N°"_s, 1, u"Reste"_s) == money(60));
    // Pourc holds "0", not a percentage, because only the spending passes ran; those passes still
    // set the check mark.
    QCOMPARE(db::toText(p.stored(u"Article"_s, u"N°"_s, 1, u"Pourc"_s)), u"0"_s);
    QCOMPARE(db::toBoolean(p.stored(u"Article"_s, u"N°"_s, 1, u"check"_s)), true);
}

void TstRecompute::chapterTotals()
{
    // Every chapter gets the sums of its articles' stored Depence and Reste; a chapter without
    // articles gets 0 and 0.
    Program p;
    execfx::setCredit(p, 1, money(100));
    // By the orders below, article 2 is ف1-ب1 article 2 and article 56 is ف3-ب1 article 1.
    execfx::setCredit(p, 2, money(50.25));
    execfx::setCredit(p, 56, money(30));
    execfx::addOrder(p, {u"ف1-ب1"_s, u"1"_s, 40});
    execfx::addOrder(p, {u"ف1-ب1"_s, u"2"_s, 0.5});
    execfx::addOrder(p, {u"ف3-ب1"_s, u"1"_s, 31});
    // This new chapter becomes N° 21. It has stale Depense and Reste of 5 but no articles, so the
    // pass must reset both to 0.
    execfx::insert(p, u"Chapitre"_s,
                   {{u"Branche"_s, u"3"_s}, {u"N°_chap"_s, u"9"_s}, {u"code"_s, u"ف3-ب9"_s},
                    {u"Depense"_s, db::currencyValue(money(5))}, {u"Reste"_s, db::currencyValue(money(5))}});
    execfx::reopenAccounting(p);
    p.reopenBudget();
    budget::RecomputeArticleExecution(p.dm());
    // A filter that shows only section 2 is set before the pass; every chapter is still totalled
    // and the filter is gone afterwards.
    p.dm().chapitre->setFilter(u"Branche = '2'"_s);
    p.dm().chapitre->setFiltered(true);

    budget::RecomputeChapterExecution(p.dm());

    auto chapter = [&](int n, const char* column) { return p.amount(u"Chapitre"_s, u"N°"_s, n, QString::fromUtf8(column)); };
    // Chapter 1 spends 40 + 0.5 and keeps (100 − 40) + (50.25 − 0.5) = 109.75. Chapter 19 spends
    // 31 of 30 and keeps −1.
    QVERIFY(chapter(1, "Depense") == money(40.5));
    QVERIFY(chapter(1, "Reste") == money(109.75));
    QVERIFY(chapter(19, "Depense") == money(31));
    QVERIFY(chapter(19, "Reste") == money(-1));
    QVERIFY(chapter(2, "Depense") == Currency());
    QVERIFY(chapter(21, "Depense") == Currency());
    QVERIFY(chapter(21, "Reste") == Currency());
    QVERIFY(!p.dm().chapitre->Filtered());
}

void TstRecompute::registerArticle()
{
    // The chosen article among all articles, the first by N°, whatever link the table carries.
    Program p;
    execfx::setCredit(p, 2, money(120));
    // The twin shares article 2's keys; its 999 must not be returned, because the lookup takes the
    // lowest N°.
    const int twin = execfx::duplicateArticle(p, 2);
    execfx::setCredit(p, twin, money(999));
    p.reopenBudget();
    p.dm().chapitre->Last(); // the article table shows another chapter's articles
    const struct
    {
        QString code, article;
        bool found;
        qint64 number;
        Currency totalG;
    } rows[] = {
        {u"ف1-ب1"_s, u"2"_s, true, 2, money(120)},
        {u"ف1-ب1"_s, u"/"_s, false, 0, Currency()},
        {u"الباب 511"_s, u"1"_s, false, 0, Currency()},
        {u"ف1-ب1"_s, u"9"_s, false, 0, Currency()},
        {u"ف3-ب2"_s, u"1"_s, true, 57, Currency()},
    };
    // When nothing is found, the lookup returns number 0, a zero Total_G and empty texts.
    for (const auto& row : rows) {
        const budget::RegisterArticle a = budget::findRegisterArticle(p.dm(), row.code, row.article);
        QCOMPARE(a.found, row.found);
        QCOMPARE(a.number, row.number);
        QVERIFY(a.totalG == row.totalG);
        if (!row.found)
            QVERIFY(a.branche.isEmpty() && a.chapter.isEmpty() && a.name.isEmpty());
    }
    // ف3-ب2 article 1 is N° 57, in section 3, chapter 2.
    const budget::RegisterArticle a = budget::findRegisterArticle(p.dm(), u"ف3-ب2"_s, u"1"_s);
    QCOMPARE(a.branche, u"3"_s);
    QCOMPARE(a.chapter, u"2"_s);
    QVERIFY(!a.name.isEmpty());
}

void TstRecompute::registerLines()
{
    // Net amounts 100 and 50 against a credit of 120; the second order paid by an expense.
    budget::AvailableCredit credit(money(120));
    // The running credit drops by each net amount: 120 − 100 = 20. With payment order 0 and no
    // paid amount, the three payment cells print "/".
    const budget::RegisterLine first = budget::registerLine(1, money(100), 0, {}, credit);
    QCOMPARE(first.available, u"20.00"_s);
    QVERIFY(!first.negative);
    QCOMPARE(first.paymentLine, u"/"_s);
    QCOMPARE(first.paymentOrder, u"/"_s);
    QCOMPARE(first.paymentAmount, u"/"_s);
    // 20 − 50 = −30 marks the line negative, and the payment cells show the line number, order 7
    // and the amount paid.
    const budget::RegisterLine second = budget::registerLine(2, money(50), 7, money(50), credit);
    QCOMPARE(second.available, u"-30.00"_s);
    QVERIFY(second.negative);
    QCOMPARE(second.paymentLine, u"2"_s);
    QCOMPARE(second.paymentOrder, u"7"_s);
    QCOMPARE(second.paymentAmount, u"50.00"_s);
    // A new preparation starts again from the credit.
    credit.restart(money(1000.5));
    // 1,000.50 − 0.25 = 1,000.25, printed with a thousands separator.
    QCOMPARE(budget::registerLine(1, money(0.25), 0, {}, credit).available, u"1,000.25"_s);
}
