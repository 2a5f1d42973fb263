// The row rules, RecomputeChapterTotals, the deletions and the editors' writes.
#include "TstBudget.h"

#include "budget/BudgetRules.h"
#include "budget/ChapterTotals.h"
#include "budget/EstimateJobs.h"
#include "budget/Nomenclature.h"
#include "budget/TransferEngine.h"

#include "core/data/Schema.h"

#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"

#include <QTest>

using namespace Qt::StringLiterals;
using budget::ArticleAmounts;
using budgetfx::tagged;
using text::Currency;

// Tests the budget row rules, the chapter recompute, the two deletions and the meal and revenue
// editor writes. The pure rules take ArticleAmounts or SubLineAmounts values and fill in the
// derived amounts. The recompute, deletion and editor tests build a budgetfx::Program, seed rows
// with p.set, and run the budget function against p.dm() or p.main(). They then read rows back
// with p.amount or p.stored. The metatype declaration lets ArticleAmounts travel through QTest
// data columns.
Q_DECLARE_METATYPE(budget::ArticleAmounts)

namespace {

Currency da(double x)
{
    return Currency::fromDouble(x);
}

// Arguments follow the ArticleAmounts field order: montant, plus, minus, budjetAnul, montantSup,
// montantSupr. Derived fields stay default.
ArticleAmounts article(double montant, double plus, double minus, double anul, double sup, double supr)
{
    ArticleAmounts a;
    a.montant = da(montant);
    a.plus = da(plus);
    a.minus = da(minus);
    a.budjetAnul = da(anul);
    a.montantSup = da(sup);
    a.montantSupr = da(supr);
    return a;
}

QVariant cur(Currency x)
{
    return db::currencyValue(x);
}

// A budget with transfers, cancelled credits and commitment authorisations in chapters 2 and 3.
void seedTransfers(budgetfx::Program& p)
{
    // One Article row: its N°, then Total, Total_G, Budjet_Anul and Total_Autor.
    struct Row
    {
        int n;
        double total, totalG, anul, autor;
    };
    // Chapter 2 (articles 3-8) received credit; chapter 3 (9-14) gave some away.
    const Row rows[] = {{3, 1000, 1500, 100, 40},
                        {4, 2000, 2000, 0, 0},
                        {8, 300.25, 300.25, 50.5, 0},
                        {9, 5000, 4000, 0, 1000},
                        {14, 700.75, 200.75, 0.25, 0},
                        {23, 900, 900, 0, 0},
                        {56, 10, 10, 0, 0},
                        {57, 20, 25, 0, 5}};
    for (const Row& r : rows)
        p.set(u"Article"_s, u"N°"_s, r.n,
              {{u"Total"_s, cur(da(r.total))},
               {u"Total_G"_s, cur(da(r.totalG))},
               {u"Budjet_Anul"_s, cur(da(r.anul))},
               {u"Total_Autor"_s, cur(da(r.autor))}});
    // Revenue articles 1 and 4 feed revenue chapter 1 (4001.5), and article 16 feeds chapter 11
    // (7).
    p.set(u"article_recette"_s, u"N°"_s, 1, {{u"Total"_s, cur(da(4000))}});
    p.set(u"article_recette"_s, u"N°"_s, 4, {{u"Total"_s, cur(da(1.5))}});
    p.set(u"article_recette"_s, u"N°"_s, 16, {{u"Total"_s, cur(da(7))}});
    // Stale chapter totals that the recompute must replace.
    p.set(u"Chapitre"_s, u"N°"_s, 5, {{u"Montant"_s, cur(da(99))}, {u"Montant_Autor"_s, cur(da(9))}});
    p.set(u"chap_recette"_s, u"N°"_s, 2, {{u"Montant"_s, cur(da(55))}});
}

struct ChapterRow
{
    Currency montant, totalG, sup, autor;
};

ChapterRow chapter(budgetfx::Program& p, int n)
{
    return {p.amount(u"Chapitre"_s, u"N°"_s, n, u"Montant"_s),
            p.amount(u"Chapitre"_s, u"N°"_s, n, u"Total_G"_s),
            p.amount(u"Chapitre"_s, u"N°"_s, n, u"Montant_sup"_s),
            p.amount(u"Chapitre"_s, u"N°"_s, n, u"Montant_Autor"_s)};
}

} // namespace

