// What every write of an operation row obeys: an amount above zero, the transfer chapter on
// transfer rows only, and neither the cash box nor the treasury account below zero on a day the
// write lowers, read from the file whatever the table objects show.
#include "TstAccounting.h"

#include "accounting/Corrections.h"
#include "accounting/OperationNames.h"
#include "accounting/OperationRules.h"
#include "accounting/Reconciliation.h"
#include "accounting/Situation.h"
#include "accounting/Transfers.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

const QString kCash = u"الصندوق"_s;
const QString kTreasury = u"حساب الخزينة"_s;

QDate feb(int day)
{
    return QDate(2025, 2, day);
}

// Cash box: 300.00 opening, +200.00 on 1 February, −450.00 on 10 February (300, 500, 50).
// Treasury: 1,000.00 opening, −600.00 on 5 February, +100.00 on 1 March (1,000, 400, 500).
void fill(books::Books& b)
{
    b.opening(1000, 300);
    b.revenue({200, feb(1), books::cash(), u"الباب 02"_s, u"R-1"_s});
    b.expense({450, feb(10), books::cash(), u"ف1-ب1"_s, u"C-1"_s});
    b.expense({600, feb(5), books::treasury(), u"ف1-ب2"_s, u"C-2"_s});
    b.revenue({100, QDate(2025, 3, 1), books::treasury(), u"الباب 03"_s, u"R-2"_s});
    b.reopen();
}

// The rows that the operation table objects show, and the rows the file holds.
void checkShownAsStored(books::Books& b)
{
    QCOMPARE(b.dm().Recette->RecordCount(), b.scalar(u"SELECT count(*) FROM Recette"_s).toInt());
    QCOMPARE(b.dm().Depense->RecordCount(), b.scalar(u"SELECT count(*) FROM \"Dépense\""_s).toInt());
}

QString expense(books::Books& b, const QString& amount, const QDate& day, const QString& type)
{
    return accounting::appendExpense(*b.dm().Depense,
                                     {amount, u"C-9"_s, day, type, u"مورد"_s, u"ف1-ب3"_s, u"0"_s});
}

} // namespace

void TstOperationRules::noDayBelowZero_data()
{
    QTest::addColumn<QString>("write"); // "cash to treasury", "treasury to cash", "cash", "treasury"
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("account"); // the account refused; empty when written
    QTest::addColumn<QDate>("refusedDay");
    QTest::addColumn<QString>("balance");
    const QString toTreasury = u"cash to treasury"_s, toCash = u"treasury to cash"_s;
    QTest::newRow("the cash free on every later day") << toTreasury << u"50"_s << feb(1) << QString() << QDate() << QString();
    QTest::newRow("a centime above what stays free later")
        << toTreasury << u"50.01"_s << feb(1) << kCash << feb(10) << u"-0.01"_s;
    QTest::newRow("the whole cash of its day, overdrawn later")
        << toTreasury << u"500"_s << feb(1) << kCash << feb(10) << u"-450.00"_s;
    QTest::newRow("back-dated before the receipt") << toTreasury << u"300"_s << QDate(2025, 1, 15) << kCash << feb(10)
                                                   << u"-250.00"_s;
    QTest::newRow("after the last operation") << toTreasury << u"50"_s << QDate(2025, 3, 31) << QString() << QDate()
                                              << QString();
    QTest::newRow("the whole treasury of its day") << toCash << u"400"_s << feb(5) << QString() << QDate() << QString();
    QTest::newRow("a centime above the treasury of its day")
        << toCash << u"400.01"_s << feb(5) << kTreasury << feb(5) << u"-0.01"_s;
    QTest::newRow("the treasury before its payment") << toCash << u"1000"_s << feb(4) << kTreasury << feb(5)
                                                     << u"-600.00"_s;
    QTest::newRow("an expense overdrawing a later day")
        << u"cash"_s << u"50.01"_s << QDate(2025, 1, 20) << kCash << feb(10) << u"-0.01"_s;
    QTest::newRow("an expense of what stays free") << u"cash"_s << u"50"_s << feb(10) << QString() << QDate() << QString();
    QTest::newRow("an expense the next receipt does not save")
        << u"treasury"_s << u"400.5"_s << feb(6) << kTreasury << feb(6) << u"-0.50"_s;
}

