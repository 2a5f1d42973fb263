/*
 * Runs the certificate window: the employee grid and its navigation, a name search, the
 * last-working-day and resume dates, the absence reason, and the lines grid on a second data
 * source. It works on the data module's tables and sets the shared Modes flags, with AtsMode on
 * while the window is open and AtsWithBonus following the bonus buttons. FormActivate prepares
 * each showing: it reopens the tables, installs and reloads the payroll engine, unticks every
 * employee and selects the first one. The engine is either given through setEngine or created on
 * demand and dropped when the window hides.
 */
#include "payroll/Unit11.h"

#include "ui_Unit11.h"

#include "payroll/CertificateRules.h"
#include "payroll/NomenCalcFields.h"
#include "payroll/SlipRules.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using coredata::Modes;
namespace rules = payroll::certificates;

TForm11* Form11 = nullptr;

static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {
QString certificateTemplate()
{
    // Registers the report resources before the path reaches the report member, which is built in
    // the initializer list before the constructor body runs.
    initPayrollResources();
    return u":/payroll/Unit11_frxReport1.xml"_s;
}

// Widths follow the order in which wireControls adds the columns. FormActivate reapplies them by
// column index, so both lists must keep that order and length.
const int kEmployeeWidths[] = {30, 80, 90, 80, 80, 150, 100, 200};
const int kLineWidths[] = {140, 100, 300, 100, 100};
} // namespace

TForm11::TForm11(QWidget* parent)
    : ui::Form(parent), frxReport1(certificateTemplate()), form(std::make_unique<Ui::TForm11>())
{
    form->setupUi(this);
    setObjectName(u"Form11"_s);

    ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton15 = form->ToolButton15;
    Panel2 = form->Panel2;
    RadioButton1 = form->RadioButton1, RadioButton5 = form->RadioButton5, RadioButton4 = form->RadioButton4;
    Edit1 = form->Edit1, Edit2 = form->Edit2, Edit3 = form->Edit3, Edit4 = form->Edit4, Edit5 = form->Edit5;
    Edit6 = form->Edit6;
    UpDown1 = form->UpDown1;
    DBGrid1 = form->DBGrid1;
    ComboBox6 = form->ComboBox6, ComboBox2 = form->ComboBox2, ComboBox1 = form->ComboBox1;
    ComboBox3 = form->ComboBox3;
    Label16 = form->Label16, Label2 = form->Label2, Label5 = form->Label5, Label3 = form->Label3;
    Label4 = form->Label4, Label20 = form->Label20;
    CheckBox1 = form->CheckBox1, CheckBox2 = form->CheckBox2;
    DateTimePicker3 = form->DateTimePicker3, DateTimePicker4 = form->DateTimePicker4;
    Panel3 = form->Panel3, RadioButton2 = form->RadioButton2, RadioButton3 = form->RadioButton3;
    ToolBar2 = form->ToolBar2, SpeedButton1 = form->SpeedButton1, SpeedButton2 = form->SpeedButton2;
    DBGrid2 = form->DBGrid2;
    Panel4 = form->Panel4;
    BitBtn3 = form->BitBtn3, BitBtn2 = form->BitBtn2;

    // The year box is filled with the current year on activation and steps within 100 to 2500.
    UpDown1->setAssociate(Edit2);
    UpDown1->setRange(100, 2500);
    ComboBox6->addItems(rules::monthNames());
    ComboBox2->addItems(rules::monthNames());
    ComboBox6->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    for (int day = 1; day <= 31; ++day)
        ComboBox1->addItem(QString::number(day));
    ComboBox3->addItems(rules::absenceReasons());
    // No typed entry can be added to the day or reason lists. With no current index, setComboText
    // shows the placeholder word instead of an item.
    for (QComboBox* list : {ComboBox1, ComboBox3}) {
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCurrentIndex(-1);
    }
    ui::setComboText(ComboBox1, dayListText());
    ui::setComboText(ComboBox3, reasonListText());

    wireControls();

    // The note scrolls from the window's creation on.
    Label20->adjustSize();
    Timer1 = new ui::ScrollingNotice(Label20, 20, 1, 510, -1930);
    Timer1->start();
}

TForm11::~TForm11() = default;

QString TForm11::dateErrorMessage()
{
    return u"خطأ في التاريخ !"_s;
}

QString TForm11::dayListText()
{
    return u"اليوم"_s;
}

