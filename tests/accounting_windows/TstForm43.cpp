// The off-budget accounts window: its tool bar, the unbound account box and date picker, and
// the four-page document.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"
#include "accounting/Unit43.h"

#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"

#include "tests/common/GivenTexts.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Tests the off-budget accounts window by driving its controls as a user would and reading the HSP
// table back with SQL. Each test starts from a fresh desk `d` that init creates and cleanup checks
// and drops. open43 reaches the window through the situation window, and addItem fills one item
// through the same controls. Saved rows are compared as pipe-joined text from items(), and message
// boxes are checked through `d->boxes`.
std::unique_ptr<desk::Desk> d;
// The situation date: every date the test leaves unset falls back to it, as the check on the saved
// date in amountWithAThirdDecimalRefused shows, and the printed title and signing line show it as
// 31-03-2025.
const QDate kSituation(2025, 3, 31);

// The situation window must have its dates and be activated before RadioButton3 is clicked,
// because ticking that option is what opens Form43; Form43 is then activated itself.
void open43()
{
    Form18->setDates(kSituation);
    Form18->runActivation();
    Form18->RadioButton3->click();
    Form43->runActivation();
}

void addItem(const QString& account, const QDate& year, const QString& receipt, const QString& amount,
             const QString& designation, const QString& remark)
{
    // ToolButton19 starts a new item; the account and the date sit in unbound controls, so they
    // are set directly, while the four DBEdits are typed into. ToolButton2 then saves.
    Form43->ToolButton19->click();
    desk::pick(Form43->ComboBox1, account);
    Form43->DateTimePicker1->setDate(year);
    desk::type(Form43->DBEdit4, receipt);
    desk::type(Form43->DBEdit1, amount);
    desk::type(Form43->DBEdit2, designation);
    desk::type(Form43->DBEdit3, remark);
    Form43->ToolButton2->click();
}

QStringList items()
{
    QStringList out;
    // Rows come back in rowid order, which is the insertion order. substr keeps the first ten
    // characters of Annee, the yyyy-MM-dd part, and Montant is read as the raw stored integer.
    db::Statement st(
        *d->dm().ADOconnection1,
        u"SELECT \"Nom_chap\",\"Designation\",\"N°_Quit\",substr(\"Annee\",1,10),\"Montant\",\"Obs\" "
        "FROM \"HSP\" ORDER BY rowid"_s);
    // The chained arg calls fill %1 to %4 with the four texts, then %5 with the amount and %6 with
    // the remark, so each row gives six fields joined by pipes.
    while (st.step())
        out << u"%1|%2|%3|%4|%5|%6"_s.arg(st.textValue(0), st.textValue(1), st.textValue(2), st.textValue(3))
                   .arg(st.int64(4))
                   .arg(st.textValue(5));
    return out;
}

} // namespace

void TstForm43::init()
{
    // Each test gets its own desk, so no rows or window state carry over from one test to the
    // next.
    d = std::make_unique<desk::Desk>();
}

void TstForm43::cleanup()
{
    // Captured documents are checked while the desk still exists; resetting `d` first would lose
    // what they depend on.
    desk::checkCapturedDocuments();
    d.reset();
}

