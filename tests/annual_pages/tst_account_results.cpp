// The year-end accounts' result pages, previewed from the annual accounts window: the agent's
// result, the off-budget accounts and the accounting situation of the management account; the
// expenditure summary by section and the officer's result of the administrative account.
#include "Documents.h"

#include "annual/Unit12.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace accounts;

namespace {

// The texts that the result pages print again from the revenue and expenditure pages.
const QStringList kRevenueSources{u"TableCell3335"_s, u"TableCell3334"_s, u"TableCell3333"_s, u"TableCell3332"_s};

// Builds an operation for the off-budget books. The last two constructor arguments are the same
// for every operation this file types, so only the amount, date, payment type and chapter vary
// between calls.
books::Operation operation(double amount, QDate date, const QString& type, const QString& chapter)
{
    return books::Operation(amount, date, type, chapter, u"3"_s, u"مورد"_s);
}

// The fixture year with, besides: balances at 31-12 of the year before, receipts and payments on
// the off-budget accounts 511 to 513 in cash and through the treasury, a revenue article outside
// the nomenclature's numbers, a third amount remaining to collect with a cancellation, a section 3
// article committed beyond its orders, transfers, and three invoice rows.
void resultsYear()
{
    // The base fixture comes first; every call below adds to or overwrites what it set up.
    fixtureYear();
    // Opening balances. The treasury 5,000 and cash 200 are what the accounting situation starts
    // from (5,000 + 200 = 5,200 previous off-budget). The 10, 20 and 30 are the previous balances
    // printed for accounts 511, 512 and 513.
    o->books.opening(5000, 200, 0, 10, 20, 30);
    // The two cash operations, 250 in and 30 out, give the situation's cash figure 200 + 250 - 30
    // = 420.
    o->books.revenue(operation(250, QDate(2024, 2, 10), books::cash(), u"الباب 511"_s));
    o->books.revenue(operation(60, QDate(2024, 9, 5), books::treasury(), u"الباب 513"_s));
    o->books.expense(operation(30, QDate(2024, 4, 2), books::cash(), u"الباب 511"_s));
    // Treasury payments reach the situation through the 479 the existing comment subtracts.
    // Account 512 prints 400 here and 513 prints 0.00 payments.
    o->books.expense(operation(400, QDate(2024, 11, 20), books::treasury(), u"الباب 512"_s));
    // Article 17 is the revenue article outside the nomenclature's numbers. Both results must
    // still count it, as the expected estimates and collected figures show.
    revenue(17, 100, 60, 20);
    // A remaining amount from an earlier year carrying a cancellation. It feeds the Remaining and
    // Cancelled figures of both results.
    o->remaining(2022, 50, 20);
    // The section 3 article: 300 of credits with 40 authorised beyond the order of 100 typed next.
    // The summary therefore prints 140.00 committed but 100.00 ordered.
    o->credit(u"ف3-باب وحيد"_s, 1, 300, 300, 0, 40);
    o->order(u"ف3-باب وحيد"_s, u"1"_s, 100);
    // Writes one transfer column of article 1 of an article code straight into the Article table.
    // Total and Total_G are not touched, so the summary must print Plus and Minus from these
    // columns but Final from Total_G. That is why section 1 later shows 3,000.00 opened and final
    // beside 150.00 moved in.
    const auto transfer = [](const QString& column, const QString& code, double amount) {
        o->books.exec(u"UPDATE \"Article\" SET \"%1\"=? WHERE \"Code\"=? AND \"N°_art\"='1'"_s.arg(column),
                      {money(amount), code});
    };
    transfer(u"Montant_sup"_s, u"ف1-ب1"_s, 150);
    transfer(u"Montant_supr"_s, u"ف2-باب وحيد"_s, 50);
    // Empties the invoice table so that exactly the three rows inserted below exist. The reopen
    // must come between the delete and the inserts so that those rows are written behind the
    // already opened table objects.
    o->books.exec(u"DELETE FROM \"Facture\""_s);
    o->books.reopen();
    // Three invoices written after the table objects were opened, as the payment orders window
    // writes them through its own object of Facture.
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s})
        o->books.exec(u"INSERT INTO \"Facture\" (\"N°\",\"N°_Fac\") VALUES (?,?)"_s, {n.toInt(), n});
}

