// The figures and code-filled texts of the situation document, the monthly statement, the daily
// cash report and the off-budget summary, worked out by hand in the comments.
#include "TstAccounting.h"

#include "accounting/DailyCash.h"
#include "accounting/OffBudgetItems.h"
#include "accounting/OperationNames.h"
#include "accounting/Situation.h"
#include "accounting/SituationDocument.h"
#include "accounting/TreasuryStatement.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;
using books::Books;

namespace {

// The situation day that most tests share. Receipts dated after it are filtered out, its year end
// prints as 2024-12-31 and its issue line as 31-03-2025.
const QDate kSituation(2025, 3, 31);

// Expected statement texts are built through text::formatNumber with the two-decimal pattern
// instead of being typed, so they follow whatever grouping that function applies.
QString n2(double x)
{
    return text::formatNumber(u"%2.2n"_s, x);
}

// Turns a double into the program's currency type so that QCOMPARE compares Currency values, not
// doubles.
text::Currency C(double x)
{
    return text::Currency::fromDouble(x);
}

// The three entries stand for accounts 511, 512 and 513 in that order, as the page-6 checks in
// statementFigures show: 511 receives 40, 512 pays 15 and 513 receives 8.
std::array<text::Currency, 3> C3(double a, double b, double c)
{
    return {C(a), C(b), C(c)};
}

// Writes one Article row straight through SQL, with the article number fixed at '1'.
// statementArticleLines shows that the added credit is plus - minus + movedIn - movedOut, so 200,
// 50, 30 and 10 give 170.
void addArticle(Books& b, const QString& branch, const QString& chapter, const QString& code, double credit,
                double plus = 0, double minus = 0, double movedIn = 0, double movedOut = 0)
{
    // Each amount passes through Currency and db::currencyValue, so the column holds the same
    // stored form the program writes.
    const auto c = [](double x) { return db::currencyValue(text::Currency::fromDouble(x)); };
    b.exec(u"INSERT INTO \"Article\" (\"Branche\",\"N°_chap\",\"Code\",\"N°_art\",\"Montant\",\"Montant+\","
           "\"Montant-\",\"Montant_sup\",\"Montant_supr\") VALUES (?,?,?,'1',?,?,?,?,?)"_s,
           {branch, chapter, code, c(credit), c(plus), c(minus), c(movedIn), c(movedOut)});
}

} // namespace

