/*
 * Runs the employee search window over the shared employee table, DataModule1->ADOTable1. Each
 * search mode, tick box and cancel handler turns that table's filter on or off. New filters go
 * through applyFilter, which always clears the old one first. Ticks are written with
 * payroll::slips::setTicks and read back by tickedRowsFilter when printing, so rows must be ticked
 * before BitBtn1 or BitBtn2 is pressed. FormActivate resets the table, ticks and controls, and
 * FormCloseQuery clears the filter and ticks again.
 */
#include "payroll/Unit4.h"

#include "ui_Unit4.h"

#include "payroll/SlipRules.h"
#include "payroll/StaffLists.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace staff = payroll::staff;

TForm4* Form4 = nullptr;

// Builds a template's resource path: u"Unit4_frxReport1.xml" gives
// ":/payroll/Unit4_frxReport1.xml". Q_INIT_RESOURCE registers the payroll_reports resource before
// the path is used.
static QString staffTemplate(const char16_t* name)
{
    Q_INIT_RESOURCE(payroll_reports);
    return u":/payroll/"_s + QString::fromUtf16(name);
}

namespace {

// Every handler reaches the employee table through here, so DataModule1 must exist before any
// handler runs.
db::TableObject& employees()
{
    return *DataModule1->ADOTable1;
}

QString issueLine()
{
    // The issue line printed on each report, built from the Commune field of ADOTable5's current
    // record and today's date.
    return text::issueLine(DataModule1->ADOTable5->FieldByName(u"Commune"_s)->AsString(), text::today());
}

// Puts the employee filter back as it was when a document ends, also after an error.
class FilterScope
{
public:
    // Copies the filter text and its on/off state at construction, so it must be created before
    // the filter is changed.
    explicit FilterScope(db::TableObject& t) : table(t), filter(t.Filter()), filtered(t.Filtered()) {}
    ~FilterScope()
    {
        // A destructor must not throw; if restoring fails, the table is left unfiltered rather
        // than half restored.
        try {
            table.setFilter(filter);
            table.setFiltered(filtered);
        } catch (...) {
            table.setFiltered(false);
        }
    }
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;

private:
    db::TableObject& table;
    QString filter;
    bool filtered;
};

// Filtering is switched off first, and an empty filter leaves it off, so an empty result from a
// filter builder shows every row.
void applyFilter(const QString& filter)
{
    db::TableObject& e = employees();
    e.setFiltered(false);
    if (filter.isEmpty())
        return;
    e.setFilter(filter);
    e.setFiltered(true);
}

} // namespace

TForm4::TForm4(QWidget* parent)
    : ui::Form(parent), frxReport1(staffTemplate(u"Unit4_frxReport1.xml")),
      frxReport2(staffTemplate(u"Unit4_frxReport2.xml")), frxReport3(staffTemplate(u"Unit4_frxReport3.xml")),
      form(std::make_unique<Ui::TForm4>())
{
    // The widget members are copied from the generated form after setupUi, so wireControls must
    // run after these copies.
    form->setupUi(this);
    setObjectName(u"Form4"_s);

    DBGrid1 = form->DBGrid1, ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton15 = form->ToolButton15;
    GroupBox1 = form->GroupBox1;
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2, RadioButton3 = form->RadioButton3;
    RadioButton4 = form->RadioButton4;
    Edit1 = form->Edit1, ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2;
    CheckBox1 = form->CheckBox1, CheckBox2 = form->CheckBox2;
    Panel1 = form->Panel1;
    BitBtn1 = form->BitBtn1, BitBtn2 = form->BitBtn2, BitBtn4 = form->BitBtn4, BitBtn3 = form->BitBtn3;

    wireControls();
}