// In the expected columns, Total is Montant + plus − minus, Total_G is Total + Montant_sup −
// Montant_supr, and Budjet_Rest is Total − Budjet_Anul. In every row, "transfers" is false exactly
// when Total_G equals Total.
void TstRules::articleRule_data()
{
    QTest::addColumn<ArticleAmounts>("in");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("totalG");
    QTest::addColumn<double>("rest");
    QTest::addColumn<bool>("transfers");
    QTest::newRow("initial credit only")
        << article(1000, 0, 0, 0, 0, 0) << 1000.0 << 1000.0 << 1000.0 << false;
    QTest::newRow("increase and decrease")
        << article(1000, 250.5, 100.25, 0, 0, 0) << 1150.25 << 1150.25 << 1150.25 << false;
    QTest::newRow("received by transfer")
        << article(1000, 0, 0, 0, 300, 0) << 1000.0 << 1300.0 << 1000.0 << true;
    QTest::newRow("given away") << article(1000, 0, 0, 0, 0, 400) << 1000.0 << 600.0 << 1000.0 << true;
    QTest::newRow("both ways") << article(1000, 0, 0, 0, 400, 400) << 1000.0 << 1000.0 << 1000.0 << false;
    QTest::newRow("cancelled credit") << article(1000, 0, 0, 150, 0, 0) << 1000.0 << 1000.0 << 850.0 << false;
    // A decrease larger than the credit is not clamped by the rule: 100 − 250 gives −150 in all
    // three outputs.
    QTest::newRow("decrease beyond the credit")
        << article(100, 0, 250, 0, 0, 0) << -150.0 << -150.0 << -150.0 << false;
    // Four decimal places survive: 0.0001 + 0.0002 = 0.0003, and adding 0.0003 received gives
    // 0.0006.
    QTest::newRow("four decimals kept")
        << article(0.0001, 0.0002, 0, 0, 0.0003, 0) << 0.0003 << 0.0006 << 0.0003 << true;
}

void TstRules::articleRule()
{
    QFETCH(ArticleAmounts, in);
    QFETCH(double, total);
    QFETCH(double, totalG);
    QFETCH(double, rest);
    budget::applyArticleRule(in);
    QCOMPARE(in.total, da(total));
    QCOMPARE(in.totalG, da(totalG));
    QCOMPARE(in.budjetRest, da(rest));
    QTEST(budget::hasTransfers(in), "transfers");

    // A meal sub-article has no transfers: only Total and Budjet_Rest.
    ArticleAmounts meal = in;
    meal.totalG = da(-1);
    budget::applyMealRule(meal);
    QCOMPARE(meal.total, da(total));
    QCOMPARE(meal.budjetRest, da(rest));
    QCOMPARE(meal.totalG, da(-1));

    // After clearing, Total_G and Budjet_Rest fall back to Total, and the cancelled, received and
    // given amounts sum to zero.
    budget::clearTransfers(in);
    QCOMPARE(in.totalG, in.total);
    QCOMPARE(in.budjetRest, in.total);
    QCOMPARE(in.budjetAnul + in.montantSup + in.montantSupr, Currency());
}

void TstRules::mealsArticleKeepsItsTransfers()
{
    // Sub-article i has Montant 1000·(i+1), +10, −5, Budjet_Anul i and Total_Autor 100.
    std::vector<ArticleAmounts> meals(4);
    for (int i = 0; i < 4; ++i) {
        meals[size_t(i)] = article(1000 * (i + 1), 10, 5, i, 0, 0);
        meals[size_t(i)].totalAutor = da(100);
        budget::applyMealRule(meals[size_t(i)]);
    }
    // The meals article's own Montant, plus, minus and Budjet_Anul are replaced by the sums. Its
    // received 700 and given 200 are kept.
    ArticleAmounts a = article(1, 2, 3, 4, 700, 200);
    a.totalAutor = da(5);
    budget::setFromMeals(a, meals);
    // 1000+2000+3000+4000 = 10000, plus 4×10 = 40, minus 4×5 = 20, so Total is 10020. Budjet_Anul
    // is 0+1+2+3 = 6, leaving 10014.
    QCOMPARE(a.montant, da(10000));
    QCOMPARE(a.plus, da(40));
    QCOMPARE(a.minus, da(20));
    QCOMPARE(a.total, da(10020));
    QCOMPARE(a.budjetAnul, da(6));
    QCOMPARE(a.budjetRest, da(10014));
    QCOMPARE(a.totalAutor, da(400));
    QCOMPARE(a.totalG, da(10520)); // Total + 700 received - 200 given
}