// Checks every object text of the three situation pages: each name appears once, no unknown name
// appears, and each value matches the hand-worked figure.
void TstDocuments::situationPagesFill()
{
    accounting::SituationFigures f;
    f.date = kSituation;
    // The E figures are texts that situationTexts parses itself; an unreadable one throws, as the
    // end of this test checks.
    f.e2 = u"1234.86"_s;
    f.e3 = u"2034.5"_s;
    f.e4 = u"80"_s;
    f.e5 = u"100"_s;
    f.e13 = u"165.8"_s;
    f.e14 = u"134.56"_s;
    // Page 1 sums: E2 - E3 = 1234.86 - 2034.5 = -799.64 (Memo21), E4 - E5 + H = 80 - 100 + 60 = 40
    // (Memo24), and their sum is -759.64 (Memo32). The cash box is E14 + E13 = 134.56 + 165.8 =
    // 300.36 (Memo37).
    f.carriedOffBudget = C3(10, 20, 30); // H = 60
    f.commune = u"تلمسان"_s;
    // Index 0 fills Memo100 and index 12 fills Memo112. Budget revenue is 1234.56 + 0.3 = 1234.86
    // (Memo114), and adding the off-budget 80 gives 1,314.86 (Memo97).
    f.chapters.revenue[0] = C(1234.56); // chapter 01
    f.chapters.revenue[12] = C(0.3);    // chapter 11
    f.chapters.revenue[14] = C(80);     // 512
    f.chapters.expense[2] = C(34.5);    // ف1-ب3
    f.chapters.expense[5] = C(-3);      // ف1-ب6: negative, an empty cell but counted
    f.chapters.expense[18] = C(2000);   // ف3-ب1
    f.chapters.expense[20] = C(100);    // 511
    // situationTexts returns name and value pairs; the checks below walk all of them, so repeated
    // or extra names are caught.
    const accounting::ObjectTexts texts = accounting::situationTexts(f);

    const QString day = u"2025-03-31"_s, yearEnd = u"2024-12-31"_s;
    // The issue line starts with a space and carries the commune and the day as dd-MM-yyyy.
    const QString issue = u" حرر بـ تلمسان في: 31-03-2025"_s;
    // On page 3, Memo189 is E4 - E5 = -20 without H, while Memo188 adds H: 1234.86 + 80 + 60 =
    // 1,374.86.
    QMap<QString, QString> expected = {
        // page 1: dates, then E2 | E4 | E2+E4, E3 | E5 | E3+E5, E2-E3 | E4-E5+H | all, cash box
        {u"Memo192"_s, yearEnd},
        {u"Memo193"_s, day},
        {u"Memo194"_s, day},
        {u"Memo195"_s, day},
        {u"Memo18"_s, u"1,234.86"_s},
        {u"Memo22"_s, u"80.00"_s},
        {u"Memo28"_s, u"1,314.86"_s},
        {u"Memo20"_s, u"2,034.50"_s},
        {u"Memo23"_s, u"100.00"_s},
        {u"Memo29"_s, u"2,134.50"_s},
        {u"Memo21"_s, u"-799.64"_s},
        {u"Memo24"_s, u"40.00"_s},
        {u"Memo32"_s, u"-759.64"_s},
        {u"Memo34"_s, u"134.56"_s},
        {u"Memo35"_s, u"165.80"_s},
        {u"Memo37"_s, u"300.36"_s},
        {u"Memo31"_s, day},
        {u"Memo8"_s, issue},
        // page 2: revenue groups and totals (13 budget groups: 1234.86; off budget 80)
        {u"Memo100"_s, u"1,234.56"_s},
        {u"Memo112"_s, u"0.30"_s},
        {u"Memo116"_s, u"80.00"_s},
        {u"Memo114"_s, u"1,234.86"_s},
        {u"Memo141"_s, u"80.00"_s},
        {u"Memo97"_s, u"1,314.86"_s},
        // expenditure chapters and totals (budget 34.5 - 3 + 2000; off budget 100)
        {u"Memo120"_s, u"34.50"_s},
        {u"Memo134"_s, u"2,000.00"_s},
        {u"Memo138"_s, u"100.00"_s},
        {u"Memo137"_s, u"2,031.50"_s},
        {u"Memo142"_s, u"100.00"_s},
        {u"Memo52"_s, u"2,131.50"_s},
        {u"Memo45"_s, day},
        {u"Memo49"_s, issue},
        // page 3
        {u"Memo196"_s, yearEnd},
        {u"Memo197"_s, day},
        {u"Memo198"_s, yearEnd},
        {u"Memo199"_s, day},
        {u"Memo171"_s, u"1,234.86"_s},
        {u"Memo174"_s, u"2,034.50"_s},
        {u"Memo178"_s, u"-799.64"_s},
        {u"Memo173"_s, u"80.00"_s},
        {u"Memo176"_s, u"100.00"_s},
        {u"Memo189"_s, u"-20.00"_s},
        {u"Memo188"_s, u"1,374.86"_s},
        {u"Memo168"_s, u"2,134.50"_s},
        {u"Memo180"_s, u"-759.64"_s},
        {u"Memo182"_s, u"134.56"_s},
        {u"Memo183"_s, u"165.80"_s},
        {u"Memo185"_s, u"300.36"_s},
        {u"Memo158"_s, day},
        {u"Memo165"_s, issue},
    };
    // Every other chapter cell is empty.
    for (int m : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 115, 117, 118, 119, 121, 122,
                  123, 124, 125, 126, 127, 128, 129, 130, 131, 200, 136, 132, 133, 135, 139, 140})
        expected.insert(u"Memo"_s + QString::number(m), QString());

    // Names seen so far; a repeated name fails at once.
    QSet<QString> names;
    for (const auto& [name, value] : texts) {
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        QVERIFY2(expected.contains(name), qPrintable(name));
        QCOMPARE(value, expected.value(name));
    }
    // With no repeats and no unknown names, equal sizes prove that every expected name was
    // produced, the empty cells included.
    QCOMPARE(names.size(), expected.size());
    // The lowercase name still finds Memo18, so textOf matches names without regard to case.
    QCOMPARE(accounting::textOf(texts, u"memo18"_s), u"1,234.86"_s);

    // The letter O in place of the zeros makes E5 unreadable, and situationTexts throws instead of
    // printing a figure.
    f.e5 = u"1OO"_s;
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, accounting::situationTexts(f));
}

