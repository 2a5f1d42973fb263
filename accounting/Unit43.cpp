/*
 * Edits the rows of table HSP through ADOTableHSP and prints the off-budget situation at a date
 * taken from the situation window. The grid and the four DBEdits are bound to DataSource49 at each
 * activation, but the account box and the recording date are not. showCurrentRow copies those two
 * from the current row on every move, click or key, and the save button writes them back before
 * posting. Add and change turn the account box into a pick list and enable the entry boxes; save
 * and cancel return to browsing through leaveEditing.
 */
#include "accounting/Unit43.h"

#include "ui_Unit43.h"

#include "accounting/OffBudgetItems.h"
#include "accounting/Unit18.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

TForm43* Form43 = nullptr;

void initAccountingResources(); // Unit18.cpp

// The comma expression calls initAccountingResources before frxReport1 is constructed from its
// resource path.
TForm43::TForm43(QWidget* parent)
    : ui::Form(parent), frxReport1((initAccountingResources(), u":/accounting/Unit43_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm43>())
{
    form->setupUi(this);
    setObjectName(u"Form43"_s);
    ComboBox1 = form->ComboBox1, DateTimePicker1 = form->DateTimePicker1,
    DateTimePicker2 = form->DateTimePicker2;
    DBEdit4 = form->DBEdit4, DBEdit1 = form->DBEdit1, DBEdit2 = form->DBEdit2, DBEdit3 = form->DBEdit3;
    DBGrid8 = form->DBGrid8;
    ToolButton10 = form->ToolButton10, ToolButton12 = form->ToolButton12, ToolButton14 = form->ToolButton14;
    ToolButton16 = form->ToolButton16, ToolButton1 = form->ToolButton1, ToolButton19 = form->ToolButton19;
    ToolButton2 = form->ToolButton2, ToolButton20 = form->ToolButton20, ToolButton22 = form->ToolButton22;
    BitBtn2 = form->BitBtn2, BitBtn4 = form->BitBtn4;
    keyPreview = true;
    ComboBox1->setCurrentIndex(0);
    wireControls();
}

TForm43::~TForm43() = default;

void TForm43::wireControls()
{
    DBGrid8->addColumns({
        {u"Nom_chap", u"الحساب", 50, Qt::AlignCenter},
        {u"Designation", u"التعييــــــــــــــــــن", 200, Qt::AlignRight | Qt::AlignVCenter},
        {u"N°_Quit", u"رقم الوصل", 55, Qt::AlignCenter},
        {u"Annee", u"سنة التسجيل", 70, Qt::AlignCenter},
        {u"Montant", u"المبلـــــغ", 75, Qt::AlignLeft | Qt::AlignVCenter},
        {u"Obs", u"ملاحظات", 150, Qt::AlignRight | Qt::AlignVCenter},
    });
    DBGrid8->columnsChanged();
    DBGrid8->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid8->ctrlDeleteAllowed = true;
    DBEdit4->setDataField(u"N°_Quit"_s);
    DBEdit1->setDataField(u"Montant"_s);
    DBEdit2->setDataField(u"Designation"_s);
    DBEdit3->setDataField(u"Obs"_s);

    // Each navigation button calls its step through a member pointer, so ToolButton10 runs First
    // on ADOTableHSP, and then the unbound boxes are refreshed.
    const auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (DataModule1->ADOTableHSP->*step)();
            showCurrentRow();
        });
    };
    move(ToolButton10, &db::TableObject::First);
    move(ToolButton12, &db::TableObject::Last);
    move(ToolButton14, &db::TableObject::Prior);
    move(ToolButton16, &db::TableObject::Next);
    ui::on(ToolButton19, &QToolButton::clicked, this, [this] { ToolButton19Click(); });
    ui::on(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    ui::on(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ui::on(ToolButton22, &QToolButton::clicked, this, [this] { ToolButton22Click(); });
    ui::on(ToolButton20, &QToolButton::clicked, this, [this] { ToolButton20Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    // All three grid events refresh the two unbound boxes so that they follow the row the grid
    // lands on.
    ui::on(DBGrid8, &ui::DBGrid::CellClick, this, [this] { showCurrentRow(); });
    ui::on(DBGrid8, &ui::DBGrid::KeyDown, this, [this] { showCurrentRow(); });
    ui::on(DBGrid8, &QAbstractItemView::pressed, this, [this] { showCurrentRow(); });

    // A row being added or changed is asked about on closing; Yes records it through the save
    // button. Its account and year are chosen in boxes that no field holds.
    setEntryBoxes({ComboBox1, DateTimePicker1});
    // Saving from the closing question succeeds only if the post took the table out of editing; a
    // refused post leaves it editing, and the lambda answers false.
    setEntrySave([this] {
        ToolButton2Click();
        return !DataModule1->ADOTableHSP->Editing();
    });
}

bool TForm43::EntryUnsaved()
{
    // Typing in the bound fields counts at once; a change of account or year counts only while the
    // table is editing.
    return tablesTyped() || (DataModule1->ADOTableHSP->Editing() && entryBoxesChanged());
}

void TForm43::showCurrentRow()
{
    db::TableObject& hsp = *DataModule1->ADOTableHSP;
    // A closed or empty table leaves both boxes as they were.
    if (!hsp.Active() || hsp.viewCount() == 0)
        return;
    ComboBox1->setEditText(hsp.FieldByName(u"Nom_chap"_s)->AsString());
    const QDateTime recorded = hsp.FieldByName(u"Annee"_s)->AsDateTime();
    // A row with no valid date keeps the picker's previous date rather than clearing it.
    if (recorded.isValid())
        DateTimePicker1->setDate(recorded.date());
}

void TForm43::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    dm.Solde_31_12->Close();
    dm.Solde_31_12->Open();
    // The situation date is only stored in the hidden picker; BitBtn2Click reads it back for the
    // report.
    DateTimePicker2->setDate(Form18->situationDate());
    db::TableObject& hsp = *dm.ADOTableHSP;
    // The table is reopened on HSP at each activation, so the grid shows what is stored now.
    hsp.Close();
    hsp.setTableName(u"HSP"_s);
    hsp.setConnection(dm.ADOconnection1);
    hsp.Open();
    DBGrid8->setDataSource(dm.DataSource49);
    for (ui::DBEdit* e : {DBEdit4, DBEdit1, DBEdit2, DBEdit3})
        e->setDataSource(dm.DataSource49);
    // The recording date starts at the situation date; showCurrentRow below replaces it with the
    // current row's date when the table has rows.
    DateTimePicker1->setDate(DateTimePicker2->date());
    if (!hsp.IsEmpty())
        showCurrentRow();
}

void TForm43::FormClose()
{
    // The closing has asked about a row being added or changed: the window opens again browsing.
    leaveEditing();
    media::PlayCloseSound();
    ui::uncheckRadio(Form18->RadioButton3);
}

namespace {

// The account box as a fixed pick list (add, change) or an editable box (browsing), keeping
// the account it shows.
void setPickList(QComboBox* box, bool pick)
{
    const QString account = box->currentText();
    box->setEditable(!pick);
    if (pick) {
        const int i = box->findText(account);
        // An account missing from the list falls back to index 0, the first entry.
        box->setCurrentIndex(i >= 0 ? i : 0);
    } else {
        box->setEditText(account);
    }
}

} // namespace

// Save and cancel stay enabled in both states; change is enabled only while browsing, and the add
// button is left as it is.
void TForm43::setEntryEnabled(bool on)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBox1, DateTimePicker1, DBEdit4, DBEdit1, DBEdit2, DBEdit3})
        w->setEnabled(on);
    ToolButton22->setEnabled(true);
    ToolButton2->setEnabled(true);
    ToolButton1->setEnabled(!on);
}

