/*
 * Runs the pay-slip and bonus-statement window over the employee table `DataModule1->ADOTable1`.
 * The constructor loads two report templates from compiled-in resources, takes each widget from
 * the generated form and wires the grid, data edits, navigation buttons and handlers.
 * `FormActivate` reopens the tables, installs and reloads the payroll engine, clears every tick
 * and resets the inputs. The handlers for search, ticks and check boxes set the global `Modes`
 * flags, which the print code and the engine read. They end in `refreshDeductionInputs`, and the
 * close handlers clear those flags and the ticks again.
 */
#include "payroll/Unit7.h"

#include "ui_Unit7.h"

#include "payroll/NomenCalcFields.h"
#include "payroll/SlipRules.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using coredata::Modes;

// Starts null; this file never assigns it.
TForm7* Form7 = nullptr;

// `Q_INIT_RESOURCE` has to be used outside any namespace, so the registration sits in this free
// function and the anonymous-namespace helper calls it.
static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {
// Registers the resource bundle first, so the path resolves even when the constructor is the first
// user; for example `u"Unit7_frxReport1.xml"` becomes `":/payroll/Unit7_frxReport1.xml"`.
QString resourceTemplate(const char16_t* name)
{
    initPayrollResources();
    return u":/payroll/"_s + QString::fromUtf16(name);
}
} // namespace

