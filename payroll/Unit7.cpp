#include "payroll/Unit7.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using coredata::Modes;

TForm7* Form7 = nullptr;

static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {
QString resourceTemplate(const char16_t* name)
{
    initPayrollResources();
    return u":/payroll/"_s + QString::fromUtf16(name);
}
} // namespace

TForm7::TForm7(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit7_frxReport1.xml")),
      frxReport2(resourceTemplate(u"Unit7_frxReport2.xml"))
{
    setObjectName(u"Form7"_s);
    setWindowTitle(u"كشف الراتب"_s);
    buildControls();
    bindReports();
}

TForm7::~TForm7() = default;

void TForm7::setEngine(payroll::NomenCalcFields* e)
{
    payrollEngine = e;
}

payroll::NomenCalcFields& TForm7::engine()
{
    if (!payrollEngine) {
        ownEngine = std::make_unique<payroll::NomenCalcFields>(*DataModule1);
        ownEngine->install();
        payrollEngine = ownEngine.get();
    }
    return *payrollEngine;
}

void TForm7::buildControls()
{
    auto button = [this](QToolBar* bar, const QString& name, const QString& caption) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolButton1 = button(ToolBar1, u"ToolButton1"_s, u"الأول"_s);
    ToolButton3 = button(ToolBar1, u"ToolButton3"_s, u"الأخير"_s);
    ToolButton5 = button(ToolBar1, u"ToolButton5"_s, u"السابق"_s);
    ToolButton7 = button(ToolBar1, u"ToolButton7"_s, u"اللاحق"_s);
    ToolButton15 = button(ToolBar1, u"ToolButton15"_s, u"إلغاء"_s);
    ToolButton4 = button(ToolBar1, u"ToolButton4"_s, u"  بحــــــــــث   "_s);

    Panel36 = new QLabel(this);
    Panel36->setObjectName(u"Panel36"_s);
    Panel36->setAlignment(Qt::AlignCenter);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    const std::pair<QString, QString> columns[] = {{u"check"_s, u"تحيين"_s},      {u"Num"_s, u"الرقم"_s},
                                                   {u"Nom"_s, u"الإسم"_s},        {u"Prénom"_s, u"اللقب"_s},
                                                   {u"Fonction"_s, u"الوظيفة"_s}, {u"Group"_s, u"الفئة"_s},
                                                   {u"Cycle"_s, u"الطور"_s},      {u"Adject"_s, u"الصفة"_s}};
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50};
    for (size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, widths[i]);
    DBGrid1->column(0).visible = false;
    DBGrid1->columnsChanged();

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto* details = new QFormLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEnabled(false);
    details->addRow(u"الإسم :"_s, Edit1);
    auto dbEdit = [&](const QString& name, const QString& field, const QString& label) {
        auto* e = new ui::DBEdit(GroupBox1);
        e->setObjectName(name);
        e->setDataField(field);
        e->setEnabled(false);
        details->addRow(label, e);
        return e;
    };
    DBEdit3 = dbEdit(u"DBEdit3"_s, u"Prénom"_s, u"اللقب :"_s);
    DBEdit4 = dbEdit(u"DBEdit4"_s, u"Fonction"_s, u"الوظيفة :"_s);
    DBEdit5 = dbEdit(u"DBEdit5"_s, u"Categ"_s, u"الصنف :"_s);
    DBEdit6 = dbEdit(u"DBEdit6"_s, u"Echel"_s, u"الدرجة :"_s);
    DBEdit7 = dbEdit(u"DBEdit7"_s, u"Adject"_s, u"الصفة :"_s);
    DBEdit8 = dbEdit(u"DBEdit8"_s, u"S_famil"_s, u"الحالة العائلية :"_s);
    DBEdit9 = dbEdit(u"DBEdit9"_s, u"N°_ccp"_s, u"رقم الحساب :"_s);
    DBEdit10 = dbEdit(u"DBEdit10"_s, u"Nbr_Enf"_s, u"عدد الأولاد :"_s);
    DBEdit11 = dbEdit(u"DBEdit11"_s, u"Nbr_Scol"_s, u"المتمدرسين :"_s);
    DBEdit12 = dbEdit(u"DBEdit12"_s, u"Nbr+10"_s, u"+10 س :"_s);
    DBEdit13 = dbEdit(u"DBEdit13"_s, u"Mutiel"_s, u"التعاضدية :"_s);
    DBImage1 = new ui::DBImage(GroupBox1);
    DBImage1->setObjectName(u"DBImage1"_s);
    DBImage1->setDataField(u"Photo"_s);
    DBImage1->setFixedSize(90, 100);
    details->addRow(DBImage1);

    GroupBox2 = new QGroupBox(u"إقتطاعات"_s, this);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    auto* deductions = new QHBoxLayout(GroupBox2);
    DateTimePicker1 = new ui::DatePicker(GroupBox2);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDisplayFormat(u"MMM-yyyy"_s);
    ComboBox2 = new QComboBox(GroupBox2);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    ComboBox2->setEditable(true);
    ComboBox2->setEditText(u"0"_s);
    ComboBox2->setEnabled(false);
    ComboBox3 = new QComboBox(GroupBox2);
    ComboBox3->setObjectName(u"ComboBox3"_s);
    ComboBox3->addItems({u"إقتطاعات"_s, u"غيـــــاب"_s, u"عطلة مرضية"_s, u"عطلة أمومة"_s, u"إضـــــــراب"_s,
                         u"خدمــــــات"_s, u"إقتطاع أخر"_s});
    ComboBox3->setCurrentIndex(0);
    ComboBox3->setEnabled(false);
    deductions->addWidget(DateTimePicker1);
    deductions->addWidget(ComboBox2);
    deductions->addWidget(ComboBox3);

    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(u"GroupBox3"_s);
    auto* bonus = new QFormLayout(GroupBox3);
    DBComboBox1 = new ui::DBComboBox(GroupBox3);
    DBComboBox1->setObjectName(u"DBComboBox1"_s);
    DBComboBox1->addItems(
        {u"الثلاثي الأول"_s, u"الثلاثي الثاني"_s, u"الثلاثي الثالث"_s, u"الثلاثي الرابع"_s});
    DBComboBox1->setDataField(u"T_Rend"_s);
    DBEdit2 = new ui::DBEdit(GroupBox3);
    DBEdit2->setObjectName(u"DBEdit2"_s);
    DBEdit2->setDataField(u"Prime_Rend"_s);
    DBEdit14 = new ui::DBEdit(GroupBox3);
    DBEdit14->setObjectName(u"DBEdit14"_s);
    DBEdit14->setDataField(u"Abs_Rend"_s);
    bonus->addRow(u"الثلاثي"_s, DBComboBox1);
    bonus->addRow(u"النقطـــة"_s, DBEdit2);
    bonus->addRow(u"الغيـــــاب"_s, DBEdit14);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(u"Panel3"_s);
    auto* options = new QVBoxLayout(Panel3);
    auto checkBox = [&](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, Panel3);
        c->setObjectName(name);
        options->addWidget(c);
        return c;
    };
    CheckBox1 = checkBox(u"CheckBox1"_s, u"بالمردوديـــــــــــــــــة"_s);
    CheckBox2 = checkBox(u"CheckBox2"_s, u"تحديد إختباري "_s);
    CheckBox3 = checkBox(u"CheckBox3"_s, u"الكشف السنوي"_s);
    CheckBox4 = checkBox(u"CheckBox4"_s, u"تحديد الكل "_s);
    Edit3 = new QLineEdit(u"0"_s, this);
    Edit3->setObjectName(u"Edit3"_s);
    Edit3->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto* buttons = new QHBoxLayout(Panel1);
    BitBtn1 = new QPushButton(u"طباعة  "_s, Panel1);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(u"خروج  "_s, Panel1);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox2);
    side->addWidget(GroupBox3);
    side->addWidget(Panel3);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox1);
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel36);
    layout->addWidget(ToolBar1);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel1);
    resize(1100, 560);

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
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& field) { DBGrid1CellClick(field); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    ui::onCheckBoxClick(CheckBox3, this, [this] { CheckBox3Click(); });
    ui::onCheckBoxClick(CheckBox4, this, [this] { CheckBox4Click(); });
    ui::on(ComboBox3, qOverload<int>(&QComboBox::activated), this, [this](int i) { ComboBox3CloseUp(i); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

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

QString TForm7::noSelectionMessage()
{
    return u"لم تقم بتحديد الموظف..!"_s;
}

void TForm7::showCheckColumn(bool shown)
{
    DBGrid1->column(0).visible = shown;
    DBGrid1->columnsChanged();
}

void TForm7::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& employe = *dm.ADOTable1;
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50};
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = widths[i];
    DBGrid1->columnsChanged();
    DBGrid1->setDataSource(dm.DataSource1);
    for (ui::DBEdit* e : {DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10,
                          DBEdit11, DBEdit12, DBEdit13, DBEdit14})
        e->setDataSource(dm.DataSource1);
    DBImage1->setDataSource(dm.DataSource1);
    DBComboBox1->setDataSource(dm.DataSource1);

    employe.setFiltered(false);
    DateTimePicker1->setDate(text::today());
    for (db::TableObject* t :
         {dm.ADOTable1, dm.ADOTable3, dm.ADOTable4, dm.Bareme, dm.P_for, dm.P_qualif, dm.P_doc}) {
        t->Close();
        t->Open();
    }
    // This window's engine serves the calculated fields while it prints.
    engine().install();
    engine().reload();

    dm.DataSource1->setEnabled(false);
    media::PlayOpenSound();
    try {
        employe.setFiltered(false);
        payroll::slips::setTicks(employe, false);
        employe.setIndexFieldNames(u"N°"_s);
        employe.First();
        Modes.PaySlipMode = true;
        Edit3->setText(u"0"_s);
        Edit1->setText(employe.IsEmpty() ? QString() : employe.FieldByName(u"Nom"_s)->AsString());
        ComboBox2->clear();
        for (int d = 0; d <= 30; ++d)
            ComboBox2->addItem(QString::number(d));
        ComboBox2->setCurrentIndex(0);
        CheckBox1->setVisible(!Modes.BonusStatementMode);
        CheckBox3->setVisible(!Modes.BonusStatementMode);
        for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
            c->setChecked(false);
    } catch (...) {
        dm.DataSource1->setEnabled(true);
        throw;
    }
    dm.DataSource1->setEnabled(true);
    refreshDeductionInputs();
}

void TForm7::ToolButton4Click()
{
    Edit1->setEnabled(true);
    Edit1->setFocus();
}

void TForm7::Edit1Change()
{
    if (!Edit1->isEnabled())
        return;
    db::TableObject& employe = *DataModule1->ADOTable1;
    employe.setFiltered(false);
    const QString filter = payroll::slips::nameSearchFilter(Edit1->text());
    if (filter.isEmpty())
        return;
    employe.setFilter(filter);
    employe.setFiltered(true);
}

void TForm7::DBEdit3Change()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    if (!Edit1->isEnabled() && Modes.BonusStatementMode && employe.Active() && !employe.IsEmpty())
        Edit1->setText(employe.FieldByName(u"Nom"_s)->AsString());
}

