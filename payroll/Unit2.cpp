/*
 * Keeps the employee file: the employees in `ADOTable1`, with the spouse in `ADOTable3` and the
 * children in `ADOTable4`, both linked to the employee by `N°` when the window activates. The
 * flags `EmployeeAddMode`, `EmployeeEditMode` and `EmployeeSearchMode` choose which buttons and
 * boxes are open. `loadControls` copies the current row into the boxes whenever no entry is open.
 * A save reads the boxes into a `payroll::EmployeeEntry` and hands it to the payroll functions; a
 * refusal they return keeps the mode and puts the focus on the box concerned. Closing drops
 * pending rows and reopens the tables.
 */
#include "payroll/Unit2.h"

#include "ui_Unit2.h"

#include "payroll/EmployeeFile.h"
#include "payroll/JobCategories.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Domain.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollingNotice.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// `showEmployeeFile` dereferences this pointer, so it must hold a window before that function is
// called.
TForm2* Form2 = nullptr;

namespace {

// Drops what is being typed in the employee and its family: the details first, or the
// employee's move would post them.
void dropPending(TDataModule1& dm)
{
    dm.ADOTable3->Cancel();
    dm.ADOTable4->Cancel();
    dm.ADOTable1->Cancel();
}

} // namespace

// Builds the window in the browsing state. The entry boxes, the spouse fields, the save button and
// ToolButton21 all start closed, and each count box starts at "0".
TForm2::TForm2(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm2>())
{
    form->setupUi(this);
    setObjectName(u"Form2"_s);
    setBorderIcons(true, true, false);
    keyPreview = true;
    enterMovesFocus = true;

    ToolBar1 = form->ToolBar1, ToolBar2 = form->ToolBar2, Panel1 = form->Panel1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton2 = form->ToolButton2, ToolButton9 = form->ToolButton9;
    ToolButton11 = form->ToolButton11, ToolButton13 = form->ToolButton13, ToolButton15 = form->ToolButton15;
    ToolButton4 = form->ToolButton4, ToolButton10 = form->ToolButton10, ToolButton12 = form->ToolButton12;
    ToolButton14 = form->ToolButton14, ToolButton16 = form->ToolButton16, ToolButton18 = form->ToolButton18;
    ToolButton19 = form->ToolButton19, ToolButton20 = form->ToolButton20, ToolButton21 = form->ToolButton21;
    ToolButton22 = form->ToolButton22;
    GroupBox1 = form->GroupBox1, GroupBox2 = form->GroupBox2, GroupBox3 = form->GroupBox3;
    Edit1 = form->Edit1, Edit2 = form->Edit2, MaskEdit1 = form->MaskEdit1, Edit3 = form->Edit3;
    Edit4 = form->Edit4, Edit5 = form->Edit5, Edit6 = form->Edit6, Edit7 = form->Edit7, Edit8 = form->Edit8;
    Edit9 = form->Edit9, Edit10 = form->Edit10, Edit11 = form->Edit11, Edit12 = form->Edit12;
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2, ComboBox3 = form->ComboBox3;
    ComboBox4 = form->ComboBox4, ComboBox5 = form->ComboBox5, ComboBox6 = form->ComboBox6;
    ComboBox7 = form->ComboBox7, ComboBox8 = form->ComboBox8;
    DateTimePicker2 = form->DateTimePicker2;
    DBEdit1 = form->DBEdit1, DBEdit3 = form->DBEdit3, DBEdit4 = form->DBEdit4, DBEdit6 = form->DBEdit6;
    DBImage1 = form->DBImage1, DBCheckBox1 = form->DBCheckBox1;
    DBGrid1 = form->DBGrid1, DBGrid2 = form->DBGrid2;
    Label20 = form->Label20, BitBtn2 = form->BitBtn2;
    // The notice scrolls in Label20; it starts on activation and stops in the close query.
    Timer1 = new ui::ScrollingNotice(Label20, 50, 1, 1020, -800);

    // The category, the step and the count of children over ten take no number their
    // columns cannot hold.
    const db::TableDef& staff = coredata::schema::table(u"Employé"_s);
    // Each box is limited by its own column definition in the `Employé` table, so the box and the
    // column cannot disagree.
    for (const auto& [box, column] : {std::pair{Edit5, u"Categ"}, {Edit6, u"Echel"}, {Edit10, u"Nbr+10"}})
        ui::countBox(box, *staff.field(QString::fromUtf16(column)));
    ui::digitsOnly(Edit7);
    // Edit7 takes only digits. Edit8 takes digits plus '-', '/' and '\'.
    ui::digitsOnly(Edit8, u"-/\\"_s);
    for (QLineEdit* e : {Edit9, Edit10, Edit11})
        e->setText(u"0"_s);
    // Edit9 and Edit11 stay closed, because `enableEntry` never opens them. They only show the
    // counts loaded from the row, and Edit10 is the only count that can be typed.
    Edit9->setEnabled(false);
    Edit11->setEnabled(false);
    ToolButton13->setEnabled(false);
    ToolButton21->setEnabled(false);
    setUpGrids();
    wireHandlers();
    enableEntry(false);
    setSpouseFields(false);
    // The employee's own boxes: an addition or change typed in them and not saved is asked
    // about on closing.
    setEntryBoxes({Edit1, Edit2, MaskEdit1, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit10, ComboBox1, ComboBox2,
                   ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8, DateTimePicker2, DBEdit3,
                   DBEdit4, DBCheckBox1});
}