void TstRules::subLineRule_data()
{
    QTest::addColumn<bool>("droitConstConfirmed");
    QTest::addColumn<double>("droitConst");
    QTest::newRow("an amount confirmed: rights follow the total") << false << 1249.5;
    QTest::newRow("the rights confirmed: typed value kept") << true << 777.0;
}

void TstRules::subLineRule()
{
    QFETCH(bool, droitConstConfirmed);
    // The stale Total of 1 must be overwritten: 1000.25 + 300 − 50.75 = 1249.5.
    budget::SubLineAmounts l;
    l.montant = da(1000.25);
    l.plus = da(300);
    l.minus = da(50.75);
    l.total = da(1);
    l.droitConst = da(777);
    budget::applySubLineRule(l, droitConstConfirmed);
    QCOMPARE(l.total, da(1249.5));
    QTEST(l.droitConst.toDouble(), "droitConst");

    // Two copies of the line sum to 2 × 1249.5 = 2499. Droit_Const is summed whichever value the
    // rule left.
    const budget::RevenueSums s = budget::sumSubLines({l, l});
    QCOMPARE(s.total, da(2499));
    QCOMPARE(s.droitConst, l.droitConst + l.droitConst);
}

void TstRules::typedColumns()
{
    // Typed columns are the ones a user enters; the rest are computed. The article and meal check
    // accepts the lower-case spelling "montant+".
    for (const QString& f : {u"Montant"_s, u"montant+"_s, u"Montant-"_s, u"Total_Autor"_s, u"Budjet_Anul"_s})
        QVERIFY2(budget::isTypedArticleColumn(f) && budget::isTypedMealColumn(f), qPrintable(f));
    for (const QString& f : {u"Nom_art"_s, u"Total"_s, u"Budjet_Rest"_s, u"Total_G"_s, u"N°_art"_s})
        QVERIFY2(!budget::isTypedArticleColumn(f), qPrintable(f));
    for (const QString& f : {u"Montant"_s, u"Montant+"_s, u"Montant-"_s, u"Droit_Const"_s})
        QVERIFY2(budget::isTypedSubLineColumn(f), qPrintable(f));
    for (const QString& f : {u"Nom_Art"_s, u"Total"_s, u"Recett_Real"_s})
        QVERIFY2(!budget::isTypedSubLineColumn(f), qPrintable(f));
}

