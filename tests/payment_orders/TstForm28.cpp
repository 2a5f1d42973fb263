// The payment orders window driven as the bursar drives it: tool buttons, picked lists, typed
// fields, clicks in the grid and on its titles, scripted boxes; then the table read back.
#include "Orders.h"
#include "TstOrders.h"

#include "accounting/OperationNames.h"
#include "accounting/PaymentOrders.h"
#include "accounting/Unit18.h"
#include "accounting/Unit28.h"

#include "core/data/ModeFlags.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/report/Capture.h"
#include "tests/common/KillAtWrite.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
namespace orders = accounting::orders;
using orders_fixture::Order;

namespace {

std::unique_ptr<orders_fixture::Bench> b;
const QString kCh1 = u"ف1-ب1"_s;
const QString kCh7 = u"ف1-ب7"_s;
const QString kNotice = u" لا يمكنك تسديد هذه النفقة ، لأن الإعتماد المتبقي هو "_s;

void open28()
{
    Form28->showModal(); // the scripted boxes let it return at once, shown
    Form28->activateWindow();
    if (!QTest::qWaitForWindowActive(Form28))
        qWarning("the orders window did not become active");
    QCoreApplication::processEvents();
}

db::TableObject& mondat()
{
    return *b->dm().Mondat;
}

// Starts a new order and fills its fields (the amount last, the focus left in it).
void addOrder(const QString& chapter, const QString& article, const QString& amount,
              const QString& supplier = u"A"_s)
{
    Form28->ToolButton12->click();
    desk::pick(Form28->ComboBox1, chapter);
    desk::pick(Form28->ComboBox2, article);
    orders_fixture::typeInto(Form28->Edit5, u"لوازم مكتبية"_s);
    Form28->ComboBox4->setEditText(supplier);
    desk::pick(Form28->ComboBox3, accounting::names::treasury());
    orders_fixture::clearAndType(Form28->Edit6, amount);
}

QStringList texts()
{
    return b->desk.boxes.texts();
}

} // namespace

void TstForm28::init()
{
    b = std::make_unique<orders_fixture::Bench>();
    b->credit(kCh1, u"1"_s, 1000);
}

void TstForm28::cleanup()
{
    b.reset();
}

void TstForm28::numberingAndDuplicates()
{
    open28();
    Form28->ToolButton12->click();
    QCOMPARE(Form28->Edit1->text(), u"1"_s);
    QVERIFY(!Form28->DBGrid1->isEnabled());
    QVERIFY(Form28->ToolButton14->isEnabled());
    Form28->ToolButton16->click();

    b->order({7, kCh1, u"1"_s, u"A"_s, 10});
    b->order({3, kCh1, u"1"_s, u"B"_s, 10});
    open28();
    // Sorted by supplier descending, the last row is order 7's: still 8.
    orders_fixture::clickTitle(u"Fourn"_s);
    orders_fixture::clickTitle(u"Fourn"_s);
    Form28->ToolButton12->click();
    QCOMPARE(Form28->Edit1->text(), u"8"_s);
    Form28->ToolButton16->click();
    // Under a search that shows only order 3.
    Form28->ToolButton1->click();
    desk::type(Form28->Edit1, u"3"_s);
    QCOMPARE(mondat().RecordCount(), 1);
    Form28->ToolButton12->click();
    QCOMPARE(Form28->Edit1->text(), u"8"_s);

    // A used number typed over the proposal is refused at save, the mode kept.
    desk::pick(Form28->ComboBox1, kCh1);
    desk::pick(Form28->ComboBox2, u"1"_s);
    desk::pick(Form28->ComboBox3, accounting::names::treasury());
    orders_fixture::clearAndType(Form28->Edit6, u"5"_s);
    Form28->Edit1->setEnabled(true);
    Form28->Edit1->setText(u"7"_s);
    Form28->ToolButton14->click();
    QCOMPARE(texts(), QStringList{given(u"orderNumberInUse"_s)});
    QCOMPARE(b->desk.boxes.shown().back().kind, ui::BoxKind::Warning);
    QVERIFY(Form28->Edit1->text().isEmpty());
    QVERIFY(Form28->OrderAddMode);
    QCOMPARE(orders_fixture::orderRows(*b).size(), 2);

    // Leaving the number field on a used number says so too.
    b->desk.boxes.clear();
    orders_fixture::typeInto(Form28->Edit1, u"3"_s);
    Form28->Edit5->setFocus();
    QCOMPARE(texts(), QStringList{given(u"orderNumberInUse"_s)});
    QVERIFY(Form28->Edit1->text().isEmpty());
}

void TstForm28::creditAtSave_data()
{
    // Credits: ف1-ب1 article 1 1,000.00, ف1-ب7 article 1 300.00. Existing orders: N° 1 (400.00)
    // and N° 2 (600.00) on the first, N° 3 (250.00) on the second.
    QTest::addColumn<int>("change"); // 0 adds, else the order changed
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("notice"); // empty: accepted
    QTest::newRow("add within the credit") << 0 << kCh7 << u"1"_s << u"10"_s << QString();
    QTest::newRow("add at the credit") << 0 << kCh7 << u"1"_s << u"50"_s << QString();
    QTest::newRow("add above the credit") << 0 << kCh7 << u"1"_s << u"50.01"_s << u"50.00"_s;
    QTest::newRow("add on a full article") << 0 << kCh1 << u"1"_s << u"0.01"_s << u"0.00"_s;
    QTest::newRow("change at its own amount") << 1 << kCh1 << u"1"_s << u"400"_s << QString();
    QTest::newRow("change a centime above") << 1 << kCh1 << u"1"_s << u"400.01"_s << u"400.00"_s;
    QTest::newRow("change lowering it") << 2 << kCh1 << u"1"_s << u"100"_s << QString();
    QTest::newRow("moved onto the full article") << 3 << kCh1 << u"1"_s << u"250"_s << u"0.00"_s;
    QTest::newRow("article without a row") << 0 << kCh1 << u"/"_s << u"5"_s << u"0.00"_s;
    QTest::newRow("off-budget 512") << 0 << u"الباب 512"_s << u"/"_s << u"99999"_s << QString();
}