TForm2::~TForm2() = default;

void TForm2::wireHandlers()
{
    const auto click = [this](QToolButton* b, void (TForm2::*handler)()) {
        ui::on(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    // Moves the employee cursor. The boxes are reloaded only when no entry is open, so typed
    // values are not overwritten.
    const auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (DataModule1->ADOTable1->*step)();
            if (!entryOpen())
                loadControls();
        });
    };
    move(ToolButton1, &db::TableObject::First);
    move(ToolButton3, &db::TableObject::Last);
    move(ToolButton5, &db::TableObject::Prior);
    move(ToolButton7, &db::TableObject::Next);
    click(ToolButton9, &TForm2::ToolButton9Click);
    click(ToolButton2, &TForm2::ToolButton2Click);
    click(ToolButton13, &TForm2::ToolButton13Click);
    click(ToolButton11, &TForm2::ToolButton11Click);
    click(ToolButton15, &TForm2::ToolButton15Click);
    click(ToolButton4, &TForm2::ToolButton4Click);
    // Moves only the children table. The boxes are not reloaded, because the children appear in
    // DBGrid2, which is bound to `DataSource4`.
    const auto childMove = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [step] { (DataModule1->ADOTable4->*step)(); });
    };
    childMove(ToolButton10, &db::TableObject::First);
    childMove(ToolButton12, &db::TableObject::Last);
    childMove(ToolButton14, &db::TableObject::Prior);
    childMove(ToolButton16, &db::TableObject::Next);
    click(ToolButton19, &TForm2::ToolButton19Click);
    click(ToolButton18, &TForm2::ToolButton18Click);
    click(ToolButton21, &TForm2::ToolButton21Click);
    click(ToolButton20, &TForm2::ToolButton20Click);
    click(ToolButton22, &TForm2::ToolButton22Click);
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    ui::onEditChange(Edit1, this, [this] { SearchChange(Edit1); });
    ui::onEditChange(Edit2, this, [this] { SearchChange(Edit2); });
    // An emptied count box is refilled with "0" at once, so `readEntry` never reads an empty
    // count.
    for (QLineEdit* e : {Edit9, Edit10, Edit11})
        ui::onEditChange(e, this, [e] {
            if (e->text().isEmpty())
                e->setText(u"0"_s);
        });
    // Both boxes are bound to `DataSource1` on activation. Their text therefore changes whenever
    // the current employee changes, and that is what drives `DBEdit1Change`.
    ui::on(DBEdit1, &QLineEdit::textChanged, this, [this] { DBEdit1Change(); });
    ui::on(DBEdit6, &QLineEdit::textChanged, this, [this] { DBEdit1Change(); });
    ui::on(DBImage1, &ui::DBImage::doubleClicked, this, [this] { DBImage1DblClick(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this] { DBGrid1Moved(); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this] { DBGrid1Moved(); });
    ui::onEnter(DBGrid1, this, [this] { DBGrid1Enter(); });
    wireFamilyAndLists();
}