void TForm4::wireControls()
{
    // Each pair is a table field and its Arabic title; widths needs one entry per column, index
    // for index.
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
    // Column 0 holds the ticks and stays hidden until a check box shows it.
    DBGrid1->column(0).visible = false;
    DBGrid1->columnsChanged();

    // The first choice of each list is the "all" value the staff filters compare with.
    ComboBox1->addItems({staff::allGroups(), u"أساتذة"_s, u"إدارة"_s, u"عمال"_s});
    ComboBox2->addItems({staff::allCycles(), u"ثانوي"_s, u"متوسط"_s, u"إبتدائي"_s});

    // The member pointer is stored, and DataModule1->ADOTable1 is looked up again at each click.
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
            // Only a radio turning on clears the others, so unchecking them does not start another
            // round.
            if (!on)
                return;
            for (QRadioButton* other : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
                if (other != r)
                    ui::uncheckRadio(other);
        });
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

TForm4::~TForm4() = default;

void TForm4::open()
{
    showModal();
}

void TForm4::showCheckColumn(bool shown)
{
    // columnsChanged must follow, or the grid keeps the old visibility.
    DBGrid1->column(0).visible = shown;
    DBGrid1->columnsChanged();
}

void TForm4::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    const int widths[] = {30, 30, 80, 90, 150, 50, 50, 50, 50, 100, 100};
    // The loop runs to columnCount, which must not exceed the eleven widths given here.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = widths[i];
    DBGrid1->fitTitles(); // a title wider than its column widens it
    DBGrid1->setDataSource(dm.DataSource1);
    media::PlayOpenSound();

    db::TableObject& e = employees();
    // The data source is off while the table is unfiltered, unticked, sorted by N° and moved to
    // its first row. It is switched back on both on success and before an error is rethrown.
    dm.DataSource1->setEnabled(false);
    try {
        e.setFiltered(false);
        payroll::slips::setTicks(e, false);
        e.setIndexFieldNames(u"N°"_s);
        e.First();
    } catch (...) {
        dm.DataSource1->setEnabled(true);
        throw;
    }
    dm.DataSource1->setEnabled(true);

    Edit1->clear();
    ui::setComboIndex(ComboBox1, 0);
    ui::setComboIndex(ComboBox2, 0);
    CheckBox1->setChecked(false);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        ui::uncheckRadio(r);
}

void TForm4::RadioButton1Click()
{
    // Setting both lists to "all" while RadioButton1 is the checked mode means the list handlers
    // build no filter. The table stays unfiltered until a name is typed.
    ui::setComboIndex(ComboBox1, 0);
    ui::setComboIndex(ComboBox2, 0);
    BitBtn4->setEnabled(false);
    employees().setFiltered(false);
    Edit1->setEnabled(true);
    Edit1->setFocus();
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
}

void TForm4::RadioButton2Click()
{
    // Only enables the group list; the filter changes when ComboBox1 changes.
    BitBtn4->setEnabled(false);
    ComboBox1->setEnabled(true);
    ComboBox1->setFocus();
    Edit1->setEnabled(false);
    ComboBox2->setEnabled(false);
}

void TForm4::RadioButton3Click()
{
    BitBtn4->setEnabled(false);
    ComboBox2->setEnabled(true);
    ComboBox2->setFocus();
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
}

void TForm4::RadioButton4Click()
{
    // The grant button is enabled even when this click unchecked the radio. The filter is applied
    // only while RadioButton4 is checked, using the current group and cycle choices.
    BitBtn4->setEnabled(true);
    ComboBox2->setEnabled(false);
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
    BitBtn4->setFocus();
    if (RadioButton4->isChecked())
        applyFilter(staff::schoolingGrantFilter(ComboBox1->currentText(), ComboBox2->currentText()));
}

void TForm4::Edit1Change()
{
    if (RadioButton1->isChecked())
        applyFilter(payroll::slips::nameSearchFilter(Edit1->text()));
}

void TForm4::ComboBox1Change()
{
    // ChosenFrom tells the filter builder which of the two lists was changed.
    if (RadioButton2->isChecked())
        applyFilter(staff::groupCycleFilter(ComboBox1->currentText(), ComboBox2->currentText(),
                                            staff::ChosenFrom::GroupList));
}

void TForm4::ComboBox2Change()
{
    if (RadioButton3->isChecked())
        applyFilter(staff::groupCycleFilter(ComboBox1->currentText(), ComboBox2->currentText(),
                                            staff::ChosenFrom::CycleList));
}

