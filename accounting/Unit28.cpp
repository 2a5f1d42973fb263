/*
 * Keeps the payment orders of the Mondat table in a grid and copies the current row into the entry
 * boxes through ShowCurrentOrder. Adding (ToolButton12) or changing (ToolButton11) sets a mode
 * flag, unlocks the boxes and enables ToolButton14, which checks the boxes and hands them to
 * orders::saveOrder. A save reopens the table at the saved key and leaves the modes. Searching
 * filters the table on the typed number, the two check boxes show the tick column and clear or
 * tick every shown order, and ticked orders can be deleted together. OrderAddMode, OrderEditMode,
 * OrderSearchMode and editKey are shared by every handler, and FormActivate must bind and open the
 * tables before any row is shown.
 */
#include "accounting/Unit28.h"

#include "ui_Unit28.h"

#include "accounting/OperationNames.h"
#include "accounting/PaymentDocuments.h"
#include "accounting/Situation.h"
#include "accounting/Unit18.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace orders = accounting::orders;
using coredata::Modes;

TForm28* Form28 = nullptr;

void initAccountingResources(); // Unit18.cpp

namespace {

// Runs the resource set-up declared from Unit18.cpp before each path is built, so
// u"Unit28_frxReport1.xml" gives ":/accounting/Unit28_frxReport1.xml"; the constructor calls it
// once for each of the three reports.
QString resourceTemplate(const char16_t* name)
{
    initAccountingResources();
    return u":/accounting/"_s + QString::fromUtf16(name);
}

// Dereferences DataModule1 directly; of the callers here, only ShowCurrentOrder tests DataModule1
// for null before reaching this.
db::TableObject& mondat()
{
    return *DataModule1->Mondat;
}

// Every order the table object shows, marked or unmarked, the cursor put back afterwards.
void markShown(db::TableObject& t, bool on)
{
    // The key is taken before the walk so the cursor can return to the same order, not merely to
    // the same row position.
    const qint64 key = t.currentKey();
    // Controls are off during the walk so the grid does not follow every row it passes.
    t.DisableControls();
    t.First();
    while (!t.Eof()) {
        db::Field* check = t.FieldByName(u"check"_s);
        // Edit and Post run only on rows whose tick differs, so rows already in the wanted state
        // are not written.
        if (check->AsBoolean() != on) {
            t.Edit();
            check->setAsBoolean(on);
            t.Post();
        }
        t.Next();
    }
    // The grid is re-enabled only after the cursor is back on the saved key.
    t.gotoKey(key);
    t.EnableControls();
}

} // namespace