// Every chapter from its articles by keys, twice without change, and the same whatever the
// shown tables filter or link.
void TstRules::recomputeChapterTotals()
{
    budgetfx::Program p;
    seedTransfers(p);
    // Collects each ChapterDone reported by the callback, in the order the recompute finishes the
    // chapters.
    std::vector<budget::ChapterDone> steps;
    const budget::BudgetTotals t =
        budget::RecomputeChapterTotals(p.dm(), [&](const budget::ChapterDone& d) { steps.push_back(d); });

    // All 11 revenue chapters come first, numbered 1 to 11, then the 20 expenditure chapters,
    // numbered 1 to 20.
    QCOMPARE(int(steps.size()), 31);
    for (int i = 0; i < 31; ++i) {
        QCOMPARE(steps[size_t(i)].revenue, i < 11);
        QCOMPARE(steps[size_t(i)].number, i < 11 ? i + 1 : i - 10);
    }
    QCOMPARE(t.revenue, da(4001.5 + 7));
    // The expenditure total is the sum of every article's Total. Articles 56 and 57 give 10 + 20 =
    // 30.
    QCOMPARE(t.expenditure, da(1000 + 2000 + 300.25 + 5000 + 700.75 + 900 + 30));
    QCOMPARE(t.difference(), t.revenue - t.expenditure);

    // Chapter 2 holds articles 3 to 8. Montant is 1000+2000+300.25 and Total_G is
    // 1500+2000+300.25. Montant_sup is the Budjet_Anul sum 100+50.5, and Montant_Autor is 40.
    const ChapterRow received = chapter(p, 2);
    QCOMPARE(received.montant, da(3300.25));
    QCOMPARE(received.totalG, da(3800.25)); // above Montant
    QCOMPARE(received.sup, da(150.5));      // the cancelled credits, not the transfers
    QCOMPARE(received.autor, da(40));
    // Chapter 3 holds articles 9 to 14. Montant is 5000+700.75 and Total_G is 4000+200.75. The
    // 0.25 is article 14's cancelled credit, and 1000 is article 9's authorisation.
    const ChapterRow gave = chapter(p, 3);
    QCOMPARE(gave.montant, da(5700.75));
    QCOMPARE(gave.totalG, da(4200.75)); // below Montant
    QCOMPARE(gave.sup, da(0.25));
    QCOMPARE(gave.autor, da(1000));
    // No articles with amounts: everything back to 0; chapters 19 and 20 apart.
    const ChapterRow empty = chapter(p, 5);
    QCOMPARE(empty.montant, Currency());
    QCOMPARE(empty.autor, Currency());
    // Chapters 19 and 20 each hold a single article, 56 and 57, so their Montant equals those
    // articles' Total and chapter 20's Total_G is 25.
    QCOMPARE(chapter(p, 19).montant, da(10));
    QCOMPARE(chapter(p, 20).montant, da(20));
    QCOMPARE(chapter(p, 20).totalG, da(25));
    QCOMPARE(p.amount(u"chap_recette"_s, u"N°"_s, 1, u"Montant"_s), da(4001.5));
    // Revenue chapter 2 had a stale 55 and no article amounts, so it drops to zero.
    QCOMPARE(p.amount(u"chap_recette"_s, u"N°"_s, 2, u"Montant"_s), Currency());
    QCOMPARE(p.amount(u"chap_recette"_s, u"N°"_s, 11, u"Montant"_s), da(7));
    // The shown chapter object was re-read.
    QVERIFY(p.dm().chapitre->Locate(u"N°"_s, 2));
    QCOMPARE(p.dm().chapitre->FieldByName(u"Total_G"_s)->AsCurrency(), da(3800.25));

    // Twice: nothing changes.
    QCOMPARE(budget::RecomputeChapterTotals(p.main()).expenditure, t.expenditure);
    QCOMPARE(chapter(p, 2).totalG, received.totalG);

    // A section filter and a released link on the shown tables change nothing.
    db::TableObject& chapters = *p.dm().chapitre;
    db::TableObject& articles = *p.dm().article;
    // Only chapters 18 to 20 have Branche 3, so the filtered view shows 3 rows. The recompute must
    // still reach chapter 2 and leave the filter in place.
    chapters.setFilter(u"Branche ='3'"_s);
    chapters.setFiltered(true);
    articles.setIndexFieldNames(QString());
    articles.setMasterFields(QString());
    p.dm().DataSource37->setEnabled(false);
    // The 1 written here is stale on purpose: the recompute must bring chapter 2 back to 3300.25
    // despite the filter and the unlinked article table.
    p.set(u"Chapitre"_s, u"N°"_s, 2, {{u"Montant"_s, cur(da(1))}});
    const budget::BudgetTotals again = budget::RecomputeChapterTotals(p.dm());
    QCOMPARE(again.revenue, t.revenue);
    QCOMPARE(again.expenditure, t.expenditure);
    QCOMPARE(chapter(p, 2).montant, received.montant);
    QCOMPARE(chapters.Filter(), u"Branche ='3'"_s);
    QCOMPARE(chapters.RecordCount(), 3);
    QCOMPARE(budget::RecomputeExpenditureChapters(p.main()), t.expenditure);
}