void TForm43::ToolButton19Click()
{
    media::PlayDeleteSound();
    setEntryEnabled(true);
    setPickList(ComboBox1, true);
    DataModule1->ADOTableHSP->Append();
    ComboBox1->setFocus();
    startEntry();
}

void TForm43::ToolButton1Click()
{
    media::PlayDeleteSound();
    setPickList(ComboBox1, true);
    setEntryEnabled(true);
    DataModule1->ADOTableHSP->Edit();
    ComboBox1->setFocus();
    startEntry();
}

void TForm43::leaveEditing()
{
    setPickList(ComboBox1, false);
    setEntryEnabled(false);
}

void TForm43::ToolButton2Click()
{
    db::TableObject& hsp = *DataModule1->ADOTableHSP;
    if (hsp.State() != db::TableObject::DataSetState::Edit && hsp.State() != db::TableObject::DataSetState::Insert)
        leaveEditing();
    // Outside add or change the data layer refuses the values with its own message. A refused
    // post (an amount with a third decimal) leaves the entry open, to be mended or cancelled.
    hsp.FieldByName(u"Nom_chap"_s)->setAsString(ComboBox1->currentText());
    hsp.FieldByName(u"Annee"_s)->setAsDateTime(QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    hsp.Post();
    leaveEditing();
}

void TForm43::ToolButton22Click()
{
    leaveEditing();
    db::TableObject& hsp = *DataModule1->ADOTableHSP;
    // Cancel drops the unposted values, and showCurrentRow then puts the row's stored account and
    // date back into the unbound boxes.
    hsp.Cancel();
    showCurrentRow();
}

void TForm43::ToolButton20Click()
{
    db::TableObject& hsp = *DataModule1->ADOTableHSP;
    // Only a row being inserted, or a current row that exists, is deleted; the table is reopened
    // and the boxes refreshed in every case.
    if (hsp.State() == db::TableObject::DataSetState::Insert || (!hsp.IsEmpty() && !hsp.Eof()))
        hsp.Delete();
    hsp.Close();
    hsp.Open();
    showCurrentRow();
}

bool TForm43::FormKeyPress(QKeyEvent* event)
{
    // Only Return and Enter are handled here; any other key returns false, so normal handling goes
    // on.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* at = focusWidget();
    const auto within = [at](QWidget* w) { return at == w || (at && w->isAncestorOf(at)); };
    // Focus on a child of a control, such as an editable combo's line edit, counts as that
    // control. Enter moves from the account to the date to DBEdit4, from DBEdit4 or DBEdit1 to
    // DBEdit1, and from DBEdit2 to DBEdit3. Enter in DBEdit3 saves through the save button's path.
    if (within(ComboBox1))
        DateTimePicker1->setFocus();
    else if (within(DateTimePicker1))
        DBEdit4->setFocus();
    else if (within(DBEdit4) || within(DBEdit1))
        DBEdit1->setFocus();
    else if (within(DBEdit2))
        DBEdit3->setFocus();
    else if (within(DBEdit3))
        ui::guarded(this, [this] { ToolButton2Click(); });
    else
        return false;
    return true;
}

void TForm43::BitBtn2Click()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& hsp = *dm.ADOTableHSP;
    // The table is reopened before earlierItems reads it at the chosen date.
    hsp.Close();
    hsp.Open();
    const QDate date = DateTimePicker2->date();
    frxReport1.resetCodeFilled();
    frxReport1.setVariable(u"Date_prog"_s, date);
    frxReport1.setText(u"memo71"_s, accounting::offBudgetTitle(date));
    frxReport1.setText(u"memo6"_s,
                       text::issueLine(dm.ADOTable5->FieldByName(u"Commune"_s)->AsString(), date));
    for (const auto& [name, text] : accounting::earlierItemTexts(accounting::earlierItems(hsp, date)))
        frxReport1.setText(name, text);
    // The guard switches the table's filter off when this method leaves, whether after the preview
    // or through an exception from it.
    struct FilterOff
    {
        db::TableObject& t;
        ~FilterOff() { t.setFiltered(false); }
    } off{hsp};
    frxReport1.showPreview();
}