// --- modes and controls ------------------------------------------------------------------------

void TForm2::browsingButtons()
{
    // Opens search, add, delete, change and the four move buttons, and closes save. The closed
    // save button is what makes `entryOpen` false.
    for (QToolButton* b : {ToolButton4, ToolButton9, ToolButton11, ToolButton2})
        b->setEnabled(true);
    ToolButton13->setEnabled(false);
    for (QToolButton* b : {ToolButton1, ToolButton3, ToolButton5, ToolButton7})
        b->setEnabled(true);
}

void TForm2::editingButtons()
{
    // Moving to another employee is for browsing only: during an addition it would store the
    // half-typed row, during a change the save would write into the other employee.
    for (QToolButton* b : {ToolButton4, ToolButton9, ToolButton11, ToolButton2, ToolButton1, ToolButton3,
                           ToolButton5, ToolButton7})
        b->setEnabled(false);
    ToolButton13->setEnabled(true);
}

void TForm2::enableEntry(bool on)
{
    // Edit9, Edit11, Edit12 and the spouse fields are not touched here. They keep whatever state
    // they were given elsewhere.
    for (QComboBox* c :
         {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8})
        c->setEnabled(on);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit10, MaskEdit1})
        e->setEnabled(on);
    DateTimePicker2->setEnabled(on);
}

void TForm2::childButtons(bool busy)
{
    // While busy, only ToolButton21 stays open among the child buttons.
    for (QToolButton* b : {ToolButton19, ToolButton18, ToolButton20})
        b->setEnabled(!busy);
    ToolButton21->setEnabled(busy);
}

void TForm2::leaveModes()
{
    // `ChildAddMode` is not cleared here; only the close query clears it.
    EmployeeAddMode = EmployeeEditMode = EmployeeSearchMode = false;
}

void TForm2::setSpouseFields(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit3, DBEdit4, DBCheckBox1})
        w->setEnabled(on);
}

payroll::EmployeeTables TForm2::tables() const
{
    return {*DataModule1->ADOTable1, *DataModule1->ADOTable3, *DataModule1->ADOTable4};
}

QWidget* TForm2::refusedBox(payroll::Refusal refusal, const payroll::EmployeeEntry& e) const
{
    switch (refusal) {
    case payroll::Refusal::UnknownTitle:
        return ComboBox5;
    case payroll::Refusal::BadCategory:
        return Edit5;
    case payroll::Refusal::MissingField: {
        // The first of the boxes that must be filled and is empty, in the order of the save's check.
        const std::pair<const QString*, QWidget*> required[] = {{&e.nom, Edit1},    {&e.prenom, Edit2},
                                                                {&e.group, ComboBox2}, {&e.fonction, ComboBox5},
                                                                {&e.cycle, ComboBox3}, {&e.mutiel, ComboBox4}};
        for (const auto& [text, box] : required)
            if (text->isEmpty())
                return box;
        break;
    }
    case payroll::Refusal::None:
        break;
    }
    // Edit1 is the fallback box, used for `None` and when no required box turns out empty.
    return Edit1;
}