// A transfer or an expense is refused, nothing written, when it leaves the account it lowers
// below zero on its own day or on any later one; the message names the first such day and the
// balance of that day.
void TstOperationRules::noDayBelowZero()
{
    QFETCH(QString, write);
    QFETCH(QString, amount);
    QFETCH(QDate, day);
    QFETCH(QString, account);
    QFETCH(QDate, refusedDay);
    QFETCH(QString, balance);
    books::Books b;
    fill(b);
    // What a window left on the table objects changes nothing: the rule reads the file.
    accounting::applySituationDateFilter(*b.dm().Recette, *b.dm().Depense, QDate(2025, 1, 1));
    const QStringList before = b.dumpAll();
    QString refusal;
    if (write.contains(u" to "_s)) {
        const auto direction = write == u"cash to treasury"_s ? accounting::TransferDirection::CashToTreasury
                                                              : accounting::TransferDirection::TreasuryToCash;
        const accounting::RecordedTransfer done =
            accounting::recordTransfer(b.dm(), direction, text::strToMoney(amount), day);
        QCOMPARE(done.number == 0, done.overdraft.has_value());
        if (done.overdraft)
            refusal = accounting::overdraftRefusal(*done.overdraft);
    } else {
        refusal = expense(b, amount, day, write == u"cash"_s ? books::cash() : books::treasury());
    }
    if (account.isEmpty()) {
        QCOMPARE(refusal, QString());
        QCOMPARE(b.dumpAll().size(), before.size() + (write.contains(u" to "_s) ? 2 : 1));
    } else {
        QCOMPARE(refusal, given(u"overdraft"_s, account, text::dateToStr(refusedDay), balance));
        QCOMPARE(b.dumpAll(), before);
    }
    b.dm().Recette->setFiltered(false);
    b.dm().Depense->setFiltered(false);
    checkShownAsStored(b);
}

void TstOperationRules::amountsAndChapter_data()
{
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("refusal"); // the message's name
    for (const bool revenue : {true, false}) {
        const QString chapter = revenue ? u"الباب 02"_s : u"ف1-ب1"_s;
        const char* side = revenue ? "revenue" : "expense";
        for (const QString& amount : {u"0"_s, u"0.00"_s, u"-777"_s, u"-0.01"_s})
            QTest::addRow("%s of %s", side, qPrintable(amount)) << revenue << amount << chapter << u"amountNotPositive"_s;
        QTest::addRow("%s of the transfer chapter", side)
            << revenue << u"777"_s << books::transfer() << u"transferMadeInTransfersOnly"_s;
        QTest::addRow("%s of a centime", side) << revenue << u"0.01"_s << chapter << QString();
    }
}

// An operation of zero or below, or one given the transfer chapter, is refused by the rule
// whatever the boxes let through; nothing is written.
void TstOperationRules::amountsAndChapter()
{
    QFETCH(bool, revenue);
    QFETCH(QString, amount);
    QFETCH(QString, chapter);
    QFETCH(QString, refusal);
    books::Books b;
    fill(b);
    const QStringList before = b.dumpAll();
    const QDate day(2025, 3, 31);
    const QString got =
        revenue ? accounting::appendRevenue(*b.dm().Recette,
                                            {amount, u"Q-9"_s, day, books::treasury(), u"اعانة التسيير"_s, chapter})
                : accounting::appendExpense(*b.dm().Depense,
                                            {amount, u"C-9"_s, day, books::treasury(), u"مورد"_s, chapter, u"0"_s});
    if (refusal.isEmpty()) {
        QCOMPARE(got, QString());
        QCOMPARE(b.dumpAll().size(), before.size() + 1);
    } else {
        QCOMPARE(got, given(refusal));
        QCOMPARE(b.dumpAll(), before);
    }
    checkShownAsStored(b);

    // A transfer of nothing or less is no transfer.
    for (const char* nothing : {"0", "-5"}) {
        try {
            accounting::recordTransfer(b.dm(), accounting::TransferDirection::TreasuryToCash,
                                       text::strToMoney(QString::fromLatin1(nothing)), day);
            QFAIL("a transfer of nothing recorded");
        } catch (const text::Error& e) {
            QCOMPARE(e.message(), given(u"amountNotPositive"_s));
        }
    }
}

