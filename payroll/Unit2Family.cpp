// The employee file's spouse panel, children grid and job-title lists.
#include "payroll/Unit2.h"

#include "payroll/EmployeeFile.h"
#include "payroll/JobCategories.h"

#include "core/data/Unitdatamodulel.h"

#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// The combo boxes take keys as pick-only lists: typed characters select the first item that
// starts with them and run the change step, as a pick does; free text is not typed in.
class ListStyleKeys : public QObject
{
public:
    ListStyleKeys(QComboBox* combo, std::function<void()> changed)
        : QObject(combo), combo(combo), changed(std::move(changed))
    {
        combo->installEventFilter(this);
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        typed = clock.isValid() && clock.elapsed() < 1000 ? typed + text : text;
        clock.start();
        int found = combo->findText(typed, Qt::MatchStartsWith);
        if (found < 0)
            found = combo->findText(typed = text, Qt::MatchStartsWith);
        if (found >= 0) {
            ui::setComboIndex(combo, found);
            if (changed)
                ui::guarded(combo, changed);
        }
        return true;
    }

private:
    QComboBox* combo;
    std::function<void()> changed;
    QString typed;
    QElapsedTimer clock;
};

// Enter in a control whose window leaves its keys alone (key preview off).
class EnterKey : public QObject
{
public:
    EnterKey(QWidget* control, std::function<void()> f) : QObject(control), f(std::move(f))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        ui::guarded(watched, f);
        return true;
    }

private:
    std::function<void()> f;
};

} // namespace

void TForm2::wireFamilyAndLists()
{
    ui::onComboChange(ComboBox1, this, [this] { ComboBox1Change(); });
    ui::onExit(ComboBox1, this, [this] { ComboBox1Change(); });
    ui::onCheckBoxClick(DBCheckBox1, this, [this] { DBCheckBox1Click(); });
    // Once more after the box has written its value: a click puts the spouse row in Edit. Ticked
    // by the person, the job box takes the focus; ticked by the spouse row shown again (a save,
    // a refusal), the focus stays where it is.
    ui::on(DBCheckBox1, &QCheckBox::clicked, this, [this] {
        DBCheckBox1Click();
        if (DBCheckBox1->isChecked() && DBEdit4->isEnabled())
            DBEdit4->setFocus();
    });
    ui::onEnter(DBEdit4, this, [this] { keyPreview = false; });
    new EnterKey(DBEdit4, [this] {
        ToolButton13->click();
        keyPreview = true;
    });
    ui::onEnter(ComboBox7, this, [this] { keyPreview = false; });
    new EnterKey(ComboBox7, [this] {
        if (!DBEdit3->isEnabled())
            ToolButton13->click();
        else
            DBEdit3->setFocus();
        keyPreview = true;
    });
    ui::onExit(DBGrid2, this, [this] { DBGrid2Exit(); });
    const auto childCell = [this] {
        const QString f = DBGrid2->selectedField();
        DBGrid2->setEditing(f == u"Nom_prénom_Enf"_s || f == u"Date_Lieu_Nais"_s || f == u"Ecole"_s);
    };
    ui::on(DBGrid2, &ui::DBGrid::CellClick, this, childCell);
    // The cell reached by a key takes typing as the same cell clicked does: what is typed after
    // Enter, the arrows or Tab goes into it. A key typed into a cell (the first one opens the
    // cell's editor) leaves the editor as it is.
    ui::on(DBGrid2, &ui::DBGrid::KeyDown, this, [this, childCell](QKeyEvent* key) {
        if (isEnter(key) || !DBGrid2->editorOpen())
            childCell();
    });

    ui::on(ComboBox2, qOverload<int>(&QComboBox::activated), this, [this] { ComboBox2Change(); });
    ui::on(ComboBox5, qOverload<int>(&QComboBox::activated), this, [this] { ComboBox5CloseUp(); });
    ui::on(ComboBox5->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox5Change(); });
    const std::pair<QComboBox*, std::function<void()>> lists[] = {
        {ComboBox1, [this] { ComboBox1Change(); }},
        {ComboBox2, [this] { ComboBox2Change(); }},
        {ComboBox3, {}},
        {ComboBox4, {}},
        {ComboBox5, [this] { ComboBox5Change(); }},
        {ComboBox6, {}},
        {ComboBox7, {}},
        {ComboBox8, {}},
    };
    for (const auto& [combo, changed] : lists)
        new ListStyleKeys(combo, changed);
}