void TstForm28::creditAtSave()
{
    QFETCH(int, change);
    QFETCH(QString, chapter);
    QFETCH(QString, article);
    QFETCH(QString, amount);
    QFETCH(QString, notice);
    b->credit(kCh7, u"1"_s, 300);
    // (Stored with their payment mode, as an order is saved.)
    const QString mode = accounting::names::treasury();
    b->order({1, kCh1, u"1"_s, u"A"_s, 400, 0, {}, {2025, 3, 10}, mode});
    b->order({2, kCh1, u"1"_s, u"B"_s, 600, 0, {}, {2025, 3, 10}, mode});
    b->order({3, kCh7, u"1"_s, u"A"_s, 250, 0, {}, {2025, 3, 10}, mode});
    const QStringList before = orders_fixture::orderRows(*b);
    open28();
    if (change == 0) {
        addOrder(chapter, article, amount);
    } else {
        orders_fixture::clickCell(change, u"Fourn"_s);
        Form28->ToolButton11->click();
        QVERIFY(Form28->OrderEditMode);
        desk::pick(Form28->ComboBox1, chapter);
        desk::pick(Form28->ComboBox2, article);
        orders_fixture::clearAndType(Form28->Edit6, amount);
    }
    // The save is clicked with the focus still in the amount field.
    QVERIFY(Form28->Edit6->hasFocus());
    Form28->ToolButton14->click();
    if (notice.isEmpty()) {
        QCOMPARE(texts(), QStringList());
        QVERIFY(!Form28->OrderAddMode && !Form28->OrderEditMode);
        QCOMPARE(orders_fixture::orderRows(*b).size(), change == 0 ? 4 : 3);
    } else {
        QCOMPARE(texts(), QStringList{kNotice + notice + u" دج"_s});
        QCOMPARE(b->desk.boxes.shown().back().kind, ui::BoxKind::Notice);
        QCOMPARE(Form28->Edit6->text(), u"0"_s);
        QVERIFY(Form28->Edit6->hasFocus());
        QVERIFY(Form28->OrderAddMode || Form28->OrderEditMode);
        QCOMPARE(orders_fixture::orderRows(*b), before);
    }
}

void TstForm28::creditOnLeavingTheAmount()
{
    b->order({1, kCh1, u"1"_s, u"A"_s, 900});
    b->order({2, kCh7, u"1"_s, u"A"_s, 10});
    open28();
    // A search narrowing the grid to order 2 leaves the committed amount whole.
    Form28->ToolButton1->click();
    desk::type(Form28->Edit1, u"2"_s);
    Form28->DBGrid1->setFocus();
    QCOMPARE(mondat().RecordCount(), 1);
    addOrder(kCh1, u"1"_s, u"150"_s);
    Form28->Edit7->setFocus(); // leaving the amount
    QCOMPARE(texts(), QStringList{kNotice + u"100.00 دج"_s});
    QCOMPARE(Form28->Edit4->text(), u"900"_s);
    QCOMPARE(Form28->Edit6->text(), u"0"_s);
    QVERIFY(Form28->Edit6->hasFocus());
    // Within the credit nothing is said.
    b->desk.boxes.clear();
    orders_fixture::clearAndType(Form28->Edit6, u"100"_s);
    Form28->Edit7->setFocus();
    QCOMPARE(texts(), QStringList());
}

// An order's amounts are dinars and centimes: a third decimal in the gross or the withheld
// amount is refused with its message, on leaving the amount and at the save; the order waits,
// as typed, to be mended.
void TstForm28::amountsWithAThirdDecimal()
{
    const QString refusal = u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : "_s;
    open28();
    addOrder(kCh1, u"1"_s, u"10.005"_s);
    Form28->Edit7->setFocus(); // leaving the amount
    QCOMPARE(texts(), QStringList{refusal + u"10.005"_s});
    QCOMPARE(Form28->Edit6->text(), u"10.005"_s);
    b->desk.boxes.clear();
    Form28->ToolButton14->click();
    QCOMPARE(texts(), QStringList{refusal + u"10.005"_s});
    QVERIFY(Form28->OrderAddMode);
    QCOMPARE(orders_fixture::orderRows(*b), QStringList());

    b->desk.boxes.clear();
    orders_fixture::clearAndType(Form28->Edit6, u"10.01"_s);
    orders_fixture::clearAndType(Form28->Edit7, u"0.125"_s);
    Form28->ToolButton14->click();
    QCOMPARE(texts(), QStringList{refusal + u"0.125"_s});
    QCOMPARE(orders_fixture::orderRows(*b), QStringList());

    b->desk.boxes.clear();
    orders_fixture::clearAndType(Form28->Edit7, u"0.13"_s);
    Form28->ToolButton14->click();
    QCOMPARE(texts(), QStringList());
    QCOMPARE(orders_fixture::orderRows(*b), QStringList{u"1|ف1-ب1|1|10.01|0.13|9.88|0"_s});
    QCOMPARE(b->desk.books.scalar(u"SELECT \"Montant_F\" FROM \"Mondat\""_s).toDouble(), 9.88);
}