void TstForm43::addChangeSaveCancelDelete()
{
    open43();
    QCOMPARE(Form43->windowTitle(), u"حسابات خارج الميزانية"_s);
    QCOMPARE(Form43->ComboBox1->currentText(), u"511"_s);
    QCOMPARE(Form43->DateTimePicker1->date(), kSituation);
    QVERIFY(!Form43->DBEdit1->isEnabled());
    QVERIFY(d->sounds.played.count(u"REMINDER.WAV"_s) == 1); // the situation window's only

    addItem(u"512"_s, QDate(2023, 6, 1), u"Q-9"_s, u"1500"_s, u"مبالغ منحة"_s, u"في الانتظار"_s);
    addItem(u"511"_s, QDate(2024, 2, 3), u"Q-12"_s, u"250.5"_s, u"مبلغ مرفوض"_s, QString());
    // The amount is stored at four decimal places: 1500 becomes 1500 × 10000 = 15000000, and 250.5
    // becomes 2505000. An empty remark comes back as an empty last field.
    QCOMPARE(items(), (QStringList{u"512|مبالغ منحة|Q-9|2023-06-01|15000000|في الانتظار"_s,
                                   u"511|مبلغ مرفوض|Q-12|2024-02-03|2505000|"_s}));
    // After a save the window is back to browsing: the bound boxes are locked and the account box
    // is editable again, unlike during an edit.
    QVERIFY(!Form43->DBEdit2->isEnabled());
    QVERIFY(Form43->ComboBox1->isEditable());

    // Browsing shows each row's account and date in the unbound controls.
    Form43->ToolButton10->click();
    // ToolButton10 lands on the first row and ToolButton16 on the second, and each move refreshes
    // the unbound account box and date picker from the current row.
    QCOMPARE(Form43->ComboBox1->currentText(), u"512"_s);
    QCOMPARE(Form43->DateTimePicker1->date(), QDate(2023, 6, 1));
    Form43->ToolButton16->click();
    QCOMPARE(Form43->ComboBox1->currentText(), u"511"_s);
    QCOMPARE(Form43->DateTimePicker1->date(), QDate(2024, 2, 3));
    ui::DBGrid* grid = Form43->DBGrid8;
    // Clicking column 1 of grid row 0 must also bring the unbound account box back to that row's
    // account, 512.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    QCOMPARE(Form43->ComboBox1->currentText(), u"512"_s);

    // Change the first item, then a change cancelled.
    Form43->ToolButton1->click();
    QVERIFY(!Form43->ToolButton1->isEnabled());
    // While a change is open the change button is disabled and the account box is no longer
    // editable.
    QVERIFY(!Form43->ComboBox1->isEditable());
    desk::pick(Form43->ComboBox1, u"513"_s);
    Form43->DBEdit3->selectAll();
    desk::type(Form43->DBEdit3, u"تم"_s);
    Form43->ToolButton2->click();
    QCOMPARE(items().first(), u"513|مبالغ منحة|Q-9|2023-06-01|15000000|تم"_s);
    Form43->ToolButton1->click();
    desk::pick(Form43->ComboBox1, u"511"_s);
    desk::type(Form43->DBEdit2, u" خطأ"_s);
    // ToolButton22 cancels the open change: the stored row keeps 513 and its remark, the account
    // box shows 513 again, not the picked 511, and the change button comes back.
    Form43->ToolButton22->click();
    QCOMPARE(items().first(), u"513|مبالغ منحة|Q-9|2023-06-01|15000000|تم"_s);
    QCOMPARE(Form43->ComboBox1->currentText(), u"513"_s);
    QVERIFY(Form43->ToolButton1->isEnabled());

    // Delete: at once, without a question.
    Form43->ToolButton20->click();
    // An empty list of box texts proves that no question was asked before the row was removed.
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(items().size(), 1);

    // Closing unticks the situation window's option.
    QVERIFY(Form18->RadioButton3->isChecked());
    Form43->BitBtn4->click();
    QVERIFY(!Form18->RadioButton3->isChecked());
}

// The add or change button clicked while the grid has the focus (a row just clicked in it): the
// item typed is a new row, or the row clicked changed; every other row is left as it was.
void TstForm43::addWhileTheGridHasTheFocus_data()
{
    // The row flag picks which button is clicked: true for the add button, false for the change
    // button.
    QTest::addColumn<bool>("added");
    QTest::newRow("add") << true;
    QTest::newRow("change") << false;
}