// A printed amount ("1,234.50", "-20.00") as a number.
double amount(const QString& printed)
{
    // Commas are stripped before parsing, e.g. "1,234.50" becomes 1234.5. Unparseable text such as
    // a rate with "%" gives NaN, so a comparison against a file sum fails instead of silently
    // matching 0.
    bool ok = false;
    const double x = QString(printed).remove(u',').toDouble(&ok);
    return ok ? x : qQNaN();
}

// The sum of an Article column over a section ("" for every article), from the file.
double articleSum(const QString& column, const QString& section)
{
    // An empty section drops the WHERE clause, so the Title 2 line is checked against the whole
    // Article table. The section is pasted into the SQL as a quoted literal.
    const QString where = section.isEmpty() ? QString() : u" WHERE \"Branche\"='%1'"_s.arg(section);
    // COALESCE turns an empty selection into 0. The stored integer is divided by 10000, e.g.
    // 30000000 reads as 3,000.00.
    return o->books.scalar(u"SELECT COALESCE(SUM(\"%1\"),0) FROM \"Article\"%2"_s.arg(column, where)).toLongLong()
           / 10000.0;
}

// Checks that each printed copy shows exactly the text of its source cell.
void expectSources(const report::CapturedDocument& doc, const QList<QPair<QString, QString>>& copies)
{
    for (const auto& [copy, source] : copies) {
        // The source must exist first. Otherwise a missing copy and a missing source would both
        // read "<missing>" and pass the equality below.
        QVERIFY2(textOf(doc, source) != u"<missing>"_s, qPrintable(source));
        QVERIFY2(textOf(doc, copy) == textOf(doc, source),
                 qPrintable(copy + u": \""_s + textOf(doc, copy) + u"\", "_s + source + u": \""_s + textOf(doc, source) + u"\""_s));
    }
}

// Each of the pages prints on one landscape sheet.
void oneSheetEach(const report::CapturedDocument& doc, const QStringList& pages)
{
    // For each page design, counts the sheets built from it and requires every one of them to be
    // landscape. Zero sheets fails just as two do.
    for (const QString& page : pages) {
        int sheets = 0;
        for (const report::Sheet& s : doc.document.sheets)
            if (s.design == page) {
                ++sheets;
                QVERIFY2(s.landscape, qPrintable(page));
            }
        QVERIFY2(sheets == 1, qPrintable(page + u": "_s + QString::number(sheets) + u" sheets"_s));
    }
}

} // namespace

// Data-driven Qt test slots run on the AccountTest base. Each test builds its year, opens the
// annual window and captures the computed document.
class TstAccountResults : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    void managementResults_data();
    void managementResults();
    void administrativeResults_data();
    void administrativeResults();
    void negativeRateNotSeen();
    // bothAccounts() supplies the boolean "management" column that emptyYear fetches, so the empty
    // year runs once per account.
    void emptyYear_data() { bothAccounts(); }
    void emptyYear();
};

void TstAccountResults::managementResults_data()
{
    // Each row runs the whole test again: once on the full year, once with a handover in the
    // middle of the year.
    QTest::addColumn<bool>("withHandover");
    QTest::newRow("whole year") << false;
    QTest::newRow("handover on 30-06") << true;
}