// What is withheld comes out of the gross amount: more than the gross, or below zero, is refused
// at the save with its message, nothing stored, the order waiting as typed; all of the gross
// withheld (a net of 0) is taken.
void TstForm28::withheldWithinTheGross_data()
{
    QTest::addColumn<QString>("withheld");
    QTest::addColumn<QString>("said"); // empty: stored
    QTest::addColumn<QString>("row");
    QTest::newRow("above the gross") << u"600"_s << given(u"withheldAboveGross"_s) << QString();
    QTest::newRow("a centime above the gross") << u"500.01"_s << given(u"withheldAboveGross"_s) << QString();
    QTest::newRow("below zero")
        << u"-100"_s
        << given(u"outsideDomain"_s, u"المبلغ المحسوم"_s,
                 given(u"domainAmount"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, given(u"domainTwoDecimals"_s)),
                 u"-100"_s)
        << QString();
    QTest::newRow("the whole gross") << u"500"_s << QString() << u"1|ف1-ب1|1|500.00|500.00|0.00|0"_s;
}

void TstForm28::withheldWithinTheGross()
{
    QFETCH(QString, withheld);
    QFETCH(QString, said);
    QFETCH(QString, row);
    open28();
    addOrder(kCh1, u"1"_s, u"500"_s);
    orders_fixture::clearAndType(Form28->Edit7, withheld);
    b->desk.boxes.clear();
    Form28->ToolButton14->click();
    if (said.isEmpty()) {
        QCOMPARE(texts(), QStringList());
        QCOMPARE(orders_fixture::orderRows(*b), QStringList{row});
        return;
    }
    QCOMPARE(texts(), QStringList{said});
    QCOMPARE(orders_fixture::orderRows(*b), QStringList());
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Mondat\""_s).toInt(), 0);
    QVERIFY(Form28->OrderAddMode);
    QCOMPARE(Form28->Edit7->text(), withheld);
}

// The gross and the amount withheld are typed as the bursar sees them printed: with the groups
// of three they are stored; any other text is refused in the program's words, typed or pasted,
// and nothing is stored.
void TstForm28::printedAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("withheld");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("said"); // empty: stored
    QTest::addColumn<QString>("row");
    const QString notAnAmount = u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : "_s;
    QTest::newRow("printed") << u"1,500.00"_s << u"1,250.50"_s << false << QString()
                             << u"1|ف1-ب1|1|1500.00|1250.50|249.50|0"_s;
    QTest::newRow("printed, pasted") << u"1,500.00"_s << u"0"_s << true << QString()
                                     << u"1|ف1-ب1|1|1500.00|0.00|1500.00|0"_s;
    QTest::newRow("a decimal comma") << u"1,5"_s << u"0"_s << false << notAnAmount + u"1,5"_s << QString();
    QTest::newRow("an exponent pasted") << u"1e3"_s << u"0"_s << true << given(u"digitsOnly"_s) << QString();
    QTest::newRow("letters pasted") << u"abc"_s << u"0"_s << true << given(u"digitsOnly"_s) << QString();
    QTest::newRow("Arabic-Indic digits typed") << u"١٥٠٠"_s << u"0"_s << false << given(u"digitsOnly"_s) << QString();
}

void TstForm28::printedAmounts()
{
    QFETCH(QString, amount);
    QFETCH(QString, withheld);
    QFETCH(bool, pasted);
    QFETCH(QString, said);
    QFETCH(QString, row);
    b->credit(kCh1, u"1"_s, 5000);
    open28();
    addOrder(kCh1, u"1"_s, QString());
    b->desk.boxes.clear();
    if (pasted) {
        QGuiApplication::clipboard()->setText(amount);
        Form28->Edit6->setFocus();
        Form28->Edit6->selectAll();
        QTest::keyClick(Form28->Edit6, Qt::Key_V, Qt::ControlModifier);
    } else {
        orders_fixture::clearAndType(Form28->Edit6, amount);
    }
    orders_fixture::clearAndType(Form28->Edit7, withheld);
    Form28->ToolButton14->click();
    if (said.isEmpty()) {
        QCOMPARE(texts(), QStringList());
        QCOMPARE(orders_fixture::orderRows(*b), QStringList{row});
        return;
    }
    QVERIFY2(!texts().isEmpty() && texts().first() == said, qPrintable(texts().join(u" | "_s)));
    for (const QString& t : texts())
        QVERIFY2(!t.contains(u"n'est pas"_s), qPrintable(t));
    QCOMPARE(orders_fixture::orderRows(*b), QStringList());
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Mondat\""_s).toInt(), 0);
}