// Feeds chapterSums real operation rows and checks which labels reach a group and how zero and
// negative sums print.
void TstDocuments::chapterCells()
{
    Books b;
    // Two sub-labels of chapter 01, one on the treasury and one on the cash box, share group 0: 50
    // + 25 = 75, shown as 75.00 in Memo100.
    b.revenue({50, kSituation, books::treasury(), u"الباب 01-02"_s});
    b.revenue({25, kSituation, books::cash(), u"الباب 01-04"_s});
    b.revenue({500, kSituation, books::treasury(), books::transfer()});
    // The 07-2 receipts of 40 and -40 cancel, and a chapter summing to zero prints empty
    // (Memo107).
    b.revenue({40, kSituation, books::internal(), u"الباب 07-2"_s});
    b.revenue({-40, kSituation, books::internal(), u"الباب 07-2"_s});
    b.revenue({3, kSituation, books::cash(), u"غير معروف"_s});
    b.expense({500, kSituation, books::cash(), books::transfer()});
    b.expense({12, kSituation, books::cash(), u"ف1-ب15"_s});
    b.expense({-5, kSituation, books::cash(), u"ف1-ب16"_s});
    b.expense({9, kSituation, books::cash(), u"الباب 513"_s});
    TDataModule1& dm = b.dm();
    const accounting::ChapterSums s = accounting::chapterSums(*dm.Recette, *dm.Depense);
    QCOMPARE(s.revenue[0], C(75));
    QCOMPARE(s.revenue[10], C(0));
    text::Currency all;
    for (text::Currency x : s.revenue)
        all += x;
    QCOMPARE(all, C(75)); // transfer and unknown label in no group

    accounting::SituationFigures f;
    f.date = QDate(2025, 1, 15);
    // Zero E figures leave the chapter cells as the only non-zero amounts. Memo21 still prints
    // 0.00, unlike an empty chapter cell.
    f.e2 = f.e3 = f.e4 = f.e5 = f.e13 = f.e14 = u"0"_s;
    f.chapters = s;
    const accounting::ObjectTexts texts = accounting::situationTexts(f);
    QCOMPARE(accounting::textOf(texts, u"Memo100"_s), u"75.00"_s);
    QCOMPARE(accounting::textOf(texts, u"Memo107"_s), QString()); // sums to zero
    QCOMPARE(accounting::textOf(texts, u"Memo200"_s), u"12.00"_s);
    QCOMPARE(accounting::textOf(texts, u"Memo136"_s), QString()); // negative
    // Budget expenditure adds the hidden -5, so 12 - 5 = 7. With 513's 9, the expenditure total
    // Memo52 is 16.
    QCOMPARE(accounting::textOf(texts, u"Memo137"_s), u"7.00"_s); // still counted
    QCOMPARE(accounting::textOf(texts, u"Memo140"_s), u"9.00"_s);
    QCOMPARE(accounting::textOf(texts, u"Memo52"_s), u"16.00"_s);
    QCOMPARE(accounting::textOf(texts, u"Memo192"_s), u"2024-12-31"_s);
    QCOMPARE(accounting::textOf(texts, u"Memo21"_s), u"0.00"_s);
}

// The year end is 31 December of the previous year for any day, 31 December itself included.
void TstDocuments::yearEndText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("january") << QDate(2025, 1, 1) << u"2024-12-31"_s;
    QTest::newRow("december") << QDate(2025, 12, 31) << u"2024-12-31"_s;
    // 28 February 2029 gives 2028-12-31.
    QTest::newRow("leap year") << QDate(2029, 2, 28) << u"2028-12-31"_s;
}

void TstDocuments::yearEndText()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(accounting::yearEndText(date), text);
}