void TForm4::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    // Selective ticking and tick-all exclude each other. While ticking, search is disabled and the
    // radios unchecked, so the rows in view stay the same.
    if (on) {
        CheckBox2->setChecked(false);
        for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(ComboBox1),
                           static_cast<QWidget*>(ComboBox2)})
            w->setEnabled(false);
        for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
            r->setEnabled(false);
            ui::uncheckRadio(r);
        }
        showCheckColumn(true);
    } else {
        // Re-enables the modes, but Edit1 and the lists stay disabled until a mode is chosen.
        for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
            r->setEnabled(true);
        showCheckColumn(false);
    }
    // The ticks are made in the list found before: the filter stays.
    payroll::slips::setTicks(employees(), false);
}

void TForm4::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    if (on)
        CheckBox1->setChecked(false);
    // setTicks(e, true) when checked, clearing when unchecked; the tick column shows only while
    // checked.
    payroll::slips::setTicks(employees(), on);
    showCheckColumn(on);
}

void TForm4::ToolButton15Click()
{
    // Leaves the chosen search mode and CheckBox2 as they are.
    Edit1->clear();
    ui::setComboIndex(ComboBox1, 0);
    ui::setComboIndex(ComboBox2, 0);
    db::TableObject& e = employees();
    e.setFiltered(false);
    CheckBox1->setChecked(false);
    payroll::slips::setTicks(e, false);
}

void TForm4::BitBtn1Click()
{
    frxReport1.resetCodeFilled();
    frxReport1.setText(u"Memo35"_s, text::schoolYear(text::today()));
    frxReport1.setText(u"Memo1"_s, issueLine());
    // The ticked employees are chosen before the report starts.
    db::TableObject& e = employees();
    // Made before the ticked-rows filter, so the earlier filter and its on/off state return when
    // the method returns or throws.
    FilterScope keep(e);
    applyFilter(payroll::slips::tickedRowsFilter(e));
    frxReport1.showPreview();
}

void TForm4::BitBtn2Click()
{
    frxReport2.resetCodeFilled();
    frxReport2.setText(u"Memo7"_s, staff::categoryLine(ComboBox1->currentText(), ComboBox2->currentText()));
    frxReport2.setText(u"Memo35"_s, text::schoolYear(text::today()));
    frxReport2.setText(u"Memo34"_s, issueLine());
    db::TableObject& e = employees();
    // Without selective ticking, the list prints whatever rows the current filter shows.
    if (CheckBox1->isChecked())
        applyFilter(payroll::slips::tickedRowsFilter(e));
    // After the preview, normally or on error, the filter becomes the group and cycle filter,
    // whatever it was before; a name search is lost.
    try {
        frxReport2.showPreview();
    } catch (...) {
        restoreGroupCycleFilter();
        throw;
    }
    restoreGroupCycleFilter();
}

void TForm4::restoreGroupCycleFilter()
{
    // Always built with the cycle list marked as changed, whichever list was used last.
    applyFilter(staff::groupCycleFilter(ComboBox1->currentText(), ComboBox2->currentText(),
                                        staff::ChosenFrom::CycleList));
}

void TForm4::BitBtn4Click()
{
    // Another grant list needs RadioButton4 chosen again. The grant filter is still on during the
    // preview.
    BitBtn4->setEnabled(false);
    ui::uncheckRadio(RadioButton4);
    frxReport3.resetCodeFilled();
    frxReport3.setText(u"Memo5"_s, staff::categoryLine(ComboBox1->currentText(), ComboBox2->currentText()));
    frxReport3.setText(u"Memo35"_s, text::schoolYear(text::today(), true));
    frxReport3.setText(u"Memo34"_s, issueLine());
    frxReport3.showPreview();
}

void TForm4::BitBtn3Click()
{
    close();
}

bool TForm4::FormCloseQuery()
{
    db::TableObject& e = employees();
    // Cleared only when the table is open; returning true never keeps the window open.
    if (e.Active()) {
        e.setFiltered(false);
        payroll::slips::setTicks(e, false);
    }
    media::PlayCloseSound();
    return true;
}