void TstForm28::addedOrderIsStoredAndShown()
{
    b->supplier({u"SARL A"_s});
    b->order({4, kCh7, u"1"_s, u"SARL A"_s, 10, 0, u"C-1"_s});
    open28();
    QCOMPARE(Form28->ComboBox4->count(), 1);
    addOrder(kCh1, u"1"_s, u"1000"_s, u"SARL A"_s);
    orders_fixture::clearAndType(Form28->Edit7, u"200.5"_s);
    Form28->Memo1->setPlainText(u"فاتورة 12"_s);
    orders_fixture::clearAndType(Form28->Edit8, u"2"_s);
    orders_fixture::typeInto(Form28->Edit9, u"C-'7"_s);
    // Enter in the supplier box saves.
    Form28->ComboBox4->setFocus();
    QTest::keyClick(Form28->ComboBox4, Qt::Key_Return);
    QCOMPARE(texts(), QStringList());
    QCOMPARE(orders_fixture::orderRows(*b).last(), u"5|ف1-ب1|1|1000.00|200.50|799.50|0"_s);
    QCOMPARE(b->desk.books.scalar(u"SELECT \"Num_Cheq\" FROM \"Mondat\" WHERE \"N°\"=5"_s).toString(),
             u"C-'7"_s);
    // The grid stands on the new order and the fields show it.
    QCOMPARE(mondat().FieldByName(u"N°"_s)->AsInteger(), 5);
    QCOMPARE(Form28->Edit1->text(), u"5"_s);
    QCOMPARE(Form28->Edit6->text(), u"1000.00"_s);
    QCOMPARE(Form28->Memo1->toPlainText(), u"فاتورة 12"_s);
    QVERIFY(Form28->DBGrid1->isEnabled());
    QVERIFY(!Form28->Edit6->isEnabled());
    QVERIFY(!Form28->ToolButton14->isEnabled());

    // Saving with no article refuses and keeps the mode.
    Form28->ToolButton12->click();
    Form28->ToolButton14->click();
    QCOMPARE(texts(), QStringList{given(u"fillFields"_s)});
    QVERIFY(Form28->OrderAddMode);
    QVERIFY(Form28->ComboBox2->hasFocus());
}

void TstForm28::changeWritesTheRememberedOrder()
{
    const QString mode = accounting::names::treasury();
    b->order({1, kCh1, u"1"_s, u"A"_s, 100, 0, {}, {2025, 3, 10}, mode});
    b->order({2, kCh1, u"1"_s, u"B"_s, 200, 0, {}, {2025, 3, 10}, mode});
    open28();
    orders_fixture::clickCell(1, u"Fourn"_s);
    // Not from a focused grid: refused.
    Form28->BitBtn5->setFocus();
    Form28->ToolButton11->click();
    QCOMPARE(texts(), QStringList{given(u"selectOrderToChange"_s)});
    QVERIFY(!Form28->OrderEditMode);

    orders_fixture::clickCell(1, u"Fourn"_s);
    Form28->ToolButton11->click();
    QVERIFY(Form28->OrderEditMode);
    orders_fixture::clearAndType(Form28->Edit6, u"150"_s);
    // A click on order 2 loads nothing into the fields.
    orders_fixture::clickCell(2, u"Fourn"_s);
    QCOMPARE(Form28->Edit6->text(), u"150"_s);
    QCOMPARE(Form28->Edit1->text(), u"1"_s);
    Form28->ToolButton14->click();
    QCOMPARE(texts().size(), 1);
    QCOMPARE(orders_fixture::orderRows(*b),
             (QStringList{u"1|ف1-ب1|1|150.00|0.00|150.00|0"_s, u"2|ف1-ب1|1|200.00|0.00|200.00|0"_s}));
    QCOMPARE(mondat().FieldByName(u"N°"_s)->AsInteger(), 1);
    QCOMPARE(Form28->Edit6->text(), u"150.00"_s);
}

void TstForm28::notANumberKeepsTheMode()
{
    open28();
    // What the amount box's keys let through and is still no amount: a decimal comma.
    addOrder(kCh1, u"1"_s, u"12,5"_s);
    Form28->ToolButton14->click();
    QCOMPARE(b->desk.boxes.shown().size(), 1);
    QCOMPARE(b->desk.boxes.shown().back().kind, ui::BoxKind::Error);
    QCOMPARE(b->desk.boxes.shown().back().text, given(u"notAnAmount"_s, u"12,5"_s));
    QVERIFY(Form28->OrderAddMode);
    QCOMPARE(mondat().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(orders_fixture::orderRows(*b), QStringList());
    Form28->ToolButton16->click();
    QVERIFY(!Form28->OrderAddMode);
    QVERIFY(!Form28->Edit6->isEnabled());
}

void TstForm28::search()
{
    b->order({1, kCh1, u"1"_s, u"A"_s, 100});
    b->order({12, kCh1, u"1"_s, u"B"_s, 200});
    open28();
    Form28->ToolButton1->click();
    QVERIFY(Form28->OrderSearchMode);
    QVERIFY(Form28->Edit1->hasFocus());
    desk::type(Form28->Edit1, u"12"_s);
    QCOMPARE(mondat().RecordCount(), 1);
    QCOMPARE(Form28->Edit6->text(), u"200.00"_s);
    // Not a number: the error box, the mode kept.
    desk::type(Form28->Edit1, u"'"_s);
    QCOMPARE(b->desk.boxes.shown().size(), 1);
    QCOMPARE(b->desk.boxes.shown().back().kind, ui::BoxKind::Error);
    QVERIFY(Form28->OrderSearchMode);
    QCOMPARE(mondat().Filtered(), false);
    // Leaving the field ends the search; the grid stays on what was found.
    QTest::keyClick(Form28->Edit1, Qt::Key_Backspace);
    QCOMPARE(mondat().RecordCount(), 1);
    Form28->Edit5->setEnabled(true);
    Form28->Edit5->setFocus();
    QVERIFY(!Form28->OrderSearchMode);
    QVERIFY(!Form28->Edit1->isEnabled());
    QCOMPARE(mondat().RecordCount(), 1);
    Form28->ToolButton16->click();
    QCOMPARE(mondat().RecordCount(), 2);
}

void TstForm28::markingForARequest()
{
    b->order({1, kCh1, u"1"_s, u"A"_s, 100, 0, u"123"_s});
    b->order({2, kCh1, u"1"_s, u"B"_s, 200, 0, u"9'9"_s});
    b->order({3, kCh1, u"1"_s, u"A"_s, 300, 0, u"123"_s});
    b->order({4, kCh1, u"1"_s, u"A"_s, 400, 0, u"9'9"_s});
    open28();
    Form28->RadioButton2->click();
    Form28->CheckBox1->click();
    QVERIFY(Form28->DBGrid1->column(0).visible);
    orders_fixture::clickCell(3, u"check"_s);
    QCOMPARE(mondat().RecordCount(), 2); // cheque 123 only
    QVERIFY(b->desk.books.scalar(u"SELECT \"check\" FROM \"Mondat\" WHERE \"N°\"=3"_s).toBool());
    orders_fixture::clickCell(1, u"check"_s);
    QCOMPARE(mondat().RecordCount(), 2);
    orders_fixture::clickCell(1, u"check"_s);
    orders_fixture::clickCell(3, u"check"_s); // the last one unmarked: all shown again
    QCOMPARE(mondat().RecordCount(), 4);

    // A cheque number with a quote is an ordinary value.
    Form28->RadioButton3->click();
    QVERIFY(!Form28->CheckBox2->isEnabled());
    orders_fixture::clickCell(4, u"check"_s);
    QCOMPARE(mondat().RecordCount(), 2);
    QCOMPARE(mondat().FieldByName(u"N°"_s)->AsInteger(), 4);

    // Model 1 chosen with a marking box ticked: the message, the boxes unticked, the marks gone.
    Form28->RadioButton1->click();
    Form28->RadioButton2->click();
    QCOMPARE(texts(), QStringList{given(u"chooseListFirst"_s)});
    QVERIFY(!Form28->CheckBox1->isChecked());
    QVERIFY(!Form28->DBGrid1->column(0).visible);
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Mondat\" WHERE \"check\"=1"_s).toInt(), 0);
}