payroll::EmployeeEntry TForm2::readEntry() const
{
    payroll::EmployeeEntry e;
    e.nom = Edit1->text();
    e.prenom = Edit2->text();
    // An untouched birth date is stored empty, not as the mask's separators.
    const QString birth = MaskEdit1->text();
    // A mask text holding separators but no digit, such as "/ /", is stored as an empty date.
    e.dateN = birth.contains(QRegularExpression(u"[0-9]"_s)) ? birth : QString();
    e.lieuN = Edit3->text();
    e.adresse = Edit4->text();
    e.sFamil = ComboBox1->currentText();
    e.group = ComboBox2->currentText();
    e.cycle = ComboBox3->currentText();
    e.fonction = ComboBox5->currentText();
    e.categ = Edit5->text();
    e.echel = Edit6->text();
    e.adject = ComboBox6->currentText();
    // A hire date the user has not set is stored empty.
    e.dateRec = DateTimePicker2->isEmpty() ? QDate() : DateTimePicker2->date();
    e.mutiel = ComboBox4->currentText();
    e.sM = ComboBox8->currentText();
    e.primeLog = ComboBox7->currentText();
    e.nbrEnf = Edit9->text();
    e.nbrScol = Edit11->text();
    e.nbr10 = Edit10->text();
    e.nSs = Edit7->text();
    e.nCcp = Edit8->text();
    return e;
}

void TForm2::loadControls()
{
    db::TableObject& t = *DataModule1->ADOTable1;
    // With the table closed or no current row, every box is emptied and `shownNumber` becomes 0.
    const bool row = t.Active() && t.currentViewRow() >= 0;
    const auto text = [&](const QString& column) {
        return row ? t.FieldByName(column)->AsString() : QString();
    };
    // `shownNumber` is the number a change saves into. That is why starting a change reloads the
    // boxes first.
    shownNumber = row ? t.FieldByName(u"N°"_s)->AsInteger() : 0;
    // During a search the name boxes keep the text being typed, so the filter they drive is not
    // overwritten by the rows it finds.
    if (!EmployeeSearchMode) {
        Edit1->setText(text(u"Nom"_s));
        Edit2->setText(text(u"Prénom"_s));
    }
    MaskEdit1->setText(text(u"Date_N"_s));
    Edit3->setText(text(u"Lieu_N"_s));
    Edit4->setText(text(u"Adresse"_s));
    ui::setComboText(ComboBox1, text(u"S_famil"_s));
    ui::setComboText(ComboBox2, text(u"Group"_s));
    ui::setComboText(ComboBox3, text(u"Cycle"_s));
    ui::setComboText(ComboBox5, text(u"Fonction"_s));
    ui::setComboText(ComboBox6, text(u"Adject"_s));
    ui::setComboText(ComboBox7, text(u"Prime_log"_s));
    Edit5->setText(text(u"Categ"_s));
    Edit6->setText(text(u"Echel"_s));
    Edit7->setText(text(u"N°_ss"_s));
    Edit8->setText(text(u"N°_ccp"_s));
    ui::setComboText(ComboBox4, text(u"Mutiel"_s));
    Edit9->setText(text(u"Nbr_Enf"_s));
    Edit10->setText(text(u"Nbr+10"_s));
    Edit11->setText(text(u"Nbr_Scol"_s));
    ui::setComboText(ComboBox8, text(u"S_M"_s));
    const db::Field* hired = row ? t.FieldByName(u"Date_rec"_s) : nullptr;
    // A missing row or a null `Date_rec` gives an invalid `QDate`.
    DateTimePicker2->setDate(hired && !hired->IsNull() ? hired->AsDateTime().date() : QDate());
}

// --- employees --------------------------------------------------------------------------------