void TstForm43::addWhileTheGridHasTheFocus()
{
    QFETCH(bool, added);
    open43();
    addItem(u"512"_s, QDate(2023, 6, 1), u"Q-9"_s, u"1500"_s, u"مبالغ منحة"_s, u"في الانتظار"_s);
    addItem(u"511"_s, QDate(2024, 2, 3), u"Q-12"_s, u"250"_s, u"تسبيق"_s, QString());
    QStringList expected = items();
    // The window must really be active, or the mouse click would not give the grid the focus that
    // this test depends on.
    Form43->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form43));
    ui::DBGrid* grid = Form43->DBGrid8;
    // Row 1 is the second item, 511, so a change rewrites the last row of the expected list.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    QVERIFY(grid->hasFocus());
    // The buttons are clicked with the mouse rather than click(), so the focus leaves the grid
    // just as it would for a user.
    QTest::mouseClick(added ? Form43->ToolButton19 : Form43->ToolButton1, Qt::LeftButton);
    desk::pick(Form43->ComboBox1, u"513"_s);
    Form43->DateTimePicker1->setDate(QDate(2024, 9, 1));
    // The boxes are selected first, so that during a change the typed text replaces the clicked
    // row's values instead of adding to them.
    for (ui::DBEdit* box : {Form43->DBEdit4, Form43->DBEdit1, Form43->DBEdit2})
        box->selectAll();
    desk::type(Form43->DBEdit4, u"Q-30"_s);
    desk::type(Form43->DBEdit1, u"5000"_s);
    desk::type(Form43->DBEdit2, u"تسبيقات على الأجور"_s);
    QTest::mouseClick(Form43->ToolButton2, Qt::LeftButton);
    QCOMPARE(d->boxes.texts(), QStringList());
    // 5000 is stored as 50000000, and the remark stays empty because it is never typed.
    const QString item = u"513|تسبيقات على الأجور|Q-30|2024-09-01|50000000|"_s;
    if (added)
        expected << item;
    else
        expected.last() = item;
    QCOMPARE(items(), expected);
}

void TstForm43::deleteOnEmptyTableAndWhileAdding()
{
    open43();
    // Deleting on an empty table neither raises a box nor writes a row.
    Form43->ToolButton20->click(); // nothing to delete
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(items(), QStringList());
    Form43->ToolButton19->click();
    desk::type(Form43->DBEdit2, u"جديد"_s);
    // While a new row is being entered, delete throws that row away instead of storing it, and the
    // table returns to Browse.
    Form43->ToolButton20->click(); // drops the new row
    QCOMPARE(items(), QStringList());
    QCOMPARE(d->dm().ADOTableHSP->State(), db::TableObject::DataSetState::Browse);
    Form43->ToolButton22->click(); // cancel while browsing changes nothing
    QCOMPARE(d->boxes.texts(), QStringList());
}

// The amount box is bound to the item's amount: an amount with a third decimal is refused with
// its message at the save, nothing is stored, and the entry stays open to be mended.
void TstForm43::amountWithAThirdDecimalRefused()
{
    open43();
    Form43->ToolButton19->click();
    desk::pick(Form43->ComboBox1, u"512"_s);
    desk::type(Form43->DBEdit4, u"Q-9"_s);
    // The amount has three decimals, one more than the two the message allows.
    desk::type(Form43->DBEdit1, u"1500.005"_s);
    desk::type(Form43->DBEdit2, u"مبالغ منحة"_s);
    Form43->ToolButton2->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : 1500.005"_s});
    QCOMPARE(items(), QStringList());
    // After the refusal the amount box stays enabled and keeps the text as typed, so the entry can
    // be mended.
    QVERIFY(Form43->DBEdit1->isEnabled());
    QCOMPARE(Form43->DBEdit1->text(), u"1500.005"_s);

    // The refusal message is cleared, so the next check sees only what the second save shows.
    d->boxes.clear();
    Form43->DBEdit1->selectAll();
    desk::type(Form43->DBEdit1, u"1500.05"_s);
    Form43->ToolButton2->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    // No date was set, so the saved date is the situation date; 1500.05 becomes 15000500.
    QCOMPARE(items(), QStringList{u"512|مبالغ منحة|Q-9|%1|15000500|"_s.arg(kSituation.toString(u"yyyy-MM-dd"_s))});
    QVERIFY(!Form43->DBEdit1->isEnabled());
}

