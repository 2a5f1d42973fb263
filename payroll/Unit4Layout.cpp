// The controls of the employee search window, their places and their handlers.
#include "payroll/StaffLists.h"
#include "payroll/Unit4.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace staff = payroll::staff;

// Builds the controls in code and wires the handlers. Every widget has this window, the toolbar,
// the group box or the panel as its Qt parent, so it is deleted with the window.
void TForm4::buildControls()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    // Buttons are added to the toolbar in call order, which fixes their order on the bar.
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = button(u"ToolButton1"_s, u"   الأول   "_s);
    ToolButton3 = button(u"ToolButton3"_s, u"الأخيــــر"_s);
    ToolButton5 = button(u"ToolButton5"_s, u"السابـــق"_s);
    ToolButton7 = button(u"ToolButton7"_s, u"اللاحــــــــق"_s);
    ToolButton15 = button(u"ToolButton15"_s, u"إلغـــــــــــــــــــــــاء"_s);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setToolTip(u"Cliquer deux foix pour consulter"_s);
    // Field names with Arabic titles and one width per column; the two arrays must stay the same
    // length and index-aligned.
    const std::pair<QString, QString> columns[] = {
        {u"check"_s, QString()},       {u"N°"_s, u"الرقم"_s},
        {u"Nom"_s, u"الإسم"_s},        {u"Prénom"_s, u"اللقب"_s},
        {u"Fonction"_s, u"الوظيفة"_s}, {u"Cycle"_s, u"الطور"_s},
        {u"Adject"_s, u"الصفة"_s},     {u"Categ"_s, u"صنف"_s},
        {u"Echel"_s, u"الدرجة"_s},     {u"N°_ss"_s, u"رقم ض.الإجتماعي"_s},
        {u"N°_ccp"_s, u"رقم ج ج ب"_s}};
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50, 50, 100, 100};
    for (size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, widths[i]);
    // The tick column stays hidden until CheckBox1 or CheckBox2 shows it.
    DBGrid1->column(0).visible = false;
    DBGrid1->columnsChanged();

    GroupBox1 = new QGroupBox(u"معـــــاينـــــــــة"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto* search = new QGridLayout(GroupBox1);
    auto radio = [&](const QString& name, const QString& caption, int row) {
        auto* r = new QRadioButton(caption, GroupBox1);
        r->setObjectName(name);
        // Auto-exclusion is off, so the toggled handler below keeps the modes exclusive while
        // every radio can still be unchecked. A click on a checked radio unchecks it.
        r->setAutoExclusive(false);
        search->addWidget(r, row, 0);
        return r;
    };
    RadioButton1 = radio(u"RadioButton1"_s, u"البحث بالإسم :"_s, 0);
    RadioButton2 = radio(u"RadioButton2"_s, u"البحث الفئة :"_s, 1);
    RadioButton3 = radio(u"RadioButton3"_s, u"بالبحث بالطور :"_s, 2);
    RadioButton4 = radio(u"RadioButton4"_s, u"المعنيين بالإستفادة من منحة التمدرس"_s, 3);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(u"Edit1"_s);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({staff::allGroups(), u"أساتذة"_s, u"إدارة"_s, u"عمال"_s});
    ComboBox2 = new QComboBox(GroupBox1);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    ComboBox2->addItems({staff::allCycles(), u"ثانوي"_s, u"متوسط"_s, u"إبتدائي"_s});
    // They start disabled; each search-mode handler enables only the control it uses.
    for (QWidget* w :
         {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2)})
        w->setEnabled(false);
    search->addWidget(Edit1, 0, 1);
    search->addWidget(ComboBox1, 1, 1);
    search->addWidget(ComboBox2, 2, 1);
    // Both check boxes share row 4, under the radios in rows 0 to 3.
    CheckBox1 = new QCheckBox(u"تحديد إختباري "_s, GroupBox1);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox2 = new QCheckBox(u"تحديد الكل "_s, GroupBox1);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    search->addWidget(CheckBox1, 4, 0);
    search->addWidget(CheckBox2, 4, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto* buttons = new QHBoxLayout(Panel1);
    auto bitBtn = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    BitBtn1 = bitBtn(u"BitBtn1"_s, u"الإستمارة الفردية"_s);
    BitBtn2 = bitBtn(u"BitBtn2"_s, u"القوائم الإسمية"_s);
    BitBtn4 = bitBtn(u"BitBtn4"_s, u"المنح المدرسية "_s);
    BitBtn3 = bitBtn(u"BitBtn3"_s, u"خروج  "_s);
    // Only RadioButton4Click enables the grant-list button.
    BitBtn4->setEnabled(false);

    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox1);
    // Stretch factor 1 gives the grid all spare width, and the middle row all spare height.
    middle->addWidget(DBGrid1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel1);
    resize(1150, 520);

    // Each navigation button calls First, Last, Prior or Next on the table DataModule1 holds at
    // click time.
    auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [step] { (DataModule1->ADOTable1->*step)(); });
    };
    move(ToolButton1, &db::TableObject::First);
    move(ToolButton3, &db::TableObject::Last);
    move(ToolButton5, &db::TableObject::Prior);
    move(ToolButton7, &db::TableObject::Next);
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton2, this, [this] { RadioButton2Click(); });
    ui::onRadioClick(RadioButton3, this, [this] { RadioButton3Click(); });
    ui::onRadioClick(RadioButton4, this, [this] { RadioButton4Click(); });
    // The four search modes exclude each other; every one may also be left unchosen.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            // Returning on false stops unchecked radios from clearing the others again.
            if (!on)
                return;
            for (QRadioButton* other : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
                if (other != r)
                    ui::uncheckRadio(other);
        });
    // Each remaining control calls the TForm4 handler named after it.
    ui::onEditChange(Edit1, this, [this] { Edit1Change(); });
    ui::onComboChange(ComboBox1, this, [this] { ComboBox1Change(); });
    ui::onComboChange(ComboBox2, this, [this] { ComboBox2Change(); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}
