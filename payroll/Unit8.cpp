/*
 * Lists the employees of the data module's first table in a read-only grid, narrows them by name,
 * group or cycle, keeps the trimester picked on four radio buttons, and hands mark filling,
 * evaluation and printing to payroll::marks and the report. The constructor sets up the generated
 * form, copies its widget pointers into the public members, then connects the controls to their
 * handlers. FormActivate binds the grid and edits to DataSource1 and reopens the tables once per
 * showing, and hideEvent clears the flag that allows it. Every search passes through applySearch,
 * and closing always turns the table's filter off.
 */
#include "payroll/Unit8.h"

#include "ui_Unit8.h"

#include "payroll/PerformanceMarks.h"
#include "payroll/SlipRules.h"
#include "payroll/StaffLists.h"
#include "payroll/Unit10.h"
#include "payroll/Unit9.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace marks = payroll::marks;
namespace staff = payroll::staff;

// Null until assigned; EvaluationForm::BitBtn1Click checks it before reading the trimester.
TForm8* Form8 = nullptr;

// Q_INIT_RESOURCE cannot be used inside a namespace, so this sits outside the anonymous one; it
// registers payroll_reports so the ":/payroll/..." template path resolves.
static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {
// Called from the constructor's initializer list, so the resources are registered before
// frxReport1 is built from the path.
QString marksSheetTemplate()
{
    initPayrollResources();
    return u":/payroll/Unit8_frxReport1.xml"_s;
}

// Callers rely on DataModule1 and its ADOTable1 existing; the table is looked up at each call, not
// cached.
db::TableObject& employees()
{
    return *DataModule1->ADOTable1;
}
} // namespace

TForm8::TForm8(QWidget* parent)
    : ui::Form(parent), frxReport1(marksSheetTemplate()), form(std::make_unique<Ui::TForm8>())
{
    form->setupUi(this);
    setObjectName(u"Form8"_s);

    DBGrid1 = form->DBGrid1;
    DBEdit1 = form->DBEdit1, DBEdit2 = form->DBEdit2;
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2, RadioButton3 = form->RadioButton3;
    RadioButton4 = form->RadioButton4, RadioButton5 = form->RadioButton5, RadioButton6 = form->RadioButton6;
    RadioButton7 = form->RadioButton7;
    Edit1 = form->Edit1;
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2;
    Label1 = form->Label1;
    CheckBox1 = form->CheckBox1;
    BitBtn1 = form->BitBtn1, BitBtn4 = form->BitBtn4, BitBtn3 = form->BitBtn3, BitBtn2 = form->BitBtn2;
    ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton15 = form->ToolButton15;

    // Set before wireControls, so these first selections reach no change handler and apply no
    // filter.
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    wireControls();
}

TForm8::~TForm8() = default;

QString TForm8::maximumQuestion()
{
    return u"سيتم تقييم الموظفين على أساس النقطة القصوى ،موافق"_s;
}

QString TForm8::emptyQuestion()
{
    return u"سيتم تقييم الموظفين على أساس النقطة الدنيى ،موافق"_s;
}

QString TForm8::trimester() const
{
    return Label1->text();
}