void TstForm28::markAllAndProgramUntick()
{
    for (int n = 1; n <= 3; ++n)
        b->order({n, kCh1, u"1"_s, u"A"_s, 10.0 * n});
    open28();
    Form28->RadioButton1->click();
    Form28->CheckBox2->click();
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Mondat\" WHERE \"check\"=1"_s).toInt(), 3);
    QVERIFY(Form28->DBGrid1->column(0).visible);
    // Ticking the other box unticks this one by program, which runs its click: all unmarked.
    Form28->CheckBox1->click();
    QVERIFY(!Form28->CheckBox2->isChecked());
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Mondat\" WHERE \"check\"=1"_s).toInt(), 0);
    QVERIFY(Form28->DBGrid1->column(0).visible);
}

void TstForm28::deleteMarked()
{
    for (int n = 1; n <= 4; ++n)
        b->order({n, kCh1, u"1"_s, u"A"_s, 10.0 * n, 0, {}, {2025, 3, 10}, {}, {}, n % 2 == 0});
    b->reopen();
    open28(); // the activation clears the marks
    Form28->ToolButton13->click();
    QCOMPARE(texts(), QStringList{given(u"noOrderMarked"_s)});
    Form28->CheckBox1->click();
    orders_fixture::clickCell(2, u"check"_s);
    orders_fixture::clickCell(4, u"check"_s);
    b->desk.boxes.clear();
    b->desk.boxes.no();
    Form28->ToolButton13->click();
    QCOMPARE(texts(), QStringList{given(u"deleteOrderQuestion"_s)});
    QCOMPARE(b->desk.boxes.shown().back().defaultButton, u"&Non"_s);
    QCOMPARE(orders_fixture::orderRows(*b).size(), 4);
    b->desk.boxes.yes();
    // Cut off at any of its writes, the deletion leaves every order; run to its end, both
    // marked orders go together.
    const QStringList all = orders_fixture::orderRows(*b);
    const int runs = killatwrite::atEveryWrite(
        [] {}, [] { Form28->ToolButton13->click(); },
        [&all](int, const killatwrite::Outcome& out) {
            const QStringList left = orders_fixture::orderRows(*b);
            if (out.end == killatwrite::End::Killed) {
                QCOMPARE(left, all);
                return;
            }
            QCOMPARE(left.size(), 2);
            QVERIFY(left[0].startsWith(u"1|"_s) && left[1].startsWith(u"3|"_s));
        });
    QVERIFY(runs >= 3); // two deletions and their commit
}

// An order's gross amount is above zero, however it reached the field: typed, pasted over
// the amount, or an existing order changed to it. The refusal leaves the mode and stores
// nothing; a centime is an amount.
void TstForm28::amountsAboveZero_data()
{
    QTest::addColumn<bool>("change"); // the order N° 1 changed, else a new order
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("refused");
    QTest::newRow("zero typed") << false << false << u"0"_s << true;
    QTest::newRow("zero with centimes typed") << false << false << u"0.00"_s << true;
    QTest::newRow("negative typed") << false << false << u"-500"_s << true;
    QTest::newRow("negative pasted") << false << true << u"-500"_s << true;
    QTest::newRow("a centime below zero pasted") << false << true << u"-0.01"_s << true;
    QTest::newRow("changed to a negative amount") << true << false << u"-500"_s << true;
    QTest::newRow("changed to zero, pasted") << true << true << u"0"_s << true;
    QTest::newRow("a centime") << false << false << u"0.01"_s << false;
}

