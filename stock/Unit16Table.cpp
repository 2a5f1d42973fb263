// The common table of the canteen day window: the clicks on the staff marks, the start of a day,
// the save of the day and the cancel. Each writes in one transaction; the counts follow only
// once the writes are stored.
#include "stock/CanteenCommonTable.h"
#include "stock/CanteenSave.h"
#include "stock/Unit16.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

void TForm16::DBGrid1CellClick(const QString& fieldName)
{
    const std::optional<MarkColumn> column = markColumnOf(fieldName);
    TDataModule1& dm = *DataModule1;
    db::TableObject& employe = *dm.ADOTable1;
    if (!column || employe.IsEmpty())
        return;
    db::Connection& conn = *dm.ADOconnection1;
    const Member e = currentMember(employe);
    // On a saved day, a person whose place at the table changed since stays as saved.
    if (std::find(heldAsSaved.begin(), heldAsSaved.end(), e.number) != heldAsSaved.end()) {
        ui::showMessage(heldAsSavedNotice(e.name()));
        return;
    }
    const ClickResult result = clickMark(e, *column, findMemberRow(conn, e.number), shownDay,
                                         [this](int k) { return tariffOf(k); }, dayClasses);
    writeClick(conn, employe, result);
    dm.Table_com->Close();
    dm.Table_com->Open();
    applyCounts(result.counts);
}

void TForm16::RebuildDayTable()
{
    TDataModule1& dm = *DataModule1;
    db::Connection& conn = *dm.ADOconnection1;
    // Every employee, whatever the name search shows.
    const DayStart start =
        rebuildDayTable(readMembers(conn), shownDay, [this](int k) { return tariffOf(k); });
    writeDayStart(conn, start);
    dm.Table_com->Close();
    dm.Table_com->Open();
    addToCount(countField(kInternalFlatRateClass, Meal::Dinner), start.internal);
    addToCount(countField(kExternalFlatRateClass, Meal::Lunch), start.external);
}

SaveTexts TForm16::saveTexts() const
{
    SaveTexts t;
    t.day = shownDay;
    t.consumption = Edit64->text();
    t.totalFed = Edit11->text();
    t.credit = Edit23->text();
    for (int k = 1; k <= kClassCount; ++k) {
        t.breakfast[size_t(k - 1)] = edit(countField(k, Meal::Breakfast))->text();
        t.lunch[size_t(k - 1)] = edit(countField(k, Meal::Lunch))->text();
        t.dinner[size_t(k - 1)] = edit(countField(k, Meal::Dinner))->text();
        t.totals[size_t(k - 1)] = edit(totalField(k))->text();
    }
    for (int k = 8; k <= kClassCount; ++k)
        t.guestAmounts[size_t(k - 8)] = edit(costField(k))->text();
    t.flatTariffs = {edit(tariffField(kInternalFlatRateClass))->text(),
                     edit(tariffField(kExternalFlatRateClass))->text()};
    for (int k = 1; k <= kClassCount; ++k)
        t.tariffs[size_t(k - 1)] = edit(tariffField(k))->text();
    return t;
}

void TForm16::showSavedDay(const std::optional<SavedDay>& saved)
{
    TDataModule1& dm = *DataModule1;
    db::Connection& conn = *dm.ADOconnection1;
    heldAsSaved.clear();
    dayClasses.clear();
    if (!saved)
        return;
    restoreSavedDay(conn, *saved);
    heldAsSaved = saved->heldAsSaved;
    dayClasses = saved->mealClasses;
    dm.Table_com->Close();
    dm.Table_com->Open();
    // The counts as saved replace those of the day's start (the guest rows follow them).
    setCounts(saved->counts);
}

void TForm16::BitBtn11Click()
{
    // A day without consumption has no exit recorded on its date: it is not saved, and the
    // user is told why.
    if (readAmount(Edit64->text()) <= 0) {
        ui::showMessage(noConsumptionNotice());
        return;
    }
    // Every figure is read before anything is written.
    SaveFigures figures = readSaveFigures(saveTexts());
    figures.heldAsSaved = heldAsSaved;
    figures.mealClasses = dayClasses;
    TDataModule1& dm = *DataModule1;
    // A day saved before is replaced only when the user says so.
    if (daySaved(*dm.ADOconnection1, figures.day) &&
        !ui::askDestructive(replaceSavedDayQuestion(figures.day)))
        return;
    saveDay(*dm.ADOconnection1, figures);
    Unit16::CommonTableSaved = true;

    // The window shows the day as it is now stored: saved again at once, it changes nothing. The
    // next day starts from the staff file, with the flat-rate subscribers alone, when it is picked.
    for (db::TableObject* t : {dm.Table_com_an, dm.Efective}) {
        t->Close();
        t->Open();
    }
    zeroCounts();
    showDay();
    dm.ADOTable1->Close();
    dm.ADOTable1->Open();
    dm.ADOTable1->First();
    startEntry();
}

void TForm16::BitBtn32Click()
{
    BitBtn11->setEnabled(false);
    Unit16::DaySheetPrinted = false;
    TDataModule1& dm = *DataModule1;
    dm.ADOTable1->setFiltered(false);
    cancelCommonTable(*dm.ADOconnection1);
    heldAsSaved.clear();
    dayClasses.clear();
    zeroCounts();
    dm.Table_com->Close();
    dm.Table_com->Open();
    dm.ADOTable1->Close();
    dm.ADOTable1->Open();
    dm.ADOTable1->First();
    startEntry();
}