// Books brought from elsewhere may already hold an account below zero: a write that does not
// lower it there is stored, one that lowers it further is refused.
void TstOperationRules::overdraftAlreadyOnFile()
{
    books::Books b;
    fill(b);
    b.expense({100, feb(20), books::cash(), u"ف1-ب1"_s, u"C-3"_s}); // cash −50.00 from 20 February
    b.reopen();
    QCOMPARE(expense(b, u"400"_s, feb(21), books::treasury()), QString());
    QCOMPARE(accounting::appendRevenue(*b.dm().Recette, {u"20"_s, u"Q-9"_s, feb(25), books::cash(), QString(),
                                                         u"الباب 02"_s}),
             QString());
    const QStringList before = b.dumpAll();
    QCOMPARE(expense(b, u"0.01"_s, feb(21), books::cash()),
             given(u"overdraft"_s, kCash, text::dateToStr(feb(21)), u"-50.01"_s));
    const accounting::RecordedTransfer done = accounting::recordTransfer(
        b.dm(), accounting::TransferDirection::CashToTreasury, text::Currency::fromUnits(1), feb(12));
    QCOMPARE(accounting::overdraftRefusal(done.overdraft.value()),
             given(u"overdraft"_s, kCash, text::dateToStr(feb(20)), u"-51.00"_s));
    QCOMPARE(b.dumpAll(), before);
}

namespace {

// Corrects the row `key` of the side's table as the correction window does; "" when written.
QString correct(books::Books& b, accounting::OperationSide side, qint64 key,
                const std::function<void(accounting::Correction&)>& change)
{
    db::TableObject& t = side == accounting::OperationSide::Revenue ? *b.dm().Recette : *b.dm().Depense;
    t.setFiltered(false);
    if (!t.gotoKey(key))
        return u"no row"_s;
    const accounting::ShownOperation shown = accounting::currentOperation(t, side);
    accounting::Correction c{text::strToCurr(shown.amount), shown.number, shown.date, shown.type,
                             shown.name, shown.chapter, shown.cleared};
    change(c);
    return accounting::writeCorrection(*b.dm().ADOconnection1, t, side, c);
}

QString removed(books::Books& b, accounting::OperationSide side, qint64 key)
{
    db::TableObject& t = side == accounting::OperationSide::Revenue ? *b.dm().Recette : *b.dm().Depense;
    t.setFiltered(false);
    if (!t.gotoKey(key))
        return u"no row"_s;
    return accounting::deleteOperation(*b.dm().ADOconnection1, t, side);
}

} // namespace