void TForm2::setUpGrids()
{
    struct Column
    {
        const char16_t* field;
        const char16_t* title;
        int width;
    };
    static const Column employees[] = {
        {u"Num", u"الرقم", 30},
        {u"Nom", u"الإسم", 80},
        {u"Prénom", u"اللقب", 70},
        {u"Date_N", u"تاريخ الميلاد", 70},
        {u"Lieu_N", u"مكان الميلاد", 80},
        {u"Adresse", u"العنوان", 120},
        {u"S_famil", u"حالة العائلية", 60},
        {u"Group", u"الفئة", 40},
        {u"Cycle", u"الطور", 40},
        {u"Fonction", u"الوظيفة", 120},
        {u"Categ", u"الصنف", 30},
        {u"Echel", u"الدرجة", 30},
        {u"N°_ss", u"رقم الضمان الإجتماعي", 90},
        {u"N°_ccp", u"رقم ح.ج.ب", 80},
        {u"Mutiel", u"التعاضدية", 60},
        {u"Nbr_Enf", u"عدد الأولاد", 50},
        {u"Nbr_Scol", u"المتمدرسين", 50},
        {u"Nbr+10", u"+10 سنوات", 50},
        {u"Adject", u"الصفة", 50},
        {u"Date_rec", u"تاريخ التعيين", 70},
    };
    for (const Column& c : employees)
        DBGrid1->addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width);
    DBGrid2->addColumn(u"Nom_prénom_Enf"_s, u"الإسم و اللقب"_s, 200);
    DBGrid2->addColumn(u"Date_Lieu_Nais"_s, u"ناريخ و مكان الميلاد"_s, 200);
    DBGrid2->addColumn(u"Ecole"_s, u"المؤسسة التعليمية"_s, 220);
    DBGrid1->fitTitles();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TForm2::showCounts(int children, int schooled)
{
    Edit9->setText(QString::number(children));
    Edit11->setText(QString::number(schooled));
}

void TForm2::recount()
{
    const payroll::ChildCounts c = payroll::recountChildren(tables());
    showCounts(c.children, c.schooled);
}

// --- spouse and children -----------------------------------------------------------------------

void TForm2::ComboBox1Change()
{
    if (!ComboBox1->isEnabled())
        return;
    const bool married = ComboBox1->currentText() != payroll::family::single();
    DBEdit3->setEnabled(married);
    DBCheckBox1->setEnabled(married);
}

void TForm2::DBCheckBox1Click()
{
    if (!DBEdit3->isEnabled())
        return;
    if (DBCheckBox1->isChecked()) {
        DBEdit4->setEnabled(true);
        return;
    }
    DBEdit4->setEnabled(false);
    // A spouse who does not work has no job.
    db::TableObject& spouse = *DataModule1->ADOTable3;
    if (spouse.Editing())
        spouse.FieldByName(u"Fonction"_s)->setAsString(QString());
}

void TForm2::ToolButton19Click()
{
    db::TableObject& employees = *DataModule1->ADOTable1;
    // A child joins a stored employee only, never one still being typed.
    const bool chosen = (focusWidget() == DBGrid1 || ChildAddMode) && !employees.IsEmpty() &&
                        employees.State() != db::TableObject::DataSetState::Insert;
    if (!chosen) {
        ui::showMessage(u"قم بتحديد الموظف أولا ، ثم قم بالإضافة"_s);
        return;
    }
    media::PlayDeleteSound();
    db::TableObject& children = *DataModule1->ADOTable4;
    // The new row takes the employee's number through the link; left untouched, it is dropped.
    children.Append();
    DBGrid2->setEditing(true);
    if (employees.FieldByName(u"S_famil"_s)->AsString() != payroll::family::single()) {
        DBGrid2->setFocus();
        DBGrid2->setSelectedField(u"Nom_prénom_Enf"_s);
    }
    ChildAddMode = true;
    childButtons(true);
    media::PlayDeleteSound();
}