// The three reports are built in the initialiser list, before setupUi creates any widget.
TForm28::TForm28(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit28_frxReport1.xml")),
      frxReport2(resourceTemplate(u"Unit28_frxReport2.xml")),
      frxReport5(resourceTemplate(u"Unit28_frxReport5.xml")), form(std::make_unique<Ui::TForm28>())
{
    form->setupUi(this);
    setObjectName(u"Form28"_s);
    // The generated widgets are aliased to the public members that the rest of the program uses.
    Edit1 = form->Edit1, Edit5 = form->Edit5, Edit6 = form->Edit6, Edit7 = form->Edit7;
    Edit8 = form->Edit8, Edit9 = form->Edit9;
    for (QLineEdit* amount : {Edit6, Edit7}) // the amount and the amount withheld
        ui::moneyBox(amount);
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2, ComboBox3 = form->ComboBox3,
    ComboBox4 = form->ComboBox4;
    Memo1 = form->Memo1, DateTimePicker3 = form->DateTimePicker3;
    Edit2 = form->Edit2, Edit3 = form->Edit3, Edit4 = form->Edit4, Edit10 = form->Edit10;
    DBEdit1 = form->DBEdit1, DateTimePicker2 = form->DateTimePicker2, DBGrid1 = form->DBGrid1;
    ToolButton2 = form->ToolButton2, ToolButton6 = form->ToolButton6, ToolButton9 = form->ToolButton9;
    ToolButton10 = form->ToolButton10, ToolButton11 = form->ToolButton11, ToolButton12 = form->ToolButton12;
    ToolButton13 = form->ToolButton13, ToolButton14 = form->ToolButton14, ToolButton16 = form->ToolButton16;
    ToolButton1 = form->ToolButton1;
    BitBtn5 = form->BitBtn5, BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4;
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2, RadioButton3 = form->RadioButton3;
    CheckBox1 = form->CheckBox1, CheckBox2 = form->CheckBox2, Label20 = form->Label20;

    // Enter moves along the order fields only (the window sees keys first for that alone).
    keyPreview = true;
    // Each list is filled and then set to index -1, so it shows nothing until an order is shown or
    // typed.
    ComboBox1->addItems(accounting::names::expenseChapters());
    ComboBox2->addItems(orders::articleNumbers());
    ComboBox3->addItems(accounting::names::accountTypes());
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        c->setCurrentIndex(-1);
    for (ui::DatePicker* p : {DateTimePicker2, DateTimePicker3}) {
        p->setDisplayFormat(u"yyyy-MMM-dd"_s);
        p->setDate(text::today());
    }
    // Saving stays off until add or change mode turns it on.
    ToolButton14->setEnabled(false);
    wireControls();
    bindReports();
    Label20->setText(helpNotice());
    Label20->adjustSize();
    Timer1 = new ui::ScrollingNotice(Label20, 20, 1, 685, -2300);
    Timer1->setPosition(0);
    Timer1->start(); // runs from creation
}

TForm28::~TForm28() = default;

// Returns the fixed notice that Label20 shows and Timer1 scrolls.
QString TForm28::helpNotice()
{
    return u"ملاحظة : لإضافة فاتورة أو حذفها من الحوالة قم البالضغط على (تغيير) ثم الضغط على (+) في حالة "
           u"الإضافة "
           u"أو (-) في حالة الحذف * * *  لأستخراج طلب التحويل قم بالتحيين طلب التحويل فقط حسب النموذج "
           u"المرغوب ثم "
           u"قم بتحديد الحولات المراد تخليصها  * * * لاستخراج اشعار بالدفع قم بتحيين طلب تحويل الصك أولا ثم "
           u"قم "
           u"بتحديد الحوالات المراد تخليصها ثم قم بتحيين إشعار بالدفع حسب النموذج المرغوب * * * "_s;
}

void TForm28::wireControls()
{
    // One grid column: its field name, its title and its width in pixels.
    struct Column
    {
        const char16_t* field;
        const char16_t* title;
        int width;
    };
    // The tick column comes first, so it is column 0, which is hidden below and shown by the check
    // boxes.
    const Column columns[] = {
        {u"check", u"تحيين", 40},       {u"N°", u"الرقم", 30},
        {u"Chap", u"الباب", 50},        {u"Art", u"المادة", 30},
        {u"Fourn", u"الممون", 180},     {u"Montant", u"المبلغ", 80},
        {u"Num_Cheq", u"رقم الصك", 60}, {u"Date_Cheq", u"تاريخ الصك", 80},
        {u"Op", u"نوع العملية", 150},
    };
    // Each title is drawn in bold Times New Roman and in red.
    QFont titleFont(u"Times New Roman"_s);
    titleFont.setBold(true);
    for (const Column& c : columns) {
        ui::GridColumn& col =
            DBGrid1->addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width);
        col.titleColour = QColor(Qt::red);
        col.titleFont = titleFont;
        // The orders are changed in the boxes; the tick alone is changed in the grid, by a click.
        col.readOnly = col.fieldName != u"check"_s;
    }
    // The tick column stays hidden until CheckBox1 or CheckBox2 shows it.
    DBGrid1->column(0).visible = false;
    DBGrid1->fitTitles();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // DBEdit1 follows N° of the current row, and its text change is what refreshes the boxes as
    // the cursor moves.
    DBEdit1->setDataField(u"N°"_s);

    // Each navigation button calls its TableObject step through the member pointer and then copies
    // the new current row into the boxes.
    const auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (mondat().*step)();
            ShowCurrentOrder();
        });
    };
    move(ToolButton2, &db::TableObject::First);
    move(ToolButton6, &db::TableObject::Last);
    move(ToolButton9, &db::TableObject::Prior);
    move(ToolButton10, &db::TableObject::Next);
    ui::on(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    ui::on(ToolButton12, &QToolButton::clicked, this, [this] { ToolButton12Click(); });
    ui::on(ToolButton13, &QToolButton::clicked, this, [this] { ToolButton13Click(); });
    ui::on(ToolButton14, &QToolButton::clicked, this, [this] { ToolButton14Click(); });
    ui::on(ToolButton16, &QToolButton::clicked, this, [this] { ToolButton16Click(); });
    ui::on(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    // An order typed and not saved is saved on closing, when the user says so, by the save button.
    setEntryBoxes({Edit1, ComboBox1, ComboBox2, Edit5, Edit6, Edit7, Memo1, Edit8, Edit9, DateTimePicker3, ComboBox3,
                   ComboBox4});
    // The save callback reports success only when ToolButton14Click has left both modes; a refusal
    // keeps the mode on, so it returns false.
    setEntrySave([this] {
        ToolButton14Click();
        return !OrderAddMode && !OrderEditMode;
    });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& f) { DBGrid1CellClick(f); });
    ui::on(DBGrid1, &ui::DBGrid::TitleClick, this, [this](const QString& f) { DBGrid1TitleClick(f); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this] { ShowCurrentOrder(); });
    // Outside the modes a cursor move refreshes the boxes; while adding, changing or searching it
    // leaves the typed text alone.
    ui::on(DBEdit1, &QLineEdit::textChanged, this, [this] {
        if (!OrderAddMode && !OrderEditMode && !OrderSearchMode)
            ShowCurrentOrder();
    });
    ui::onEditChange(Edit1, this, [this] { Edit1Change(); });
    ui::onExit(Edit1, this, [this] { Edit1Exit(); });
    ui::onExit(Edit6, this, [this] { Edit6Exit(); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    // The first list allows only CheckBox2 and locks the date, while the third does the reverse.
    ui::onRadioClick(RadioButton1, this, [this] {
        CheckBox2->setEnabled(true);
        DateTimePicker2->setEnabled(false);
    });
    ui::onRadioClick(RadioButton2, this, [this] {
        DateTimePicker2->setEnabled(true);
        // Choosing the second list while either tick box is on warns and turns both off.
        if (CheckBox1->isChecked() || CheckBox2->isChecked()) {
            ui::showWarning(orders::chooseListFirstMessage());
            CheckBox1->setChecked(false);
            CheckBox2->setChecked(false);
        }
    });
    ui::onRadioClick(RadioButton3, this, [this] {
        CheckBox2->setEnabled(false);
        DateTimePicker2->setEnabled(true);
    });
    // ComboBox4, the supplier list, is left out of this typing behaviour.
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
        ui::pickOnlyWhileTyping(c, this);
}

// --- the current order --------------------------------------------------------------------------

void TForm28::ShowCurrentOrder()
{
    // In add or change mode the boxes hold what the user is typing, so the row must not overwrite
    // them.
    if (OrderAddMode || OrderEditMode || !DataModule1)
        return;
    const orders::OrderTexts t = orders::currentOrder(mondat());
    // In search mode Edit1 holds the number being searched for and is kept. Otherwise it is
    // written with its signals blocked, so Edit1Change does not fire for the shown text.
    if (!OrderSearchMode) {
        const QSignalBlocker quiet(Edit1);
        Edit1->setText(t.number);
    }
    ui::setComboText(ComboBox1, t.chapter);
    ui::setComboText(ComboBox2, t.article);
    Edit5->setText(t.object);
    Edit6->setText(t.amount);
    Edit7->setText(t.withheld);
    Memo1->setPlainText(t.documents);
    Edit8->setText(t.count);
    Edit9->setText(t.cheque);
    // An invalid date leaves the picker on the date it already had.
    if (t.date.isValid())
        DateTimePicker3->setDate(t.date);
    ui::setComboText(ComboBox3, t.mode);
    ui::setComboText(ComboBox4, t.supplier);
}

// Reads the raw box texts with no parsing; ToolButton14Click parses the numbers separately, and
// BitBtn3Click passes these texts on as they are.
orders::OrderTexts TForm28::fieldTexts() const
{
    orders::OrderTexts t;
    t.number = Edit1->text();
    t.chapter = ComboBox1->currentText();
    t.article = ComboBox2->currentText();
    t.object = Edit5->text();
    t.amount = Edit6->text();
    t.withheld = Edit7->text();
    t.documents = Memo1->toPlainText();
    t.count = Edit8->text();
    t.cheque = Edit9->text();
    t.date = DateTimePicker3->date();
    t.mode = ComboBox3->currentText();
    t.supplier = ComboBox4->currentText();
    return t;
}

void TForm28::ClearOrderMarks()
{
    markShown(mondat(), false);
}

// The grid and DBEdit1 are bound to DataSource28 on every activation, and both tables are opened
// only if they are closed.
void TForm28::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    DBGrid1->setDataSource(dm.DataSource28);
    DBEdit1->setDataSource(dm.DataSource28);
    dm.DataSource28->setEnabled(true);
    if (!dm.Mondat->Active())
        dm.Mondat->Open();
    if (!dm.Fourn->Active())
        dm.Fourn->Open();
    DateTimePicker2->setDate(text::today());
    media::PlayOpenSound();
    // Ticks left from an earlier use are cleared before the list is shown.
    ClearOrderMarks();
    ComboBox4->clear();
    db::ViewReader suppliers(*dm.Fourn);
    // The supplier list is rebuilt from Fourn each time, with empty names skipped.
    while (suppliers.next()) {
        const QString name = db::toText(suppliers.value(u"Fourn"_s));
        if (!name.isEmpty())
            ComboBox4->addItem(name);
    }
    ComboBox4->setCurrentIndex(-1);
    // The orders are shown by N° on every opening, whatever sort was chosen last time.
    dm.Mondat->setIndexFieldNames(u"N°"_s);
    ShowCurrentOrder();
}