// A pending edit of an article is posted before the sums are taken.
void TstRules::recomputeTakesThePendingEdit()
{
    budgetfx::Program p;
    db::TableObject& articles = *p.dm().article;
    // The articles are unlinked from their master so that Locate can reach article 40 whatever
    // chapter is current.
    articles.setIndexFieldNames(QString());
    articles.setMasterFields(QString());
    QVERIFY(articles.Locate(u"N°"_s, 40));
    // Edit is left unposted. The fresh program's other article amounts give 12.5 as the whole
    // expenditure, so the edit must be posted for that result. Chapter 12, which holds articles 40
    // and 41, receives it.
    articles.Edit();
    articles.FieldByName(u"Total"_s)->setAsCurrency(da(12.5));
    QCOMPARE(budget::RecomputeExpenditureChapters(p.dm()), da(12.5));
    QCOMPARE(chapter(p, 12).montant, da(12.5));
}

void TstRules::deletions()
{
    budgetfx::Program p;
    p.seedTaggedBudget();
    p.set(u"chap_recette"_s, u"N°"_s, 3, {{u"Recett_Real"_s, cur(da(123))}});
    p.set(u"Article"_s, u"N°"_s, 5, {{u"Pourc"_s, u"40 %"_s}, {u"Montant_sup"_s, cur(da(9))}});
    // Article 5's increase tied to the decision that placed it.
    db::Statement(p.main(), u"INSERT INTO \"Transfert\" (\"Decision\", \"Article\", \"Montant_sup\") VALUES (1, 5, ?)"_s)
        .bindAll({cur(da(9))})
        .exec();
    const Currency expenditure = budget::RecomputeChapterTotals(p.main()).expenditure;
    QVERIFY(expenditure > Currency());

    budget::deleteRevenueEstimates(p.main());
    const budget::BudgetTotals afterRevenue = budget::RecomputeChapterTotals(p.main());
    QCOMPARE(afterRevenue.revenue, Currency());
    QCOMPARE(afterRevenue.difference(), -expenditure);
    QCOMPARE(p.amount(u"chap_recette"_s, u"N°"_s, 3, u"Recett_Real"_s), da(123));
    for (const char* column : {"Montant", "Montant+", "Total", "Droit_Const"}) {
        QCOMPARE(p.stored(u"Group_Art"_s, u"N°_ind"_s, 17, QString::fromUtf8(column)).toDouble(), 0.0);
        QCOMPARE(p.amount(u"article_recette"_s, u"N°"_s, 7, QString::fromUtf8(column)), Currency());
    }

    budget::deleteExpenditureEstimates(p.main());
    QCOMPARE(budget::RecomputeChapterTotals(p.main()).expenditure, Currency());
    // The deletion empties article 5's amounts but keeps its Pourc text, its Total_Autor of 50,
    // and the meal sub-article's Total_Autor of 2.
    for (const char* column : {"Montant", "Total", "Total_G", "Montant_sup", "Budjet_Rest"})
        QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 5, QString::fromUtf8(column)), Currency());
    QCOMPARE(p.stored(u"Article"_s, u"N°"_s, 5, u"Pourc"_s).toString(), u"40 %"_s);
    QVERIFY2(!db::TableReader(p.main(), u"Transfert"_s).next(), "a transfer's tie outlives its amounts");
    QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 5, u"Total_Autor"_s), da(50));
    QCOMPARE(p.amount(u"Restoration"_s, u"N°"_s, 2, u"Total"_s), Currency());
    QCOMPARE(p.amount(u"Restoration"_s, u"N°"_s, 2, u"Total_Autor"_s), da(2));
    // Chapter 2's authorisations: articles 3 to 8 keep theirs.
    QCOMPARE(chapter(p, 2).autor, da(10 * (3 + 4 + 5 + 6 + 7 + 8)));
}