// Builds the treasury statement from one receipt under each budget label and checks its columns,
// totals and printed texts.
void TstDocuments::statementFigures()
{
    Books b;
    b.opening(700, 100, 5000, 10, 20, 30); // H = 60
    // Every budget revenue label once, 1 to 16 dinars in label order, plus the off-budget ones.
    const QStringList labels = accounting::names::revenueChapters();
    // Even positions go to the treasury and odd ones to the cash box, so both accounts carry
    // budget receipts; together they sum to 1 + ... + 16 = 136.
    for (int i = 0; i < 16; ++i)
        b.revenue({double(i + 1), kSituation, i % 2 ? books::cash() : books::treasury(), labels[i]});
    b.revenue({40, kSituation, books::cash(), u"الباب 511"_s});
    b.revenue({8, kSituation, books::cash(), u"الباب 513"_s});
    // A transfer appears as a receipt and an expense of 500 and falls in no column.
    b.revenue({500, kSituation, books::treasury(), books::transfer()});
    b.revenue({1000, kSituation.addDays(1), books::treasury(), u"الباب 02"_s}); // after the date
    b.expense({500, kSituation, books::cash(), books::transfer()});
    b.expense({70, kSituation, books::treasury(), u"ف1-ب1"_s});
    b.expense({5, kSituation, books::internal(), u"ف2-باب وحيد"_s});
    b.expense({30, kSituation, books::cash(), u"ف3-ب1"_s});
    b.expense({6, kSituation, books::cash(), u"ف3-ب2"_s});
    b.expense({15, kSituation, books::cash(), u"الباب 512"_s});
    TDataModule1& dm = b.dm();
    // The date filter is set before any sum, and the statement leaves out the 1000 of 1 April:
    // column 4 shows 5, not 1,005.
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    const coredata::AccountTotals totals = dm.accountTotals();
    accounting::StatementInputs in;
    // The statement takes the account balances as inputs, and page 5 only repeats them.
    in.cash = C(totals.ESP);
    in.treasury = C(totals.CCT);
    in.carriedOffBudget = C3(10, 20, 30);
    const accounting::TreasuryStatement s =
        accounting::treasuryStatement(*dm.Recette, *dm.Depense, *dm.article, in);

    // Column 2: 01-01..01-04 (1+2+3+4) and 08-1 (13); 4: 02 (5); 5: 04, 06, 07-x, 09, 10, 11
    // (7+9+10+11+12+14+15+16); 6: 03 (6); 7: 05 (8). Together every label: 136.
    QCOMPARE(s.stateSubsidies, C(23));
    QCOMPARE(s.localGrants, C(5));
    // 7 + 9 + 10 + 11 + 12 + 14 + 15 + 16 = 94. With 23, 5, 6 and 8, the five revenue columns make
    // 136.
    QCOMPARE(s.ownRevenues, C(94));
    QCOMPARE(s.gifts, C(6));
    QCOMPARE(s.otherRevenues, C(8));
    QCOMPARE(s.services, C(75)); // 70 + 5: neither 512, the transfer nor ف3-ب1/2
    // Transfers are 30 + 6 = 36, from ف3-ب1 and ف3-ب2.
    QCOMPARE(s.transfers, C(36));
    QCOMPARE(s.budgetBalance, C(136.0 - 75 - 36));
    const accounting::SituationSums e = accounting::computeSituationSums(*dm.Recette, *dm.Depense);
    QCOMPARE(s.budgetBalance, e.budgetRevenue - e.budgetExpense); // column 12 = E2 - E3
    QCOMPARE(s.carried, C(60));
    QCOMPARE(s.offBudgetRevenue, C(48));
    QCOMPARE(s.offBudgetExpense, C(15));
    // The off-budget balance adds H: 60 + 48 - 15 = 93.
    QCOMPARE(s.offBudgetBalance, C(60.0 + 48 - 15));
    // The grand total is the budget balance plus the off-budget balance, 25 + 93 = 118, printed in
    // P1Col17.
    QCOMPARE(s.total, C(25.0 + 93));
    QCOMPARE(s.servicesTotal.expenditure, s.services); // total line of page 2 = column 9
    // Page 5: the account totals (treasury 700 + treasury receipts - payments, cash likewise).
    QCOMPARE(s.treasury, C(totals.CCT));
    QCOMPARE(s.cash, C(totals.ESP));
    QCOMPARE(s.available, C(totals.CCT + totals.ESP));
    // Page 6: the year's movements only, without H.
    QCOMPARE(s.accountRevenue, C3(40, 0, 8));
    // 512 only paid 15, while 511 and 513 only received.
    QCOMPARE(s.accountExpense, C3(0, 15, 0));

    const accounting::ObjectTexts texts = accounting::statementTexts(s);
    QCOMPARE(accounting::textOf(texts, u"P1Col12"_s), n2(25));
    QCOMPARE(accounting::textOf(texts, u"P1Col17"_s), n2(118));
    QCOMPARE(accounting::textOf(texts, u"P2TotalExpense"_s), accounting::textOf(texts, u"P1Col09"_s));
    // Page 6 balances leave out H: 512 has 0 - 15 = -15, and the totals give 48 - 15 = 33.
    QCOMPARE(accounting::textOf(texts, u"P6Bal512"_s), u"-15.00"_s);
    QCOMPARE(accounting::textOf(texts, u"P6RevTotal"_s), u"48.00"_s);
    QCOMPARE(accounting::textOf(texts, u"P6BalTotal"_s), u"33.00"_s);
    QCOMPARE(accounting::textOf(texts, u"P5Total"_s), n2(totals.CCT + totals.ESP));
}