void TstAccountResults::managementResults()
{
    QFETCH(bool, withHandover);
    resultsYear();
    // The annual window must be open before the handover and the compute, which act on it.
    office::open12();
    if (withHandover)
        handover(true);
    // true selects the management account, whose pages are 11, 12 and 13.
    const report::CapturedDocument& doc = compute(true);
    // No message box may have appeared while computing.
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    oneSheetEach(doc, {u"Page11"_s, u"Page12"_s, u"Page13"_s});

    // The agent's result. Revenue articles (17 included): rights 5,110, collected 4,370; remaining
    // to collect 1,050 of which 120 cancelled; orders paid 500 + 1,200 + 100 + 100.
    expectSources(doc, {{u"AgentRevenueEstimates"_s, u"TableCell3335"_s}, {u"AgentRevenueRights"_s, u"TableCell3334"_s},
                        {u"AgentRevenueCollected"_s, u"TableCell3333"_s}, {u"AgentRevenueSurplus"_s, u"TableCell3332"_s},
                        {u"AgentTotalEstimates"_s, u"TableCell3335"_s}, {u"AgentTotalRights"_s, u"TableCell3334"_s},
                        {u"AgentTotalCollected"_s, u"TableCell3333"_s}, {u"AgentTotalSurplus"_s, u"TableCell3332"_s},
                        {u"AgentExpenditureFinal"_s, u"TableCell1352"_s}, {u"AgentExpenditureOrders"_s, u"TableCell1351"_s},
                        {u"AgentExpenditurePaid"_s, u"TableCell1350"_s}, {u"AgentExpenditureRemaining"_s, u"TableCell3442"_s},
                        {u"AgentFinalCollected"_s, u"TableCell3333"_s}, {u"AgentFinalPaid"_s, u"TableCell1350"_s}});
    // Remaining 1,790 = rights 5,110 - collected 4,370 = 740, plus the 1,050 still to collect. The
    // total remaining is 1,790 - 120 cancelled = 1,670. The final result is collected 4,370 - paid
    // 1,900 = 2,470.
    expectTexts(doc, {{u"AgentResultTitle"_s, u"نتيجة محاسبة العون المحاسب لسنة : 2024"_s},
                      {u"AgentRevenueEstimates"_s, u"5,600.00"_s}, {u"AgentExpenditurePaid"_s, u"1,900.00"_s},
                      {u"AgentRevenueRemaining"_s, u"1,790.00"_s}, {u"AgentCancelled"_s, u"120.00"_s},
                      {u"AgentTotalRemaining"_s, u"1,670.00"_s}, {u"AgentFinalResult"_s, u"2,470.00"_s},
                      {u"AgentResultPlace"_s, u"في تلمسان بـتاريخ : 31-12-2024"_s},
                      {u"AgentResultName"_s, u"بلقاسم يوسف"_s}});

    // Off-budget accounts: balances 10 / 20 / 30; receipts 250 (cash), 1,000, 60; payments 30 (cash), 400.
    expectTexts(doc, {{u"OffBudget511Previous"_s, u"10.00"_s}, {u"OffBudget511Receipts"_s, u"250.00"_s},
                      {u"OffBudget511Total"_s, u"260.00"_s}, {u"OffBudget511Payments"_s, u"30.00"_s},
                      {u"OffBudget511Balance"_s, u"230.00"_s},
                      {u"OffBudget512Previous"_s, u"20.00"_s}, {u"OffBudget512Receipts"_s, u"1,000.00"_s},
                      {u"OffBudget512Total"_s, u"1,020.00"_s}, {u"OffBudget512Payments"_s, u"400.00"_s},
                      {u"OffBudget512Balance"_s, u"620.00"_s},
                      {u"OffBudget513Previous"_s, u"30.00"_s}, {u"OffBudget513Receipts"_s, u"60.00"_s},
                      {u"OffBudget513Total"_s, u"90.00"_s}, {u"OffBudget513Payments"_s, u"0.00"_s},
                      {u"OffBudget513Balance"_s, u"90.00"_s},
                      {u"OffBudgetTotalPrevious"_s, u"60.00"_s}, {u"OffBudgetTotalReceipts"_s, u"1,310.00"_s},
                      {u"OffBudgetTotalTotal"_s, u"1,370.00"_s}, {u"OffBudgetTotalPayments"_s, u"430.00"_s},
                      {u"OffBudgetTotalBalance"_s, u"940.00"_s},
                      {u"OffBudgetOfficerName"_s, u"زهرة بن عيسى"_s}, {u"OffBudgetAgentName"_s, u"بلقاسم يوسف"_s}});

    // Accounting situation, printed once for three invoice rows. Budget receipts 100 + 40, payments
    // 70 + 9 (after the handover day as well); the treasury 5,000 + 1,200 - 479, the cash 200 + 250 - 30.
    expectTexts(doc, {{u"SituationTitle"_s, u"الوضعية المحاسبية الى غاية : 31-12-2024"_s},
                      {u"SituationPreviousBudget"_s, u"0.00"_s}, {u"SituationPreviousOffBudget"_s, u"5,200.00"_s},
                      {u"SituationPreviousTotal"_s, u"5,200.00"_s},
                      {u"SituationReceiptsLabel"_s, u"الإيرادات  المحصلة من : 01-01 الى  12-31-2024"_s},
                      {u"SituationReceiptsBudget"_s, u"140.00"_s}, {u"SituationReceiptsOffBudget"_s, u"1,310.00"_s},
                      {u"SituationReceiptsTotal"_s, u"1,450.00"_s},
                      {u"SituationSubtotalBudget"_s, u"140.00"_s}, {u"SituationSubtotalOffBudget"_s, u"6,510.00"_s},
                      {u"SituationSubtotalTotal"_s, u"6,650.00"_s},
                      {u"SituationPaymentsBudget"_s, u"79.00"_s}, {u"SituationPaymentsOffBudget"_s, u"430.00"_s},
                      {u"SituationPaymentsTotal"_s, u"509.00"_s},
                      {u"SituationBalanceBudget"_s, u"61.00"_s}, {u"SituationBalanceOffBudget"_s, u"6,080.00"_s},
                      {u"SituationBalanceTotal"_s, u"6,141.00"_s},
                      {u"SituationCashTreasury"_s, u"5,721.00"_s}, {u"SituationCashCash"_s, u"420.00"_s},
                      {u"SituationCashTotal"_s, u"6,141.00"_s}});
    // A second copy of any of these cells would mean one situation or off-budget page per invoice
    // row instead of one in all.
    for (const QString& cell : {u"SituationReceiptsBudget"_s, u"SituationCashTotal"_s, u"OffBudget512Receipts"_s})
        QCOMPARE(doc.texts(cell).size(), 1);
    // Only the whole-year row keeps the PDF, so the handover row does not write over it.
    if (!withHandover)
        keepPicture(doc, u"management-results.pdf"_s);
}