void TstRules::mealsEditorWrite()
{
    budgetfx::Program p;
    p.seedTaggedBudget();
    // The meals article is given 500 received, 80 given and a stale Total of 1. One sub-article
    // gets Total 10 and Budjet_Anul 2.
    p.set(u"Article"_s, u"N°"_s, budget::kMealsArticle,
          {{u"Montant_sup"_s, cur(da(500))}, {u"Montant_supr"_s, cur(da(80))}, {u"Total"_s, cur(da(1))}});
    p.set(u"Restoration"_s, u"N°"_s, 3, {{u"Total"_s, cur(da(10))}, {u"Budjet_Anul"_s, cur(da(2))}});
    const ArticleAmounts a = budget::rewriteMealsArticle(p.main());
    Currency total;
    for (int k = 1; k <= 4; ++k)
        total += p.amount(u"Restoration"_s, u"N°"_s, k, u"Total"_s);
    // The rewrite sets the meals article's Total to the four sub-articles' sum, Total_G to that
    // sum + 500 − 80 = sum + 420, and Budjet_Anul to 2. It keeps Montant_sup at 500.
    QCOMPARE(a.total, total);
    QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 23, u"Total"_s), total);
    QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 23, u"Total_G"_s), total + da(420));
    QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 23, u"Budjet_Anul"_s), da(2));
    QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 23, u"Montant_sup"_s), da(500));
    // Article 22 must read Montant + 22 − 2.2 once the rewrite is done.
    QCOMPARE(p.amount(u"Article"_s, u"N°"_s, 22, u"Total"_s),
             p.amount(u"Article"_s, u"N°"_s, 22, u"Montant"_s) + da(22) - da(2.2));
}

void TstRules::revenueEditorWrite()
{
    budgetfx::Program p;
    p.seedTaggedBudget();
    // Article 2 (sub-lines 8 to 10) of chapter 1.
    const budget::RevenueArticleResult r = budget::rewriteRevenueArticle(p.main(), 2);
    Currency montant;
    for (int k = 8; k <= 10; ++k)
        montant += p.amount(u"Group_Art"_s, u"N°_ind"_s, k, u"Montant"_s);
    QCOMPARE(r.article.montant, montant);
    Currency chapter;
    for (int k = 1; k <= 4; ++k)
        chapter += p.amount(u"article_recette"_s, u"N°"_s, k, u"Total"_s);
    QCOMPARE(r.chapterMontant, chapter);
    QCOMPARE(p.amount(u"chap_recette"_s, u"N°"_s, 1, u"Montant"_s), chapter);

    // An article without sub-lines gets zeros, and its chapter follows.
    db::deleteRows(p.main(), u"Group_Art"_s, {{u"N°"_s, 6}});
    const budget::RevenueArticleResult none = budget::rewriteRevenueArticle(p.main(), 6);
    QCOMPARE(none.article.total, Currency());
    QCOMPARE(p.amount(u"article_recette"_s, u"N°"_s, 6, u"Droit_Const"_s), Currency());
    QCOMPARE(p.amount(u"chap_recette"_s, u"N°"_s, 3, u"Montant"_s), Currency());
}

void TstRules::creditFloor_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("stored"); // the credit when the step starts (below zero: an earlier version's)
    QTest::addColumn<double>("written");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a meal sub-article to zero") << u"Restoration"_s << u"Total"_s << 500.0 << 0.0 << false;
    // A credit at 0 written to −0.01 is refused, even though it is only one centime below zero.
    QTest::newRow("a meal sub-article a centime below") << u"Restoration"_s << u"Total"_s << 0.0 << -0.01 << true;
    QTest::newRow("a final credit below") << u"Restoration"_s << u"Budjet_Rest"_s << 0.0 << -1000.0 << true;
    // A credit already stored at −500 may be raised to −200 or left at −500. Writing −600 lowers
    // it and is refused.
    QTest::newRow("an earlier version's, raised") << u"Restoration"_s << u"Total"_s << -500.0 << -200.0 << false;
    QTest::newRow("an earlier version's, kept") << u"Restoration"_s << u"Total"_s << -500.0 << -500.0 << false;
    QTest::newRow("an earlier version's, lowered") << u"Restoration"_s << u"Total"_s << -500.0 << -600.0 << true;
    QTest::newRow("an article's credit after transfers") << u"Article"_s << u"Total_G"_s << 0.0 << -1.0 << true;
    QTest::newRow("a revenue sub-line") << u"Group_Art"_s << u"Total"_s << 100.0 << -100.0 << true;
    QTest::newRow("a revenue article") << u"article_recette"_s << u"Total"_s << 100.0 << -100.0 << true;
}

