// What every write of an operation row obeys: an amount above zero, the transfer chapter on
// transfer rows only, and neither the cash box nor the treasury account below zero on a day the
// write lowers, read from the file whatever the table objects show.
#include "TstAccounting.h"

#include "accounting/OperationNames.h"
#include "accounting/OperationRules.h"
#include "accounting/Situation.h"
#include "accounting/Transfers.h"

#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QtTest>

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

// The year closing may open the treasury below zero (the off-budget balances less the cash): the
// new year's payments are not refused for that opening, before a receipt and after it, while a
// day that a receipt brought to zero or above is never taken below it, on its own day or by an
// earlier payment.
void TstOperationRules::treasuryOpenedBelowZero()
{
    books::Books b;
    b.opening(-90596.07, 300);
    b.reopen();
    const auto receipt = [&b](const QString& amount, const QDate& day) {
        return accounting::appendRevenue(*b.dm().Recette,
                                         {amount, u"Q-9"_s, day, books::treasury(), QString(), u"الباب 02"_s});
    };
    const QDate jan(2026, 1, 2);
    QCOMPARE(expense(b, u"100"_s, jan, books::treasury()), QString());
    QCOMPARE(receipt(u"1000"_s, jan.addDays(3)), QString());
    QCOMPARE(expense(b, u"500"_s, jan.addDays(4), books::treasury()), QString());
    // 9,803.93 from 1 February.
    QCOMPARE(receipt(u"100000"_s, QDate(2026, 2, 1)), QString());
    const QStringList before = b.dumpAll();
    QCOMPARE(expense(b, u"9803.94"_s, QDate(2026, 2, 2), books::treasury()),
             given(u"overdraft"_s, kTreasury, u"02-02-2026"_s, u"-0.01"_s));
    QCOMPARE(expense(b, u"9803.94"_s, jan.addDays(8), books::treasury()),
             given(u"overdraft"_s, kTreasury, u"01-02-2026"_s, u"-0.01"_s));
    QCOMPARE(b.dumpAll(), before);
    QCOMPARE(expense(b, u"9803.93"_s, QDate(2026, 2, 2), books::treasury()), QString());
    // The cash box opened at or above zero keeps the whole rule.
    QCOMPARE(expense(b, u"300.01"_s, jan, books::cash()), given(u"overdraft"_s, kCash, u"02-01-2026"_s, u"-0.01"_s));
    checkShownAsStored(b);
}