// A treasury opened at -90,596.07 by an earlier version's year closing (the only opening below
// zero there is): no step lowers a day further, on any road (an entry, a correction of the
// amount, of the day or of the account, a deletion, a transfer), while a step that raises the
// days is stored; once a receipt brings a day to zero or above, it is never taken below zero.
// A payment an earlier version stored there (500.00) raised by 2,000,000.00 is refused.
void TstOperationRules::treasuryOpenedBelowZero()
{
    using accounting::OperationSide;
    books::Books b;
    b.opening(-90596.07, 300);
    const QDate jan(2026, 1, 2);
    const qint64 earlier = b.expense({500, jan.addDays(1), books::treasury(), u"ف1-ب1"_s, u"C-1"_s});
    b.reopen();
    const auto receipt = [&b](const QString& amount, const QDate& day) {
        return accounting::appendRevenue(*b.dm().Recette,
                                         {amount, u"Q-9"_s, day, books::treasury(), QString(), u"الباب 02"_s});
    };
    const auto refused = [](const char* day, const char* balance) {
        return given(u"overdraft"_s, kTreasury, QString::fromLatin1(day), QString::fromLatin1(balance));
    };
    QStringList before = b.dumpAll();
    // Lowering a day that stands below zero, road by road.
    QCOMPARE(expense(b, u"100"_s, jan, books::treasury()), refused("02-01-2026", "-90,696.07"));
    QCOMPARE(correct(b, OperationSide::Expense, earlier, [](auto& c) { c.amount = text::strToCurr(u"2000500"_s); }),
             refused("03-01-2026", "-2,091,096.07"));
    QCOMPARE(correct(b, OperationSide::Expense, earlier, [&](auto& c) { c.date = jan; }),
             refused("02-01-2026", "-91,096.07"));
    const accounting::RecordedTransfer out = accounting::recordTransfer(
        b.dm(), accounting::TransferDirection::TreasuryToCash, text::strToMoney(u"1"_s), jan);
    QVERIFY(out.overdraft);
    QCOMPARE(accounting::overdraftRefusal(*out.overdraft), refused("02-01-2026", "-90,597.07"));
    QCOMPARE(b.dumpAll(), before);
    // Raising the days is stored: the earlier payment lowered, a transfer in, a receipt.
    QCOMPARE(correct(b, OperationSide::Expense, earlier, [](auto& c) { c.amount = text::strToCurr(u"400"_s); }),
             QString());
    QCOMPARE(accounting::recordTransfer(b.dm(), accounting::TransferDirection::CashToTreasury,
                                        text::strToMoney(u"300"_s), jan)
                 .number > 0,
             true);
    QCOMPARE(receipt(u"1000"_s, jan.addDays(3)), QString()); // -89,696.07 from 5 January
    const qint64 first = b.scalar(u"SELECT max(rowid) FROM Recette"_s).toLongLong();
    before = b.dumpAll();
    // That receipt lowered, moved later, deleted, or turned into cash: each lowers its days.
    QCOMPARE(correct(b, OperationSide::Revenue, first, [](auto& c) { c.amount = text::strToCurr(u"999.99"_s); }),
             refused("05-01-2026", "-89,696.08"));
    QCOMPARE(correct(b, OperationSide::Revenue, first, [&](auto& c) { c.date = jan.addDays(5); }),
             refused("05-01-2026", "-90,696.07"));
    QCOMPARE(correct(b, OperationSide::Revenue, first, [](auto& c) { c.type = books::cash(); }),
             refused("05-01-2026", "-90,696.07"));
    QCOMPARE(removed(b, OperationSide::Revenue, first), refused("05-01-2026", "-90,696.07"));
    QCOMPARE(b.dumpAll(), before);
    // 10,303.93 from 1 February: given to the centime, never a centime more.
    QCOMPARE(receipt(u"100000"_s, QDate(2026, 2, 1)), QString());
    before = b.dumpAll();
    QCOMPARE(expense(b, u"10303.94"_s, QDate(2026, 2, 2), books::treasury()), refused("02-02-2026", "-0.01"));
    QCOMPARE(expense(b, u"0.01"_s, jan.addDays(8), books::treasury()), refused("10-01-2026", "-89,696.08"));
    QCOMPARE(b.dumpAll(), before);
    QCOMPARE(expense(b, u"10303.93"_s, QDate(2026, 2, 2), books::treasury()), QString());
    // The cash box opened at or above zero keeps the same rule.
    QCOMPARE(expense(b, u"0.01"_s, jan, books::cash()), given(u"overdraft"_s, kCash, u"02-01-2026"_s, u"-0.01"_s));
    checkShownAsStored(b);
}