void TstForm43::printedBalances_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("pasted");
    // When `said` is empty the row must be stored with the value in `stored`; otherwise `said` is
    // the first expected message and `stored` stays empty.
    QTest::addColumn<QString>("said"); // empty: stored
    QTest::addColumn<QString>("stored");
    const QString notAnAmount = u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : "_s;
    // The thousands comma is accepted only in printed groups of three: 1,250.50 is stored as
    // 12505000, while 1,5 is refused as a decimal comma.
    QTest::newRow("as printed") << u"1,500.00"_s << false << QString() << u"15000000"_s;
    QTest::newRow("as printed, with centimes") << u"1,250.50"_s << false << QString() << u"12505000"_s;
    QTest::newRow("as printed, pasted") << u"1,250.50"_s << true << QString() << u"12505000"_s;
    QTest::newRow("a decimal comma") << u"1,5"_s << false << notAnAmount + u"1,5"_s << QString();
    QTest::newRow("an exponent") << u"1e3"_s << false << notAnAmount + u"1e3"_s << QString();
    QTest::newRow("an exponent, pasted") << u"1e3"_s << true << notAnAmount + u"1e3"_s << QString();
    QTest::newRow("letters") << u"abc"_s << false << notAnAmount + u"abc"_s << QString();
    QTest::newRow("Arabic-Indic digits") << u"١٥٠٠"_s << false << notAnAmount + u"١٥٠٠"_s << QString();
}

// The balance of an off-budget item is typed as the bursar sees it printed, with the groups of
// three: stored to the centime. Any other text is refused in the program's words and the item
// waits, as typed, to be mended.
void TstForm43::printedBalances()
{
    QFETCH(QString, amount);
    QFETCH(bool, pasted);
    QFETCH(QString, said);
    QFETCH(QString, stored);
    open43();
    Form43->ToolButton19->click();
    desk::pick(Form43->ComboBox1, u"512"_s);
    desk::type(Form43->DBEdit4, u"Q-9"_s);
    // The amount box gets the focus before the amount goes in, in both the typed and the pasted
    // branch.
    Form43->DBEdit1->setFocus();
    if (pasted)
        desk::pasteWithKeys(Form43->DBEdit1, amount);
    else
        desk::type(Form43->DBEdit1, amount);
    desk::type(Form43->DBEdit2, u"مبالغ منحة"_s);
    Form43->ToolButton2->click();
    if (said.isEmpty()) {
        QCOMPARE(d->boxes.texts(), QStringList());
        QCOMPARE(items(), QStringList{u"512|مبالغ منحة|Q-9|%1|%2|"_s.arg(kSituation.toString(u"yyyy-MM-dd"_s), stored)});
        return;
    }
    // Only the first box must match; on failure every box text is printed, joined with " | ".
    QVERIFY2(!d->boxes.texts().isEmpty() && d->boxes.texts().first() == said,
             qPrintable(d->boxes.texts().join(u" | "_s)));
    // None of the boxes may carry the text "n'est pas", so a refusal is shown only in the
    // program's own wording.
    for (const QString& t : d->boxes.texts())
        QVERIFY2(!t.contains(u"n'est pas"_s), qPrintable(t));
    // A refused amount leaves the table empty and the entry open.
    QCOMPARE(items(), QStringList());
    QVERIFY(Form43->DBEdit1->isEnabled());
}

void TstForm43::saveWhileBrowsing()
{
    // A row is written straight into HSP before the window opens, so there is something to browse.
    d->books.exec(
        u"INSERT INTO \"HSP\" (\"Nom_chap\",\"Designation\",\"Montant\") VALUES ('511','قديم',100)"_s);
    open43();
    const QStringList before = items();
    // Saving with no add or change open shows only the given notEditing text, keeps the boxes
    // locked and leaves the stored rows as they were.
    Form43->ToolButton2->click();
    QCOMPARE(d->boxes.texts(),
             QStringList{giventexts::given(u"notEditing"_s)});
    QVERIFY(!Form43->DBEdit2->isEnabled());
    QCOMPARE(items(), before);
}

