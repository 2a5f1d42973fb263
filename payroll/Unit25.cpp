/*
 * Runs the retirement statement window by binding each year block's controls to
 * payroll::retirement::Statement. Every handler passes the control's new value to the statement
 * and then redraws with showYear or showStatement, which copy the statement's state back into the
 * controls with their signals blocked, so redrawing never re-enters a handler. A year's OK button
 * reads the current employee row, has the statement prepare the grade and pay elements, and
 * computes totals through computeTotals or the payroll engine. It then applies the totals unless
 * the statement finds the year outside the grid. Printing fills the report from documentTexts, and
 * activation drops the cached pay tables and reloads the job titles.
 */
#include "payroll/Unit25.h"

#include "ui_Unit25.h"

#include "payroll/PayrollData.h"
#include "payroll/SlipRules.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using payroll::retirement::GradeList;
using payroll::retirement::Refusal;
using payroll::retirement::YearBlock;

TForm25* Form25 = nullptr;

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this static function outside
// the anonymous one; it registers the payroll_reports resources so the ":/payroll/" paths below
// resolve.
static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {

// Registers the resources before building the path because it runs from the constructor's
// initializer list, before anything else in the window.
QString resourceTemplate(const char16_t* name)
{
    initPayrollResources();
    return u":/payroll/"_s + QString::fromUtf16(name);
}

// The four per-year lists in the order they are wired and redrawn; gradeList maps each one to its
// combo box.
constexpr GradeList kGradeLists[] = {GradeList::JobTitle, GradeList::Periods, GradeList::Category,
                                     GradeList::Step};

// The job titles of `Fonction`, by title from Z to A; equal titles in stored order.
QStringList jobTitlesDescending(db::Connection& connection)
{
    // Titles are kept as db::Value until sorted, so compareValues orders them by value and they
    // become text only afterwards.
    std::vector<db::Value> titles;
    for (db::TableReader r(connection, u"Fonction"_s); r.next();)
        titles.push_back(r.value(u"Fonction"_s));
    std::stable_sort(titles.begin(), titles.end(),
                     [](const db::Value& a, const db::Value& b) { return db::compareValues(a, b) > 0; });
    QStringList out;
    for (const db::Value& t : titles)
        out << db::toText(t);
    return out;
}

void showList(QComboBox* combo, const payroll::retirement::ListChoice& choice)
{
    // Setting the selection here must not run GradeListChange. An index at or past the item count
    // clears the selection; for example, index 5 in a four-item list shows nothing.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(choice.index < combo->count() ? choice.index : -1);
    // A list turned pick-only while the user types shows its item until it is left.
    if (combo->isEditable())
        combo->setEditText(choice.text);
}

void setTextColour(QWidget* w, const QColor& colour)
{
    // Both the Text and ButtonText roles get the colour, so it shows whichever role the widget
    // paints its text with.
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

} // namespace

TForm25::TForm25(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit25_frxReport1.xml")),
      form(std::make_unique<Ui::TForm25>())
{
    form->setupUi(this);
    setObjectName(u"Form25"_s);

    // The generated widgets are copied to the public members that the handlers use by name.
    DBGrid1 = form->DBGrid1, Label1 = form->Label1, Edit1 = form->Edit1;
    DBEdit3 = form->DBEdit3, DBEdit4 = form->DBEdit4;
    GroupBox2 = form->GroupBox2, GroupBox3 = form->GroupBox3, GroupBox4 = form->GroupBox4;
    GroupBox5 = form->GroupBox5, ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton15 = form->ToolButton15, ToolButton4 = form->ToolButton4;
    BitBtn7 = form->BitBtn7, BitBtn8 = form->BitBtn8, UpDown1 = form->UpDown1;

    Ui::TForm25& f = *form;
    // Each row lists one year's controls in YearControls field order. Row k - 1 is year k, so
    // CheckBox2, ComboBox32 (job title), ComboBox4 (periods) and Edit6 (year) belong to year 2.
    years = {{
        {f.CheckBox1, f.ComboBox31, f.ComboBox1, f.ComboBox2, f.ComboBox3, f.CheckBox7, f.ComboBox7,
         f.ComboBox8, f.Edit4, f.Edit5, f.BitBtn1},
        {f.CheckBox2, f.ComboBox32, f.ComboBox4, f.ComboBox5, f.ComboBox6, f.CheckBox8, f.ComboBox9,
         f.ComboBox16, f.Edit6, f.Edit7, f.BitBtn2},
        {f.CheckBox3, f.ComboBox33, f.ComboBox10, f.ComboBox11, f.ComboBox12, f.CheckBox9, f.ComboBox17,
         f.ComboBox18, f.Edit8, f.Edit9, f.BitBtn3},
        {f.CheckBox4, f.ComboBox34, f.ComboBox13, f.ComboBox14, f.ComboBox15, f.CheckBox10, f.ComboBox25,
         f.ComboBox26, f.Edit10, f.Edit11, f.BitBtn4},
        {f.CheckBox5, f.ComboBox35, f.ComboBox19, f.ComboBox20, f.ComboBox21, f.CheckBox11, f.ComboBox27,
         f.ComboBox28, f.Edit12, f.Edit13, f.BitBtn5},
        {f.CheckBox6, f.ComboBox36, f.ComboBox22, f.ComboBox23, f.ComboBox24, f.CheckBox12, f.ComboBox29,
         f.ComboBox30, f.Edit14, f.Edit15, f.BitBtn6},
    }};

    QFont title = Label1->font();
    title.setPointSize(16);
    title.setBold(true);
    Label1->setFont(title);

    // Field names with their column titles; widths is matched by index, so it needs at least as
    // many entries, in the same order.
    const std::pair<QString, QString> columns[] = {{u"Num"_s, u"الرقم"_s},
                                                   {u"Nom"_s, u"الإسم"_s},
                                                   {u"Prénom"_s, u"اللقب"_s},
                                                   {u"Fonction"_s, u"الوظيفة"_s},
                                                   {u"Categ"_s, u"صنف"_s},
                                                   {u"Echel"_s, u"درجة"_s},
                                                   {u"N°_ss"_s, u"رقم ض.الإجتماعي"_s}};
    const int widths[] = {40, 110, 110, 220, 45, 45, 140};
    for (std::size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, widths[i]);
    DBGrid1->columnsChanged();
    // The employee list is browse-only here; the employee's record is only read.
    DBGrid1->setEditing(false);
    DBEdit3->setDataField(u"Nom"_s);
    DBEdit4->setDataField(u"Prénom"_s);

    // Input-method composition is turned off in every year box.
    for (const YearControls& c : years)
        c.year->setAttribute(Qt::WA_InputMethodEnabled, false);
    UpDown1->setRange(100, 2500);
    UpDown1->setPosition(100);
    // The up-down drives year 1's year box, whose changes reach the statement through Edit4Change.
    UpDown1->setAssociate(f.Edit4);

    // The lists are filled before any handler is wired, so adding items runs no change step;
    // showStatement then draws the starting state.
    fillLists();
    wireControls();
    showStatement();
}

TForm25::~TForm25() = default;

QString TForm25::wrongMonthMessage()
{
    return u"عفوا ,الشهر الذي أدخلته خاطأ,أعد أدخال الشهر"_s;
}

void TForm25::fillLists()
{
    using namespace payroll::retirement;
    // k is 1-based to match yearControls. Only year 1's end-month list takes
    // firstYearEndMonthItems.
    for (int k = 1; k <= kYears; ++k) {
        const YearControls& c = yearControls(k);
        c.periods->addItems(periodItems());
        c.category->addItems(categoryItems());
        c.step->addItems(stepItems());
        c.startMonth->addItems(monthItems());
        c.endMonth->addItems(k == 1 ? firstYearEndMonthItems() : monthItems());
    }
}

void TForm25::wireControls()
{
    // The lambda reads DataModule1 when the button is clicked, not at wiring time, and calls the
    // given navigation step on the employee table.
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
    // Only year 1's year box is wired; the other years' texts come from the statement and are
    // written by showYear.
    ui::onEditChange(yearControls(1).year, this, [this] { Edit4Change(); });
    ui::on(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    ui::on(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });

    for (int k = 1; k <= payroll::retirement::kYears; ++k) {
        const YearControls& c = yearControls(k);
        ui::onCheckBoxClick(c.tick, this, [this, k] { YearTickClick(k); });
        ui::on(c.ok, &QPushButton::clicked, this, [this, k] { YearOkClick(k); });
        for (GradeList which : kGradeLists) {
            QComboBox* list = gradeList(k, which);
            ui::onComboChange(list, this, [this, k, which] { GradeListChange(k, which); });
            // While the user types in a list, it behaves as pick-only. This callback has the
            // statement show the picked item and redraws only that year.
            ui::pickOnlyWhileTyping(list, this, [this, k, which] {
                statement.showPicked(k, which);
                showYear(k);
            });
        }
        ui::onComboChange(c.startMonth, this, [this, k] { StartMonthChange(k); });
        ui::onComboChange(c.endMonth, this, [this, k] { EndMonthChange(k); });
        ui::onCheckBoxClick(c.variableSalary, this, [this, k] { VariableSalaryClick(k); });
    }
}

QComboBox* TForm25::gradeList(int k, GradeList list) const
{
    const YearControls& c = yearControls(k);
    switch (list) {
    case GradeList::JobTitle:
        return c.jobTitle;
    case GradeList::Periods:
        return c.periods;
    case GradeList::Category:
        return c.category;
    case GradeList::Step:
        return c.step;
    }
    // Reached only for a value outside the four enumerators, so the function still returns a box.
    return c.jobTitle;
}

const payroll::PayrollData& TForm25::payrollData()
{
    // Loaded on first use after each activation, because FormActivate resets it, and reused by
    // every OK click until the next activation.
    if (!data)
        data = std::make_unique<payroll::PayrollData>(payroll::loadPayrollData(*DataModule1->ADOconnection1));
    return *data;
}

void TForm25::showStatement()
{
    for (int k = 1; k <= payroll::retirement::kYears; ++k)
        showYear(k);
}

void TForm25::showYear(int k)
{
    const YearControls& c = yearControls(k);
    const YearBlock& y = statement.year(k);

    QStringList shownTitles;
    for (int i = 0; i < c.jobTitle->count(); ++i)
        shownTitles << c.jobTitle->itemText(i);
    // The job-title list is cleared and refilled only when its items differ from the statement's
    // titles; the selection is set afterwards by showList.
    if (shownTitles != statement.jobTitles) {
        const QSignalBlocker block(c.jobTitle);
        c.jobTitle->clear();
        c.jobTitle->addItems(statement.jobTitles);
    }
    for (GradeList which : kGradeLists)
        showList(gradeList(k, which), y.list(which));
    for (QComboBox* month : {c.startMonth, c.endMonth})
        month->blockSignals(true);
    c.startMonth->setCurrentIndex(y.startMonth);
    c.endMonth->setCurrentIndex(y.endMonth);
    for (QComboBox* month : {c.startMonth, c.endMonth})
        month->blockSignals(false);
    for (QCheckBox* box : {c.tick, c.variableSalary}) {
        const QSignalBlocker block(box);
        box->setChecked(box == c.tick ? y.ticked : y.variableSalary);
    }
    {
        const QSignalBlocker block(c.year);
        // The year text is written only when it differs, so a redraw during typing does not reset
        // the text and cursor of the box being typed in.
        if (c.year->text() != y.yearText)
            c.year->setText(y.yearText);
    }
    c.salary->setText(y.salaryText);

    c.jobTitle->setEnabled(y.gradeEnabled);
    c.category->setEnabled(y.gradeEnabled);
    c.step->setEnabled(y.gradeEnabled);
    c.variableSalary->setEnabled(y.gradeEnabled);
    c.ok->setEnabled(y.gradeEnabled);
    c.periods->setEnabled(y.periodsEnabled);
    c.startMonth->setEnabled(y.startEnabled);
    c.endMonth->setEnabled(y.endEnabled);
    // Colours are only ever set here, never reset, so a list once coloured keeps those colours on
    // later redraws.
    if (y.coloured) {
        setTextColour(c.periods, Qt::blue);
        for (QComboBox* list : {c.category, c.step, c.jobTitle})
            setTextColour(list, Qt::red);
    }
}

void TForm25::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    // The grid and the two name fields are bound to the shared data source again on each
    // activation, and both tables start unfiltered.
    DBGrid1->setDataSource(dm.DataSource1);
    DBEdit3->setDataSource(dm.DataSource1);
    DBEdit4->setDataSource(dm.DataSource1);
    dm.ADOTable1->setFiltered(false);
    dm.DataSource1->setEnabled(true);
    dm.Bareme->setFiltered(false);
    // The pay tables as they are now: the titles, codes and pay elements may have changed
    // since the window was last open.
    data.reset();
    statement.activate(text::today(), jobTitlesDescending(*dm.ADOconnection1));
    showStatement();
    media::PlayOpenSound();
}

void TForm25::Edit4Change()
{
    try {
        // If the statement throws, the controls are first redrawn to what it holds, and then the
        // error propagates; GradeListChange and EndMonthChange use the same pattern.
        statement.setFirstYear(yearControls(1).year->text());
    } catch (...) {
        showStatement();
        throw;
    }
    showStatement();
}

void TForm25::YearTickClick(int k)
{
    statement.setTicked(k, yearControls(k).tick->isChecked());
    showYear(k);
}

void TForm25::GradeListChange(int k, GradeList list)
{
    QComboBox* combo = gradeList(k, list);
    try {
        statement.chooseGrade(k, list, combo->currentIndex(), combo->currentText());
    } catch (...) {
        showStatement();
        throw;
    }
    showStatement();
}

void TForm25::StartMonthChange(int k)
{
    // A true result means the month was refused. The warning is shown, and showYear then sets the
    // list to whatever month the statement holds.
    const bool refused = statement.chooseStartMonth(k, yearControls(k).startMonth->currentIndex());
    if (refused)
        ui::showWarning(wrongMonthMessage());
    showYear(k);
}

void TForm25::EndMonthChange(int k)
{
    bool refused = false;
    try {
        refused = statement.chooseEndMonth(k, yearControls(k).endMonth->currentIndex());
    } catch (...) {
        showYear(k);
        throw;
    }
    if (refused)
        ui::showWarning(wrongMonthMessage());
    showYear(k);
}

void TForm25::VariableSalaryClick(int k)
{
    statement.setVariableSalary(k, yearControls(k).variableSalary->isChecked());
    showYear(k);
}

void TForm25::YearOkClick(int k)
{
    media::PlayDeleteSound();
    db::TableObject& employe = *DataModule1->ADOTable1;
    // There is an employee only when the table is open and has rows; the statement decides what to
    // refuse without one.
    const bool employeeChosen = employe.Active() && !employe.IsEmpty();
    const payroll::PayrollData& pay = payrollData();
    payroll::retirement::PreparedYear prepared;
    const Refusal refusal = statement.prepareYear(k, employeeChosen, pay, prepared);
    if (refusal != Refusal::None) {
        const QString message = payroll::retirement::refusalMessage(refusal);
        // A refusal with an empty message returns without showing anything.
        if (!message.isEmpty())
            ui::showMessage(message);
        return;
    }

    // The chosen grade goes to the engine with the job; the employee's row is only read.
    payroll::Context context;
    context.today = text::today();
    context.retirement = prepared.grade;
    const payroll::Employee employee = payroll::readEmployee(employe, pay.spouseJobs);
    // The row key is read before the totals are computed and is passed to applyYear with them.
    const qint64 key = employe.currentKey();
    // A test can put its own function in computeTotals; otherwise a payroll engine is built from
    // the loaded tables for this one computation.
    const payroll::RetirementTotals totals =
        computeTotals ? computeTotals(employee, *prepared.elements, context)
                      : payroll::PayrollEngine(pay.tables).retirement(employee, *prepared.elements, context);
    // No month is paid without a base salary: the pay slip's own warning, and nothing written.
    if (statement.outsideGrid(k, prepared, totals)) {
        const QString name = employe.FieldByName(u"Nom"_s)->AsString() + u"  "_s +
                             employe.FieldByName(u"Prénom"_s)->AsString();
        ui::showWarning(payroll::slips::outsideGridMessage({{employee.number, name, prepared.grade.categ}}));
        return;
    }
    statement.applyYear(k, prepared, totals, key);
    showYear(k);
}

void TForm25::ToolButton4Click()
{
    // Opens name search on the full list, with an empty, enabled box that has the focus.
    DataModule1->ADOTable1->setFiltered(false);
    Edit1->clear();
    Edit1->setEnabled(true);
    Edit1->setFocus();
}

void TForm25::Edit1Change()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    // Each change first drops the filter, so when nameSearchFilter returns an empty filter the
    // whole employee list shows.
    employe.setFiltered(false);
    const QString filter = payroll::slips::nameSearchFilter(Edit1->text());
    if (filter.isEmpty())
        return;
    employe.setFilter(filter);
    employe.setFiltered(true);
}