// Removes both filters and reopens Mondat to reread it, then drops any mode, clears the boxes and
// the ticks, resets PaymentListMode and puts the cursor on the first order.
void TForm28::FormClose()
{
    TDataModule1& dm = *DataModule1;
    dm.Mondat->setFiltered(false);
    dm.Fourn->setFiltered(false);
    dm.Mondat->Close();
    dm.Mondat->Open();
    leaveModes();
    clearFields();
    Modes.PaymentListMode = false;
    ClearOrderMarks();
    dm.Mondat->First();
    media::PlayCloseSound();
}

// Returns true only when it handles the key, and only Return or Enter are ever handled.
bool TForm28::FormKeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* focused = focusWidget();
    // A widget counts as focused when it or one of its children holds the focus, such as an
    // editable combo's line edit.
    const auto owns = [focused](QWidget* w) { return focused && (focused == w || w->isAncestorOf(focused)); };
    // Enter in the supplier list, the last box, saves the order.
    if (owns(ComboBox4)) {
        ui::guarded(this, [this] { ToolButton14Click(); });
        return true;
    }
    // Each pair sends the focus from the first box to the second. No pair starts at Memo1, so
    // Enter there is not handled here.
    QWidget* const chain[][2] = {
        {Edit1, ComboBox1},    {ComboBox1, ComboBox2},   {ComboBox2, Edit5},
        {Edit5, Edit6},        {Edit6, Edit7},           {Edit7, Memo1},
        {Edit8, Edit9},        {Edit9, DateTimePicker3}, {DateTimePicker3, ComboBox3},
        {ComboBox3, ComboBox4}};
    for (const auto& step : chain)
        if (owns(step[0])) {
            step[1]->setFocus();
            return true;
        }
    return false;
}

