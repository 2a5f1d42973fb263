// The situation window driven as the bursar drives it: typed amounts, picked lists, buttons and
// the date picker's day section, then the tables and the balance boxes read back.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/OperationNames.h"
#include "accounting/Situation.h"
#include "accounting/Unit18.h"
#include "accounting/Unit20.h"
#include "accounting/Unit43.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/Ink.h"
#include "tests/common/Pasting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using books::Operation;
using giventexts::given;

namespace {

std::unique_ptr<desk::Desk> d;
const QDate kSituation(2025, 3, 31);

void open18()
{
    Form18->setDates(kSituation);
    Form18->runActivation();
}

void enterRevenue(const QString& amount, const QString& type, const QString& chapter,
                  const QString& receipt = {})
{
    Form18->Edit1->setFocus();
    desk::type(Form18->Edit1, amount);
    desk::type(Form18->Edit6, receipt);
    if (!type.isEmpty())
        desk::pick(Form18->ComboBox1, type);
    if (!chapter.isEmpty())
        desk::pick(Form18->ComboBox4, chapter);
}

void enterExpense(const QString& amount, const QString& type, const QString& chapter,
                  const QString& cheque = {})
{
    desk::type(Form18->Edit7, amount);
    desk::type(Form18->Edit8, cheque);
    desk::pick(Form18->ComboBox2, type);
    desk::pick(Form18->ComboBox3, chapter);
    desk::pick(Form18->ComboBox5, u"مركز سونلغاز"_s);
}

QStringList rows(const QString& table)
{
    return d->books.dump(table);
}

} // namespace

void TstForm18::init()
{
    d = std::make_unique<desk::Desk>();
}

void TstForm18::cleanup()
{
    desk::checkCapturedDocuments();
    d.reset();
}

void TstForm18::opensOnToday()
{
    // Creation puts every picker on today; the window's own activation does not move them.
    QCOMPARE(Form18->situationDate(), text::today());
    QCOMPARE(Form18->DateTimePicker2->date(), text::today());
    QCOMPARE(Form18->windowTitle(), u"الوضعية المالية و المحاسبية"_s);
    QCOMPARE(Form18->DateTimePicker1->displayFormat(), u"yyyy-MMM-dd"_s);
    open18();
    QCOMPARE(Form18->situationDate(), kSituation);
    QCOMPARE(Form18->Edit14->text(), u"0.00"_s);
    QCOMPARE(Form18->Edit13->text(), u"0.00"_s);
    QCOMPARE(Form18->Edit9->text(), u"0.00"_s);
    QCOMPARE(d->sounds.played, QStringList{u"REMINDER.WAV"_s});
    QVERIFY(d->dm().Recette->Filtered());
    QCOMPARE(Form18->ComboBox4->count(), 19);
    QCOMPARE(Form18->ComboBox3->count(), 23);
    QCOMPARE(Form18->ComboBox6->currentText(), u"اعانة التسيير"_s);
    QCOMPARE(Form18->Label30->text(), TForm18::helpNotice());
}

void TstForm18::openingBalancesWithNoRow()
{
    d->books.noOpeningRow();
    open18();
    QVERIFY(!Form18->DBEdit1->isEnabled());
    Form18->BitBtn6->click(); // locked: nothing
    QCOMPARE(d->dm().Solde_31_12->State(), db::TableObject::DataSetState::Browse);

    Form18->BitBtn7->click();
    QVERIFY(Form18->DBEdit1->isEnabled());
    QCOMPARE(d->dm().Solde_31_12->State(), db::TableObject::DataSetState::Insert);
    for (const auto& [edit, typed] :
         {std::pair{Form18->DBEdit3, u"1500.25"_s}, std::pair{Form18->DBEdit4, u"300"_s}}) {
        edit->setFocus();
        edit->selectAll();
        desk::type(edit, typed);
    }
    Form18->BitBtn6->click();
    QVERIFY(!Form18->DBEdit1->isEnabled());
    QCOMPARE(rows(u"Solde_31_12"_s).size(), 1);
    QCOMPARE(d->books.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 15002500LL);
    QCOMPARE(d->books.scalar(u"SELECT \"HSB_31_12_511\" FROM \"Solde_31_12\""_s).toLongLong(), 0LL);
    QCOMPARE(d->sounds.played.count(u"Windows Shutdown.wav"_s), 2);

    // The next save recomputes the balances from the stored opening balances.
    enterRevenue(u"100"_s, books::cash(), u"الباب 02"_s);
    Form18->BitBtn3->click();
    QCOMPARE(Form18->Edit14->text(), u"1500.25"_s);
    QCOMPARE(Form18->Edit13->text(), u"400.00"_s);
}

