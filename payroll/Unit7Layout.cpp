// The controls of the pay-slip window, their places and their handlers.
#include "payroll/Unit7.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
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

// Creates each control in code, places it and connects its handler. The members it assigns are the
// ones the handlers and print code use, and every widget gets this window, or a child of it, as
// its Qt parent, which owns and deletes it.
void TForm7::buildControls()
{
    // Makes a text-only button parented to `bar` and appends it, so the order of calls below is
    // the order on the bar.
    auto button = [this](QToolBar* bar, const QString& name, const QString& caption) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    // Buttons from left to right: first, last, previous, next, cancel, search.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolButton1 = button(ToolBar1, u"ToolButton1"_s, u"الأول"_s);
    ToolButton3 = button(ToolBar1, u"ToolButton3"_s, u"الأخير"_s);
    ToolButton5 = button(ToolBar1, u"ToolButton5"_s, u"السابق"_s);
    ToolButton7 = button(ToolBar1, u"ToolButton7"_s, u"اللاحق"_s);
    ToolButton15 = button(ToolBar1, u"ToolButton15"_s, u"إلغاء"_s);
    ToolButton4 = button(ToolBar1, u"ToolButton4"_s, u"  بحــــــــــث   "_s);

    // Title label; `configurePaySlips` or `configureBonusStatements` sets its text.
    Panel36 = new QLabel(this);
    Panel36->setObjectName(u"Panel36"_s);
    Panel36->setAlignment(Qt::AlignCenter);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // Field and title pairs, with `widths` as a parallel array indexed by `i`; column 0, `check`,
    // holds the ticks.
    const std::pair<QString, QString> columns[] = {{u"check"_s, u"تحيين"_s},      {u"Num"_s, u"الرقم"_s},
                                                   {u"Nom"_s, u"الإسم"_s},        {u"Prénom"_s, u"اللقب"_s},
                                                   {u"Fonction"_s, u"الوظيفة"_s}, {u"Group"_s, u"الفئة"_s},
                                                   {u"Cycle"_s, u"الطور"_s},      {u"Adject"_s, u"الصفة"_s}};
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50};
    for (size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, widths[i]);
    // The tick column stays hidden until a selection box shows it.
    DBGrid1->column(0).visible = false;
    DBGrid1->columnsChanged();

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto* details = new QFormLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(u"Edit1"_s);
    // Starts disabled, so `Edit1Change` ignores text until the search button enables the box.
    Edit1->setEnabled(false);
    details->addRow(u"الإسم :"_s, Edit1);
    // Each detail edit is a disabled, display-only control bound to one employee field and added
    // as a labelled row. It captures `details` by reference, which is valid because it is used
    // only inside this function.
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
    // Fixed size, so the photo does not stretch with the form layout.
    DBImage1->setFixedSize(90, 100);
    details->addRow(DBImage1);

    // Month picker, absence days and deduction type; `configurePaySlips` shows this group.
    GroupBox2 = new QGroupBox(u"إقتطاعات"_s, this);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    auto* deductions = new QHBoxLayout(GroupBox2);
    DateTimePicker1 = new ui::DatePicker(GroupBox2);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    // Shows only the month name and the year.
    DateTimePicker1->setDisplayFormat(u"MMM-yyyy"_s);
    ComboBox2 = new QComboBox(GroupBox2);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    // Editable, so days can be typed as well as picked. It starts at "0" and disabled;
    // `refreshDeductionInputs` enables it while exactly one employee is ticked.
    ComboBox2->setEditable(true);
    ComboBox2->setEditText(u"0"_s);
    ComboBox2->setEnabled(false);
    ComboBox3 = new QComboBox(GroupBox2);
    ComboBox3->setObjectName(u"ComboBox3"_s);
    // Seven entries, indexes 0 to 6; `ComboBox3CloseUp` asks for an amount only on indexes 5 and
    // 6.
    ComboBox3->addItems({u"إقتطاعات"_s, u"غيـــــاب"_s, u"عطلة مرضية"_s, u"عطلة أمومة"_s, u"إضـــــــراب"_s,
                         u"خدمــــــات"_s, u"إقتطاع أخر"_s});
    ComboBox3->setCurrentIndex(0);
    ComboBox3->setEnabled(false);
    deductions->addWidget(DateTimePicker1);
    deductions->addWidget(ComboBox2);
    deductions->addWidget(ComboBox3);

    // Quarter, score and absence of the bonus statement; `configureBonusStatements` shows this
    // group.
    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(u"GroupBox3"_s);
    auto* bonus = new QFormLayout(GroupBox3);
    DBComboBox1 = new ui::DBComboBox(GroupBox3);
    DBComboBox1->setObjectName(u"DBComboBox1"_s);
    // Four quarter entries, bound to `T_Rend`, the field whose text the bonus statement's title is
    // built from.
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
    // Adds a check box to `Panel3`'s column in call order.
    auto checkBox = [&](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, Panel3);
        c->setObjectName(name);
        options->addWidget(c);
        return c;
    };
    // Handlers: box 1 sets `SlipWithBonus`, box 2 is a test selection, box 3 sets
    // `AnnualStatementMode`, box 4 ticks every employee; boxes 2 and 4 exclude each other.
    CheckBox1 = checkBox(u"CheckBox1"_s, u"بالمردوديـــــــــــــــــة"_s);
    CheckBox2 = checkBox(u"CheckBox2"_s, u"تحديد إختباري "_s);
    CheckBox3 = checkBox(u"CheckBox3"_s, u"الكشف السنوي"_s);
    CheckBox4 = checkBox(u"CheckBox4"_s, u"تحديد الكل "_s);
    // Hidden holder of the other deduction: `ComboBox3CloseUp` writes the typed amount here and
    // `printPaySlips` reads it. It starts at "0".
    Edit3 = new QLineEdit(u"0"_s, this);
    Edit3->setObjectName(u"Edit3"_s);
    Edit3->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto* buttons = new QHBoxLayout(Panel1);
    // Print and exit buttons; print goes to `BitBtn1Click`.
    BitBtn1 = new QPushButton(u"طباعة  "_s, Panel1);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(u"خروج  "_s, Panel1);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    // The two groups stack in one side column, and only one of them is shown at a time; the
    // stretch keeps them at the top.
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox2);
    side->addWidget(GroupBox3);
    side->addWidget(Panel3);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox1);
    // Stretch factor 1 gives the grid the spare width of the middle row.
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel36);
    layout->addWidget(ToolBar1);
    // The middle row takes the spare height, keeping the title, toolbar and buttons at their
    // natural height.
    layout->addLayout(middle, 1);
    layout->addWidget(Panel1);
    resize(1100, 560);

    // `DataModule1->ADOTable1` is read at click time, so each button moves whatever table is
    // current then.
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
    // Passes the clicked column's field name, which is how tick clicks are told apart.
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& field) { DBGrid1CellClick(field); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    ui::onCheckBoxClick(CheckBox3, this, [this] { CheckBox3Click(); });
    ui::onCheckBoxClick(CheckBox4, this, [this] { CheckBox4Click(); });
    // `activated` is emitted only on a user's choice, so resetting the index in code never opens
    // the amount prompt.
    ui::on(ComboBox3, qOverload<int>(&QComboBox::activated), this, [this](int i) { ComboBox3CloseUp(i); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}