// --- modes ----------------------------------------------------------------------------------------

void TForm28::setFieldsEnabled(bool on)
{
    // An explicit initializer_list is needed because the boxes are of different widget types.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, ComboBox1, ComboBox2, Edit5, Edit6, Edit7, Memo1,
                                                      Edit8, Edit9, DateTimePicker3, ComboBox3, ComboBox4})
        w->setEnabled(on);
}

// Edit1 is not cleared, and the three numeric boxes are set to "0" rather than left empty.
void TForm28::clearFields()
{
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        ui::setComboText(c, QString());
    Edit5->clear();
    Edit9->clear();
    Memo1->clear();
    for (QLineEdit* e : {Edit6, Edit7, Edit8})
        e->setText(u"0"_s);
}

// Restores browsing: the grid and the add, change and delete buttons are on, saving is off, the
// boxes are locked, and the key and the record number shown in Edit10 are reset.
void TForm28::leaveModes()
{
    setFieldsEnabled(false);
    DBGrid1->setEnabled(true);
    for (QToolButton* b : {ToolButton11, ToolButton12, ToolButton13})
        b->setEnabled(true);
    ToolButton14->setEnabled(false);
    OrderAddMode = OrderEditMode = OrderSearchMode = false;
    editKey.reset();
    Edit10->setText(u"0"_s);
}