void TstForm43::printedAccounts()
{
    // Opening off-budget balances 511: 1,000, 512: 200, 513: 0; the year's 511 receipt 50 and
    // 513 payment 30 (after the situation date: left out); 512 payment 20.
    d->books.opening(0, 0, 0, 1000, 200, 0);
    d->books.revenue({50, QDate(2025, 2, 1), books::cash(), u"الباب 511"_s});
    d->books.expense({20, QDate(2025, 2, 1), books::cash(), u"الباب 512"_s});
    d->books.expense({30, QDate(2025, 4, 1), books::cash(), u"الباب 513"_s});
    // Inserts an item directly: the year is stored as a midnight date-time, the amount goes
    // through the currency conversion, and every receipt number is 'Q'.
    const auto item = [](const QString& account, const QString& designation, const QDate& year, double amount,
                         const QString& remark) {
        d->books.exec(
            u"INSERT INTO \"HSP\" (\"Nom_chap\",\"Designation\",\"Annee\",\"Montant\",\"Obs\",\"N°_Quit\") "
            "VALUES (?,?,?,?,?,'Q')"_s,
            {account, designation, QDateTime(year, QTime(0, 0)),
             db::currencyValue(text::Currency::fromDouble(amount)), remark});
    };
    item(u"511"_s, u"كفالة سنة 2022 طويلة التعيين لتملأ أكثر من سطر في خانة التعيين"_s, QDate(2022, 5, 4),
         600, u"أ"_s);
    item(u"511"_s, u"مبلغ مرفوض"_s, QDate(2023, 1, 9), 400, QString());
    item(u"512"_s, u"هذه السنة"_s, QDate(2025, 1, 15), 200, u"جديد"_s);
    // The books are reopened after the direct inserts and before the window is opened.
    d->books.reopen();
    open43();
    Form43->BitBtn2->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const auto sheets = desk::sheetsOf(report::Capture::documents().front());
    QCOMPARE(int(sheets.size()), 4);
    const desk::SheetTexts& s = sheets[0];
    QCOMPARE(desk::textOf(s, u"memo71"_s), u"أرصدة حسابات خارج الميزانية الموقوفة إلى غاية 31-03-2025"_s);
    QCOMPARE(desk::textOf(s, u"memo6"_s), u" حرر بـ تلمسان في: 31-03-2025"_s);
    // Only the 511 items from before the situation year, 2022 and 2023, are listed, each on its
    // own line.
    QCOMPARE(desk::textOf(s, u"Year511"_s), u"2022\\n2023"_s);
    QCOMPARE(desk::textOf(s, u"Des512"_s), QString()); // an item of the situation year
    QCOMPARE(desk::textOf(s, u"Sum511_2"_s), u"1,000.00"_s);
    QCOMPARE(desk::textOf(s, u"Sum511_3"_s), u"50.00"_s);
    // 511 gives its opening 1,000 plus the receipt 50 = 1,050. 512 gives 200 − 20 = 180. 513 stays
    // at 0, because its payment of 30 comes after 31-03-2025. The total is 1,050 + 180 + 0 =
    // 1,230.
    QCOMPARE(desk::textOf(s, u"Sum511_5"_s), u"1,050.00"_s);
    QCOMPARE(desk::textOf(s, u"Sum512_5"_s), u"180.00"_s);
    QCOMPARE(desk::textOf(s, u"Sum513_4"_s), u"0.00"_s);
    QCOMPARE(desk::textOf(s, u"SumTotal_5"_s), u"1,230.00"_s);
    // Pages 2 to 4: every item of the account, whatever its year, and the total.
    QCOMPARE(desk::textsOf(sheets[1], u"Item511Montant"_s), (QStringList{u"600.00"_s, u"400.00"_s}));
    // The items of page 2 total 600 + 400 = 1,000.
    QCOMPARE(desk::textOf(sheets[1], u"Total511"_s), u"1,000.00"_s);
    QCOMPARE(desk::textsOf(sheets[2], u"Item512Designation"_s), QStringList{u"هذه السنة"_s});
    QCOMPARE(desk::textOf(sheets[3], u"Total513"_s), u"0.00"_s);
    // Printing must not leave the HSP table filtered behind it.
    QVERIFY(!d->dm().ADOTableHSP->Filtered());
    desk::keepPdf(u"offbudget"_s);
}