void TForm7::DBGrid1CellClick(const QString& fieldName)
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    Edit1->setEnabled(false);
    if (!employe.IsEmpty())
        Edit1->setText(employe.FieldByName(u"Nom"_s)->AsString());
    if (fieldName.compare(u"check"_s, Qt::CaseInsensitive) == 0)
        refreshDeductionInputs();
}

void TForm7::refreshDeductionInputs()
{
    // The engine gives the days and the deduction to every ticked employee: they may be typed
    // for one employee only, and never with the yearly statement.
    const bool one =
        payroll::slips::tickedCount(*DataModule1->ADOconnection1) == 1 && !CheckBox3->isChecked();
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
    Modes.SlipWithBonus = CheckBox1->isChecked();
}

void TForm7::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    if (on)
        CheckBox4->setChecked(false);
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
    payroll::slips::setTicks(*DataModule1->ADOTable1, false);
    refreshDeductionInputs();
}

void TForm7::CheckBox3Click()
{
    Modes.AnnualStatementMode = CheckBox3->isChecked();
    refreshDeductionInputs();
}

void TForm7::CheckBox4Click()
{
    const bool on = CheckBox4->isChecked();
    if (on)
        CheckBox2->setChecked(false);
    payroll::slips::setTicks(*DataModule1->ADOTable1, on);
    showCheckColumn(on);
    refreshDeductionInputs();
}

void TForm7::ComboBox3CloseUp(int index)
{
    if (index != 5 && index != 6)
        return;
    Edit3->setText(ui::inputBox(u"إقتطاعات"_s, u"أدخل مبلغ الإقتطاع:"_s, u"0.00"_s));
}

void TForm7::ToolButton15Click()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    if (employe.State() == db::TableObject::DataSetState::Edit ||
        employe.State() == db::TableObject::DataSetState::Insert)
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

void TForm7::FormClose()
{
    DateTimePicker1->setDate(text::today());
    Modes.AnnualStatementMode = false;
    Modes.BonusStatementMode = false;
    Modes.SlipWithBonus = false;
}