// Members are built in declaration order, so both reports load their templates before the
// generated form exists.
TForm7::TForm7(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit7_frxReport1.xml")),
      frxReport2(resourceTemplate(u"Unit7_frxReport2.xml")), form(std::make_unique<Ui::TForm7>())
{
    // Creates the child widgets; the pointer copies below read them, so this must come first.
    form->setupUi(this);
    setObjectName(u"Form7"_s);

    // The handlers, `FormActivate` and the print code use these member pointers, and
    // `wireControls` dereferences them, so each must be copied before it runs.
    DBGrid1 = form->DBGrid1, GroupBox1 = form->GroupBox1, Edit1 = form->Edit1;
    DBEdit3 = form->DBEdit3, DBEdit4 = form->DBEdit4, DBEdit5 = form->DBEdit5, DBEdit6 = form->DBEdit6;
    DBEdit7 = form->DBEdit7, DBEdit8 = form->DBEdit8, DBEdit9 = form->DBEdit9, DBEdit10 = form->DBEdit10;
    DBEdit11 = form->DBEdit11, DBEdit12 = form->DBEdit12, DBEdit13 = form->DBEdit13;
    DBImage1 = form->DBImage1;
    ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton15 = form->ToolButton15, ToolButton4 = form->ToolButton4;
    GroupBox2 = form->GroupBox2, DateTimePicker1 = form->DateTimePicker1;
    ComboBox2 = form->ComboBox2, ComboBox3 = form->ComboBox3;
    GroupBox3 = form->GroupBox3, DBComboBox1 = form->DBComboBox1, DBEdit2 = form->DBEdit2;
    DBEdit14 = form->DBEdit14;
    Panel3 = form->Panel3;
    CheckBox1 = form->CheckBox1, CheckBox2 = form->CheckBox2, CheckBox3 = form->CheckBox3;
    CheckBox4 = form->CheckBox4;
    Edit3 = form->Edit3;
    ui::moneyBox(Edit3); // the other deduction
    Panel1 = form->Panel1, BitBtn1 = form->BitBtn1, BitBtn2 = form->BitBtn2;
    Panel36 = form->Panel36;

    // Controls are wired before the report callbacks are registered.
    wireControls();
    bindReports();
}

void TForm7::wireControls()
{
    // Each pair is a table field and its grid title, and `widths` is a parallel array indexed by
    // the same `i`. For example, column 4 (`Fonction`) gets width 150. The first column, `check`,
    // holds each employee's tick.
    const std::pair<QString, QString> columns[] = {{u"check"_s, u"تحيين"_s},      {u"Num"_s, u"الرقم"_s},
                                                   {u"Nom"_s, u"الإسم"_s},        {u"Prénom"_s, u"اللقب"_s},
                                                   {u"Fonction"_s, u"الوظيفة"_s}, {u"Group"_s, u"الفئة"_s},
                                                   {u"Cycle"_s, u"الطور"_s},      {u"Adject"_s, u"الصفة"_s}};
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50};
    for (size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, widths[i]);
    // The tick column stays hidden until `showCheckColumn(true)` is called from the `CheckBox2` or
    // `CheckBox4` handler.
    DBGrid1->column(0).visible = false;
    DBGrid1->columnsChanged();

    // Each edit shows one field of the current employee row; the data source is attached later, in
    // `FormActivate`.
    const std::pair<ui::DBEdit*, QString> details[] = {
        {DBEdit3, u"Prénom"_s},   {DBEdit4, u"Fonction"_s}, {DBEdit5, u"Categ"_s},
        {DBEdit6, u"Echel"_s},    {DBEdit7, u"Adject"_s},   {DBEdit8, u"S_famil"_s},
        {DBEdit9, u"N°_ccp"_s},   {DBEdit10, u"Nbr_Enf"_s}, {DBEdit11, u"Nbr_Scol"_s},
        {DBEdit12, u"Nbr+10"_s},  {DBEdit13, u"Mutiel"_s},  {DBEdit2, u"Prime_Rend"_s},
        {DBEdit14, u"Abs_Rend"_s}};
    for (const auto& [edit, field] : details)
        edit->setDataField(field);
    DBImage1->setDataField(u"Photo"_s);
    DBComboBox1->setDataField(u"T_Rend"_s);

    // Binds a button to a `TableObject` member-function pointer. `DataModule1->ADOTable1` is read
    // at click time, not captured, so the click moves whatever table is current then.
    auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [step] { (DataModule1->ADOTable1->*step)(); });
    };
    move(ToolButton1, &db::TableObject::First);
    move(ToolButton3, &db::TableObject::Last);
    move(ToolButton5, &db::TableObject::Prior);
    move(ToolButton7, &db::TableObject::Next);
    ui::on(ToolButton4, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    ui::onEditChange(Edit1, this, [this] { Edit1Change(); });
    ui::on(DBEdit3, &QLineEdit::textChanged, this, [this] { DBEdit3Change(); });
    // The handler gets the clicked column's field name, which lets it tell tick clicks from other
    // clicks.
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& field) { DBGrid1CellClick(field); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    ui::onCheckBoxClick(CheckBox3, this, [this] { CheckBox3Click(); });
    ui::onCheckBoxClick(CheckBox4, this, [this] { CheckBox4Click(); });
    // `activated` fires only on a user's choice, so the code that resets `ComboBox3` to index -1
    // never opens the amount prompt.
    ui::on(ComboBox3, qOverload<int>(&QComboBox::activated), this, [this](int i) { ComboBox3CloseUp(i); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TForm7::~TForm7() = default;

// Stores the pointer without taking ownership. Once set, `engine()` returns it instead of building
// its own.
void TForm7::setEngine(payroll::NomenCalcFields* e)
{
    payrollEngine = e;
}

// On first use with no engine given, builds one over `DataModule1`, installs it and keeps
// ownership in `ownEngine`; every later call returns that same engine.
payroll::NomenCalcFields& TForm7::engine()
{
    if (!payrollEngine) {
        ownEngine = std::make_unique<payroll::NomenCalcFields>(*DataModule1);
        ownEngine->install();
        payrollEngine = ownEngine.get();
    }
    return *payrollEngine;
}

// Shows the month and deduction box, hides the bonus box and leaves `BonusStatementMode` as it is;
// the close handlers are what clear that flag.
void TForm7::configurePaySlips()
{
    GroupBox2->show();
    GroupBox3->hide();
    Panel36->setText(u"كشــــــــــوف الرواتـــــــب"_s);
}

void TForm7::configureBonusStatements()
{
    GroupBox2->hide();
    GroupBox3->show();
    Panel36->setText(u"كشــــــــف المردوديـــــــــة"_s);
    // Must be set before the window shows: `FormActivate` hides `CheckBox1` and `CheckBox3` from
    // this flag, and `BitBtn1Click` uses it to choose the bonus statements.
    Modes.BonusStatementMode = true;
}

void TForm7::openPaySlips()
{
    configurePaySlips();
    showModal();
}

void TForm7::openBonusStatements()
{
    configureBonusStatements();
    showModal();
}

// Shown by `BitBtn1Click` when no row is ticked.
QString TForm7::noSelectionMessage()
{
    return u"لم تقم بتحديد الموظف..!"_s;
}

// Column 0 is the tick column; `columnsChanged` is what makes the new visibility take effect.
void TForm7::showCheckColumn(bool shown)
{
    DBGrid1->column(0).visible = shown;
    DBGrid1->columnsChanged();
}

void TForm7::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& employe = *dm.ADOTable1;
    // Re-applies the widths on every activation. The loop runs to `columnCount()`, so `widths`
    // needs an entry for each column (eight here).
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50};
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = widths[i];
    DBGrid1->fitTitles(); // a title wider than its column widens it
    // The grid and every data control are bound to `DataSource1` here rather than in the
    // constructor.
    DBGrid1->setDataSource(dm.DataSource1);
    for (ui::DBEdit* e : {DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10,
                          DBEdit11, DBEdit12, DBEdit13, DBEdit14})
        e->setDataSource(dm.DataSource1);
    DBImage1->setDataSource(dm.DataSource1);
    DBComboBox1->setDataSource(dm.DataSource1);

    employe.setFiltered(false);
    DateTimePicker1->setDate(text::today());
    // Closing and reopening each table reloads its rows, so the engine reload below reads current
    // data.
    for (db::TableObject* t :
         {dm.ADOTable1, dm.ADOTable3, dm.ADOTable4, dm.Bareme, dm.P_for, dm.P_qualif, dm.P_doc}) {
        t->Close();
        t->Open();
    }
    // This window's engine serves the calculated fields while it prints.
    engine().install();
    // Reloads after the reopen above, so the engine's data comes from the fresh rows.
    engine().reload();

    // Detaches the controls while ticks are cleared and the table is re-sorted and moved. The
    // catch re-enables the source on any exception and rethrows it, so the controls are never left
    // detached.
    dm.DataSource1->setEnabled(false);
    media::PlayOpenSound();
    try {
        employe.setFiltered(false);
        payroll::slips::setTicks(employe, false);
        // Sorts by `N°`, so `First` lands on the lowest number; `Edit1` then shows that employee's
        // name, or nothing when the table is empty.
        employe.setIndexFieldNames(u"N°"_s);
        employe.First();
        Modes.PaySlipMode = true;
        Edit3->setText(u"0"_s);
        Edit1->setText(employe.IsEmpty() ? QString() : employe.FieldByName(u"Nom"_s)->AsString());
        ComboBox2->clear();
        // Fills 31 day choices, from 0 to 30, and starts at 0.
        for (int d = 0; d <= 30; ++d)
            ComboBox2->addItem(QString::number(d));
        ComboBox2->setCurrentIndex(0);
        // The "with bonus" and yearly-statement boxes are hidden in bonus-statement mode.
        CheckBox1->setVisible(!Modes.BonusStatementMode);
        CheckBox3->setVisible(!Modes.BonusStatementMode);
        for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
            c->setChecked(false);
    } catch (...) {
        dm.DataSource1->setEnabled(true);
        throw;
    }
    dm.DataSource1->setEnabled(true);
    // Every tick was just cleared, so the count is 0: the days and deduction inputs are reset to
    // "0" and disabled.
    refreshDeductionInputs();
}

// Search mode is on only while `Edit1` is enabled.
void TForm7::ToolButton4Click()
{
    Edit1->setEnabled(true);
    ui::focusSelected(Edit1);
}

void TForm7::Edit1Change()
{
    // Text set by code while the box is disabled (grid clicks, `DBEdit3Change`) never filters the
    // table.
    if (!Edit1->isEnabled())
        return;
    db::TableObject& employe = *DataModule1->ADOTable1;
    employe.setFiltered(false);
    const QString filter = payroll::slips::nameSearchFilter(Edit1->text());
    // The filter is removed first, so an empty filter (for example, a cleared box) leaves every
    // employee shown.
    if (filter.isEmpty())
        return;
    employe.setFilter(filter);
    employe.setFiltered(true);
}

// Follows the current row: in bonus mode with search off, `Edit1` mirrors the employee's `Nom`,
// and because `Edit1` is disabled no filter is applied.
void TForm7::DBEdit3Change()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    if (!Edit1->isEnabled() && Modes.BonusStatementMode && employe.Active() && !employe.IsEmpty())
        Edit1->setText(employe.FieldByName(u"Nom"_s)->AsString());
}

