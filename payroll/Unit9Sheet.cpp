/*
 * Holds the behaviour both evaluation windows share, driven by a SheetLayout that names which line
 * edits form the sheet. bindControls must run after the derived window's setupUi, because it finds
 * controls by object name, maps cell names to edits and connects their change handlers. An edited
 * cell flows through readCells into a payroll::marks step and back out through showCells, whose
 * showing flag keeps its own setText calls from starting another step. Saving checks each month
 * and absence box, computes the evaluation, writes it to ADOTable1's current employee and restarts
 * change tracking; printing copies cell texts into the report's memos.
 */
#include "payroll/Unit9Sheet.h"

#include "payroll/Unit8.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guarded.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace marks = payroll::marks;

EvaluationForm::EvaluationForm(const marks::SheetLayout& layout, const QString& templatePath, QWidget* parent)
    : ui::Form(parent), frxReport1(templatePath), sheet(layout)
{
    keyPreview = true;
    enterMovesFocus = true;
}

// QHash::value gives nullptr for a name outside the sheet.
QLineEdit* EvaluationForm::cell(const QString& name) const
{
    return cells.value(name);
}

void EvaluationForm::bindControls()
{
    // findChild returns nullptr for a name the derived form did not create.
    auto edit = [this](const char16_t* name) { return findChild<QLineEdit*>(QString::fromUtf16(name)); };
    DBEdit1 = findChild<ui::DBEdit*>(u"DBEdit1"_s);
    DBEdit2 = findChild<ui::DBEdit*>(u"DBEdit2"_s);
    DBEdit3 = findChild<ui::DBEdit*>(u"DBEdit3"_s);
    DBEdit4 = findChild<ui::DBEdit*>(u"DBEdit4"_s);
    Edit6 = edit(u"Edit6"), Edit7 = edit(u"Edit7"), Edit8 = edit(u"Edit8"), Edit9 = edit(u"Edit9");
    Edit10 = edit(u"Edit10"), Edit11 = edit(u"Edit11"), Edit12 = edit(u"Edit12"), Edit13 = edit(u"Edit13");
    Edit14 = edit(u"Edit14"), Edit15 = edit(u"Edit15"), Edit16 = edit(u"Edit16"), Edit17 = edit(u"Edit17");
    Edit22 = edit(u"Edit22"), Edit23 = edit(u"Edit23"), Edit24 = edit(u"Edit24"), Edit25 = edit(u"Edit25");
    Edit26 = edit(u"Edit26"), Edit27 = edit(u"Edit27"), Edit28 = edit(u"Edit28"), Edit29 = edit(u"Edit29");
    Edit30 = edit(u"Edit30");
    ComboBox6 = findChild<QComboBox*>(u"ComboBox6"_s);
    Label1 = findChild<QLabel*>(u"Label1"_s), Label2 = findChild<QLabel*>(u"Label2"_s);
    Label3 = findChild<QLabel*>(u"Label3"_s), Label4 = findChild<QLabel*>(u"Label4"_s);
    Label10 = findChild<QLabel*>(u"Label10"_s), Label11 = findChild<QLabel*>(u"Label11"_s);
    BitBtn1 = findChild<QPushButton*>(u"BitBtn1"_s);
    BitBtn2 = findChild<QPushButton*>(u"BitBtn2"_s);
    BitBtn3 = findChild<QPushButton*>(u"BitBtn3"_s);

    // Every name of the layout must exist as a QLineEdit in the derived form: the loop below and
    // the handlers use the edits without a null check.
    for (const QString& name : sheet.allCells())
        cells.insert(name, findChild<QLineEdit*>(name));
    // The computed cells cannot be typed into but must read as clearly as the typed ones.
    for (QLineEdit* e : std::as_const(cells)) {
        QPalette p = e->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
        e->setPalette(p);
    }
    DBEdit1->setDataField(u"Nom"_s);
    DBEdit2->setDataField(u"Prénom"_s);
    DBEdit3->setDataField(u"Categ"_s);
    DBEdit4->setDataField(u"Echel"_s);
    // Index -1 leaves the combo with no selection until the user picks one.
    ComboBox6->setCurrentIndex(-1);

    // Each month cell's handler captures its own name for monthCellChanged; the total cells share
    // one handler.
    for (const QString& name : sheet.monthCells())
        ui::onEditChange(cells.value(name), this, [this, name] { MonthCellChange(name); });
    for (const QString& name : sheet.totals)
        ui::onEditChange(cells.value(name), this, [this] { MonthTotalChange(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { close(); });

    // Marks typed and not saved are asked about on closing; Yes saves them through the save button.
    std::vector<QWidget*> typed;
    for (const QString& name : sheet.monthCells())
        typed.push_back(cells.value(name));
    typed.push_back(Edit30);
    typed.push_back(ComboBox6);
    setEntryBoxes(typed);
    // Reports success only when no tracked box is still changed after the save, e.g. it stays
    // false when the save stops early because no employee is current.
    setEntrySave([this] {
        BitBtn3Click();
        return !entryBoxesChanged();
    });
}

marks::SheetCells EvaluationForm::readCells() const
{
    // A snapshot of every mapped edit's text, keyed by cell name.
    marks::SheetCells out;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        out.insert(it.key(), it.value()->text());
    return out;
}

void EvaluationForm::showCells(const marks::SheetCells& values)
{
    // Restoring the earlier value rather than false keeps an enclosing showCells still guarded.
    const bool wasShowing = showing;
    showing = true;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (QLineEdit* e = cells.value(it.key()); e && e->text() != it.value())
            e->setText(it.value());
    showing = wasShowing;
}

template <class Step> void EvaluationForm::runSheetStep(Step step)
{
    marks::SheetCells values = readCells();
    try {
        step(values);
    } catch (...) {
        // What the step wrote before throwing is still shown, then the exception reaches the
        // caller.
        showCells(values);
        throw;
    }
    showCells(values);
}

void EvaluationForm::MonthCellChange(const QString& name)
{
    // The cells that a change writes have had their own change applied with it.
    if (showing)
        return;
    runSheetStep([&](marks::SheetCells& values) { marks::monthCellChanged(sheet, values, name); });
}

void EvaluationForm::MonthTotalChange()
{
    if (showing)
        return;
    runSheetStep([&](marks::SheetCells& values) { marks::monthTotalChanged(sheet, values); });
}

void EvaluationForm::FormActivate()
{
    // Rebound on each activation so the four edits follow DataSource1's current record when
    // DataModule1 exists.
    if (DataModule1) {
        for (ui::DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
            e->setDataSource(DataModule1->DataSource1);
    }
    media::PlayOpenSound();
}

bool EvaluationForm::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

void EvaluationForm::FormClose()
{
    // Dropped by the user's No: the sheet is shown again as it stands at design. A saved sheet
    // stays as it was saved.
    if (!entryBoxesChanged())
        return;
    showCells(marks::emptySheet(sheet));
    // Absence goes back to "0" and the category combo to no selection alongside the emptied sheet.
    Edit30->setText(u"0"_s);
    ComboBox6->setCurrentIndex(-1);
}

void EvaluationForm::BitBtn3Click()
{
    media::PlayDeleteSound();
    db::TableObject& employe = *DataModule1->ADOTable1;
    if (!marks::hasCurrentEmployee(employe)) {
        ui::showMessage(marks::noEmployeeMessage());
        return;
    }
    // A refused month mark or absence count waits in its box, selected, with the focus.
    for (const marks::Criterion& c : sheet.criteria)
        for (const QString& name : c.months)
            ui::readBox(cells.value(name), [&c](const QString& typed) { return marks::monthMark(c, typed); });
    ui::readBox(Edit30, [](const QString& typed) { return marks::absenceDays(typed); });
    marks::SheetCells values = readCells();
    const marks::Evaluation e =
        marks::readEvaluation(sheet, values, Edit30->text(), ComboBox6->currentText());
    showCells(values);
    marks::saveEvaluation(employe, e);
    // Starts change tracking from the saved state, so closing asks about nothing.
    startEntry();
}

void EvaluationForm::BitBtn1Click()
{
    frxReport1.resetCodeFilled();
    for (const marks::Criterion& c : sheet.criteria) {
        // Each criterion's three months go to printedIn[0..2] and its result to printedIn[3]; the
        // layout must give four printed names and three months per criterion.
        for (size_t m = 0; m < 3; ++m)
            frxReport1.setText(c.printedIn[m], cells.value(c.months[m])->text());
        frxReport1.setText(c.printedIn[3], cells.value(c.result)->text());
    }
    for (size_t m = 0; m < 3; ++m)
        frxReport1.setText(sheet.totalsPrintedIn[m], cells.value(sheet.totals[m])->text());
    // The three monthly totals and then the overall mark take the four totals memos.
    frxReport1.setText(sheet.totalsPrintedIn[3], cells.value(sheet.mark)->text());
    const QDate today = text::today();
    // The title's trimester and the commune are left empty when Form8 or DataModule1 is null.
    frxReport1.setText(u"memo12"_s,
                       u"إستمارة تقييم منحة المردودية "_s + (Form8 ? Form8->trimester() : QString()));
    frxReport1.setText(u"memo35"_s, text::schoolYear(today));
    const QString commune =
        DataModule1 ? DataModule1->ADOTable5->FieldByName(u"Commune"_s)->AsString() : QString();
    frxReport1.setText(u"memo57"_s, text::issueLine(commune, today));
    frxReport1.showPreview();
}