void TForm8::wireControls()
{
    // Each entry is field name, column title, width in pixels; every column is read-only, so marks
    // change only through mark filling or an evaluation form.
    const std::tuple<QString, QString, int> columns[] = {
        {u"Num"_s, u"الرقم"_s, 40},       {u"Nom"_s, u"الإسـم"_s, 110},
        {u"Prénom"_s, u"اللقـب"_s, 110},  {u"Fonction"_s, u"الوظيفة"_s, 170},
        {u"Categ"_s, u"الصنف"_s, 50},     {u"Echel"_s, u"الدرجة"_s, 50},
        {u"Adject"_s, u"الصفة"_s, 70},    {u"Prime_Rend"_s, u"النقطة"_s, 60},
        {u"Abs_Rend"_s, u"الغياب"_s, 55}, {u"Observ"_s, u"الملاحظة"_s, 110}};
    for (const auto& [field, title, width] : columns)
        DBGrid1->addColumn(field, title, width).readOnly = true;
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBEdit1->setDataField(u"Nom"_s);
    DBEdit2->setDataField(u"Prénom"_s);

    // Takes a member-function pointer so one lambda serves all four moves; employees() is resolved
    // at click time, e.g. ToolButton7 calls Next() on whatever ADOTable1 is then.
    auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [step] { (employees().*step)(); });
    };
    move(ToolButton1, &db::TableObject::First);
    move(ToolButton3, &db::TableObject::Last);
    move(ToolButton5, &db::TableObject::Prior);
    move(ToolButton7, &db::TableObject::Next);
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton2, this, [this] { RadioButton2Click(); });
    ui::onRadioClick(RadioButton3, this, [this] { RadioButton3Click(); });
    // The four trimester buttons share one handler; each lambda captures its own button so Label1
    // gets that button's caption.
    for (QRadioButton* b : {RadioButton4, RadioButton5, RadioButton6, RadioButton7})
        ui::onRadioClick(b, this, [this, b] { TrimesterClick(b); });
    ui::onEditChange(Edit1, this, [this] { Edit1Change(); });
    ui::onComboChange(ComboBox1, this, [this] { ComboBox1Change(); });
    ui::onComboChange(ComboBox2, this, [this] { ComboBox2Change(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void TForm8::FormActivate()
{
    // Also guards the table reopening and sort below, which would move the current record.
    if (openedThisShowing)
        return;
    openedThisShowing = true;
    TDataModule1& dm = *DataModule1;
    DBGrid1->setDataSource(dm.DataSource1);
    DBEdit1->setDataSource(dm.DataSource1);
    DBEdit2->setDataSource(dm.DataSource1);
    dm.DataSource1->setEnabled(true);
    // Close then Open rereads each of the three tables, so rows written since the last showing
    // appear.
    for (db::TableObject* t : {dm.ADOTable1, dm.ADOTable3, dm.ADOTable4}) {
        t->Close();
        t->Open();
    }
    media::PlayOpenSound();
    // A search filter still on stays on.
    dm.ADOTable1->setIndexFieldNames(u"N°"_s);
    dm.ADOTable1->First();
}

void TForm8::hideEvent(QHideEvent* event)
{
    ui::Form::hideEvent(event);
    // Clearing the flag on hide lets the next showing run the setup in FormActivate again.
    openedThisShowing = false;
}

void TForm8::applySearch(const QString& filter)
{
    db::TableObject& employe = employees();
    // The old filter always goes first, so an empty filter, whatever produced it, leaves every row
    // visible.
    employe.setFiltered(false);
    if (filter.isEmpty())
        return;
    employe.setFilter(filter);
    employe.setFiltered(true);
}

void TForm8::RadioButton1Click()
{
    // Both combos return to their first entry and the filter is dropped, so the name search starts
    // from all rows.
    ui::setComboIndex(ComboBox1, 0);
    ui::setComboIndex(ComboBox2, 0);
    employees().setFiltered(false);
    Edit1->setEnabled(true);
    Edit1->setFocus();
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
}

void TForm8::Edit1Change()
{
    // Only the name mode filters; in the other modes a change of Edit1's text does nothing.
    if (RadioButton1->isChecked())
        applySearch(payroll::slips::nameSearchFilter(Edit1->text()));
}

void TForm8::RadioButton2Click()
{
    // Choosing group mode applies no filter yet; the filter comes when ComboBox1's selection
    // changes.
    ComboBox1->setEnabled(true);
    ComboBox1->setFocus();
    Edit1->setEnabled(false);
    ComboBox2->setEnabled(false);
}

void TForm8::RadioButton3Click()
{
    ComboBox2->setEnabled(true);
    ComboBox2->setFocus();
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
}

void TForm8::ComboBox1Change()
{
    if (RadioButton2->isChecked())
        applySearch(marks::groupCycleSearch(ComboBox1->currentText(), ComboBox2->currentText(),
                                            staff::ChosenFrom::GroupList));
}

void TForm8::ComboBox2Change()
{
    if (RadioButton3->isChecked())
        applySearch(marks::groupCycleSearch(ComboBox1->currentText(), ComboBox2->currentText(),
                                            staff::ChosenFrom::CycleList));
}

// Full reset: the filter is turned off before First so the cursor lands on the first of all rows,
// and Cancel drops a pending edit of the current record.
void TForm8::ToolButton15Click()
{
    db::TableObject& employe = employees();
    employe.setFiltered(false);
    employe.Cancel();
    employe.First();
    Edit1->clear();
    Edit1->setEnabled(false);
    ui::setComboIndex(ComboBox1, 0);
    ui::setComboIndex(ComboBox2, 0);
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        ui::uncheckRadio(b);
}

// Label1's caption is what trimester() returns; the current filter and search mode are left as
// they are.
void TForm8::TrimesterClick(QRadioButton* button)
{
    Label1->setText(button->text());
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    Edit1->setEnabled(false);
}

void TForm8::BitBtn1Click()
{
    media::PlayDeleteSound();
    // Nothing is written unless the user confirms.
    if (!ui::askDestructive(maximumQuestion()))
        return;
    // After a maximum fill the marks are no longer empty, so the empty box is cleared.
    CheckBox1->setChecked(false);
    // trimester() goes as it is, empty when no trimester button was clicked.
    marks::fillMarks(employees(), trimester(), marks::MarkFill::Maximum);
}

void TForm8::CheckBox1Click()
{
    // Only checking acts; unchecking writes nothing back.
    if (!CheckBox1->isChecked())
        return;
    if (!ui::askDestructive(emptyQuestion())) {
        // A refusal unchecks the box again so it does not show marks as emptied.
        CheckBox1->setChecked(false);
        return;
    }
    marks::fillMarks(employees(), trimester(), marks::MarkFill::Empty);
}

void TForm8::BitBtn4Click()
{
    db::TableObject& employe = employees();
    if (!marks::hasCurrentEmployee(employe)) {
        ui::showMessage(marks::noEmployeeMessage());
        return;
    }
    // evaluationFormFor maps the category to a form name; "Form10" selects Form10 and any other
    // name Form9.
    const QString name = marks::evaluationFormFor(employe.FieldByName(u"Categ"_s)->AsInteger());
    // The cast gives both branches of the conditional the common ui::Form* type; a null form
    // pointer shows nothing.
    ui::Form* evaluation = name == u"Form10"_s ? static_cast<ui::Form*>(Form10) : Form9;
    if (evaluation)
        evaluation->showBeside(this);
}

void TForm8::BitBtn3Click()
{
    TDataModule1& dm = *DataModule1;
    // Highest category first; the order stays until the window is next opened.
    dm.ADOTable1->setIndexFieldNames(u"Categ DESC"_s);
    const QDate today = text::today();
    // The memos are filled in after the reset: memo35 the school year, memo34 the issue line with
    // the commune from ADOTable5, memo5 the title with the trimester.
    frxReport1.resetCodeFilled();
    frxReport1.setText(u"memo35"_s, text::schoolYear(today));
    frxReport1.setText(u"memo34"_s,
                       text::issueLine(dm.ADOTable5->FieldByName(u"Commune"_s)->AsString(), today));
    frxReport1.setText(u"memo5"_s, u"منحة المرودية "_s + trimester());
    frxReport1.showPreview();
}

bool TForm8::FormCloseQuery()
{
    // The evaluation forms, this window's companions, have closed with it (ui::Form).
    db::TableObject& employe = employees();
    // The filter is turned off only on an open table; closing is never refused.
    if (employe.Active())
        employe.setFiltered(false);
    media::PlayCloseSound();
    return true;
}