// Add mode: the grid is locked, the boxes are emptied with today's date, and Edit1 gets the number
// proposed by the database, written with its signals blocked.
void TForm28::ToolButton12Click()
{
    media::PlayDeleteSound();
    DBGrid1->setEnabled(false);
    OrderAddMode = true;
    OrderEditMode = OrderSearchMode = false;
    for (QToolButton* b : {ToolButton11, ToolButton12, ToolButton13})
        b->setEnabled(false);
    ToolButton14->setEnabled(true);
    setFieldsEnabled(true);
    clearFields();
    DateTimePicker3->setDate(text::today());
    {
        const QSignalBlocker quiet(Edit1);
        Edit1->setText(QString::number(orders::proposedNumber(*DataModule1->ADOconnection1)));
    }
    ComboBox1->setFocus();
    // startEntry comes after every box is filled, both here and in change mode.
    startEntry();
}

void TForm28::ToolButton11Click()
{
    media::PlayDeleteSound();
    // Changing needs the grid to hold the focus and the table to have a row; otherwise only a
    // warning is shown.
    if (!DBGrid1->hasFocus() || mondat().IsEmpty()) {
        ui::showWarning(orders::selectOrderMessage());
        return;
    }
    ShowCurrentOrder();
    // The key is kept so the save updates this order even if the cursor moves; Edit10 shows its
    // record number.
    editKey = mondat().currentKey();
    Edit10->setText(QString::number(mondat().RecNo()));
    OrderEditMode = true;
    OrderAddMode = OrderSearchMode = false;
    for (QToolButton* b : {ToolButton11, ToolButton12, ToolButton13})
        b->setEnabled(false);
    ToolButton14->setEnabled(true);
    setFieldsEnabled(true);
    ComboBox1->setFocus();
    startEntry();
}

bool TForm28::EntryUnsaved()
{
    // Typed text counts as unsaved only in add or change mode; tablesTyped counts in any mode.
    return tablesTyped() || ((OrderAddMode || OrderEditMode) && entryBoxesChanged());
}

bool TForm28::creditRefused()
{
    // editKey is passed only when changing an order; when adding, nullopt is passed. Edit4 shows
    // the committed amount even when there is no refusal.
    const orders::CreditCheck c = orders::checkCredit(*DataModule1->ADOconnection1, ComboBox1->currentText(),
                                                      ComboBox2->currentText(), ui::moneyOf(Edit6),
                                                      OrderEditMode ? editKey : std::nullopt);
    Edit4->setText(text::currToStr(c.committed));
    if (c.refusal.isEmpty())
        return false;
    refuseAmount(c.refusal);
    return true;
}

void TForm28::refuseAmount(const QString& refusal)
{
    // The amount set back to 0 waits with the focus, selected, before the notice opens (also
    // when the refusal comes as the amount is left).
    Edit6->setText(u"0"_s);
    ui::focusSelected(Edit6);
    ui::showMessage(refusal);
}

// Checks the credit as the amount is left, only in a mode and while the box is enabled; the
// refusal is already shown, so the result is ignored.
void TForm28::Edit6Exit()
{
    if ((OrderAddMode || OrderEditMode) && Edit6->isEnabled())
        creditRefused();
}

