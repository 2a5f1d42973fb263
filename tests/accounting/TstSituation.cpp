// Balances, situation sums and the checked entry of operations, over the table objects of a
// started data module.
#include "TstAccounting.h"

#include "accounting/Situation.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using books::Operation;

namespace {

// The situation date every test here filters on.
const QDate kSituation(2025, 3, 31);

// Sums are compared as text, so the expected strings carry the sum's own digits with no padding,
// for example "0", "120.4" and "1234.5003".
QString t(text::Currency x)
{
    return text::currToStr(x);
}

} // namespace

// Each row lists cash receipts of the 02 chapter, the exact situation sum, and the cash box over
// an opening cash of 200.
void TstSituation::sumsInDinarsAndCentimes_data()
{
    QTest::addColumn<QList<double>>("amounts"); // cash receipts of chapter 02, in stored order
    QTest::addColumn<QString>("sum");           // the situation sum, exact
    QTest::addColumn<QString>("cash");          // the cash balance box, opening 200
    using L = QList<double>;
    // Ten thousand receipts of 0.01 must add up to exactly 100, with no drift from repeated
    // addition. The cash box then reads 200 + 100 = 300.00.
    L centimes(10000, 0.01);
    QTest::newRow("ten thousand centimes") << centimes << u"100"_s << u"300.00"_s;
    // 50296.07 + 18 × 0.13 (2.34) + 0.005 = 50298.415, and the cash box 200 + 50298.415 =
    // 50498.415 shows as 50498.42.
    L half{50296.07};
    half << L(18, 0.13) << 0.005; // an amount stored before the money boxes refused a third decimal
    QTest::newRow("centimes ending on a half centime") << half << u"50298.415"_s << u"50498.42"_s;
    // Three receipts of 0.0001 plus 1234.5 give 1234.5003, and the cash box 1434.5003 shows to the
    // centime as 1434.50.
    QTest::newRow("fourth decimals") << L{0.0001, 0.0001, 0.0001, 1234.5} << u"1234.5003"_s << u"1434.50"_s;
    // 1e9 + 0.01 − 1e9 must leave exactly 0.01, and the cash box then reads 200.01.
    QTest::newRow("a receipt and its reversal") << L{1e9 + 0.01, -1e9} << u"0.01"_s << u"200.01"_s;
}

// The balances and sums are exact over any number of stored amounts, a stored fourth decimal
// included: the boxes show the sums' own digits, rounded only when shown to the centime.
void TstSituation::sumsInDinarsAndCentimes()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QString, sum);
    QFETCH(QString, cash);
    books::Books b;
    // The first argument is the treasury opening and the second is the cash opening, as the
    // no-operation row below shows (1000.00 and 200.00).
    b.opening(1000, 200);
    TDataModule1& dm = b.dm();
    QList<Operation> receipts;
    for (double amount : amounts)
        receipts.append({amount, kSituation, books::cash(), u"الباب 02"_s});
    b.revenues(receipts);
    // The filter comes before the computation, because computeBalances and computeSituationSums
    // read the filtered Recette and Depense.
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    QCOMPARE(accounting::balanceText(accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12).cash),
             cash);
    QCOMPARE(t(accounting::computeSituationSums(*dm.Recette, *dm.Depense).budgetRevenue), sum);
}