void TstAccountResults::administrativeResults_data()
{
    QTest::addColumn<bool>("withHandover");
    QTest::newRow("whole year") << false;
    QTest::newRow("handover on 30-06") << true;
}

void TstAccountResults::administrativeResults()
{
    QFETCH(bool, withHandover);
    resultsYear();
    office::open12();
    if (withHandover)
        handover(false);
    // false selects the administrative account, printed on pages 11 and 12.
    const report::CapturedDocument& doc = compute(false);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    oneSheetEach(doc, {u"Page11"_s, u"Page12"_s});

    // Expenditure summary by section: section 1 credits 3,000 (150 moved in) with 1,700 ordered and 300
    // authorised; section 2 400 (50 moved out) with 100; section 3 300 with 100 ordered and 40
    // authorised: 140.00 committed, 100.00 ordered.
    const QStringList columns{u"Opened"_s, u"Plus"_s, u"Minus"_s, u"Final"_s, u"Commitments"_s, u"Orders"_s,
                              u"Rate"_s, u"Cancelled"_s};
    // The rate is orders over final, e.g. 1,700 / 3,000 = 56.67%. Cancelled is final less orders
    // (3,000 - 1,700 = 1,300). Commitments are orders plus authorisations (1,700 + 300 = 2,000).
    // The Title 2 rate is 1,900 / 3,700 = 51.35%.
    const QList<QPair<QString, QStringList>> lines{
        {u"Section1"_s, {u"3,000.00"_s, u"150.00"_s, u"0.00"_s, u"3,000.00"_s, u"2,000.00"_s, u"1,700.00"_s, u"56.67%"_s, u"1,300.00"_s}},
        {u"Section2"_s, {u"400.00"_s, u"0.00"_s, u"50.00"_s, u"400.00"_s, u"100.00"_s, u"100.00"_s, u"25.00%"_s, u"300.00"_s}},
        {u"Section3"_s, {u"300.00"_s, u"0.00"_s, u"0.00"_s, u"300.00"_s, u"140.00"_s, u"100.00"_s, u"33.33%"_s, u"200.00"_s}},
        {u"Title2"_s, {u"3,700.00"_s, u"150.00"_s, u"50.00"_s, u"3,700.00"_s, u"2,240.00"_s, u"1,900.00"_s, u"51.35%"_s, u"1,800.00"_s}}};
    for (const auto& [line, want] : lines)
        for (int c = 0; c < columns.size(); ++c) {
            // Cell names join the prefix, the line and the column, e.g.
            // SectionSummarySection1Rate.
            const QString name = u"SectionSummary"_s + line + columns[c];
            QVERIFY2(textOf(doc, name) == want[c], qPrintable(name + u": "_s + textOf(doc, name)));
        }
    // Each line is the sums of its section's articles in the file.
    const QList<QPair<QString, QString>> sections{{u"Section1"_s, u"1"_s}, {u"Section2"_s, u"2"_s},
                                                  {u"Section3"_s, u"3"_s}, {u"Title2"_s, QString()}};
    // The rate is left out of this cross-check because amount() cannot parse a percentage.
    for (const auto& [line, section] : sections) {
        const auto printed = [&](const QString& column) { return amount(textOf(doc, u"SectionSummary"_s + line + column)); };
        QCOMPARE(printed(u"Opened"_s), articleSum(u"Total"_s, section));
        QCOMPARE(printed(u"Plus"_s), articleSum(u"Montant_sup"_s, section));
        QCOMPARE(printed(u"Minus"_s), articleSum(u"Montant_supr"_s, section));
        QCOMPARE(printed(u"Final"_s), articleSum(u"Total_G"_s, section));
        // Commitments must equal Depence plus Total_Autor summed over the same articles.
        QCOMPARE(printed(u"Commitments"_s), articleSum(u"Depence"_s, section) + articleSum(u"Total_Autor"_s, section));
        QCOMPARE(printed(u"Orders"_s), articleSum(u"Depence"_s, section));
        QCOMPARE(printed(u"Cancelled"_s), articleSum(u"Total_G"_s, section) - articleSum(u"Depence"_s, section));
    }
    // Page 09's last footers are the lines of the same names.
    const QStringList footerColumns{u"Sum7"_s, u"Sum6"_s, u"Sum5"_s, u"Sum4"_s, u"Sum3"_s, u"Sum2"_s, u"Sum1"_s, u"Sum0"_s};
    // The footer columns run in reverse: Sum7 pairs with Opened and Sum0 with Cancelled.
    for (const auto& [footer, line] : {QPair{u"Section3Total"_s, u"Section3"_s}, QPair{u"TitleTwoTotal"_s, u"Title2"_s}})
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(textOf(doc, footer + footerColumns[c]), textOf(doc, u"SectionSummary"_s + line + columns[c]));
    expectTexts(doc, {{u"SectionSummaryOfficerPlace"_s, u"في تلمسان بـتاريخ : 31-12-2024"_s},
                      {u"SectionSummaryOfficerName"_s, u"زهرة بن عيسى"_s},
                      {u"SectionSummaryAgentName"_s, u"بلقاسم يوسف"_s}});

    // The officer's result: the Title 1 row and total as on the management account; appropriations
    // cancelled 3,700 - 1,900; estimates less collected 5,600 - 4,370 (article 17 included).
    expectSources(doc, {{u"OfficerRevenueEstimates"_s, u"TableCell3335"_s}, {u"OfficerRevenueRights"_s, u"TableCell3334"_s},
                        {u"OfficerRevenueCollected"_s, u"TableCell3333"_s}, {u"OfficerRevenueSurplus"_s, u"TableCell3332"_s},
                        {u"OfficerTotalEstimates"_s, u"TableCell3335"_s}, {u"OfficerTotalRights"_s, u"TableCell3334"_s},
                        {u"OfficerTotalCollected"_s, u"TableCell3333"_s}, {u"OfficerTotalSurplus"_s, u"TableCell3332"_s},
                        {u"OfficerExpenditureFinal"_s, u"TableCell1352"_s},
                        {u"OfficerExpenditureCommitments"_s, u"TableCell1351"_s},
                        {u"OfficerExpenditureOrders"_s, u"TableCell1350"_s}});
    // The final surplus is 5,600 estimates - 4,370 collected = 1,230. The final result is 1,800
    // cancelled appropriations - 1,230 = 570.
    expectTexts(doc, {{u"OfficerResultTitle"_s, u"نتيجة محاسبة الأمر بالصرف لسنة : 2024"_s},
                      {u"OfficerRevenueHead2"_s, u"الحقوق المثبتة"_s},
                      {u"OfficerRevenueRemaining"_s, u"1,790.00"_s}, {u"OfficerCancelled"_s, u"120.00"_s},
                      {u"OfficerTotalRemaining"_s, u"1,670.00"_s},
                      {u"OfficerExpenditureCommitments"_s, u"2,240.00"_s}, {u"OfficerExpenditureOrders"_s, u"1,900.00"_s},
                      {u"OfficerExpenditureCancelled"_s, u"1,800.00"_s}, {u"OfficerFinalCancelled"_s, u"1,800.00"_s},
                      {u"OfficerFinalSurplus"_s, u"1,230.00"_s}, {u"OfficerFinalResult"_s, u"570.00"_s},
                      {u"OfficerResultName"_s, u"زهرة بن عيسى"_s}});
    if (!withHandover)
        keepPicture(doc, u"administrative-results.pdf"_s);
}