QString TForm11::reasonListText()
{
    return u"سبــب الغـيــــــــــاب"_s;
}

QString TForm11::clearedReasonText()
{
    // The reason placeholder with two leading blanks, shown after a reset or a close;
    // reasonListText is the one shown on creation and activation.
    return u"  سبــب الغـيــــــــــاب"_s;
}

void TForm11::wireControls()
{
    const std::pair<QString, QString> employees[] = {{u"Num"_s, u"الرقم"_s},
                                                     {u"Nom"_s, u"الإسـم"_s},
                                                     {u"Prénom"_s, u"اللقـب"_s},
                                                     {u"Date_N"_s, u"تاريخ الميلاد"_s},
                                                     {u"Lieu_N"_s, u"مكان الإزدياد"_s},
                                                     {u"Fonction"_s, u"الوظيفة"_s},
                                                     {u"N°_ss"_s, u"N°_ss"_s},
                                                     {u"Adresse"_s, u"Adresse"_s}};
    for (size_t i = 0; i < std::size(employees); ++i)
        DBGrid1->addColumn(employees[i].first, employees[i].second, kEmployeeWidths[i]).readOnly = true;
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Only the wage and the absence are typed; the days change by a double click.
    const std::pair<QString, QString> lines[] = {{u"Mois"_s, u"الشهر والسنة"_s},
                                                 {u"Jours"_s, u"عدد أيام العمل"_s},
                                                 {u"Abs"_s, u"سبب الغيابات"_s},
                                                 {u"Total"_s, u"الأجر الخاضع للإشتراك"_s},
                                                 {u"R_ss"_s, u"مبلغ الإشتراك"_s}};
    for (size_t i = 0; i < std::size(lines); ++i) {
        ui::GridColumn& c = DBGrid2->addColumn(lines[i].first, lines[i].second, kLineWidths[i]);
        c.readOnly = lines[i].first != u"Total"_s && lines[i].first != u"Abs"_s;
    }
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Each navigation button applies its member step to DataModule1->ADOTable1, which is looked up
    // on every click rather than captured.
    auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [step] { (DataModule1->ADOTable1->*step)(); });
    };
    move(ToolButton1, &db::TableObject::First);
    move(ToolButton3, &db::TableObject::Last);
    move(ToolButton5, &db::TableObject::Prior);
    move(ToolButton7, &db::TableObject::Next);
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton4, this, [this] { RadioButton4Click(); });
    ui::onRadioClick(RadioButton5, this, [this] { RadioButton5Click(); });
    ui::onEditChange(Edit1, this, [this] { Edit1Change(); });
    ui::onExit(Edit1, this, [this] { Edit1Exit(); });
    // activated fires only on a user's choice, so the resets to index -1 made in code do not open
    // the date prompt.
    ui::on(ComboBox3, qOverload<int>(&QComboBox::activated), this, [this] { ComboBox3Change(); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    // Closing the picker, changing its date and leaving it all copy the date into the day and
    // month lists while that option is ticked.
    ui::on(DateTimePicker3, &ui::DatePicker::CloseUp, this, [this] { DateTimePicker3Change(); });
    ui::on(DateTimePicker3, &ui::DatePicker::Change, this, [this] { DateTimePicker3Change(); });
    ui::onExit(DateTimePicker3, this, [this] { DateTimePicker3Change(); });
    ui::on(DateTimePicker4, &ui::DatePicker::CloseUp, this, [this] { DateTimePicker4Exit(); });
    ui::onExit(DateTimePicker4, this, [this] { DateTimePicker4Exit(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this] { DBGrid1CellClick(); });
    // Key presses and cell clicks both take the employee; the event filters below add key releases
    // and mouse buttons.
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this] { DBGrid1CellClick(); });
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    ui::on(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::on(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::on(DBGrid2, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) { DBGrid2KeyDown(e->key()); });
    ui::on(DBGrid2, &ui::DBGrid::DblClick, this, [this] { DBGrid2DblClick(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

bool TForm11::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's key releases and mouse buttons choose the employee as its clicks do.
    const QEvent::Type t = event->type();
    // The event is always passed on to the base filter, so the grid still handles it after the
    // employee is taken.
    if ((watched == DBGrid1 && t == QEvent::KeyRelease) ||
        (watched == DBGrid1->viewport() &&
         (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease)))
        ui::guarded(this, [this] { DBGrid1CellClick(); });
    return ui::Form::eventFilter(watched, event);
}

void TForm11::setEngine(payroll::NomenCalcFields* e)
{
    payrollEngine = e;
}

void TForm11::hideEvent(QHideEvent* event)
{
    ui::Form::hideEvent(event);
    // The window's own engine leaves the data module's handlers as they were before it showed.
    if (ownEngine) {
        ownEngine.reset();
        payrollEngine = nullptr;
    }
}

payroll::NomenCalcFields& TForm11::engine()
{
    // With no engine given, builds one over DataModule1 and installs it. The first call after
    // hideEvent builds a fresh one.
    if (!payrollEngine) {
        ownEngine = std::make_unique<payroll::NomenCalcFields>(*DataModule1);
        ownEngine->install();
        payrollEngine = ownEngine.get();
    }
    return *payrollEngine;
}

void TForm11::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& employe = *dm.ADOTable1;
    // Widths are reset from the constant tables on every activation, index for index.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = kEmployeeWidths[i];
    DBGrid1->columnsChanged();
    for (int i = 0; i < DBGrid2->columnCount(); ++i)
        DBGrid2->column(i).width = kLineWidths[i];
    DBGrid2->columnsChanged();
    DBGrid1->setDataSource(dm.DataSource1);
    DBGrid2->setDataSource(dm.DataSource13);
    dm.DataSource1->setEnabled(true);

    const QDate today = text::today();
    DateTimePicker3->setDate(today);
    DateTimePicker4->setDate(today);
    DateTimePicker3->setEnabled(false);
    DateTimePicker4->setEnabled(false);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    ui::setComboIndex(ComboBox6, 0);
    ui::setComboIndex(ComboBox2, 0);
    // The three reference-date modes start off each time the window activates.
    Modes.AtsRefDate2022 = Modes.AtsRefDateFeb2022 = Modes.AtsRefDate2023 = false;

    employe.setFiltered(false);
    // Closing and then opening each table rereads its rows before the engine reloads.
    for (db::TableObject* t : {dm.ADOTable1, dm.ADOTable3, dm.ADOTable4, dm.Bareme}) {
        t->Close();
        t->Open();
    }
    if (!dm.ATS->Active())
        dm.ATS->Open();
    engine().install();
    engine().reload();
    watchTypedTotals();
    {
        // The commit is reached only when setTicks returns, so the unticks it posts share one
        // transaction.
        db::Transaction tx(*dm.ADOconnection1);
        payroll::slips::setTicks(employe, false);
        tx.commit();
    }
    // Rows are ordered by N° and the cursor is set on the first row, which chooseEmployee then
    // reads.
    employe.setIndexFieldNames(u"N°"_s);
    employe.First();
    media::PlayOpenSound();

    Edit2->setText(text::formatDate(u"yyyy"_s, today));
    // ComboBox2 holds the month names from index 0, so May selects index 4.
    ui::setComboIndex(ComboBox2, text::monthOf(today) - 1);
    ui::setComboText(ComboBox1, dayListText());
    ui::setComboText(ComboBox3, reasonListText());
    chooseEmployee();
    Modes.AtsMode = true;
    // The bonus follows the button shown checked, also when the window opens again.
    Modes.AtsWithBonus = RadioButton4->isChecked();
    refreshCorrectButton();
}

void TForm11::chooseEmployee()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    // An inactive or empty table leaves both boxes as they were.
    if (!employe.Active() || employe.IsEmpty())
        return;
    const QString number = employe.FieldByName(u"N°"_s)->AsString();
    // The number is compared with Edit5 before Edit5 is overwritten. With Edit5 at "12" and row N°
    // 15, the row counts as another employee.
    const bool another = number != Edit5->text();
    Edit1->setText(employe.FieldByName(u"Nom"_s)->AsString() + u" "_s +
                   employe.FieldByName(u"Prénom"_s)->AsString());
    Edit5->setText(number);
    if (another) {
        // Lines corrected for one employee never reach another one's certificate.
        endCorrection();
        refreshCorrectButton();
    }
}

void TForm11::DBGrid1CellClick()
{
    chooseEmployee();
}

void TForm11::RadioButton1Click()
{
    Edit1->clear();
    Edit1->setEnabled(true);
    Edit1->setFocus();
}

void TForm11::Edit1Change()
{
    // The search runs only while the name-search button is checked.
    if (!RadioButton1->isChecked())
        return;
    db::TableObject& employe = *DataModule1->ADOTable1;
    // The old filter is dropped first, so emptying the box shows every row again.
    employe.setFiltered(false);
    const QString filter = payroll::slips::nameSearchFilter(Edit1->text());
    if (filter.isEmpty())
        return;
    employe.setFilter(filter);
    employe.setFiltered(true);
}

void TForm11::Edit1Exit()
{
    Edit1->setEnabled(false);
    RadioButton5->setChecked(true);
}

void TForm11::RadioButton5Click()
{
    Edit1->setEnabled(false);
    // AtsWithBonus follows the bonus buttons: off here and on with RadioButton4.
    Modes.AtsWithBonus = false;
}

void TForm11::RadioButton4Click()
{
    Edit1->setEnabled(false);
    Modes.AtsWithBonus = true;
}

void TForm11::ToolButton15Click()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    Edit1->clear();
    employe.setFiltered(false);
    // Cancels any pending edit before moving to the first row.
    employe.Cancel();
    employe.First();
    clearDayAndReason(clearedReasonText());
}

void TForm11::clearDayAndReason(const QString& reasonText)
{
    // Indexes go to -1 first, so the placeholder texts replace any chosen item.
    ui::setComboIndex(ComboBox1, -1);
    ui::setComboIndex(ComboBox3, -1);
    ui::setComboText(ComboBox1, dayListText());
    ui::setComboText(ComboBox3, reasonText);
}

void TForm11::copyLastWorkingDay()
{
    const QDate d = DateTimePicker3->date();
    // ComboBox1 holds days 1 to 31 and ComboBox2 holds the months, both from index 0, so 17 March
    // selects indexes 16 and 2.
    ui::setComboIndex(ComboBox1, d.day() - 1);
    ui::setComboIndex(ComboBox2, d.month() - 1);
}

void TForm11::CheckBox1Click()
{
    // While ticked, the last-working-day picker drives the day and month lists, which are then
    // locked.
    const bool on = CheckBox1->isChecked();
    if (on)
        copyLastWorkingDay();
    DateTimePicker3->setEnabled(on);
    ComboBox1->setEnabled(!on);
    ComboBox2->setEnabled(!on);
}

void TForm11::DateTimePicker3Change()
{
    if (CheckBox1->isChecked())
        copyLastWorkingDay();
}

void TForm11::CheckBox2Click()
{
    DateTimePicker4->setEnabled(CheckBox2->isChecked());
}

void TForm11::DateTimePicker4Exit()
{
    // The resume date must fall strictly after the last working day, so an equal date is refused
    // too. With a last day of 10 March the box is reset to 11 March.
    if (DateTimePicker4->date() > DateTimePicker3->date())
        return;
    // The day after the last day worked waits in the box, with the focus, before the warning.
    DateTimePicker4->setDate(DateTimePicker3->date().addDays(1));
    DateTimePicker4->setFocus(Qt::OtherFocusReason);
    ui::showWarning(dateErrorMessage());
}

void TForm11::ComboBox3Change()
{
    // With no reason chosen, no prompt is shown.
    if (ComboBox3->currentIndex() < 0)
        return;
    // The prompt proposes today's date as dd-mm-yyyy, and Edit6 takes whatever text comes back.
    Edit6->setText(ui::inputBox(u"عدم الإنقطاع عن العمل"_s, u":إبتداءا من التاريخ"_s,
                                text::formatDate(u"dd-mm-yyyy"_s, text::today())));
}

bool TForm11::FormCloseQuery()
{
    // Undoes the activation: the modes go off, the search and filter are cleared, the lists go
    // back to placeholders, any correction ends and no employee stays marked as printed.
    Modes.AtsMode = false;
    Modes.AtsWithBonus = false;
    Edit1->clear();
    db::TableObject& employe = *DataModule1->ADOTable1;
    // Only an open table has its filter, pending edit and cursor reset.
    if (employe.Active()) {
        employe.setFiltered(false);
        employe.Cancel();
        employe.First();
    }
    clearDayAndReason(clearedReasonText());
    endCorrection();
    printedEmployee = -1;
    refreshCorrectButton();
    media::PlayCloseSound();
    // Always lets the window close.
    return true;
}