void TstForm18::revenueSave()
{
    open18();
    Form18->RadioButton1->setChecked(true);
    enterRevenue(u"1234.5"_s, books::treasury(), u"الباب 01-03"_s, u"Q-17"_s);
    Form18->ComboBox6->setEditText(QString());
    desk::type(Form18->ComboBox6->lineEdit(), u"إعانة خاصة"_s);
    Form18->BitBtn3->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(rows(u"Recette"_s),
             QStringList{u"1|1234.5|2025-03-31 00:00:00|حساب خزينة|إعانة خاصة|الباب 01-03|0|Q-17|0"_s});
    QCOMPARE(Form18->Edit14->text(), u"1234.50"_s);
    QCOMPARE(Form18->Edit1->text(), QString());
    QCOMPARE(Form18->Edit6->text(), QString());
    QCOMPARE(Form18->ComboBox1->currentText(), QString());
    QCOMPARE(Form18->ComboBox4->currentText(), QString());
    QCOMPARE(Form18->DateTimePicker2->date(), kSituation); // the receipt date stays
    QVERIFY(!Form18->RadioButton1->isChecked());
    QCOMPARE(d->sounds.played.last(), u"Windows Shutdown.wav"_s);
}

void TstForm18::missingFieldRecomputesTheBalances()
{
    open18();
    // The opening balance changes behind the window: the refused save still recomputes.
    d->books.exec(u"UPDATE \"Solde_31_12\" SET \"ESP_31_12\"=?"_s, {qint64(777000)});
    d->dm().Solde_31_12->Close();
    d->dm().Solde_31_12->Open();
    enterRevenue(u"50"_s, books::cash(), QString());
    Form18->BitBtn3->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"يجب عليك ملأ الحقول !"_s});
    QCOMPARE(d->boxes.shown().first().kind, ui::BoxKind::Warning);
    QCOMPARE(rows(u"Recette"_s), QStringList());
    QCOMPARE(Form18->Edit13->text(), u"77.70"_s);
    QCOMPARE(Form18->Edit1->text(), u"50"_s); // the entry stays

    d->boxes.clear();
    desk::type(Form18->Edit7, u"20"_s);
    desk::pick(Form18->ComboBox3, u"ف1-ب2"_s);
    Form18->BitBtn1->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"يجب عليك ملأ الحقول !"_s});
    QCOMPARE(rows(u"Dépense"_s), QStringList());
}