void TForm25::ToolButton15Click()
{
    // Ends the search by unfiltering, returning to the first employee and disabling the search
    // box.
    db::TableObject& employe = *DataModule1->ADOTable1;
    employe.setFiltered(false);
    employe.First();
    Edit1->clear();
    Edit1->setEnabled(false);
}

void TForm25::BitBtn7Click()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    // NoEmployee when the table is closed or empty; otherwise the statement checks the current
    // row's key before printing.
    Refusal refusal = employe.Active() && !employe.IsEmpty() ? Refusal::None : Refusal::NoEmployee;
    if (refusal == Refusal::None)
        refusal = statement.checkPrint(employe.currentKey());
    if (refusal != Refusal::None) {
        ui::showMessage(payroll::retirement::refusalMessage(refusal));
        return;
    }
    // The report is reset before this print's texts are set, then previewed.
    frxReport1.resetCodeFilled();
    for (const auto& [object, text] : payroll::retirement::documentTexts(statement))
        frxReport1.setText(object, text);
    frxReport1.showPreview();
}

void TForm25::BitBtn8Click()
{
    close();
}

bool TForm25::FormCloseQuery()
{
    // Closing clears the statement and redraws it, and clears the shared retirement mode flag; the
    // close is never refused.
    statement.close();
    showStatement();
    coredata::Modes.RetirementMode = false;
    media::PlayCloseSound();
    return true;
}
