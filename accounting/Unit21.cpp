/*
 * The correction window for recorded operations. Revenues (Recette) and expenses (Depense) each
 * have a Side record that bundles its panel, grid, locked editor boxes and four tool buttons.
 * wireSide routes all of that side's signals to the shared handlers, which take the Side as a
 * parameter. A grid click loads the current row into the boxes. Modify unlocks them once a row is
 * picked, and save checks and writes the correction, then requeries the other side's table. The
 * number and date filters narrow the tables, closing removes those filters and reopens the tables,
 * and print shows the page of the side on view.
 */
#include "accounting/Unit21.h"

#include "ui_Unit21.h"

#include "accounting/Situation.h"
#include "accounting/Unit18.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using accounting::OperationSide;

TForm21* Form21 = nullptr;

void initAccountingResources(); // Unit18.cpp

// The comma expression calls initAccountingResources before frxReport1 is built from its resource
// path, so the report's file is registered before it is read.
TForm21::TForm21(QWidget* parent)
    : ui::Form(parent), frxReport1((initAccountingResources(), u":/accounting/Unit21_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm21>())
{
    form->setupUi(this);
    setObjectName(u"Form21"_s);
    Ui::TForm21& f = *form;
    // Aggregate initialisation binds these widgets to Side's members in their declaration order,
    // so reordering the struct or either list silently swaps the roles the handlers give the
    // widgets.
    revenues = {OperationSide::Revenue, f.Panel8, f.DBGrid1, f.Edit1, f.Edit3, f.Edit5, f.DateTimePicker2,
                f.ComboBox2, f.ComboBox3, f.CheckBox4, f.ToolButton3, f.ToolButton4, f.ToolButton5, f.ToolButton6};
    expenses = {OperationSide::Expense, f.Panel14, f.DBGrid2, f.Edit4, f.Edit6, f.Edit7, f.DateTimePicker3,
                f.ComboBox1, f.ComboBox4, f.CheckBox3, f.ToolButton2, f.ToolButton1, f.ToolButton9, f.ToolButton15};
    RadioButton4 = f.RadioButton4, RadioButton5 = f.RadioButton5;
    CheckBox1 = f.CheckBox1, CheckBox2 = f.CheckBox2, Edit2 = f.Edit2, DateTimePicker1 = f.DateTimePicker1;
    Edit8 = f.Edit8, DBEdit1 = f.DBEdit1, DBEdit2 = f.DBEdit2;
    BitBtn8 = f.BitBtn8, BitBtn4 = f.BitBtn4;

    // Columns are right-aligned unless an entry names its own alignment; only the date columns
    // here are centred.
    struct Column
    {
        const char16_t* field;
        const char16_t* title;
        int width;
        Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    };
    const Column revenueColumns[] = {{u"N°_Quit", u"رقم الوصل", 55},   {u"Date_Quit", u"تاريخ الوصل", 80, Qt::AlignCenter},
                                     {u"Type_Op", u"نوع الحساب", 70}, {u"Nom", u"باسم", 140},
                                     {u"Chapit", u"الباب", 70},       {u"Montant", u"المبلغ", 100}};
    const Column expenseColumns[] = {{u"N°_Mond", u"رقم الحوالة", 55}, {u"N°_Cheq", u"رقم الصك", 55},
                                     {u"Date_Cheq", u"تاريخ الصك", 70, Qt::AlignCenter},
                                     {u"Type_Op", u"نوع الحساب", 70},  {u"Nom", u"باسم", 140},
                                     {u"Chapit", u"الباب", 60},        {u"Montant", u"المبلغ", 100}};
    QFont titleFont = font();
    titleFont.setBold(true);
    // The generic lambda takes either array; every column it adds is read-only with a bold red
    // title, because edits go through the boxes and never through the grid.
    const auto columns = [&](ui::DBGrid* grid, const auto& list) {
        for (const Column& c : list) {
            ui::GridColumn& col = grid->addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width);
            col.alignment = c.align;
            col.readOnly = true;
            col.titleFont = titleFont;
            col.titleColour = QColor(Qt::red);
        }
        grid->fitTitles();
        grid->setToolTip(u"Cliquer deux foix pour consulter"_s);
    };
    columns(revenues.grid, revenueColumns);
    columns(expenses.grid, expenseColumns);
    expenses.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBEdit1->setDataField(u"N°_Quit"_s);
    DBEdit2->setDataField(u"N°_Mond"_s);

    wireSide(revenues);
    wireSide(expenses);
    ui::onRadioClick(RadioButton5, this, [this] { showSide(false); });
    ui::onRadioClick(RadioButton4, this, [this] { showSide(true); });
    ui::on(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    ui::onEditChange(Edit2, this, [this] { Edit2Change(); });
    ui::on(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    ui::on(DateTimePicker1, &ui::DatePicker::Change, this, [this] { DateTimePicker1Change(); });
    ui::on(DateTimePicker1, &ui::DatePicker::CloseUp, this, [this] { DateTimePicker1CloseUp(); });
    ui::onEditChange(DBEdit1, this, [this] { load(revenues); });
    ui::onEditChange(DBEdit2, this, [this] { load(expenses); });
    ui::on(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    // The expense side is shown at first whatever the radios hold, while shown() reports expenses
    // unless RadioButton4 is checked, so the two agree at start.
    showSide(false);

    // An operation changed in the unlocked boxes and not saved is asked about on closing; Yes
    // saves it through its side's save.
    std::vector<QWidget*> boxes;
    for (const Side* s : {&revenues, &expenses})
        ui::moneyBox(s->amount);
    // The seven editor boxes of both sides, fourteen in all, are the ones the closing question
    // watches for changes.
    for (const Side* s : {&revenues, &expenses})
        boxes.insert(boxes.end(), {s->amount, s->number, s->date, s->type, s->name, s->chapter, s->cleared});
    setEntryBoxes(boxes);
    // Only a side whose amount box is enabled has been unlocked by modify and is saved; the first
    // refused save returns false, which keeps the window open with the other side unsaved.
    setEntrySave([this] {
        for (Side* s : {&revenues, &expenses})
            if (s->amount->isEnabled() && !save(*s))
                return false;
        return true;
    });
}

TForm21::~TForm21() = default;

void TForm21::wireSide(Side& s)
{
    // The lambdas keep the address of a member Side, which stays valid as long as the window
    // itself.
    Side* p = &s;
    for (QComboBox* c : {s.type, s.chapter})
        ui::pickOnlyWhileTyping(c, this);
    ui::on(s.grid, &ui::DBGrid::CellClick, this, [this, p] { load(*p); });
    ui::on(s.grid, &ui::DBGrid::KeyDown, this, [this, p] { load(*p); });
    ui::on(s.grid, &QAbstractItemView::pressed, this, [this, p] { load(*p); });
    // Entering a column locks the boxes again, so a change can only begin from the modify button.
    ui::on(s.grid, &ui::DBGrid::ColEnter, this, [this, p] { setEditorsEnabled(*p, false); });
    ui::on(s.grid, &ui::DBGrid::TitleClick, this, [this, p](const QString& field) { sortBy(*p, field); });
    ui::on(s.modify, &QToolButton::clicked, this, [this, p] { modify(*p); });
    ui::on(s.save, &QToolButton::clicked, this, [this, p] { save(*p); });
    ui::on(s.cancel, &QToolButton::clicked, this, [this, p] { cancel(*p); });
    ui::on(s.remove, &QToolButton::clicked, this, [this, p] { remove(*p); });
}

db::TableObject& TForm21::tableOf(const Side& s) const
{
    // Any side other than Revenue maps to Depense.
    return s.side == OperationSide::Revenue ? *DataModule1->Recette : *DataModule1->Depense;
}

TForm21::Side& TForm21::shown()
{
    return RadioButton4->isChecked() ? revenues : expenses;
}

void TForm21::showSide(bool revenue)
{
    revenues.panel->setVisible(revenue);
    revenues.grid->setVisible(revenue);
    expenses.panel->setVisible(!revenue);
    expenses.grid->setVisible(!revenue);
}

void TForm21::setEditorsEnabled(Side& s, bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{s.amount, s.number, s.date, s.type, s.name, s.chapter, s.cleared})
        w->setEnabled(on);
}

void TForm21::load(Side& s)
{
    db::TableObject& t = tableOf(s);
    // On a closed or empty table the boxes keep whatever they held before; nothing is cleared.
    if (!t.Active() || t.viewCount() == 0)
        return;
    const accounting::ShownOperation c = accounting::currentOperation(t, s.side);
    s.amount->setText(c.amount);
    s.number->setText(c.number);
    s.date->setDate(c.date);
    ui::setComboText(s.type, c.type);
    s.name->setText(c.name);
    ui::setComboText(s.chapter, c.chapter);
    s.cleared->setChecked(c.cleared);
}

void TForm21::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    revenues.grid->setDataSource(dm.DataSource24);
    expenses.grid->setDataSource(dm.DataSource25);
    DBEdit1->setDataSource(dm.DataSource24);
    DBEdit2->setDataSource(dm.DataSource25);
    dm.DataSource24->setEnabled(true);
    dm.DataSource25->setEnabled(true);
    media::PlayOpenSound();
    load(expenses);
    load(revenues);
    // The date orders are set after both loads, so the boxes were filled under the previous order.
    dm.Recette->setIndexFieldNames(u"Date_Quit"_s);
    dm.Depense->setIndexFieldNames(u"Date_Cheq"_s);
}

void TForm21::FormClose()
{
    TDataModule1& dm = *DataModule1;
    // Form18 is checked for null before its radio is unticked, so that the option can be clicked
    // again.
    if (Form18)
        ui::uncheckRadio(Form18->RadioButton4);
    // The closing has asked about a change typed in the boxes: the window opens again with
    // them locked, a change begun by its button only.
    for (Side* s : {&revenues, &expenses})
        setEditorsEnabled(*s, false);
    // Removing the number and day filters and reopening both tables hands them back whole to the
    // situation window, which applies its own date filter once the modal window returns.
    for (db::TableObject* t : {dm.Depense, dm.Recette}) {
        accounting::removeFilter(*t);
        t->Close();
        t->Open();
    }
    media::PlayCloseSound();
}

namespace {

// The grid holds the keyboard focus: a row was picked in it.
bool picked(QWidget* window, ui::DBGrid* grid)
{
    // The second test still counts the grid as picked when the window has lost activation but
    // remembers the grid as its focus widget.
    return grid->hasFocus() || window->focusWidget() == grid;
}

} // namespace

void TForm21::modify(Side& s)
{
    if (!picked(this, s.grid)) {
        ui::showMessage(u"قم بتحديد العملية أولا ، ثم قم بالتغيير"_s);
        return;
    }
    media::PlayDeleteSound();
    setEditorsEnabled(s, true);
    // startEntry marks the entry as begun, so closing from now on asks about it.
    startEntry();
}

bool TForm21::save(Side& s)
{
    // Only an expense save plays the sound, as in remove.
    if (s.side == OperationSide::Expense)
        media::PlayDeleteSound();
    accounting::Correction c;
    // An amount that is not a number, or one with more than two decimals, stops here with the
    // error box: the row is untouched and the editors stay unlocked, the amount selected.
    if (!s.amount->text().isEmpty()) {
        // An empty box leaves c.amount at its default for isComplete to judge; a bad text gets the
        // focus and selection, and the error travels on to the caller's error box.
        try {
            c.amount = ui::moneyOf(s.amount);
        } catch (...) {
            ui::focusSelected(s.amount);
            throw;
        }
    }
    c.number = s.number->text();
    c.date = s.date->date();
    c.type = s.type->currentText();
    c.name = s.name->text();
    c.chapter = s.chapter->currentText();
    c.cleared = s.cleared->isChecked();
    // Refused, a correction waits in the unlocked boxes as typed, to be mended or cancelled: the
    // field missing, or the amount the rules refused, selected, given the focus before the
    // warning opens, so that the keys typed once it is answered go there.
    if (!accounting::isComplete(c)) {
        // Only an empty amount is refused on the amount box. Otherwise the focus goes to the type
        // when it is empty, else to the chapter; for example, amount "12.50" with a type and no
        // chapter puts the focus on the chapter.
        if (s.amount->text().trimmed().isEmpty()) {
            ui::refuseWithWarning(s.amount, accounting::missingFieldsMessage());
        } else {
            (c.type.isEmpty() ? s.type : s.chapter)->setFocus(Qt::OtherFocusReason);
            ui::showWarning(accounting::missingFieldsMessage());
        }
        return false;
    }
    const QString refusal = accounting::writeCorrection(*DataModule1->ADOconnection1, tableOf(s), s.side, c);
    // The other side is refreshed before the refusal is checked, so a refused write still
    // refreshes it.
    refreshOtherSide(s);
    if (!refusal.isEmpty()) {
        // A write the cash or treasury rule rolled back has read the table again, its grid
        // with it (which locks the boxes): the correction stays in them as typed, unlocked.
        setEditorsEnabled(s, true);
        ui::refuseWithWarning(s.amount, refusal);
        return false;
    }
    setEditorsEnabled(s, false);
    return true;
}

void TForm21::cancel(Side& s)
{
    db::TableObject& t = tableOf(s);
    // Cancel drops any pending edit on the table, and load rewrites the boxes from the row as
    // stored.
    t.Cancel();
    load(s);
    setEditorsEnabled(s, false);
}

void TForm21::remove(Side& s)
{
    if (!picked(this, s.grid)) {
        ui::showMessage(u"قم بتحديد العملية أولا ، ثم قم الحدف "_s);
        return;
    }
    db::TableObject& t = tableOf(s);
    db::Connection& connection = *DataModule1->ADOconnection1;
    const bool expense = s.side == OperationSide::Expense;
    // Whether the bursar answers yes or no, the cursor ends on the first row and the boxes are
    // reloaded from it; a refused delete still refreshes the other side.
    if (ui::askDestructive(accounting::deleteQuestion(connection, t, s.side))) {
        const QString refusal = accounting::deleteOperation(connection, t, s.side);
        if (!refusal.isEmpty())
            ui::showWarning(refusal);
        refreshOtherSide(s);
        if (expense)
            media::PlayDeleteSound();
    } else {
        t.Cancel();
    }
    t.First();
    load(s);
}

// The other side's table shows what a transfer's correction wrote into it.
void TForm21::refreshOtherSide(Side& s)
{
    Side& other = s.side == OperationSide::Revenue ? expenses : revenues;
    db::TableObject& t = tableOf(other);
    // The other table is requeried only when it is open and browsing, so a row being edited there
    // is left alone.
    if (t.Active() && t.State() == db::TableObject::DataSetState::Browse) {
        t.Requery();
        load(other);
    }
}

void TForm21::CheckBox1Click()
{
    // Both tables lose their filters, whichever side is shown; typing in Edit2 then filters only
    // the shown side's table.
    accounting::removeFilter(*DataModule1->Recette);
    accounting::removeFilter(*DataModule1->Depense);
    Edit2->clear();
    // Edit2 is enabled only while CheckBox1 is ticked; it is emptied either way.
    Edit2->setEnabled(CheckBox1->isChecked());
    if (CheckBox1->isChecked())
        Edit2->setFocus();
}

void TForm21::Edit2Change()
{
    Side& s = shown();
    accounting::filterByNumber(tableOf(s), s.side, Edit2->text());
}

void TForm21::CheckBox2Click()
{
    accounting::removeFilter(*DataModule1->Recette);
    accounting::removeFilter(*DataModule1->Depense);
    // The day picker is enabled only while CheckBox2 is ticked, and both tables lose their filters
    // first.
    DateTimePicker1->setEnabled(CheckBox2->isChecked());
    if (CheckBox2->isChecked())
        DateTimePicker1->setFocus();
}

void TForm21::DateTimePicker1Change()
{
    const QDate day = DateTimePicker1->date();
    // A date change narrows both tables to operations up to that day.
    accounting::filterByDay(*DataModule1->Recette, OperationSide::Revenue, u"<="_s, day);
    accounting::filterByDay(*DataModule1->Depense, OperationSide::Expense, u"<="_s, day);
}

void TForm21::DateTimePicker1CloseUp()
{
    const QDate day = DateTimePicker1->date();
    Edit8->setText(text::dateToStr(day));
    Side& s = shown();
    // Closing the drop-down narrows the shown side to that exact day, while the other side keeps
    // the up-to filter from the change.
    accounting::filterByDay(tableOf(s), s.side, u"="_s, day);
}

void TForm21::sortBy(Side& s, const QString& field)
{
    if (field.isEmpty())
        return;
    db::TableObject& t = tableOf(s);
    // sortMemory gives the order for the clicked title; EnableControls is restored on the failing
    // path as well as the normal one.
    const QString order = sortMemory.click(field);
    t.DisableControls();
    try {
        t.setIndexFieldNames(order);
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
}

void TForm21::BitBtn8Click()
{
    const bool revenue = RadioButton4->isChecked();
    Side& s = shown();
    db::TableObject& t = tableOf(s);
    frxReport1.resetCodeFilled();
    // Page1 is the expense page and Page2 the revenue page; the memo names below switch with them.
    frxReport1.setPageVisible(u"Page1"_s, !revenue);
    frxReport1.setPageVisible(u"Page2"_s, revenue);
    // The shown table is moved to its first row before the preview.
    t.First();
    const QDate date = DateTimePicker1->date();
    // The year and the issue line come from DateTimePicker1, which the situation window sets to
    // the situation date before showing this window.
    const QString year = text::formatDate(u"yyyy"_s, date);
    const QString commune = DataModule1->ADOTable5->FieldByName(u"Commune"_s)->AsString();
    frxReport1.setText(revenue ? u"Memo53"_s : u"Memo68"_s, u"السنة المالية "_s + year);
    frxReport1.setText(revenue ? u"Memo41"_s : u"Memo8"_s, text::issueLine(commune, date));
    frxReport1.setText(revenue ? u"Memo55"_s : u"Memo71"_s,
                       (revenue ? u"حصيلة العمليات في الإيـــرادات خلال سنة "_s
                                : u"حصيلة العمليات في النفقـــات خلال سنة "_s) +
                           year);
    frxReport1.showPreview();
}