void TForm2::ToolButton9Click()
{
    media::PlayDeleteSound();
    keyPreview = true;
    // The grids are closed, so the cursor cannot leave the new row while it is typed. `GridsBack`
    // in the save opens them again.
    DBGrid1->setEnabled(false);
    DBGrid2->setEnabled(false);
    PrimeDsText = u"0.00"_s;
    leaveModes();
    EmployeeAddMode = true;
    editingButtons();
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox7, ComboBox8})
        ui::setComboText(c, QString());
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11})
        e->clear();
    // The new employee's dates are the ones typed for it, not the previous employee's.
    MaskEdit1->clear();
    DateTimePicker2->setEmpty();
    enableEntry(true);
    Edit1->setFocus();
    db::TableObject& employees = *DataModule1->ADOTable1;
    // Pending rows are dropped before the new number is taken and the new row is begun, so an
    // earlier half-typed row is never posted by the insertion.
    dropPending(*DataModule1);
    const int number = payroll::nextEmployeeNumber(*employees.connection());
    // Edit12 keeps the number given to the new row, and the save passes that number back.
    Edit12->setText(QString::number(number));
    payroll::beginNewEmployee(employees, number);
    setSpouseFields(false);
    DBCheckBox1->setChecked(false);
    startEntry();
}

void TForm2::ToolButton2Click()
{
    db::TableObject& employees = *DataModule1->ADOTable1;
    // An empty table offers nothing to change, so the click does nothing, not even its sound.
    if (employees.IsEmpty())
        return;
    media::PlayDeleteSound();
    keyPreview = true;
    // The current `Prime_ds` is kept as text and handed to the save, so the change stores it back
    // unchanged.
    PrimeDsText = text::floatToStr(employees.FieldByName(u"Prime_ds"_s)->AsFloat());
    DBGrid1->setEnabled(false);
    DBGrid2->setEnabled(false);
    leaveModes();
    // The change begins on what the employee holds, whatever the boxes showed before.
    loadControls();
    EmployeeEditMode = true;
    enableEntry(true);
    editingButtons();
    // The spouse fields open only when the family status is not the single one.
    setSpouseFields(ComboBox1->currentText() != payroll::family::single());
    Edit1->setFocus();
    startEntry();
}

void TForm2::ToolButton13Click()
{
    media::PlayDeleteSound();
    struct GridsBack
    {
        TForm2* w;
        ~GridsBack()
        {
            w->DBGrid1->setEnabled(true);
            w->DBGrid2->setEnabled(true);
        }
    } gridsBack{this};
    // Outside an addition or a change the save does nothing more than open the grids.
    if (!EmployeeAddMode && !EmployeeEditMode)
        return;
    const payroll::EmployeeEntry entry = readEntry();
    // A birth date that is no day waits in its box, selected, to be mended.
    ui::readBox(MaskEdit1, [&](const QString&) {
        db::requireInDomain(coredata::schema::field(u"Employé"_s, u"Date_N"_s), entry.dateN);
    });
    const payroll::Refusal refusal =
        EmployeeAddMode ? payroll::saveNewEmployee(tables(), entry, Edit12->text().toInt(), PrimeDsText)
                        : payroll::saveChangedEmployee(tables(), entry, shownNumber, PrimeDsText);
    if (refusal != payroll::Refusal::None) {
        // The window stays in its mode with what was typed, the allowance included; the box the
        // refusal is about waits with the focus, its text selected.
        ui::refuseWithWarning(refusedBox(refusal, entry), payroll::refusalMessage(refusal));
        return;
    }
    // The allowance text is cleared only after a successful save; a refusal keeps the typed
    // allowance.
    PrimeDsText = u"0"_s;
    browsingButtons();
    enableEntry(false);
    setSpouseFields(false);
    loadControls();
}

void TForm2::ToolButton11Click()
{
    db::TableObject& employees = *DataModule1->ADOTable1;
    // Refusing the deletion also cancels any pending edit of the employee row.
    if (!ui::askDestructive(u"أتريد حذف الموظف؟"_s)) {
        employees.Cancel();
        return;
    }
    payroll::deleteEmployee(tables());
    loadControls();
}