// Each row runs a setup over an opening of 1000 treasury and 200 cash. The four sums are, in
// order, budget revenue, budget expense, off-budget revenue and off-budget expense.
void TstSituation::balancesAndSums_data()
{
    QTest::addColumn<BooksSetup>("setup");
    QTest::addColumn<QString>("treasury");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QStringList>("sums"); // E2, E3, E4, E5

    using books::Books;
    const QStringList none = {u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    // opening(0, 0) replaces the test's opening of 1000 and 200.
    QTest::newRow("no operation, opening balances of zero")
        << BooksSetup([](Books& b) { b.opening(0, 0); }) << u"0.00"_s << u"0.00"_s << none;
    // With no opening row, both balances read 0.00.
    QTest::newRow("no opening row") << BooksSetup([](Books& b) { b.noOpeningRow(); }) << u"0.00"_s
                                    << u"0.00"_s << none;
    QTest::newRow("no operation") << BooksSetup([](Books&) {}) << u"1000.00"_s << u"200.00"_s << none;
    QTest::newRow("operation after the situation date") << BooksSetup([](Books& b) {
        b.revenue({500, kSituation.addDays(1), books::treasury(), u"الباب 01-01"_s});
        b.expense({70, kSituation.addDays(3), books::cash(), u"ف1-ب2"_s});
    }) << u"1000.00"_s << u"200.00"_s << none;
    // Internal operations leave both balances alone but count in the budget sums.
    QTest::newRow("internal operation") << BooksSetup([](Books& b) {
        b.revenue({300, kSituation, books::internal(), u"الباب 01-01"_s});
        b.expense({120.4, kSituation, books::internal(), u"ف1-ب7"_s});
    }) << u"1000.00"_s << u"200.00"_s << QStringList{u"300"_s, u"120.4"_s, u"0"_s, u"0"_s};
    // A transfer moves 150 from cash to treasury, giving 1150 and 50, and counts in no sum.
    QTest::newRow("transfer from cash to treasury") << BooksSetup([](Books& b) {
        b.revenue({150, kSituation, books::treasury(), books::transfer()});
        b.expense({150, kSituation, books::cash(), books::transfer()});
    }) << u"1150.00"_s << u"50.00"_s << none;
    // A cash receipt under the 512 label raises cash to 280 and counts only as off-budget revenue.
    QTest::newRow("receipt of account 512") << BooksSetup([](Books& b) {
        b.revenue({80, kSituation.addDays(-5), books::cash(), u"الباب 512"_s});
    }) << u"1000.00"_s << u"280.00"_s << QStringList{u"0"_s, u"0"_s, u"80"_s, u"0"_s};
    // Treasury is 1000 + 1234.56 − 100 − 2000 = 134.56, and cash is 200 + 0.1 + 0.2 − 34.5 =
    // 165.80. Budget expense is 34.5 + 2000, and the 511 payment of 100 is off-budget. The 2000
    // falls on the situation date and still counts.
    QTest::newRow("a month of operations") << BooksSetup([](Books& b) {
        b.revenue({1234.56, QDate(2025, 1, 10), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
        b.revenue({0.1, QDate(2025, 1, 11), books::cash(), u"الباب 09"_s});
        b.revenue({0.2, QDate(2025, 1, 12), books::cash(), u"الباب 09"_s});
        b.expense({34.5, QDate(2025, 2, 1), books::cash(), u"ف1-ب3"_s});
        b.expense({100, QDate(2025, 2, 3), books::treasury(), u"الباب 511"_s, u"C-9"_s});
        b.expense({2000, QDate(2025, 3, 31), books::treasury(), u"ف3-ب1"_s, u"C-10"_s});
    }) << u"134.56"_s << u"165.80"_s << QStringList{u"1234.86"_s, u"2034.5"_s, u"0"_s, u"100"_s};
}

void TstSituation::balancesAndSums()
{
    QFETCH(BooksSetup, setup);
    QFETCH(QString, treasury);
    QFETCH(QString, cash);
    QFETCH(QStringList, sums);

    books::Books b;
    // The opening is written before setup runs, so a setup can replace or remove it.
    b.opening(1000, 200);
    setup(b);
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    const accounting::Balances balances =
        accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
    QCOMPARE(accounting::balanceText(balances.treasury), treasury);
    QCOMPARE(accounting::balanceText(balances.cash), cash);

    const accounting::SituationSums s = accounting::computeSituationSums(*dm.Recette, *dm.Depense);
    QCOMPARE(
        (QStringList{t(s.budgetRevenue), t(s.budgetExpense), t(s.offBudgetRevenue), t(s.offBudgetExpense)}),
        sums);

    // The data layer's account totals agree under the same filter.
    const coredata::AccountTotals totals = dm.accountTotals();
    QCOMPARE(accounting::balanceText(text::Currency::fromDouble(totals.CCT)), treasury);
    QCOMPARE(accounting::balanceText(text::Currency::fromDouble(totals.ESP)), cash);
}

void TstSituation::filterComparesTheDatePart()
{
    books::Books b;
    b.opening(0, 0);
    b.revenue({10, kSituation, books::cash(), u"الباب 02"_s});
    // Gives the receipt a time late on the situation date, which the filter must still count.
    b.exec(u"UPDATE \"Recette\" SET \"Date_Quit\"='2025-03-31 17:45:00'"_s);
    b.expense({4, kSituation.addDays(1), books::cash(), u"ف1-ب1"_s});
    b.reopen();
    TDataModule1& dm = b.dm();
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    QVERIFY(dm.Recette->Filtered());
    QCOMPARE(dm.Recette->RecordCount(), 1); // late on the situation date: still that day
    // The expense dated the day after the situation date stays hidden.
    QCOMPARE(dm.Depense->RecordCount(), 0);
    // Reopening keeps the filter; moving the date back hides the day.
    dm.Recette->Close();
    dm.Recette->Open();
    QCOMPARE(dm.Recette->RecordCount(), 1);
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation.addDays(-1));
    QCOMPARE(dm.Recette->RecordCount(), 0);
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation.addDays(1));
    QCOMPARE(dm.Depense->RecordCount(), 1);
}

void TstSituation::appendingOperations()
{
    books::Books b;
    TDataModule1& dm = b.dm();
    accounting::RevenueEntry r{u"1500.75"_s,      u"Q-12"_s,          kSituation,
                               books::treasury(), u"اعانة التسيير"_s, u"الباب 01-01"_s};
    QVERIFY(accounting::isComplete(r));
    // The amount, type and chapter are each required, and blanking any one makes the entry
    // incomplete. The designation and receipt number may be empty.
    for (QString accounting::RevenueEntry::*field :
         {&accounting::RevenueEntry::amount, &accounting::RevenueEntry::type,
          &accounting::RevenueEntry::chapter}) {
        accounting::RevenueEntry missing = r;
        missing.*field = QString();
        QVERIFY(!accounting::isComplete(missing));
    }
    accounting::RevenueEntry noDesignation = r;
    noDesignation.designation.clear();
    noDesignation.receipt.clear();
    QVERIFY(accounting::isComplete(noDesignation));

    accounting::appendRevenue(*dm.Recette, r);
    QCOMPARE(b.dump(u"Recette"_s),
             QStringList{u"1|1500.75|2025-03-31 00:00:00|حساب خزينة|اعانة التسيير|الباب 01-01|0|Q-12|0"_s});

    // A number that cannot be read, or an amount with a third decimal: nothing is begun.
    accounting::RevenueEntry bad = r;
    // The letter O in place of a zero makes the amount unreadable, so a ConversionError is thrown.
    bad.amount = u"15OO"_s;
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, accounting::appendRevenue(*dm.Recette, bad));
    // Even with trailing zeros, a third decimal digit is refused with a text::Error carrying the
    // typed text. The catch order tells this apart from a ConversionError, which fails the test.
    for (const QString& typed : {u"0.005000"_s, u"26096.075"_s}) {
        bad.amount = typed;
        try {
            accounting::appendRevenue(*dm.Recette, bad);
            QFAIL("a third decimal accepted");
        } catch (const text::ConversionError&) {
            QFAIL("read as no number");
        } catch (const text::Error& e) {
            QCOMPARE(e.message(), u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : "_s + typed);
        }
    }
    // Neither refusal left a row begun: the table is in Browse and still holds only the first
    // receipt.
    QCOMPARE(dm.Recette->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(dm.Recette->RecordCount(), 1);

    accounting::ExpenseEntry e{u"320"_s,          u"C-77"_s,  kSituation, books::treasury(),
                               u"أمين الخزينة"_s, u"ف1-ب4"_s, u"12"_s};
    accounting::appendExpense(*dm.Depense, e);
    QCOMPARE(b.dump(u"Dépense"_s),
             QStringList{u"1|320|2025-03-31 00:00:00|حساب خزينة|أمين الخزينة|ف1-ب4|0|C-77|12|0"_s});
    accounting::ExpenseEntry badOrder = e;
    // An order that is not a number is refused with a ConversionError.
    badOrder.order = u"x"_s;
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, accounting::appendExpense(*dm.Depense, badOrder));
    accounting::ExpenseEntry badAmount = e;
    // A comma as the decimal sign is refused as unreadable.
    badAmount.amount = u"3,20"_s;
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, accounting::appendExpense(*dm.Depense, badAmount));
    QCOMPARE(dm.Depense->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(dm.Depense->RecordCount(), 1);
}