void TForm7::DBGrid1CellClick(const QString& fieldName)
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    // Any cell click ends search mode; `Edit1` is disabled before its text changes, so the new
    // name does not filter.
    Edit1->setEnabled(false);
    if (!employe.IsEmpty())
        Edit1->setText(employe.FieldByName(u"Nom"_s)->AsString());
    // Only a click on the tick column (matched case-insensitively) can change the tick count.
    if (fieldName.compare(u"check"_s, Qt::CaseInsensitive) == 0)
        refreshDeductionInputs();
}

void TForm7::refreshDeductionInputs()
{
    // The engine gives the days and the deduction to every ticked employee: they may be typed
    // for one employee only, and never with the yearly statement.
    const bool one =
        payroll::slips::tickedCount(*DataModule1->ADOconnection1) == 1 && !CheckBox3->isChecked();
    // The count comes from the database connection, not the grid. For example, one tick with the
    // yearly box off enables both combos and keeps their values; two ticks reset the days to "0",
    // clear the type (index -1) and reset `Edit3` to "0", then disable the combos.
    if (!one) {
        ComboBox2->setEditText(u"0"_s);
        ComboBox3->setCurrentIndex(-1);
        Edit3->setText(u"0"_s);
    }
    ComboBox2->setEnabled(one);
    ComboBox3->setEnabled(one);
}