void TForm2::ToolButton15Click()
{
    TDataModule1& dm = *DataModule1;
    // The spouse row is cancelled before the employee row, the same order `dropPending` gives for
    // the details. Removing the filter ends a search with the full list shown.
    dm.ADOTable3->Cancel();
    DBGrid1->setEnabled(true);
    DBGrid2->setEnabled(true);
    leaveModes();
    browsingButtons();
    setSpouseFields(false);
    dm.ADOTable1->Cancel();
    dm.ADOTable1->setFiltered(false);
    enableEntry(false);
    loadControls();
}

void TForm2::ToolButton4Click()
{
    leaveModes();
    // The flag is set before the boxes are cleared. Clearing them then reaches `SearchChange` in
    // search mode with an empty text, which removes any filter.
    EmployeeSearchMode = true;
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
    Edit1->setFocus();
    Edit1->clear();
    Edit2->clear();
}

void TForm2::SearchChange(QLineEdit* edit)
{
    if (!EmployeeSearchMode)
        return;
    db::TableObject& employees = *DataModule1->ADOTable1;
    // Each change filters again from the whole table, on the edited box's column only. Typing
    // "Ben" in Edit1 keeps only names whose `Nom` starts with "Ben"; an empty box shows everyone.
    employees.setFiltered(false);
    if (edit->text().isEmpty())
        return;
    const QString column = edit == Edit1 ? u"Nom"_s : u"Prénom"_s;
    employees.setFilter(db::FilterBuilder().like(column, edit->text(), db::FilterBuilder::Prefix).text());
    employees.setFiltered(true);
}

void TForm2::DBImage1DblClick()
{
    if (!EmployeeEditMode && !EmployeeAddMode)
        return;
    db::TableObject& employees = *DataModule1->ADOTable1;
    // The photo of an employee being added goes with the row at its save; any other (also the
    // one just added, once saved) is stored at once.
    const bool storedAtSave = EmployeeAddMode && employees.State() == db::TableObject::DataSetState::Insert;
    if (!storedAtSave)
        employees.Edit();
    // A cancelled dialog gives an empty path. In the editing case the row is then posted with
    // nothing changed.
    const QString path = ui::openFileDialog(QString(), QString(), ui::DBImage::pictureFilter());
    if (!path.isEmpty()) {
        try {
            DBImage1->loadFromFile(path);
        } catch (const text::Error&) {
            // Nothing is stored from a file that is not a picture within the limits.
            if (!storedAtSave)
                employees.Cancel();
            // The error is thrown on after the cancel, so the caller still sees why the picture
            // was refused.
            throw;
        }
    }
    if (!storedAtSave)
        employees.Post();
}

void TForm2::DBGrid1Moved()
{
    loadControls();
}

void TForm2::DBGrid1Enter()
{
    // Entering the employee grid abandons any addition or change: the pending rows are dropped and
    // the window returns to browsing.
    leaveModes();
    dropPending(*DataModule1);
    browsingButtons();
    enableEntry(false);
    loadControls();
}

void TForm2::DBEdit1Change()
{
    // The boxes follow the current employee (a move, a search, a save, a deletion), as the
    // spouse and children panels do, but while an addition or a change is typed in them.
    if (!entryOpen() && ui::Activation::active() == this)
        loadControls();
}

bool TForm2::entryOpen() const
{
    // The save button is opened by `editingButtons` and closed by `browsingButtons`. A flag left
    // set after a save or a cancel therefore does not count as an open entry.
    return (EmployeeAddMode || EmployeeEditMode) && ToolButton13->isEnabled();
}

// --- activation and closing -------------------------------------------------------------------