void TstForm18::amountThatIsNotANumber()
{
    open18();
    // What the amount box's keys let through and is still no amount: a decimal comma.
    enterRevenue(u"1,5"_s, books::cash(), u"الباب 02"_s);
    // Saved by a click, which gives the button the focus: refused, the amount waits in its box,
    // selected, for the keys typed next.
    Form18->BitBtn3->setFocus();
    Form18->BitBtn3->click();
    QCOMPARE(Form18->focusWidget(), Form18->Edit1);
    QCOMPARE(Form18->Edit1->selectedText(), u"1,5"_s);
    QCOMPARE(d->boxes.shown().size(), 1);
    QCOMPARE(d->boxes.shown().first().kind, ui::BoxKind::Error);
    QCOMPARE(d->boxes.shown().first().text, u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : 1,5"_s);
    QCOMPARE(d->dm().Recette->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(rows(u"Recette"_s), QStringList());
    QCOMPARE(Form18->Edit1->text(), u"1,5"_s);

    d->boxes.clear();
    enterExpense(u"1.2.3"_s, books::cash(), u"ف1-ب1"_s);
    Form18->BitBtn1->setFocus();
    Form18->BitBtn1->click();
    QCOMPARE(Form18->focusWidget(), Form18->Edit7);
    QCOMPARE(Form18->Edit7->selectedText(), u"1.2.3"_s);
    QCOMPARE(d->boxes.shown().first().kind, ui::BoxKind::Error);
    QCOMPARE(d->dm().Depense->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(rows(u"Dépense"_s), QStringList());
}

void TstForm18::printedAmounts_data()
{
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("said"); // empty: stored
    QTest::addColumn<double>("stored");
    const QString notAnAmount = u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : "_s;
    QTest::newRow("revenue as printed") << true << u"1,500.00"_s << false << QString() << 1500.0;
    QTest::newRow("expense as printed") << false << u"1,250.50"_s << false << QString() << 1250.5;
    QTest::newRow("expense as printed, pasted") << false << u"1,500.00"_s << true << QString() << 1500.0;
    QTest::newRow("revenue with a decimal comma") << true << u"1,5"_s << false << notAnAmount + u"1,5"_s << 0.0;
    QTest::newRow("expense with an exponent, pasted")
        << false << u"1e3"_s << true << given(u"digitsOnly"_s) << 0.0;
    QTest::newRow("revenue in letters") << true << u"abc"_s << false << given(u"digitsOnly"_s) << 0.0;
    QTest::newRow("expense in Arabic-Indic digits")
        << false << u"١٥٠٠"_s << false << given(u"digitsOnly"_s) << 0.0;
}

// The revenue's and the expense's amounts are typed as the bursar sees them printed, with the
// groups of three: stored to the centime. Any other text is refused in the program's words,
// typed or pasted, and nothing is stored.
void TstForm18::printedAmounts()
{
    QFETCH(bool, revenue);
    QFETCH(QString, amount);
    QFETCH(bool, pasted);
    QFETCH(QString, said);
    QFETCH(double, stored);
    d->books.opening(5000, 5000);
    open18();
    QLineEdit* amountBox = revenue ? Form18->Edit1 : Form18->Edit7;
    if (revenue)
        enterRevenue(QString(), books::treasury(), u"الباب 02"_s);
    else
        enterExpense(QString(), books::treasury(), u"ف1-ب2"_s);
    amountBox->setFocus();
    if (pasted)
        desk::pasteWithKeys(amountBox, amount);
    else
        desk::type(amountBox, amount);
    (revenue ? Form18->BitBtn3 : Form18->BitBtn1)->click();
    const QString table = revenue ? u"Recette"_s : u"Dépense"_s;
    if (said.isEmpty()) {
        QCOMPARE(d->boxes.texts(), QStringList());
        QCOMPARE(d->books.scalar(u"SELECT \"Montant\" FROM \""_s + table + u'"').toDouble(), stored);
        return;
    }
    QVERIFY2(!d->boxes.texts().isEmpty() && d->boxes.texts().first() == said,
             qPrintable(d->boxes.texts().join(u" | "_s)));
    for (const QString& t : d->boxes.texts())
        QVERIFY2(!t.contains(u"n'est pas"_s), qPrintable(t));
    QCOMPARE(rows(table), QStringList());
}

// Every amount of the window is dinars and centimes: a third decimal, typed into a revenue, an
// expense or an opening balance, is refused with its message and nothing is stored.
void TstForm18::amountsWithAThirdDecimal()
{
    open18();
    const QString refusal = u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : "_s;
    enterRevenue(u"0.005000"_s, books::cash(), u"الباب 02"_s);
    Form18->BitBtn3->click();
    QCOMPARE(d->boxes.texts(), QStringList{refusal + u"0.005000"_s});
    QCOMPARE(Form18->Edit1->text(), u"0.005000"_s); // kept, to be mended
    QCOMPARE(d->dm().Recette->State(), db::TableObject::DataSetState::Browse);

    d->boxes.clear();
    enterExpense(u"26096.075"_s, books::cash(), u"ف1-ب1"_s);
    Form18->BitBtn1->click();
    QCOMPARE(d->boxes.texts(), QStringList{refusal + u"26096.075"_s});
    QCOMPARE(rows(u"Recette"_s), QStringList());
    QCOMPARE(rows(u"Dépense"_s), QStringList());

    // The opening balances' boxes are bound to the balance row.
    const qint64 treasury = d->books.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toLongLong();
    d->boxes.clear();
    Form18->BitBtn7->click();
    Form18->DBEdit3->setFocus();
    Form18->DBEdit3->selectAll();
    desk::type(Form18->DBEdit3, u"1500.255"_s);
    Form18->BitBtn6->click();
    QCOMPARE(d->boxes.texts(), QStringList{refusal + u"1500.255"_s});
    QVERIFY(Form18->DBEdit3->isEnabled()); // still open, to be mended
    QCOMPARE(d->books.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), treasury);

    // Mended, each is stored to the centime.
    d->boxes.clear();
    Form18->DBEdit3->selectAll();
    desk::type(Form18->DBEdit3, u"1500.25"_s);
    Form18->BitBtn6->click();
    QCOMPARE(d->books.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 15002500LL);
    Form18->Edit1->selectAll();
    desk::type(Form18->Edit1, u"0.50"_s);
    Form18->BitBtn3->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(rows(u"Recette"_s),
             QStringList{u"1|0.5|2025-03-31 00:00:00|نـــــقــــــــدا|اعانة التسيير|الباب 02|0||0"_s});
}

void TstForm18::openingCashBelowZeroRefused_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown"); // the amount as the refusal shows it
    QTest::addColumn<bool>("read"); // the text reads as an amount: refused by the balance's bounds
    QTest::newRow("-50,000 typed") << u"-50,000"_s << false << u"-50,000"_s << false;
    QTest::newRow("-50,000.00 typed") << u"-50,000.00"_s << false << u"-50000"_s << true;
    QTest::newRow("-50000 pasted") << u"-50000"_s << true << u"-50000"_s << true;
    QTest::newRow("-0.01 typed") << u"-0.01"_s << false << u"-0.01"_s << true;
}

// The cash box's opening balance below zero: refused with its message when the balances are
// stored, the stored balance kept; the cash box is not below zero from the first day, so the
// next cash expense is stored.
void TstForm18::openingCashBelowZeroRefused()
{
    QFETCH(QString, amount);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    QFETCH(bool, read);
    d->books.opening(0, 500);
    open18();
    Form18->BitBtn7->click();
    QVERIFY(Form18->DBEdit4->isEnabled());
    Form18->DBEdit4->setFocus();
    Form18->DBEdit4->selectAll();
    d->boxes.clear();
    if (pasted)
        QVERIFY(testui::pasteInto(Form18->DBEdit4, amount, u"Ctrl+V"_s));
    else
        desk::type(Form18->DBEdit4, amount);
    Form18->BitBtn6->click();
    const QString refusal =
        read ? given(u"outsideDomain"_s, u"النقود في المؤسسة"_s,
                     given(u"domainAmount"_s, u"0.00"_s, u"100,000,000,000,000.00"_s, given(u"domainDecimals"_s, u"4"_s)),
                     shown)
             : given(u"notAnAmount"_s, shown);
    QCOMPARE(d->boxes.texts(), QStringList{refusal});
    QCOMPARE(d->books.scalar(u"SELECT \"ESP_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 5000000LL);
    QVERIFY(Form18->DBEdit4->isEnabled()); // still open, to be mended
    QCOMPARE(Form18->DBEdit4->text(), amount);

    // The bursar goes on with a cash expense: judged on the stored 500, it is stored.
    d->boxes.clear();
    enterExpense(u"100"_s, books::cash(), u"ف1-ب5"_s);
    Form18->BitBtn1->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(rows(u"Dépense"_s).size(), 1);
    QVERIFY(rows(u"Dépense"_s).front().startsWith(u"1|100|"_s));
    QCOMPARE(d->books.scalar(u"SELECT \"ESP_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 5000000LL);
    // The cash shown is counted from the stored opening, never from a prefix of the refused text.
    QCOMPARE(Form18->Edit13->text(), u"400.00"_s);
}

// The opening balances move every day of the year: lowered under what the cash box paid, they
// are refused as an operation is, naming the day; the boxes stay open on what was typed, and an
// opening that keeps every day at or above zero is stored.
void TstForm18::openingBalancesKeepEveryDay()
{
    d->books.opening(0, 500);
    d->books.expense({400, QDate(2025, 3, 20), books::cash(), u"ف1-ب5"_s});
    open18();
    const auto typeOpeningCash = [](const QString& amount) {
        Form18->DBEdit4->setFocus();
        Form18->DBEdit4->selectAll();
        desk::type(Form18->DBEdit4, amount);
        QTest::mouseClick(Form18->BitBtn6, Qt::LeftButton);
    };
    Form18->BitBtn7->click();
    d->boxes.clear();
    typeOpeningCash(u"100"_s);
    QCOMPARE(d->boxes.texts(), QStringList{given(u"overdraft"_s, u"الصندوق"_s, u"20-03-2025"_s, u"-300.00"_s)});
    QCOMPARE(d->books.scalar(u"SELECT \"ESP_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 5000000LL);
    QVERIFY(Form18->DBEdit4->isEnabled());
    QCOMPARE(Form18->DBEdit4->text(), u"100.00"_s); // what was typed, to be mended
    d->boxes.clear();
    typeOpeningCash(u"400"_s);
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(d->books.scalar(u"SELECT \"ESP_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 4000000LL);
    QVERIFY(!Form18->DBEdit4->isEnabled());
}

void TstForm18::operationsTheRuleRefuses_data()
{
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("amountPasted"); // with Ctrl+V, else typed
    QTest::addColumn<bool>("transferChapter"); // "تحويل" pasted into the chapter box's context menu
    QTest::addColumn<QString>("refusal");
    QTest::newRow("expense to the transfer chapter") << false << u"777"_s << false << true
                                                     << u"transferMadeInTransfersOnly"_s;
    QTest::newRow("expense of zero typed") << false << u"0"_s << false << false << u"amountNotPositive"_s;
    QTest::newRow("expense below zero pasted") << false << u"-777"_s << true << false << u"amountNotPositive"_s;
    QTest::newRow("revenue below zero typed") << true << u"-0.01"_s << false << false << u"amountNotPositive"_s;
    QTest::newRow("revenue of zero pasted") << true << u"0.00"_s << true << false << u"amountNotPositive"_s;
}

// What the boxes let through, typed or pasted, meets the rule of every operation: nothing is
// stored, the balances stand, the entry stays to be mended.
void TstForm18::operationsTheRuleRefuses()
{
    QFETCH(bool, revenue);
    QFETCH(QString, amount);
    QFETCH(bool, amountPasted);
    QFETCH(bool, transferChapter);
    QFETCH(QString, refusal);
    d->books.opening(5000, 5000);
    open18();
    QLineEdit* amountBox = revenue ? Form18->Edit1 : Form18->Edit7;
    if (revenue)
        enterRevenue(QString(), books::treasury(), u"الباب 02"_s);
    else
        enterExpense(QString(), books::treasury(), u"ف1-ب2"_s);
    amountBox->setFocus();
    if (amountPasted)
        desk::pasteWithKeys(amountBox, amount);
    else
        desk::type(amountBox, amount);
    QCOMPARE(amountBox->text(), amount);
    if (transferChapter) {
        Form18->ComboBox3->setEditText(QString());
        desk::pasteThroughContextMenu(Form18->ComboBox3->lineEdit(), books::transfer());
        QCOMPARE(Form18->ComboBox3->currentText(), books::transfer());
    }
    const QStringList before = d->books.dumpAll();
    (revenue ? Form18->BitBtn3 : Form18->BitBtn1)->click();
    QCOMPARE(d->boxes.texts(), QStringList{given(refusal)});
    QCOMPARE(d->books.dumpAll(), before);
    QCOMPARE(Form18->Edit14->text(), u"5000.00"_s);
    QCOMPARE(Form18->Edit13->text(), u"5000.00"_s);
    QCOMPARE(amountBox->text(), amount);
}

void TstForm18::expenseSaveAndPaymentOrder()
{
    d->books.opening(45000.5, 120);
    open18();
    // A payment order sent in pick mode fills the entry; the activation that follows the
    // closing of the orders window leaves it as it is.
    accounting::ExpenseEntry order{
        u"45000.5"_s, u"C-0042"_s, QDate(2025, 3, 20), books::treasury(), accounting::names::treasurer(),
        u"ف1-ب4"_s,   u"12"_s};
    Form18->fillExpense(order);
    Form18->runActivation();
    QCOMPARE(Form18->Edit7->text(), u"45000.5"_s);
    QCOMPARE(Form18->ComboBox3->currentText(), u"ف1-ب4"_s);
    QCOMPARE(Form18->Edit10->text(), u"12"_s);
    Form18->BitBtn1->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(rows(u"Dépense"_s),
             QStringList{u"1|45000.5|2025-03-20 00:00:00|حساب خزينة|أمين الخزينة|ف1-ب4|0|C-0042|12|0"_s});
    QCOMPARE(Form18->Edit14->text(), u"0.00"_s);
    // The cheque number and date stay for the next expense; the order number does not.
    QCOMPARE(Form18->Edit8->text(), u"C-0042"_s);
    QCOMPARE(Form18->Edit10->text(), u"0"_s);
    QCOMPARE(Form18->Edit7->text(), QString());
    QCOMPARE(Form18->ComboBox2->currentText(), QString());

    enterExpense(u"120"_s, books::cash(), u"ف1-ب5"_s);
    Form18->BitBtn1->click();
    QCOMPARE(rows(u"Dépense"_s).last(),
             u"2|120|2025-03-20 00:00:00|نـــــقــــــــدا|مركز سونلغاز|ف1-ب5|0|C-0042|0|0"_s);
    QCOMPARE(Form18->Edit13->text(), u"0.00"_s);

    // A centime more than the cash box holds is refused, naming the day; the entry stays.
    enterExpense(u"0.01"_s, books::cash(), u"ف1-ب5"_s);
    const QStringList before = rows(u"Dépense"_s);
    Form18->BitBtn1->click();
    QCOMPARE(d->boxes.texts(), QStringList{given(u"overdraft"_s, u"الصندوق"_s, u"20-03-2025"_s, u"-0.01"_s)});
    QCOMPARE(rows(u"Dépense"_s), before);
    QCOMPARE(Form18->Edit7->text(), u"0.01"_s);
    QCOMPARE(Form18->Edit7->selectedText(), u"0.01"_s); // to be mended by the next keys
    QCOMPARE(Form18->focusWidget(), static_cast<QWidget*>(Form18->Edit7));
    QCOMPARE(Form18->Edit13->text(), u"0.00"_s);
    d->boxes.clear();

    // The cancel empties the entry and the order number.
    Form18->fillExpense(order);
    Form18->BitBtn10->click();
    QCOMPARE(Form18->Edit7->text(), QString());
    QCOMPARE(Form18->Edit8->text(), QString());
    QCOMPARE(Form18->Edit10->text(), u"0"_s);
    QCOMPARE(Form18->ComboBox5->currentText(), QString());
}

// The cheque number an added expense leaves for the next one is no entry left unsaved: closing
// asks nothing; a new amount typed beside it is, and closing asks about it.
void TstForm18::keptChequeAsksNothingOnClosing()
{
    d->books.opening(500, 0);
    open18();
    Form18->showBeside(nullptr);
    enterExpense(u"120"_s, books::treasury(), u"ف1-ب4"_s, u"C-0042"_s);
    Form18->BitBtn1->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(rows(u"Dépense"_s).size(), 1);
    QCOMPARE(Form18->Edit8->text(), u"C-0042"_s);

    desk::type(Form18->Edit7, u"80"_s);
    d->boxes.cancel();
    Form18->BitBtn4->click();
    QCOMPARE(d->boxes.texts(), QStringList{given(u"unsavedEntry"_s)});
    QVERIFY(Form18->isVisible());

    d->boxes.clear();
    Form18->Edit7->clear();
    Form18->BitBtn4->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QVERIFY(!Form18->isVisible());
    QCOMPARE(rows(u"Dépense"_s).size(), 1);
}

void TstForm18::situationDateMovesTheBalances()
{
    d->books.revenue({500, QDate(2025, 3, 30), books::treasury(), u"الباب 02"_s});
    d->books.revenue({70, QDate(2025, 3, 31), books::cash(), u"الباب 05"_s});
    d->books.expense({20, QDate(2025, 4, 1), books::cash(), u"ف1-ب1"_s});
    open18();
    QCOMPARE(Form18->Edit14->text(), u"500.00"_s);
    QCOMPARE(Form18->Edit13->text(), u"70.00"_s);
    Form18->RadioButton1->click();
    QVERIFY(Form18->RadioButton1->isChecked());

    // The bursar steps the day back with the keyboard.
    Form18->DateTimePicker1->setFocus();
    Form18->DateTimePicker1->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(Form18->DateTimePicker1, Qt::Key_Down);
    QCOMPARE(Form18->situationDate(), QDate(2025, 3, 30));
    QCOMPARE(Form18->Edit13->text(), u"0.00"_s);
    QCOMPARE(Form18->Edit14->text(), u"500.00"_s);
    QCOMPARE(Form18->DateTimePicker2->date(), QDate(2025, 3, 30));
    QCOMPARE(Form18->DateTimePicker3->date(), QDate(2025, 3, 30));
    QVERIFY(!Form18->RadioButton1->isChecked());
    QTest::keyClick(Form18->DateTimePicker1, Qt::Key_Up);
    QCOMPARE(Form18->Edit13->text(), u"70.00"_s);
    // A month on: the payment of 1 April now counts.
    Form18->DateTimePicker1->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(Form18->DateTimePicker1, Qt::Key_Up);
    QCOMPARE(Form18->situationDate(), QDate(2025, 4, 30));
    QCOMPARE(Form18->Edit13->text(), u"50.00"_s);
}

void TstForm18::selectorsAndCompanions()
{
    d->books.revenue({500, QDate(2025, 3, 30), books::treasury(), u"الباب 02"_s, u"Q-1"_s});
    d->books.revenue({80, QDate(2025, 3, 30), books::cash(), u"الباب 512"_s});
    d->books.expense({120, QDate(2025, 3, 2), books::treasury(), u"ف1-ب1"_s, u"C-1"_s});
    d->books.expense({30, QDate(2025, 3, 2), books::internal(), u"ف1-ب3"_s});
    open18();
    QCOMPARE(Form18->Edit9->text(), u"-380.00"_s);

    Form18->RadioButton1->click();
    QCOMPARE(Form18->Edit2->text(), u"500"_s);
    QCOMPARE(Form18->Edit3->text(), u"150"_s);
    QCOMPARE(Form18->Edit4->text(), u"80"_s);
    QCOMPARE(Form18->Edit5->text(), u"0"_s);

    Form18->RadioButton3->click();
    QVERIFY(Form43->isVisible());
    QCOMPARE(Form43->DateTimePicker2->date(), kSituation);
    Form43->close();
    QVERIFY(!Form18->RadioButton3->isChecked());

    Form18->RadioButton2->click();
    QVERIFY(Form20->isVisible());
    QCOMPARE(d->dm().Depense_T->RecordCount(), 2);
    Form20->close();

    // Returning to the window unticks every selector.
    Form18->RadioButton1->click();
    Form18->runActivation();
    for (QRadioButton* r :
         {Form18->RadioButton1, Form18->RadioButton2, Form18->RadioButton3, Form18->RadioButton4})
        QVERIFY(!r->isChecked());
}

void TstForm18::closingWritesTheRealizedRevenues()
{
    d->books.revenue({500, QDate(2025, 3, 30), books::treasury(), u"الباب 02"_s});
    d->books.revenue({900, QDate(2025, 4, 2), books::treasury(), u"الباب 02"_s}); // after the date
    open18();
    Form18->showBeside(nullptr);
    Form18->BitBtn4->click();
    QVERIFY(!Form18->isVisible());
    QCOMPARE(d->books.scalar(u"SELECT \"Recett_Real\" FROM \"chap_recette\" WHERE \"N°\"=2"_s).toLongLong(),
             5000000LL);
    QCOMPARE(
        d->books.scalar(u"SELECT \"Recett_Real\" FROM \"article_recette\" WHERE \"N°\"=5"_s).toLongLong(),
        5000000LL);
    QVERIFY(!d->dm().Recette->Filtered());
    QVERIFY(!d->dm().Depense->Filtered());
    QCOMPARE(d->sounds.played.last(), u"finished.wav"_s);

    // A failure is reported; the window still closes with whole tables.
    d->boxes.clear();
    open18();
    Form18->showBeside(nullptr);
    d->dm().Chap_recette->setBeforePost([](db::TableObject&) { throw text::Error(u"disque plein"_s); });
    Form18->BitBtn4->click();
    d->dm().Chap_recette->setBeforePost({});
    QCOMPARE(d->boxes.texts(), QStringList{u"disque plein"_s});
    QVERIFY(!Form18->isVisible());
    QVERIFY(!d->dm().Recette->Filtered());
    QCOMPARE(d->books.scalar(u"SELECT \"Recett_Real\" FROM \"chap_recette\" WHERE \"N°\"=2"_s).toLongLong(),
             5000000LL);
}

void TstForm18::expenseListsTakeKeysAsPicks()
{
    open18();
    // A key in the chapter box picks from its list; leaving the box makes it editable again, the
    // pick kept (a payment order's chapter is written into it).
    QComboBox* chapter = Form18->ComboBox3;
    QVERIFY(chapter->isEditable());
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(chapter->lineEdit(), &shift);
    QVERIFY(chapter->isEditable()); // a key without text changes nothing
    QKeyEvent first(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"ف"_s);
    QApplication::sendEvent(chapter->lineEdit(), &first);
    QVERIFY(!chapter->isEditable());
    QCOMPARE(chapter->currentText(), u"ف1-ب1"_s);
    QKeyEvent second(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, u"3"_s);
    QApplication::sendEvent(chapter, &second);
    QCOMPARE(chapter->currentText(), u"ف3-باب وحيد"_s);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(chapter, &out);
    QVERIFY(chapter->isEditable());
    QCOMPARE(chapter->currentText(), u"ف3-باب وحيد"_s);
    // The save stores the pick.
    d->books.opening(0, 10);
    desk::type(Form18->Edit7, u"10"_s);
    desk::pick(Form18->ComboBox2, books::cash());
    Form18->BitBtn1->click();
    QCOMPARE(rows(u"Dépense"_s).size(), 1);
    QVERIFY(rows(u"Dépense"_s).first().contains(u"|ف3-باب وحيد|"_s));
}

void TstForm18::laterWiredButtons()
{
    // The correction, transfer and payment-order buttons are wired.
    QCOMPARE(Form18->RadioButton4->text(), u"تعديل عملية"_s);
    QCOMPARE(Form18->BitBtn2->text(), u"تحويلات"_s);
    QVERIFY(Form18->RadioButton4->isEnabled() && Form18->BitBtn2->isEnabled() && Form18->BitBtn8->isEnabled());
}

void TstForm18::fitsTheScreen()
{
    open18();
    Form18->resize(Form18->sizeHint().expandedTo(Form18->size()));
    QVERIFY2(Form18->width() <= 1366 && Form18->height() <= 768 - 40,
             qPrintable(u"%1x%2"_s.arg(Form18->width()).arg(Form18->height())));
    for (QWidget* w : {static_cast<QWidget*>(Form20), static_cast<QWidget*>(Form43)})
        QVERIFY(w->width() <= 1366 && w->height() <= 768 - 40);
    const QString shots = qEnvironmentVariable("QASREL_SCREENSHOTS");
    if (!shots.isEmpty()) {
        Form18->grab().save(shots + u"/Form18.png"_s);
        Form20->grab().save(shots + u"/Form20.png"_s);
        Form43->grab().save(shots + u"/Form43.png"_s);
    }
}

// The lists of the revenue boxes (pick-only) and of the expense boxes (editable, made pick-only
// while typed into) show their items from the right edge, in the program's style.
void TstForm18::listsReadFromTheRight()
{
    open18();
    Form18->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form18));
    for (QComboBox* c : {Form18->ComboBox1, Form18->ComboBox4, Form18->ComboBox2, Form18->ComboBox3,
                         Form18->ComboBox5}) {
        for (bool pickOnly : {false, true}) {
            c->setEditable(!pickOnly && c != Form18->ComboBox1 && c != Form18->ComboBox4);
            c->showPopup();
            QTRY_VERIFY(c->view()->isVisible());
            QWidget* surface = c->view()->viewport();
            // A row that is not the current one, drawn without the highlight.
            const QRect line = c->view()->visualRect(c->model()->index(1, 0)).intersected(surface->rect());
            const QImage image = surface->grab().toImage();
            c->hidePopup();
            const auto [first, last] = testui::inkColumns(image, line);
            QVERIFY2(first >= 0, qPrintable(c->objectName()));
            QVERIFY2(line.right() - last < 20 && first > line.center().x(),
                     qPrintable(u"%1: drawn from %2 to %3 in %4 pixels"_s.arg(c->objectName()).arg(first).arg(last)
                                    .arg(line.width())));
        }
    }
    for (QComboBox* c : {Form18->ComboBox2, Form18->ComboBox3, Form18->ComboBox5})
        c->setEditable(true);
}