void TForm28::ToolButton14Click()
{
    media::PlayDeleteSound();
    if (!OrderAddMode && !OrderEditMode)
        return;
    // The article is tested first, on its own, before the other lists.
    if (ComboBox2->currentText().isEmpty()) {
        ui::refuseWithWarning(ComboBox2, accounting::missingFieldsMessage());
        return;
    }
    const orders::OrderTexts texts = fieldTexts();
    // A list left without its choice is named, and waits for it.
    if (const orders::OrderList empty = orders::emptyChoice(texts); empty != orders::OrderList::None) {
        // Indexed by the enum's value with slot 0 null; None never reaches it because of the test
        // above.
        QComboBox* const lists[] = {nullptr, ComboBox1, ComboBox2, ComboBox3};
        ui::refuseWithWarning(lists[int(empty)], orders::emptyChoiceMessage(orders::labelOf(empty)));
        return;
    }
    // A number or an amount that is none ends the save here and waits in its box, selected.
    orders::OrderValues values;
    values.number = ui::readBox(Edit1, orders::readOrderWhole);
    values.amount = ui::readBox(Edit6, orders::readOrderAmount);
    values.withheld = ui::readBox(Edit7, orders::readOrderAmount);
    values.count = ui::readBox(Edit8, orders::readOrderWhole);
    TDataModule1& dm = *DataModule1;
    // The duplicate test runs only when adding, so a changed order may keep its own number.
    if (OrderAddMode && orders::numberUsed(*dm.ADOconnection1, values.number)) {
        Edit1->clear();
        ui::refuseWithWarning(Edit1, orders::duplicateNumberMessage());
        return;
    }
    // Change mode without a kept key throws rather than saving a new row.
    if (OrderEditMode && !editKey)
        throw text::Error(orders::selectOrderMessage());
    // The rule stores it, or refuses it whole whatever the fields let through.
    db::TableObject& t = mondat();
    const orders::SaveResult saved =
        orders::saveOrder(*dm.ADOconnection1, t, texts, values, OrderEditMode ? editKey : std::nullopt);
    // A refusal about the withheld amount waits in Edit7.
    if (saved.withheld) {
        ui::refuseWithMessage(Edit7, saved.refusal);
        return;
    }
    // Example: a supplier name too long for Fourn returns the focus to ComboBox4; an unlisted
    // field name gives a plain message only.
    if (!saved.tooLong.isEmpty()) {
        // The text waits in its box, selected, to be shortened; nothing was stored.
        if (QWidget* box = saved.tooLong == u"Fourn"_s  ? static_cast<QWidget*>(ComboBox4)
                           : saved.tooLong == u"Obj"_s  ? static_cast<QWidget*>(Edit5)
                           : saved.tooLong == u"Num_Cheq"_s ? static_cast<QWidget*>(Edit9)
                                                           : nullptr)
            ui::refuseWithMessage(box, saved.refusal);
        else
            ui::showMessage(saved.refusal);
        return;
    }
    // Any other refusal is treated as a refused amount, which sets Edit6 back to 0.
    if (!saved.refusal.isEmpty()) {
        refuseAmount(saved.refusal);
        return;
    }
    // The table is reread and the cursor moved to the stored key before the modes end, so the
    // boxes show the order as saved.
    t.Close();
    t.Open();
    t.gotoKey(saved.key);
    leaveModes();
    ShowCurrentOrder();
}

// Cancels any pending edit, removes the search filter, leaves every mode, clears every tick and
// returns to the first order.
void TForm28::ToolButton16Click()
{
    db::TableObject& t = mondat();
    t.Cancel();
    t.setFiltered(false);
    leaveModes();
    ClearOrderMarks();
    t.First();
    ShowCurrentOrder();
}

void TForm28::ToolButton13Click()
{
    db::TableObject& t = mondat();
    if (!orders::anyMarked(t)) {
        ui::showWarning(orders::noOrderMarkedMessage());
    } else if (ui::askDestructive(orders::deleteQuestion())) {
        // Controls are re-enabled on both paths, and the exception is rethrown after the grid is
        // released.
        t.DisableControls();
        orders::DeleteResult deleted;
        try {
            deleted = orders::deleteMarkedOrders(*DataModule1->ADOconnection1, t);
        } catch (...) {
            t.First();
            t.EnableControls();
            throw;
        }
        t.First();
        t.EnableControls();
        if (deleted.refusal.isEmpty())
            media::PlayDeleteSound();
        else
            ui::showMessage(deleted.refusal);
    }
    // The boxes are refreshed whether nothing was ticked, the question was declined or the delete
    // ran.
    ShowCurrentOrder();
}

// --- search, marking, sorting --------------------------------------------------------------------

void TForm28::ToolButton1Click()
{
    OrderSearchMode = true;
    OrderAddMode = OrderEditMode = false;
    Edit1->setEnabled(true);
    Edit1->clear();
    Edit1->setFocus();
}