// The one check of every step that writes a credit: a credit the step took below zero, and
// lower than it was, refuses the step whole; one an earlier version stored below zero does not
// stop a step that leaves it no lower.
void TstRules::creditFloor()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(double, stored);
    QFETCH(double, written);
    QFETCH(bool, refused);
    budgetfx::Program p;
    p.seedTaggedBudget();
    // Group_Art is keyed by N°_ind and names its row in Nom_Art. The other tables use N° and
    // Nom_art.
    const QString key = table == u"Group_Art"_s ? u"N°_ind"_s : u"N°"_s;
    const QString name = table == u"Group_Art"_s ? u"Nom_Art"_s : u"Nom_art"_s;
    const int row = 2;
    // Group_Art takes a plain double; the other tables take a currency value.
    const auto value = [&](double x) -> QVariant {
        return table == u"Group_Art"_s ? QVariant(x) : cur(da(x));
    };
    // Stores the starting credit before the step opens, so it counts as the value the step found.
    p.set(table, key, row, {{column, value(stored)}});
    QString refusal;
    {
        budget::EstimateStep step(p.main());
        p.set(table, key, row, {{column, value(written)}});
        refusal = step.commit();
    }
    if (!refused) {
        QCOMPARE(refusal, QString());
        QCOMPARE(p.amount(table, key, row, column), da(written));
        return;
    }
    // The refusal text is filled from three values: the column's domain label from the schema, the
    // row's trimmed name, and the written amount formatted as #,##0.00. On refusal, the stored
    // credit is back at its starting value.
    QCOMPARE(refusal, u"لا يمكن أن ينزل «%1» لـ «%2» تحت الصفر : %3"_s.arg(
                          coredata::schema::field(table, column).domain.label,
                          db::toText(p.stored(table, key, row, name)).trimmed(),
                          text::formatCurrency(u"#,##0.00"_s, da(written))));
    QCOMPARE(p.amount(table, key, row, column), da(stored));
}

void TstRules::chapterTotalsWithinTheirDomain_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("RecomputeChapterTotals") << 0;
    QTest::newRow("RecomputeExpenditureChapters") << 1;
    QTest::newRow("RecomputeTransferChapters") << 2;
}

// Two articles of one chapter whose credits the chapter's total cannot hold (as a file from
// outside may store them): every writer of the chapter totals refuses with the chapter total's
// domain and writes nothing.
void TstRules::chapterTotalsWithinTheirDomain()
{
    QFETCH(int, writer);
    budgetfx::Program p;
    // Articles 5 and 6 both belong to chapter 2. Their 6e13 each sums to 1.2e14, which the chapter
    // total's domain cannot hold.
    for (const int a : {5, 6})
        p.set(u"Article"_s, u"N°"_s, a, {{u"Total"_s, cur(da(6e13))}, {u"Total_G"_s, cur(da(6e13))}});
    db::Connection& c = p.main();
    // Snapshots every chapter's Montant/Total_G as text, so any partial write shows up as a
    // difference.
    const auto chapters = [&] {
        QStringList out;
        for (db::TableReader r(c, u"Chapitre"_s); r.next();)
            out << db::toText(r.value(u"Montant"_s)) + u'/' + db::toText(r.value(u"Total_G"_s));
        return out;
    };
    const QStringList before = chapters();
    // Each writer must throw db::Error. Returning normally reaches QFAIL.
    try {
        if (writer == 0)
            budget::RecomputeChapterTotals(c);
        else if (writer == 1)
            budget::RecomputeExpenditureChapters(c);
        else
            budget::RecomputeTransferChapters(c);
        QFAIL("written");
    } catch (const db::Error& e) {
        QVERIFY2(e.message().contains(u"اعتماد الباب"_s) || e.message().contains(u"الاعتماد المفتوح"_s),
                 qPrintable(e.message()));
    }
    // The refusal must leave every chapter row exactly as it was before the call.
    QCOMPARE(chapters(), before);
}