void TstForm28::amountsAboveZero()
{
    QFETCH(bool, change);
    QFETCH(bool, pasted);
    QFETCH(QString, amount);
    QFETCH(bool, refused);
    b->order({1, kCh1, u"1"_s, u"A"_s, 400, 0, {}, {2025, 3, 10}, accounting::names::treasury()});
    const QStringList before = orders_fixture::orderRows(*b);
    open28();
    if (change) {
        orders_fixture::clickCell(1, u"Fourn"_s);
        Form28->ToolButton11->click();
        QVERIFY(Form28->OrderEditMode);
    } else {
        addOrder(kCh1, u"1"_s, u"1"_s);
    }
    if (pasted) {
        QGuiApplication::clipboard()->setText(amount);
        Form28->Edit6->setFocus();
        Form28->Edit6->selectAll();
        Form28->Edit6->paste();
    } else {
        orders_fixture::clearAndType(Form28->Edit6, amount);
    }
    // A box that filters what is pasted may hold less than the clipboard: the rule judges what
    // it holds.
    if (pasted && Form28->Edit6->text() != amount)
        refused = ui::moneyOf(Form28->Edit6) <= text::Currency();
    b->desk.boxes.clear();
    Form28->ToolButton14->click();
    for (const QString& row : orders_fixture::orderRows(*b))
        QVERIFY2(row.section(u'|', 3, 3).toDouble() > 0, qPrintable(row));
    if (!refused) {
        QCOMPARE(texts(), QStringList());
        if (!pasted)
            QCOMPARE(orders_fixture::orderRows(*b).last(), u"2|ف1-ب1|1|0.01|0.00|0.01|0"_s);
        return;
    }
    QCOMPARE(texts(), QStringList{given(u"orderAmountNotPositive"_s)});
    QCOMPARE(orders_fixture::orderRows(*b), before);
    QVERIFY(Form28->OrderAddMode || Form28->OrderEditMode);
    QCOMPARE(Form28->Edit6->text(), u"0"_s);
    QVERIFY(Form28->Edit6->hasFocus());
    QCOMPARE(mondat().State(), db::TableObject::DataSetState::Browse);
}

// Deleting orders never leaves an article less credit than its orders spend: a negative order
// of an earlier version (ف1-ب14 article 1, credit 656,499.00 against 656,999.00 ordered and
// -500.00) is not deleted alone, the message naming the article, its spending and its credit;
// with the order it offsets, both go.
void TstForm28::deletionKeepsTheCreditSpent()
{
    const QString ch14 = u"ف1-ب14"_s;
    b->credit(ch14, u"1"_s, 656499);
    b->order({1, ch14, u"1"_s, u"A"_s, 656999});
    b->order({2, ch14, u"1"_s, u"B"_s, -500});
    b->order({3, kCh1, u"1"_s, u"C"_s, 10});
    open28();
    Form28->CheckBox1->click();
    orders_fixture::clickCell(2, u"check"_s);
    orders_fixture::clickCell(3, u"check"_s);
    const QStringList all = orders_fixture::orderRows(*b);
    b->desk.boxes.clear();
    b->desk.boxes.yes();
    Form28->ToolButton13->click();
    QCOMPARE(texts(), (QStringList{given(u"deleteOrderQuestion"_s),
                                   given(u"ordersAboveCredit"_s, u"1"_s, ch14, u"656,999.00"_s, u"656,499.00"_s)}));
    QCOMPARE(orders_fixture::orderRows(*b), all);
    QCOMPARE(mondat().State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(mondat().RecordCount(), 3);

    orders_fixture::clickCell(1, u"check"_s);
    b->desk.boxes.clear();
    b->desk.boxes.yes();
    Form28->ToolButton13->click();
    QCOMPARE(texts(), QStringList{given(u"deleteOrderQuestion"_s)});
    QCOMPARE(orders_fixture::orderRows(*b), QStringList());
}

void TstForm28::printWithNoneMarked_data()
{
    QTest::addColumn<int>("document");
    QTest::newRow("payment orders") << 1;
    QTest::newRow("transfer request model 1") << 2;
    QTest::newRow("transfer request model 2") << 3;
}

// Each document is made of the marked orders: with none marked, the message and no preview
// (no blank page), the mode off again.
void TstForm28::printWithNoneMarked()
{
    QFETCH(int, document);
    b->order({1, kCh1, u"1"_s, u"A"_s, 10, 0, u"123"_s});
    open28();
    QRadioButton* choice[] = {Form28->RadioButton1, Form28->RadioButton2, Form28->RadioButton3};
    choice[document - 1]->click();
    const size_t documents = report::Capture::documents().size();
    Form28->BitBtn5->click();
    QCOMPARE(texts(), QStringList{u"يجب عليك تحديد الحوالة !"_s});
    QCOMPARE(report::Capture::documents().size(), documents);
    QVERIFY(!coredata::Modes.PaymentListMode);
}

void TstForm28::titleClicks()
{
    b->order({2, kCh7, u"1"_s, u"B"_s, 300});
    b->order({1, kCh1, u"1"_s, u"C"_s, 100});
    b->order({3, kCh1, u"2"_s, u"A"_s, 200});
    open28();
    const auto numbers = [] {
        QList<qint64> out;
        db::TableObject& t = mondat();
        for (int r = 0; r < t.viewCount(); ++r)
            out << db::toInteger(t.valueAt(r, t.FieldByName(u"N°"_s)->Index()));
        return out;
    };
    QCOMPARE(numbers(), (QList<qint64>{1, 2, 3})); // activation order
    orders_fixture::clickTitle(u"Montant"_s);
    QCOMPARE(numbers(), (QList<qint64>{1, 3, 2}));
    orders_fixture::clickTitle(u"Montant"_s);
    QCOMPARE(numbers(), (QList<qint64>{2, 3, 1}));
    QCOMPARE(b->dm().Fourn->IndexFieldNames(), u"Fourn DESC"_s);
    orders_fixture::clickTitle(u"Fourn"_s); // another title: ascending again
    QCOMPARE(numbers(), (QList<qint64>{3, 2, 1}));
    QCOMPARE(b->dm().Fourn->IndexFieldNames(), u"Fourn"_s);
}

void TstForm28::sendFillsTheExpenseEntry()
{
    b->order(
        {15, kCh7, u"1"_s, u"A"_s, 1000.1, 100.05, u"C-55"_s, {2025, 2, 3}, accounting::names::treasury()});
    b->desk.books.opening(900.05, 0); // the treasury pays it
    Form18->setDates(QDate(2025, 3, 31));
    Form18->runActivation();
    // The picture button opens the orders with the send shown, and hides it again on return.
    QVERIFY(Form18->BitBtn8->isEnabled());
    Form18->BitBtn8->click();
    QVERIFY(Form28->isVisible());
    QVERIFY(!Form28->BitBtn3->isVisible());
    Form28->BitBtn3->setVisible(true);
    open28();
    Form28->BitBtn3->click();
    QVERIFY(!Form28->isVisible());
    QCOMPARE(Form18->Edit7->text(), u"900.05"_s);
    QCOMPARE(Form18->Edit8->text(), u"C-55"_s);
    QCOMPARE(Form18->DateTimePicker3->date(), QDate(2025, 2, 3));
    QCOMPARE(Form18->ComboBox2->currentText(), accounting::names::treasury());
    QCOMPARE(Form18->ComboBox3->currentText(), kCh7);
    QCOMPARE(Form18->Edit10->text(), u"15"_s);
    QCOMPARE(Form18->ComboBox5->currentText(), u"أمين الخزينة"_s);
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Dépense\""_s).toInt(), 0);
    // The expense save records it with the order's number.
    Form18->BitBtn1->click();
    QCOMPARE(b->desk.books.scalar(u"SELECT \"N°_Mond\" FROM \"Dépense\""_s).toInt(), 15);
    QCOMPARE(b->desk.books.scalar(u"SELECT \"Montant\" FROM \"Dépense\""_s).toDouble(), 900.05);
}