void TForm7::CheckBox1Click()
{
    // The flag is read elsewhere while printing; this handler only records the box.
    Modes.SlipWithBonus = CheckBox1->isChecked();
}

// The "test selection" box and the "select all" box (`CheckBox4`) exclude each other.
void TForm7::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    if (on)
        CheckBox4->setChecked(false);
    // In yearly-statement mode only the tick column follows the box; otherwise the inputs are also
    // reset and the bonus score and absence edits are enabled with it.
    if (CheckBox3->isChecked()) {
        showCheckColumn(on);
    } else {
        ComboBox2->setEditText(u"0"_s);
        ComboBox3->setCurrentIndex(-1);
        Edit3->setText(u"0"_s);
        DBEdit2->setEnabled(on);
        DBEdit14->setEnabled(on);
        showCheckColumn(on);
    }
    // Both branches end with every tick cleared, so each change of this box starts a fresh
    // selection.
    payroll::slips::setTicks(*DataModule1->ADOTable1, false);
    refreshDeductionInputs();
}

void TForm7::CheckBox3Click()
{
    // `refreshDeductionInputs` reads the box itself, so turning it on disables the days and
    // deduction inputs at once.
    Modes.AnnualStatementMode = CheckBox3->isChecked();
    refreshDeductionInputs();
}

void TForm7::CheckBox4Click()
{
    const bool on = CheckBox4->isChecked();
    if (on)
        CheckBox2->setChecked(false);
    // Ticks every employee when turned on and clears every tick when turned off.
    payroll::slips::setTicks(*DataModule1->ADOTable1, on);
    showCheckColumn(on);
    refreshDeductionInputs();
}

void TForm7::ComboBox3CloseUp(int index)
{
    // Only types 5 and 6 ask for an amount; any other choice leaves `Edit3` untouched.
    if (index != 5 && index != 6)
        return;
    const QString typed = ui::inputBox(u"إقتطاعات"_s, u"أدخل مبلغ الإقتطاع:"_s, u"0.00"_s);
    // Read as the print reads it: an amount refused here (below zero, not an amount) leaves the
    // deduction as it was.
    payroll::slips::otherDeduction(typed);
    // `Edit3` keeps the text exactly as typed, and `printPaySlips` parses it again at print time.
    Edit3->setText(typed);
}

void TForm7::ToolButton15Click()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    // Drops any pending edit of the current row before the filter and ticks are reset.
    employe.Cancel();
    employe.setFiltered(false);
    payroll::slips::setTicks(employe, false);
    Edit1->setEnabled(false);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    ComboBox2->setEditText(u"0"_s);
    ComboBox3->setCurrentIndex(-1);
    refreshDeductionInputs();
}

void TForm7::BitBtn2Click()
{
    close();
}

// Never refuses the close: it always returns true after clearing the job modes, and clears the
// filter and ticks only while the table is open.
bool TForm7::FormCloseQuery()
{
    Modes.BonusStatementMode = false;
    Modes.PaySlipMode = false;
    Modes.SlipWithBonus = false;
    DateTimePicker1->setDate(text::today());
    db::TableObject& employe = *DataModule1->ADOTable1;
    if (employe.Active()) {
        employe.setFiltered(false);
        payroll::slips::setTicks(employe, false);
    }
    media::PlayCloseSound();
    return true;
}

// Also clears `AnnualStatementMode`, which `FormCloseQuery` leaves set.
void TForm7::FormClose()
{
    DateTimePicker1->setDate(text::today());
    Modes.AnnualStatementMode = false;
    Modes.BonusStatementMode = false;
    Modes.SlipWithBonus = false;
}