void TForm28::Edit1Change()
{
    if (!OrderSearchMode)
        return;
    db::TableObject& t = mondat();
    // The filter is removed first, so emptying the box shows every order again.
    t.setFiltered(false);
    const QString typed = Edit1->text();
    if (typed.isEmpty())
        return;
    const qint64 number = text::strToInt(typed); // not a number: the error box, the mode kept
    // Example: typing "12" filters on N° = 12 and shows that order, if there is one.
    t.setFilter(db::FilterBuilder().where(u"N°"_s, u"="_s, number).text());
    t.setFiltered(true);
    ShowCurrentOrder();
}

void TForm28::Edit1Exit()
{
    // Leaving the box in search mode ends the mode and locks Edit1, but the filter stays until
    // canceling or closing.
    if (OrderSearchMode) {
        Edit1->setEnabled(false);
        OrderSearchMode = false;
        return;
    }
    if (!OrderAddMode || !Edit1->isEnabled())
        return;
    qint64 number = 0;
    // Text that is not a number passes here without a warning and is refused later by the save.
    if (text::tryStrToInt(Edit1->text(), number) &&
        orders::numberUsed(*DataModule1->ADOconnection1, number)) {
        // Emptied, the focus back in it (as the number is left) before the warning opens.
        Edit1->clear();
        ui::focusSelected(Edit1);
        ui::showWarning(orders::duplicateNumberMessage());
        return;
    }
    ComboBox1->setFocus();
}

bool TForm28::isRequestChosen() const
{
    // The second and third lists are the request lists; the first is not.
    return RadioButton2->isChecked() || RadioButton3->isChecked();
}

void TForm28::DBGrid1CellClick(const QString& field)
{
    // The grid has already inverted and posted the tick of the clicked order.
    ShowCurrentOrder();
    // The cheque filter applies only to a click on the tick column while a request list is chosen.
    if (field.compare(u"check"_s, Qt::CaseInsensitive) != 0 || !isRequestChosen())
        return;
    db::TableObject& t = mondat();
    const qint64 key = t.currentKey();
    const QString cheque = t.FieldByName(u"Num_Cheq"_s)->AsString();
    t.setFiltered(false);
    // With Edit1 filled, the table is narrowed to orders sharing the clicked cheque number, and
    // the filter is kept only if a ticked order is among them.
    if (!Edit1->text().isEmpty()) {
        t.setFilter(db::FilterBuilder().where(u"Num_Cheq"_s, u"="_s, cheque).text());
        t.setFiltered(true);
        if (orders::firstMarkedRow(t) < 0)
            t.setFiltered(false);
    }
    // The cursor returns to the clicked order whether or not the filter stayed.
    t.gotoKey(key);
}

void TForm28::CheckBox1Click()
{
    // The two boxes exclude each other. This one shows the tick column with every tick cleared,
    // while CheckBox2 ticks every shown order.
    if (CheckBox1->isChecked())
        CheckBox2->setChecked(false);
    DBGrid1->column(0).visible = CheckBox1->isChecked();
    DBGrid1->columnsChanged();
    ClearOrderMarks();
    mondat().First();
}

void TForm28::CheckBox2Click()
{
    if (CheckBox2->isChecked())
        CheckBox1->setChecked(false);
    markShown(mondat(), CheckBox2->isChecked());
    DBGrid1->column(0).visible = CheckBox2->isChecked();
    DBGrid1->columnsChanged();
    mondat().First();
}

void TForm28::DBGrid1TitleClick(const QString& field)
{
    if (field.isEmpty())
        return;
    // A new field sorts ascending, and a second click on it reverses the order. Example:
    // "Montant", then "Montant DESC".
    if (field != LastSortedField) {
        LastSortedField = field;
        SortAscending = true;
    } else {
        SortAscending = !SortAscending;
    }
    const QString direction = SortAscending ? QString() : u" DESC"_s;
    db::TableObject& t = mondat();
    t.DisableControls();
    try {
        t.setIndexFieldNames(field + direction); // only declared fields are accepted
        // The supplier table is sorted by its name in the same direction.
        DataModule1->Fourn->setIndexFieldNames(u"Fourn"_s + direction);
    } catch (...) {
        // The grid is re-enabled before a refused field's exception is passed on.
        t.EnableControls();
        throw;
    }
    t.EnableControls();
}

// --- the send ---------------------------------------------------------------------------------

void TForm28::BitBtn3Click()
{
    // The boxes' texts go to Form18 as an expense, unsaved, and the window closes.
    Form18->fillExpense(orders::expenseOf(fieldTexts()));
    close();
}