// A reversal larger than the orders of section 2: its rate is negative and not seen; the
// Title 2 rate is not.
void TstAccountResults::negativeRateNotSeen()
{
    // This test does not call resultsYear. Only these credits and orders are added to the base
    // year.
    o->credit(u"ف1-ب1"_s, 1, 1000, 1000);
    o->credit(u"ف2-باب وحيد"_s, 1, 400, 400);
    o->order(u"ف1-ب1"_s, u"1"_s, 500);
    o->order(u"ف2-باب وحيد"_s, u"1"_s, 100);
    // The reversal brings section 2 orders to 100 - 300 = -200, a rate of -200 / 400 = -50.00%,
    // and a cancelled amount of 400 - (-200) = 600. The Title 2 rate is (500 - 200) / (1,000 +
    // 400) = 300 / 1,400 = 21.43%.
    o->order(u"ف2-باب وحيد"_s, u"1"_s, -300);
    office::open12();
    const report::CapturedDocument& doc = compute(false);
    QCOMPARE(o->boxes.shown().size(), 0);
    expectTexts(doc, {{u"SectionSummarySection2Orders"_s, u"-200.00"_s}, {u"SectionSummarySection2Rate"_s, u"-50.00%"_s},
                      {u"SectionSummarySection2Cancelled"_s, u"600.00"_s}, {u"SectionSummaryTitle2Rate"_s, u"21.43%"_s}});
    // The negative rate is still printed but drawn in white, so it does not show. The positive
    // Title 2 rate stays black.
    QCOMPARE(itemOf(doc, u"SectionSummarySection2Rate"_s)->font.color, QColor(Qt::white));
    QCOMPARE(itemOf(doc, u"SectionSummaryTitle2Rate"_s)->font.color, QColor(Qt::black));
}