void TstOperationRules::sumsBeyondTheirColumns_data()
{
    using accounting::OperationSide;
    QTest::addColumn<BooksSetup>("setup");
    QTest::addColumn<BooksStep>("step");
    QTest::addColumn<QString>("refusal"); // empty: stored
    const QDate day(2025, 3, 1);
    const auto decimals4 = given(u"domainDecimals"_s, u"4"_s);
    const QString items = given(u"domainAmount"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, decimals4);
    const QString balances = given(u"domainAmount"_s, u"0.00"_s, u"100,000,000,000,000.00"_s, decimals4);
    const QString signedTotals =
        given(u"domainAmount"_s, u"-100,000,000,000,000.00"_s, u"100,000,000,000,000.00"_s, decimals4);
    const auto beyond = [](const QString& label, const QString& whose, const QString& shown, const QString& takes) {
        return given(u"sumRefused"_s, given(u"sumOutside"_s, label, whose, shown, takes));
    };
    const auto payment = [day](const QString& amount, const QString& cheque, const QString& type = books::treasury(),
                               const QString& chapter = u"ف1-ب3"_s) {
        return BooksStep([=](books::Books& b) {
            return accounting::appendExpense(*b.dm().Depense, {amount, cheque, day, type, u"مورد"_s, chapter, u"0"_s});
        });
    };
    const auto receipt = [day](const QString& amount, const QString& type, const QString& chapter = u"الباب 02"_s) {
        return BooksStep([=](books::Books& b) {
            return accounting::appendRevenue(*b.dm().Recette, {amount, u"Q-9"_s, day, type, QString(), chapter});
        });
    };
    const BooksSetup oneCheque = [day](books::Books& b) {
        b.opening(2000000000001, 0);
        b.expense({999999999999, day, books::treasury(), u"ف1-ب1"_s, u"C-7"_s});
    };
    const BooksSetup chequeBeyond = [day](books::Books& b) { // as an earlier version stored it
        b.opening(2000000000001, 0);
        b.expense({999999999999, day, books::treasury(), u"ف1-ب1"_s, u"C-7"_s});
        b.expense({999999999999, day, books::treasury(), u"ف1-ب2"_s, u"C-7"_s});
    };

    QTest::newRow("a second payment under one cheque")
        << oneCheque << payment(u"999999999999"_s, u"C-7"_s)
        << beyond(u"مبلغ النفقة"_s, u" للصك C-7"_s, u"1,999,999,999,998.00"_s, items);
    QTest::newRow("a payment of another cheque") << oneCheque << payment(u"999999999999"_s, u"C-8"_s) << QString();
    QTest::newRow("another cheque's payment corrected to it")
        << BooksSetup([=](books::Books& b) {
               oneCheque(b);
               b.expense({999999999999, day, books::treasury(), u"ف1-ب2"_s, u"C-8"_s});
           })
        << BooksStep([](books::Books& b) {
               const qint64 key = b.scalar(u"SELECT rowid FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-8'"_s).toLongLong();
               return correct(b, OperationSide::Expense, key, [](accounting::Correction& c) { c.number = u"C-7"_s; });
           })
        << beyond(u"مبلغ النفقة"_s, u" للصك C-7"_s, u"1,999,999,999,998.00"_s, items);
    QTest::newRow("a payment under a carried item's cheque")
        << BooksSetup([](books::Books& b) {
               b.opening(10, 0);
               b.carried(1, u"C-7"_s, QString(), 999999999999.5, 0, u"قديم"_s, QDate(2024, 12, 1));
           })
        << payment(u"1"_s, u"C-7"_s) // the item the closing would carry again with it
        << beyond(u"مبلغ النفقة"_s, u" للصك C-7"_s, u"1,000,000,000,000.50"_s, items);
    // The line of the uncleared payment ticked clears it; a payment of that cheque recorded since
    // then is uncleared, and the untick would put the first one back beside it.
    QTest::newRow("a ticked payment unticked beside a later one of its cheque")
        << BooksSetup([day](books::Books& b) {
               b.opening(2000000000000, 0);
               b.expense({999999999999, day, books::treasury(), u"ف1-ب1"_s, u"C-7"_s});
               const text::Currency u = accounting::rebuildReconciliationTable(b.dm(), QDate(2025, 12, 31));
               b.dm().Depense_T->First();
               accounting::toggleReconciledItem(b.dm(), u);
               b.expense({999999999999, day.addDays(1), books::treasury(), u"ف1-ب2"_s, u"C-7"_s});
           })
        << BooksStep([](books::Books& b) {
               b.dm().Depense_T->First();
               try {
                   accounting::toggleReconciledItem(b.dm(), text::Currency());
               } catch (const text::Error& e) {
                   return e.message();
               }
               return QString();
           })
        << beyond(u"مبلغ النفقة"_s, u" للصك C-7"_s, u"1,999,999,999,998.00"_s, items);
    QTest::newRow("the cash box beyond what a balance holds")
        << BooksSetup([](books::Books& b) { b.opening(0, 99999999999999.5); }) << receipt(u"1"_s, books::cash())
        << beyond(u"النقود في المؤسسة"_s, u" عند غلق السنة"_s, u"100,000,000,000,000.50"_s, balances);
    QTest::newRow("a transfer into that cash box")
        << BooksSetup([](books::Books& b) { b.opening(10, 99999999999999.5); })
        << BooksStep([day](books::Books& b) {
               const accounting::RecordedTransfer t = accounting::recordTransfer(
                   b.dm(), accounting::TransferDirection::TreasuryToCash, text::strToMoney(u"1"_s), day);
               return t.number == 0 && !t.overdraft ? t.refusal : QString();
           })
        << beyond(u"النقود في المؤسسة"_s, u" عند غلق السنة"_s, u"100,000,000,000,000.50"_s, balances);
    QTest::newRow("an off-budget account")
        << BooksSetup([](books::Books& b) { b.opening(0, 10, 0, -99999999999999.5); })
        << payment(u"1"_s, QString(), books::cash(), u"الباب 511"_s)
        << beyond(u"الحساب 511"_s, u" عند غلق السنة"_s, u"-100,000,000,000,000.50"_s, signedTotals);
    QTest::newRow("the realized revenue of an article")
        << BooksSetup([day](books::Books& b) {
               b.opening(0, 0);
               b.revenues(QList<books::Operation>(100, {1000000000000, day, books::internal(), u"الباب 02"_s}));
               b.expense({1000000000000, day, books::internal(), u"ف1-ب1"_s});
           })
        << receipt(u"0.01"_s, books::internal())
        << beyond(u"الإيرادات المحققة"_s, u" في الباب 02"_s, u"100,000,000,000,000.01"_s, signedTotals);
    QTest::newRow("opening balances that carry the cash box beyond")
        << BooksSetup([day](books::Books& b) {
               b.opening(0, 5);
               b.revenue({1, day, books::cash(), u"الباب 02"_s});
           })
        << BooksStep([](books::Books& b) {
               db::TableObject& solde = *b.dm().Solde_31_12;
               solde.Edit();
               solde.FieldByName(u"ESP_31_12"_s)->setAsCurrency(text::strToMoney(u"100000000000000"_s));
               const QString refusal = accounting::postOpeningBalances(solde);
               // Refused, the row stays in edit with what was typed, to be mended.
               if (solde.State() != db::TableObject::DataSetState::Edit ||
                   solde.FieldByName(u"ESP_31_12"_s)->AsCurrency() != text::strToMoney(u"100000000000000"_s))
                   return u"the typed balance was not kept"_s;
               solde.Cancel();
               return refusal;
           })
        << beyond(u"النقود في المؤسسة"_s, u" عند غلق السنة"_s, u"100,000,000,000,001.00"_s, balances);
    QTest::newRow("opening balances that take a day below zero")
        << BooksSetup([day](books::Books& b) {
               b.opening(0, 500);
               b.expense({400, day, books::cash(), u"ف1-ب1"_s});
           })
        << BooksStep([](books::Books& b) {
               db::TableObject& solde = *b.dm().Solde_31_12;
               solde.Edit();
               solde.FieldByName(u"ESP_31_12"_s)->setAsCurrency(text::strToMoney(u"100"_s));
               const QString refusal = accounting::postOpeningBalances(solde);
               solde.Cancel();
               return refusal;
           })
        << given(u"overdraft"_s, kCash, u"01-03-2025"_s, u"-300.00"_s);
    // A file of an earlier version already holding a sum beyond: a step that leaves it as it is
    // is stored, one that takes it farther is refused.
    QTest::newRow("a sum beyond on file, a step beside it")
        << chequeBeyond << receipt(u"5"_s, books::cash()) << QString();
    QTest::newRow("a sum beyond on file, taken farther")
        << chequeBeyond << payment(u"1"_s, u"C-7"_s)
        << beyond(u"مبلغ النفقة"_s, u" للصك C-7"_s, u"1,999,999,999,999.00"_s, items);
}