// Checks the credit lines of pages 2 and 4, built from Article rows and from expenses matched by
// code.
void TstDocuments::statementArticleLines()
{
    Books b;
    addArticle(b, u"1"_s, u"1"_s, u"ف1-ب1"_s, 1000, 200, 50, 30, 10);
    addArticle(b, u"1"_s, u"10"_s, u"ف1-ب10"_s, 500);
    // The 77 under chapter '010' reaches the initial credit of the services total, 1000 + 500 + 77
    // + 300 + 250 = 2127, but no chapter line.
    addArticle(b, u"1"_s, u"010"_s, u"ف1-ب10"_s, 77); // in no line of page 2, but in its total
    addArticle(b, u"2"_s, u"باب وحيد"_s, u"ف2-باب وحيد"_s, 300);
    addArticle(b, u"3"_s, u"باب وحيد"_s, u"ف3-باب وحيد"_s, 250);
    addArticle(b, u"3"_s, u"4"_s, u"ف3-ب1"_s, 900);
    addArticle(b, u"3"_s, u"4"_s, u"ف3-ب2"_s, 100);
    // Expenses by code. The 7 of 511 and the 5 of the transfer reach none of the lines checked
    // below.
    for (const auto& [amount, code] : std::vector<std::pair<double, QString>>{{400, u"ف1-ب1"_s},
                                                                              {100, u"ف1-ب10"_s},
                                                                              {50, u"ف2-باب وحيد"_s},
                                                                              {25, u"ف3-باب وحيد"_s},
                                                                              {600, u"ف3-ب1"_s},
                                                                              {90, u"ف3-ب2"_s},
                                                                              {7, u"الباب 511"_s},
                                                                              {5, books::transfer()}})
        b.expense({amount, kSituation, books::cash(), code});
    TDataModule1& dm = b.dm();
    db::TableObject& article = *dm.article;
    article.setIndexFieldNames(QString());
    article.setMasterFields(QString());
    const accounting::TreasuryStatement s =
        accounting::treasuryStatement(*dm.Recette, *dm.Depense, article, {});

    // Flattens a credit line into its five amounts in page order, so each line compares in a
    // single QCOMPARE.
    const auto line = [](const accounting::CreditLine& l) {
        return QList<double>{l.initial.toDouble(), l.added.toDouble(), l.available.toDouble(),
                             l.expenditure.toDouble(), l.balance.toDouble()};
    };
    // Chapter 01: 1000 initial, 170 added, 1170 available, 400 spent and 770 left.
    QCOMPARE(line(s.sectionOne[0]), (QList<double>{1000, 170, 1170, 400, 770}));
    QCOMPARE(line(s.sectionOne[9]), (QList<double>{500, 0, 500, 100, 400}));
    // A chapter without an article row gives a line of zeros.
    QCOMPARE(line(s.sectionOne[1]), (QList<double>{0, 0, 0, 0, 0}));
    QCOMPARE(line(s.sectionTwo), (QList<double>{300, 0, 300, 50, 250}));
    QCOMPARE(line(s.sectionThreeSingle), (QList<double>{250, 0, 250, 25, 225}));
    // Expenditure 400 + 100 + 50 + 25 = 575 covers section one plus the single chapters of
    // sections two and three, leaving 2297 - 575 = 1722.
    QCOMPARE(line(s.servicesTotal), (QList<double>{2127, 170, 2297, 575, 1722}));
    QCOMPARE(line(s.schoolGrants), (QList<double>{900, 0, 900, 600, 300}));
    QCOMPARE(line(s.textbookOffice), (QList<double>{100, 0, 100, 90, 10}));
    // The transfers total adds school grants and the textbook office: 900 + 100 credited, 600 + 90
    // spent, 310 left.
    QCOMPARE(line(s.transfersTotal), (QList<double>{1000, 0, 1000, 690, 310}));
    const accounting::ObjectTexts texts = accounting::statementTexts(s);
    QCOMPARE(accounting::textOf(texts, u"P2Ch01Added"_s), u"170.00"_s);
    QCOMPARE(accounting::textOf(texts, u"P2TotalAvailable"_s), u"2,297.00"_s);
    QCOMPARE(accounting::textOf(texts, u"P4TotalBalance"_s), u"310.00"_s);
}