void TstForm28::chequeDateTypedDayFirst_data()
{
    QTest::addColumn<QString>("way"); // how the focus comes to the cheque date
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("refused"); // the date named by the error box, or none
    const QDate today(2026, 12, 20); // what the new order proposes
    QTest::newRow("Tab from the cheque number") << u"Tab"_s << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("Shift+Tab from the operation type")
        << u"Shift+Tab"_s << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a click in the middle") << u"click"_s << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a click on the month, a whole date")
        << u"month"_s << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a click on the year, a whole date")
        << u"year"_s << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a click on the day, a whole date") << u"day"_s << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a click on the year, a year") << u"year"_s << u"2027"_s << QDate(2027, 12, 20) << QString();
    QTest::newRow("a click on the month, a month") << u"month"_s << u"03"_s << QDate(2026, 3, 20) << QString();
    QTest::newRow("a click on the month, 31 February")
        << u"month"_s << u"31022026"_s << today << u"2026-فيفري-31"_s;
    QTest::newRow("31 February after Tab") << u"Tab"_s << u"31022026"_s << today << u"2026-فيفري-31"_s;
    QTest::newRow("a year after 2100 after Tab") << u"Tab"_s << u"01012101"_s << today << u"2101-جانفي-01"_s;
}