void TForm2::ToolButton18Click()
{
    DBGrid2->setEditing(false);
    if (focusWidget() != DBGrid2) {
        ui::showMessage(u"قم بتحديد الأبن(ة) أولا ، ثم قم بالتغيير"_s);
        return;
    }
    db::TableObject& children = *DataModule1->ADOTable4;
    if (children.IsEmpty())
        return;
    media::PlayDeleteSound();
    children.Edit();
    DBGrid2->setEditing(true);
    DBGrid2->setSelectedField(u"Nom_prénom_Enf"_s);
    ChildAddMode = false;
    childButtons(true);
}

void TForm2::ToolButton21Click()
{
    db::TableObject& children = *DataModule1->ADOTable4;
    DBGrid2->commitEditor();
    storeChild();
    DBGrid2->setEditing(false);
    recount();
    children.Close();
    children.Open();
    childButtons(false);
    media::PlayDeleteSound();
}

void TForm2::ToolButton20Click()
{
    DBGrid2->setEditing(false);
    if (focusWidget() != DBGrid2) {
        ui::showMessage(u"قم بتحديد الإبن(ة) أولا ، ثم قم بالحذف"_s);
        return;
    }
    db::TableObject& children = *DataModule1->ADOTable4;
    if (!children.IsEmpty())
        children.Delete();
    children.Close();
    children.Open();
    recount();
    children.First();
    ChildAddMode = false;
    media::PlayDeleteSound();
}

void TForm2::ToolButton22Click()
{
    ChildAddMode = false;
    childButtons(false);
    DataModule1->ADOTable4->Cancel();
    DBGrid2->setEditing(false);
}

void TForm2::storeChild()
{
    db::TableObject& children = *DataModule1->ADOTable4;
    if (!children.Editing())
        return;
    // A child is stored with a name only: a row left without one would be counted for the
    // family allowance.
    if (children.Modified() && !children.FieldByName(u"Nom_prénom_Enf"_s)->AsString().trimmed().isEmpty())
        children.Post();
    else
        children.Cancel();
}

void TForm2::DBGrid2Exit()
{
    DBGrid2->commitEditor();
    storeChild();
    DBGrid2->setEditing(false);
    recount();
    ChildAddMode = false;
    childButtons(false);
}

// --- job titles --------------------------------------------------------------------------------

void TForm2::ComboBox2Change()
{
    db::TableObject& titles = *DataModule1->ADOTable2;
    titles.setFiltered(false);
    const QString group = ComboBox2->currentText();
    if (group.isEmpty())
        return;
    titles.setFilter(db::FilterBuilder().where(u"Group"_s, u"="_s, group).text());
    titles.setFiltered(true);
    QStringList names;
    for (db::ViewReader rows(titles); rows.next();)
        names << db::toText(rows.value(u"Fonction"_s));
    titles.setFiltered(false);
    const QString shown = ComboBox5->currentText();
    {
        const QSignalBlocker block(ComboBox5);
        ComboBox5->clear();
        ComboBox5->addItems(names);
    }
    // The list opens wide enough for the longest title of the group.
    ComboBox5->view()->setMinimumWidth(ComboBox5->view()->sizeHintForColumn(0) + 2 * ComboBox5->view()->frameWidth() +
                                       ComboBox5->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    ui::setComboText(ComboBox5, shown);
    if (group == payroll::family::workersGroup()) {
        const QString typed = ui::inputBox(u"منحة الفارق على الدخل"_s, u"أدخل منحة الفارق على الدخل"_s, u"0.00"_s);
        ui::moneyOf(typed); // dinars and centimes: a third decimal is refused, the allowance kept
        PrimeDsText = typed;
        ComboBox3->setFocus();
    }
}

void TForm2::ComboBox5Change()
{
    if (const std::optional<QString> category = payroll::categoryOfTitle(ComboBox5->currentText()))
        Edit5->setText(*category);
}

void TForm2::ComboBox5CloseUp()
{
    ComboBox5Change();
    Edit5->setFocus();
}