// Builds the daily cash report for the situation day from operations before, on and after it.
void TstDocuments::dailyCash()
{
    Books b;
    b.opening(700, 100, 0, 10, 20, 30); // H = 60
    // Before the day: receipts 1000 + 50, payment 200, a transfer of 100.
    b.revenue({1000, QDate(2025, 3, 1), books::treasury(), u"الباب 01-01"_s});
    b.revenue({50, QDate(2025, 3, 30), books::cash(), u"الباب 09"_s});
    b.expense({200, QDate(2025, 3, 15), books::cash(), u"ف1-ب1"_s});
    // This earlier transfer moves 100 each way, and the previous balance of 910 counts neither
    // side of it.
    b.revenue({100, QDate(2025, 3, 10), books::treasury(), books::transfer(), {}, u"قديم"_s});
    b.expense({100, QDate(2025, 3, 10), books::cash(), books::transfer()});
    // The day: receipts 300 cash + 40 internal, payments 120 treasury, 30 cash, 10 internal,
    // and two transfers into the treasury.
    b.revenue({300, kSituation, books::cash(), u"الباب 02"_s});
    b.revenue({40, kSituation, books::internal(), u"الباب 03"_s});
    b.expense({120, kSituation, books::treasury(), u"ف1-ب2"_s, u"C-1"_s, {}, false, 7});
    b.expense({30, kSituation, books::cash(), u"ف1-ب3"_s, {}, {}, false, 3});
    b.expense({10, kSituation, books::internal(), u"ف1-ب4"_s});
    b.revenue({500, kSituation, books::treasury(), books::transfer(), {}, u"إيداع"_s});
    b.expense({500, kSituation, books::cash(), books::transfer()});
    // The two transfers into the treasury on the day sum to 500 + 1234.5 = 1,734.50, the amount
    // shown in the remark.
    b.revenue({1234.5, kSituation, books::treasury(), books::transfer(), {}, u" نقدا"_s});
    b.expense({1234.5, kSituation, books::cash(), books::transfer()});
    b.revenue({9999, kSituation.addDays(1), books::cash(), u"الباب 02"_s}); // after the date
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);

    const accounting::DailyCash c =
        accounting::dailyCash(*dm.Recette, *dm.Depense, kSituation, C(60), C(111), C(222));
    // 1050 of receipts less 200 of payments before the day, plus H 60, gives 910. The transfers
    // and the 9999 of 1 April count nowhere.
    QCOMPARE(c.previous, C(1050.0 - 200 + 60));
    QCOMPARE(c.dayRevenue, C(340));
    QCOMPARE(c.dayExpense, C(160));
    // Amounts by type are ordered treasury, cash box, internal. The day's receipts are 300 cash
    // and 40 internal; its payments are 120, 30 and 10.
    QCOMPARE(c.revenueByType, C3(0, 300, 40));
    QCOMPARE(c.expenseByType, C3(120, 30, 10));
    QCOMPARE(accounting::transferRemark(c), u"إيداع نقدا بمبلغ :  1,734.50 دج"_s);

    const accounting::ObjectTexts t = accounting::dailyCashTexts(c);
    // Previous balance + the day's revenue - the day's expenditure = the day's balance.
    QCOMPARE(accounting::textOf(t, u"CashPrevious"_s), u"910.00"_s);
    // 910 + 340 = 1,250, and less the day's 160 the balance is 1,090.
    QCOMPARE(accounting::textOf(t, u"CashSubtotal"_s), u"1,250.00"_s);
    QCOMPARE(accounting::textOf(t, u"CashDayBalance"_s), u"1,090.00"_s);
    // The control block counts from the start of the year: receipts 1050 + 340 = 1390, or 1450
    // with H, and payments 200 + 160 = 360. 1450 - 360 = 1,090 matches the day's balance.
    QCOMPARE(accounting::textOf(t, u"ControlRevenue"_s), u"1,390.00"_s);
    QCOMPARE(accounting::textOf(t, u"ControlTotal"_s), u"1,450.00"_s);
    QCOMPARE(accounting::textOf(t, u"ControlExpense"_s), u"360.00"_s);
    QCOMPARE(accounting::textOf(t, u"ControlBalance"_s), u"1,090.00"_s);
    QCOMPARE(accounting::textOf(t, u"MoveRevenueTotal"_s), u"340.00"_s);
    QCOMPARE(accounting::textOf(t, u"MoveExpenseTotal"_s), u"160.00"_s);
    QCOMPARE(accounting::textOf(t, u"FootEarlierExpense"_s), u"200.00"_s);
    QCOMPARE(accounting::textOf(t, u"FootExpenseToDate"_s), u"360.00"_s);
    QCOMPARE(accounting::textOf(t, u"SafeGrandTotal"_s), u"333.00"_s);

    // A day without operations nor transfers.
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, QDate(2025, 3, 20));
    const accounting::DailyCash quiet =
        accounting::dailyCash(*dm.Recette, *dm.Depense, QDate(2025, 3, 20), C(60), C(0), C(0));
    QCOMPARE(quiet.dayRevenue, C(0));
    QCOMPARE(quiet.dayExpense, C(0));
    QVERIFY(!quiet.hasTransfer);
    QCOMPARE(accounting::transferRemark(quiet), QString());
}