// The cheque date of a new order, typed day first however the focus came to it, is the date
// the order is saved with, whatever is typed after Tab; a date refused leaves the one proposed.
void TstForm28::chequeDateTypedDayFirst()
{
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QFETCH(QString, refused);
    const text::TodayOverride today(QDate(2026, 12, 20));
    open28();
    addOrder(kCh1, u"1"_s, u"100"_s);
    orders_fixture::typeInto(Form28->Edit9, u"C-9"_s);
    ui::DatePicker* picker = Form28->DateTimePicker3;
    if (way == u"Tab"_s) {
        Form28->Edit9->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (way == u"Shift+Tab"_s) {
        Form28->ComboBox3->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (way == u"click"_s) {
        auto* field = picker->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    } else {
        // A click where the part is drawn.
        const QDateTimeEdit::Section part = way == u"day"_s     ? QDateTimeEdit::DaySection
                                            : way == u"month"_s ? QDateTimeEdit::MonthSection
                                                                : QDateTimeEdit::YearSection;
        auto* field = picker->findChild<QLineEdit*>();
        for (int x = 1; x < field->width(); x += 3) {
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
            if (picker->currentSection() == part)
                break;
        }
        QCOMPARE(picker->currentSection(), part);
    }
    QVERIFY(picker->hasFocus());
    b->desk.boxes.clear();
    testui::Keyboard keys;
    keys.type(typed);
    keys.press(Qt::Key_Tab);
    QCOMPARE(texts(), refused.isEmpty() ? QStringList() : QStringList{given(u"invalidDate"_s, refused)});
    b->desk.boxes.clear();
    // A whole date typed, Tab leaves the picker: what is typed next is the next box's, never a
    // new day of the date.
    if (refused.isEmpty()) {
        QVERIFY(!picker->hasFocus());
        keys.type(u"15"_s);
        QCOMPARE(picker->date(), stored);
        QCOMPARE(texts(), QStringList());
    }
    Form28->ToolButton14->click();
    QCOMPARE(texts(), QStringList());
    QCOMPARE(orders_fixture::orderRows(*b), QStringList{u"1|ف1-ب1|1|100.00|0.00|100.00|0"_s});
    const QVariant cheque = b->desk.books.scalar(u"SELECT \"Date_Cheq\" FROM \"Mondat\" WHERE \"N°\"=1"_s);
    QCOMPARE(cheque.toString().left(10), stored.toString(u"yyyy-MM-dd"_s));
}

// An order changed: the cheque date typed, Tab to the payment mode, "15" typed there (no mode
// begins with it): the list keeps its mode, and the order is saved with it. A letter picks the
// mode it begins. An order with no mode chosen (an earlier version's) is refused at its save,
// the list named, until one is chosen.
void TstForm28::keysInThePaymentMode()
{
    const QString treasury = accounting::names::treasury(), cash = accounting::names::cash();
    b->order({1, kCh1, u"1"_s, u"A"_s, 100, 0, u"C-1"_s, {2025, 3, 10}, treasury});
    b->order({2, kCh1, u"1"_s, u"A"_s, 50, 0, u"C-2"_s, {2025, 3, 11}});
    open28();
    const auto mode = [](int number) {
        return b->desk.books.scalar(u"SELECT \"Op\" FROM \"Mondat\" WHERE \"N°\"="_s + QString::number(number)).toString();
    };
    orders_fixture::clickCell(1, u"Fourn"_s);
    QTest::mouseClick(Form28->ToolButton11, Qt::LeftButton);
    QVERIFY(Form28->OrderEditMode);
    ui::DatePicker* picker = Form28->DateTimePicker3;
    Form28->Edit9->setFocus();
    testui::Keyboard keys;
    keys.press(Qt::Key_Tab);
    QVERIFY(picker->hasFocus());
    keys.type(u"05012025"_s);
    keys.press(Qt::Key_Tab);
    QVERIFY(Form28->ComboBox3->hasFocus());
    QCOMPARE(Form28->ComboBox3->currentText(), treasury);
    keys.type(u"15"_s);
    QVERIFY(Form28->ComboBox3->hasFocus());
    QCOMPARE(Form28->ComboBox3->currentText(), treasury);
    QTest::mouseClick(Form28->ToolButton14, Qt::LeftButton);
    QCOMPARE(texts(), QStringList());
    QCOMPARE(mode(1), treasury);
    QCOMPARE(b->desk.books.scalar(u"SELECT \"Date_Cheq\" FROM \"Mondat\" WHERE \"N°\"=1"_s).toString().left(10),
             u"2025-01-05"_s);

    // A letter picks the mode it begins.
    orders_fixture::clickCell(1, u"Fourn"_s);
    QTest::mouseClick(Form28->ToolButton11, Qt::LeftButton);
    Form28->ComboBox3->setFocus();
    keys.type(cash.left(1));
    QCOMPARE(Form28->ComboBox3->currentText(), cash);
    QTest::mouseClick(Form28->ToolButton14, Qt::LeftButton);
    QCOMPARE(mode(1), cash);

    // No mode: refused, named, nothing written; chosen, saved.
    orders_fixture::clickCell(2, u"Fourn"_s);
    QTest::mouseClick(Form28->ToolButton11, Qt::LeftButton);
    QCOMPARE(Form28->ComboBox3->currentText(), QString());
    orders_fixture::clearAndType(Form28->Edit6, u"60"_s);
    b->desk.boxes.clear();
    QTest::mouseClick(Form28->ToolButton14, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{given(u"orderEmptyChoice"_s, u"نوع العملية"_s)});
    QVERIFY(Form28->OrderEditMode);
    QVERIFY(Form28->ComboBox3->hasFocus());
    QCOMPARE(mode(2), QString());
    QCOMPARE(orders_fixture::orderRows(*b).last(), u"2|ف1-ب1|1|50.00|0.00|50.00|0"_s);
    keys.type(treasury.left(1));
    b->desk.boxes.clear();
    QTest::mouseClick(Form28->ToolButton14, Qt::LeftButton);
    QCOMPARE(texts(), QStringList());
    QCOMPARE(mode(2), treasury);
    QCOMPARE(orders_fixture::orderRows(*b).last(), u"2|ف1-ب1|1|60.00|0.00|60.00|0"_s);
}

void TstForm28::closeLeavesNoTrace()
{
    b->order({1, kCh1, u"1"_s, u"A"_s, 100, 0, u"7"_s});
    b->order({2, kCh1, u"1"_s, u"A"_s, 100, 0, u"8"_s});
    open28();
    Form28->RadioButton2->click();
    Form28->CheckBox1->click();
    orders_fixture::clickCell(1, u"check"_s);
    QVERIFY(mondat().Filtered());
    coredata::Modes.PaymentListMode = true;
    Form28->ToolButton12->click();
    Form28->close();
    QCOMPARE(b->desk.books.scalar(u"SELECT COUNT(*) FROM \"Mondat\" WHERE \"check\"=1"_s).toInt(), 0);
    QVERIFY(!mondat().Filtered());
    QVERIFY(!b->dm().Fourn->Filtered());
    QVERIFY(!coredata::Modes.PaymentListMode);
    QVERIFY(!Form28->OrderAddMode);
    QVERIFY(!Form28->Edit6->isEnabled());
    QVERIFY(Form28->ToolButton12->isEnabled());
    QCOMPARE(mondat().RecordCount(), 2);
}

void TstForm28::fitsTheScreen()
{
    open28();
    Form28->resize(Form28->sizeHint().expandedTo(Form28->size()));
    QVERIFY2(Form28->width() <= 1366 && Form28->height() <= 768 - 40,
             qPrintable(u"%1x%2"_s.arg(Form28->width()).arg(Form28->height())));
    const QString shots = qEnvironmentVariable("QASREL_SCREENSHOTS");
    if (!shots.isEmpty())
        Form28->grab().save(shots + u"/Form28.png"_s);
}