void TForm2::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    // The bindings are made again on each activation, before any table is reopened.
    DBGrid1->setDataSource(dm.DataSource1);
    dm.DataSource1->setEnabled(true);
    DBGrid2->setDataSource(dm.DataSource4);
    for (ui::DBEdit* e : {DBEdit1, DBEdit6})
        e->setDataSource(dm.DataSource1);
    DBEdit1->setDataField(u"N°"_s);
    DBEdit6->setDataField(u"Num"_s);
    DBImage1->setDataSource(dm.DataSource1);
    DBImage1->setDataField(u"Photo"_s);
    DBEdit3->setDataSource(dm.DataSource3);
    DBEdit3->setDataField(u"Nom_Prénom"_s);
    DBEdit4->setDataSource(dm.DataSource3);
    DBEdit4->setDataField(u"Fonction"_s);
    DBCheckBox1->setDataSource(dm.DataSource3);
    DBCheckBox1->setDataField(u"Alocation"_s);
    DBGrid1->setEnabled(true);
    DBGrid2->setEnabled(true);
    Timer1->start();
    media::PlayOpenSound();

    db::TableObject& employees = *dm.ADOTable1;
    // A row still being typed is dropped, never stored by coming back to the window.
    dropPending(dm);
    employees.setFiltered(false);
    // Both details are linked to the employee on `N°`, with their filters cleared. Closing and
    // opening them applies the new link.
    for (db::TableObject* detail : {dm.ADOTable4, dm.ADOTable3}) {
        detail->setFiltered(false);
        detail->setFilter(QString());
        detail->setMasterSource(dm.DataSource1);
        detail->setIndexFieldNames(u"N°"_s);
        detail->setMasterFields(u"N°"_s);
        detail->Close();
        detail->Open();
    }
    // The employee table is opened only when it is closed. It is then ordered by `N°` with the
    // cursor on the first employee.
    if (!employees.Active())
        employees.Open();
    employees.setIndexFieldNames(u"N°"_s);
    employees.First();
    leaveModes();
    browsingButtons();
    enableEntry(false);
    setSpouseFields(false);
    childButtons(false);
    loadControls();
}

bool TForm2::FormCloseQuery()
{
    TDataModule1& dm = *DataModule1;
    leaveModes();
    ChildAddMode = false;
    DBGrid2->setEnabled(true);
    Timer1->stop();
    // Pending rows are dropped before the tables reopen, so a reopen never posts a half-typed row.
    dropPending(dm);
    // The window always closes: a table that fails to reopen is reported and the rest goes on.
    for (db::TableObject* t :
         {dm.ADOTable1, dm.ADOTable3, dm.ADOTable4, dm.Bareme, dm.P_for, dm.P_qualif, dm.P_doc})
        ui::guarded(this, [t] {
            t->Close();
            t->Open();
        });
    media::PlayCloseSound();
    dm.ADOTable1->setFiltered(false);
    browsingButtons();
    enableEntry(false);
    setSpouseFields(false);
    // The close is never refused here. Questions about unsaved entries go through `EntryUnsaved`
    // and `SaveEntry`.
    return true;
}

// The modes are left by the closing, once the user has said what becomes of an entry not saved.
void TForm2::BitBtn2Click()
{
    close();
}

bool TForm2::EntryUnsaved()
{
    // The employee's row is begun by the addition itself: what counts is what its boxes hold
    // once changed, while its save is open. A child typed in its grid counts as such.
    if (tablesTyped())
        return true;
    return (EmployeeAddMode || EmployeeEditMode) && ToolButton13->isEnabled() && entryBoxesChanged();
}

bool TForm2::SaveEntry()
{
    // A child being typed is committed and stored through `DBGrid2Exit` before the employee is
    // saved.
    DBGrid2->commitEditor();
    if (DataModule1->ADOTable4->Editing())
        DBGrid2Exit();
    if ((EmployeeAddMode || EmployeeEditMode) && ToolButton13->isEnabled())
        ToolButton13Click();
    // The save counts as done only when the save button has closed and no child is still in edit.
    // A refusal leaves the button open, and the result is then false.
    return !ToolButton13->isEnabled() && !DataModule1->ADOTable4->Editing();
}

void showEmployeeFile()
{
    // The window is shown modally.
    Form2->showModal();
}