// Reads earlier off-budget items from HSP and groups them by account for the summary.
void TstDocuments::offBudgetSummaryItems()
{
    Books b;
    const auto item = [&b](const QString& account, const QString& designation, const QDate& year,
                           const QString& remark) {
        // Each row has amount 1 and its year stored as midnight of a date; only the year comes
        // back.
        b.exec(
            u"INSERT INTO \"HSP\" (\"Nom_chap\",\"Designation\",\"Annee\",\"Obs\",\"Montant\") VALUES (?,?,?,?,1)"_s,
            {account, designation, QDateTime(year, QTime(0, 0)), remark});
    };
    item(u"511"_s, u"مبلغ مرفوض"_s, QDate(2023, 5, 1), u"أ"_s);
    item(u"512"_s, u"منحة"_s, QDate(2024, 2, 1), u"ب"_s);
    item(u"511"_s, u"كفالة"_s, QDate(2022, 9, 1), QString());
    item(u"511"_s, u"جديد"_s, QDate(2025, 1, 15), u"هذه السنة"_s); // of the situation year
    item(u"514"_s, u"غريب"_s, QDate(2020, 1, 1), QString());       // no such account
    // The rows were written through SQL, so the books are reopened before the HSP table object is
    // read.
    b.reopen();
    const auto items = accounting::earlierItems(*b.dm().ADOTableHSP, kSituation);
    // Item 0 is account 511, item 1 is 512 and item 2 is 513. Rows keep their insertion order, one
    // per line.
    QCOMPARE(items[0].designations, u"مبلغ مرفوض\nكفالة"_s);
    QCOMPARE(items[0].years, u"2023\n2022"_s);
    // The second 511 row has no remark but still gets its empty line, so the remarks stay aligned
    // with the designations.
    QCOMPARE(items[0].remarks, u"أ\n"_s);
    QCOMPARE(items[1].designations, u"منحة"_s);
    QCOMPARE(items[1].years, u"2024"_s);
    // No row for 513 leaves its item empty, and the 514 row reaches no item.
    QCOMPARE(items[2].designations, QString());
    const accounting::ObjectTexts texts = accounting::earlierItemTexts(items);
    // Three items with three texts each make the nine.
    QCOMPARE(int(texts.size()), 9);
    QCOMPARE(accounting::textOf(texts, u"Obs512"_s), u"ب"_s);
    QCOMPARE(accounting::offBudgetTitle(kSituation),
             u"أرصدة حسابات خارج الميزانية الموقوفة إلى غاية 31-03-2025"_s);
}

