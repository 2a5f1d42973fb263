// The correction mode of the certificate window: month lines of `ATS` corrected by hand
// before printing, which the payroll engine then leaves as they are.
#include "payroll/CertificateRules.h"
#include "payroll/PayrollInputs.h"
#include "payroll/Unit11.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"

#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using coredata::Modes;
namespace rules = payroll::certificates;

// Enters the correction mode. `Modes.AtsCorrectionMode` is the flag the print reads to keep the
// `ATS` lines as they stand, and the flag the typed-total watcher needs before it writes anything.
// The grid opens for cell editing, with the cursor on the first line and the `Total` column
// selected, so the first correction can be typed at once.
void TForm11::SpeedButton1Click()
{
    media::PlayDeleteSound();
    Modes.AtsCorrectionMode = true;
    SpeedButton1->setChecked(true);
    DBGrid2->show();
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid2->setEditing(true);
    DataModule1->ATS->First();
    DBGrid2->setSelectedField(u"Total"_s);
    DBGrid2->setFocus();
}

void TForm11::SpeedButton2Click()
{
    media::PlayDeleteSound();
    endCorrection();
}

// Any open cell editor is committed, and a pending `ATS` edit is posted, before the grid closes.
// Without this a wage still being typed would be lost. This step runs only while the grid is
// visible or the flag is set. `ats` may be null when no data module exists, and it is then
// skipped. The button, the flag and the grid are reset in every case.
void TForm11::endCorrection()
{
    db::TableObject* ats = DataModule1 ? DataModule1->ATS : nullptr;
    if (DBGrid2->isVisible() || Modes.AtsCorrectionMode) {
        DBGrid2->commitEditor();
        if (ats && ats->Active() && ats->Editing())
            ats->Post();
    }
    SpeedButton1->setChecked(false);
    Modes.AtsCorrectionMode = false;
    DBGrid2->setEditing(false);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->hide();
}

void TForm11::refreshCorrectButton()
{
    // `printedEmployee` starts at -1, which keeps the button closed until a print succeeds. After
    // that the button opens only while Edit5 still shows that same number.
    SpeedButton1->setEnabled(printedEmployee >= 0 && Edit5->text() == QString::number(printedEmployee));
}

void TForm11::watchTypedTotals()
{
    db::TableObject* ats = DataModule1->ATS;
    // Any earlier connection is dropped first. Otherwise each call would add another handler, and
    // each of them would write `R_ss` for the same change.
    if (typedTotals)
        disconnect(typedTotals);
    // A wage typed in the correction grid carries its contribution with it.
    typedTotals = connect(ats, &db::TableObject::dataChanged, this, [ats](db::Field* field) {
        // Only an edit of `Total` made in the correction mode, on a record being edited, reaches
        // the contribution. Clearing the wage also clears `R_ss`. Any other wage is rounded first,
        // and its contribution is taken from the rounded amount.
        if (!Modes.AtsCorrectionMode || !field || !ats->Editing() ||
            field->FieldName().compare(u"Total"_s, Qt::CaseInsensitive) != 0)
            return;
        db::Field* rSs = ats->FieldByName(u"R_ss"_s);
        if (field->IsNull())
            rSs->Clear();
        else
            rSs->setAsFloat(rules::contribution(rules::roundAmount(field->AsFloat())));
    });
}

// Only Return or Enter on a modified `Total` cell being edited hands the record to `carryTotal`.
// Every other key, or an unchanged record, leaves it alone.
void TForm11::DBGrid2KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    db::TableObject& ats = *DataModule1->ATS;
    if (!ats.Editing() || !ats.Modified() ||
        DBGrid2->selectedField().compare(u"Total"_s, Qt::CaseInsensitive) != 0)
        return;
    rules::carryTotal(ats);
}

void TForm11::DBGrid2DblClick()
{
    if (DBGrid2->selectedField().compare(u"Jours"_s, Qt::CaseInsensitive) != 0)
        return;
    db::TableObject& ats = *DataModule1->ATS;
    if (ats.IsEmpty())
        return;
    // The old count scales the wage: it is read, and checked, before anything changes.
    const std::optional<int> old = rules::dayCount(ats.FieldByName(u"Jours"_s)->AsString());
    if (!old) {
        ui::showMessage(rules::unreadableDaysMessage());
        return;
    }
    // The box offers "00" as its default answer.
    const QString answer = ui::inputBox(u"عدد أيام العمل"_s, u"أدخل عدد الأيام المعمول بها"_s, u"00"_s);
    const int days = payroll::parseWholeNumber(answer);
    const std::optional<rules::DayCorrection> c =
        rules::correctDays(ats.FieldByName(u"Total"_s)->AsFloat(), *old, days);
    // When `correctDays` gives no correction, the line is left exactly as it was.
    if (!c)
        return;
    // `Edit` is called only when the record is not already being edited. The three fields are then
    // written together and posted once, so `Jours`, `Total` and `R_ss` never disagree.
    if (!ats.Editing())
        ats.Edit();
    ats.FieldByName(u"Jours"_s)->setAsString(c->jours);
    ats.FieldByName(u"Total"_s)->setAsFloat(c->total);
    ats.FieldByName(u"R_ss"_s)->setAsFloat(c->rSs);
    ats.Post();
}