// Nothing typed, no balance row: every figure 0.00, rates 0.00%, the copies equal to their sources.
void TstAccountResults::emptyYear()
{
    QFETCH(bool, management);
    // Zeroes the realised revenue of every revenue article. noOpeningRow then removes the balance
    // row, so nothing at all is carried in.
    o->books.exec(u"UPDATE \"article_recette\" SET \"Recett_Real\"=?"_s, {money(0)});
    o->books.noOpeningRow();
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    const QString p = management ? u"Agent"_s : u"Officer"_s;
    QList<QPair<QString, QString>> copies;
    // Builds the eight copy pairs, the Revenue and Total rows against the same four sources in the
    // order of kRevenueSources.
    for (const QString& row : {u"Revenue"_s, u"Total"_s})
        for (int i = 0; i < 4; ++i)
            copies.append({p + row + QStringList{u"Estimates"_s, u"Rights"_s, u"Collected"_s, u"Surplus"_s}[i],
                           kRevenueSources[i]});
    expectSources(doc, copies);
    // Since every copy equals its source, checking one copy for 0.00 also pins the source cell.
    QCOMPARE(textOf(doc, p + u"RevenueEstimates"_s), u"0.00"_s);
    QStringList zeros{p + u"RevenueRemaining"_s, p + u"Cancelled"_s, p + u"TotalRemaining"_s, p + u"FinalResult"_s};
    if (management) {
        zeros << u"OffBudgetTotalBalance"_s << u"OffBudget511Previous"_s << u"OffBudget513Payments"_s
              << u"SituationPreviousOffBudget"_s << u"SituationBalanceTotal"_s << u"SituationCashTotal"_s
              << u"AgentExpenditureFinal"_s;
    } else {
        zeros << u"OfficerFinalSurplus"_s << u"OfficerExpenditureCancelled"_s << u"SectionSummaryTitle2Commitments"_s
              << u"SectionSummarySection3Final"_s << u"SectionSummarySection1Cancelled"_s;
        // With every final credit at zero, the Title 2 rate must still print 0.00% rather than a
        // division result.
        QCOMPARE(textOf(doc, u"SectionSummaryTitle2Rate"_s), u"0.00%"_s);
    }
    for (const QString& name : zeros)
        QVERIFY2(textOf(doc, name) == u"0.00"_s, qPrintable(name + u": "_s + textOf(doc, name)));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Applied once, before any test slot runs, so that computed pages and boxes follow the
    // program's own setup.
    ui::Application::setup();   // the program's style, direction and box rules
    TstAccountResults t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_account_results.moc"