void TstDocuments::figuresInDinarsAndCentimes_data()
{
    QTest::addColumn<QList<double>>("amounts"); // cash receipts of chapter 02 on the day, in order
    QTest::addColumn<QString>("printed");       // their sum on every document, "#,##0.00"
    using L = QList<double>;
    // Amounts stored with a half centime before the money boxes refused a third decimal.
    L half{50296.07};
    // L(18, 0.13) is eighteen copies of 0.13, 2.34 in all. The exact sum, 50,298.415, prints as
    // 50,298.42.
    half << L(18, 0.13) << 0.005;
    QTest::newRow("centimes ending on a half centime") << half << u"50,298.42"_s;
    // 230 centimes make 2.30; with the half centime the sum is 2.305, which prints as 2.31.
    QTest::newRow("many centimes and a half") << (L(230, 0.01) << 0.005) << u"2.31"_s;
    // The fourth decimals add up to 0.0003 and vanish only in print: 1,234.5003 gives 1,234.50.
    QTest::newRow("fourth decimals") << L{0.0001, 0.0001, 0.0001, 1234.5} << u"1,234.50"_s;
}

// Every figure of the documents is an exact sum of the stored amounts, rounded to the centime
// only as it is printed: the chapter cell, the statement's column and the daily cash report.
void TstDocuments::figuresInDinarsAndCentimes()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QString, printed);
    Books b;
    // Zero openings and no H keep every printed figure equal to the sum of the receipts.
    b.opening(0, 0);
    TDataModule1& dm = b.dm();
    QList<books::Operation> receipts;
    for (double amount : amounts)
        receipts.append({amount, kSituation, books::cash(), u"الباب 02"_s});
    b.revenues(receipts);
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);

    accounting::SituationFigures f;
    f.date = kSituation;
    f.e2 = f.e3 = f.e4 = f.e5 = f.e13 = f.e14 = u"0"_s;
    f.chapters = accounting::chapterSums(*dm.Recette, *dm.Depense);
    const accounting::ObjectTexts page = accounting::situationTexts(f);
    QCOMPARE(accounting::textOf(page, u"Memo101"_s), printed); // chapter 02
    QCOMPARE(accounting::textOf(page, u"Memo97"_s), printed);  // every revenue

    db::TableObject& article = *dm.article;
    article.setIndexFieldNames(QString());
    article.setMasterFields(QString());
    const accounting::ObjectTexts statement =
        accounting::statementTexts(accounting::treasuryStatement(*dm.Recette, *dm.Depense, article, {}));
    // Column 4 holds chapter 02, and with no expense the budget balance in column 12 is the same
    // sum.
    QCOMPARE(accounting::textOf(statement, u"P1Col04"_s), printed);
    QCOMPARE(accounting::textOf(statement, u"P1Col12"_s), printed);

    const accounting::ObjectTexts day =
        accounting::dailyCashTexts(accounting::dailyCash(*dm.Recette, *dm.Depense, kSituation, {}, {}, {}));
    QCOMPARE(accounting::textOf(day, u"CashDayRevenue"_s), printed);
    QCOMPARE(accounting::textOf(day, u"MoveRevenueCash"_s), printed);
    QCOMPARE(accounting::textOf(day, u"CashDayBalance"_s), printed);
}