// A step whose sum would leave the column the program stores it in (the year closing's balances
// and carried items, the reconciliation's lines, the realized revenues) is refused at that step,
// whichever road it takes, naming the figure; nothing is written.
void TstOperationRules::sumsBeyondTheirColumns()
{
    QFETCH(BooksSetup, setup);
    QFETCH(BooksStep, step);
    QFETCH(QString, refusal);
    books::Books b;
    setup(b);
    b.reopen();
    const QStringList before = b.dumpAll();
    QCOMPARE(step(b), refusal);
    if (!refusal.isEmpty())
        QCOMPARE(b.dumpAll(), before);
    else
        QVERIFY(b.dumpAll() != before);
    QVERIFY(!b.dm().ADOconnection1->inTransaction());
}

// What the transfers window's exit makes of what it holds, before anything is written: nothing
// typed closes it; an amount below zero or without its direction is refused; a deposit into the
// treasury whose last count adds up to another amount is refused, to be counted again; without
// a count, or the other way, the count is no matter.
void TstOperationRules::transferEntryJudged_data()
{
    using accounting::TransferDirection;
    using Kind = accounting::TransferEntry::Kind;
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("counted"); // empty: no count made
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refusal");
    const int none = int(TransferDirection::None), toTreasury = int(TransferDirection::CashToTreasury),
              toCash = int(TransferDirection::TreasuryToCash);
    QTest::newRow("nothing typed") << none << u"0"_s << QString() << int(Kind::Nothing) << QString();
    QTest::newRow("zero with a direction") << toTreasury << u"0"_s << u"500"_s << int(Kind::Nothing) << QString();
    QTest::newRow("below zero") << toCash << u"-5"_s << QString() << int(Kind::Refused)
                                << given(u"amountNotPositive"_s);
    QTest::newRow("below zero, no direction") << none << u"-5"_s << QString() << int(Kind::Refused)
                                              << given(u"amountNotPositive"_s);
    QTest::newRow("no direction") << none << u"300"_s << QString() << int(Kind::Refused)
                                  << given(u"transferNoDirection"_s);
    QTest::newRow("deposit as counted") << toTreasury << u"1000"_s << u"1000"_s << int(Kind::Record) << QString();
    QTest::newRow("deposit without a count") << toTreasury << u"1000"_s << QString() << int(Kind::Record)
                                             << QString();
    QTest::newRow("deposit below its count") << toTreasury << u"1000"_s << u"60000"_s << int(Kind::Recount)
                                             << given(u"depositCountMismatch"_s, u"60,000.00"_s, u"1,000.00"_s);
    QTest::newRow("deposit a centime above its count")
        << toTreasury << u"500.16"_s << u"500.15"_s << int(Kind::Recount)
        << given(u"depositCountMismatch"_s, u"500.15"_s, u"500.16"_s);
    QTest::newRow("to the cash box, a count left") << toCash << u"1000"_s << u"60000"_s << int(Kind::Record)
                                                   << QString();
}

void TstOperationRules::transferEntryJudged()
{
    QFETCH(int, direction);
    QFETCH(QString, amount);
    QFETCH(QString, counted);
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    const std::optional<text::Currency> count =
        counted.isEmpty() ? std::nullopt : std::optional(text::strToMoney(counted));
    const accounting::TransferEntry entry = accounting::judgeTransferEntry(
        accounting::TransferDirection(direction), text::strToMoney(amount), count);
    QCOMPARE(int(entry.kind), kind);
    QCOMPARE(entry.refusal, refusal);
}
