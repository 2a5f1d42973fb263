// The daily consumption sheet of the canteen day window: the work rows of the day rebuilt from
// the carried-over stock and the voucher lines, the counts and menus filled in, the preview;
// a print that reached the preview arms the save of the day.
#include "stock/CanteenDayTables.h"
#include "stock/CanteenSheet.h"
#include "stock/Unit16.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

DayTexts TForm16::dayTexts() const
{
    DayTexts t;
    t.day = shownDay;
    for (int k = 1; k <= kClassCount; ++k) {
        t.breakfast[size_t(k - 1)] = edit(countField(k, Meal::Breakfast))->text();
        t.lunch[size_t(k - 1)] = edit(countField(k, Meal::Lunch))->text();
        t.dinner[size_t(k - 1)] = edit(countField(k, Meal::Dinner))->text();
    }
    t.totalFed = Edit11->text();
    t.credit = Edit23->text();
    t.breakfastMenu = Memo1->toPlainText();
    t.lunchMenu = Memo2->toPlainText();
    t.dinnerMenu = Memo3->toPlainText();
    return t;
}

void TForm16::BitBtn6Click()
{
    printDailySheet();
}

void TForm16::printDailySheet()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& employe = *dm.ADOTable1;
    const PrintedTablesBack tablesBack(dm, {dm.ADOTable1, dm.Table_com});
    const auto barBack = qScopeGuard([this] { ProgressBar1->setValue(0); });
    const int gridRow = employe.RecNo();
    // The grid shows the members of the common table while the sheet is prepared and shown.
    employe.setFilter(u"[check1] = true"_s);
    employe.setFiltered(true);

    if (readCount(Edit11->text()) < 1) {
        employe.setFiltered(false);
        ui::refuseWithWarning(Edit1, noDinersWarning());
        return;
    }
    // Every figure is read before anything is written.
    const DayFigures figures = readDayFigures(dayTexts());
    const QDate day = shownDay;
    db::Connection& conn = *dm.ADOconnection1;

    ProgressBar1->setMaximum(3);
    ProgressBar1->setValue(0);
    const DailySheet sheet =
        computeDailySheet(day, readMovements(conn), [this](int third) { ProgressBar1->setValue(third); });
    writeWorkRows(conn, sheet);
    dm.Fiche_S->setFiltered(false);
    dm.Fiche_S->setIndexFieldNames(u"Ref;Désignation"_s);
    dm.Fiche_S->Close();
    dm.Fiche_S->Open();
    // The stock tables keep the canteen categories until the window closes.
    for (db::TableObject* t : {dm.Stock, dm.Stock31_12}) {
        t->setFilter(canteenCategoryFilter());
        t->setFiltered(true);
    }
    restoreVoucherLines(dm);
    dm.Table_com->setFiltered(false);
    dm.Table_com->Close();
    dm.Table_com->Open();

    const SheetCells cells = dailySheetCells(figures, sheet.consumption);
    frxReport1.resetCodeFilled();
    for (const auto& [name, value] : cells.cells)
        frxReport1.setText(name, value);
    frxReport1.setFontColor(u"Memo113"_s, cells.overCredit ? QColor(Qt::red) : QColor(0, 0x80, 0));
    frxReport1.showPreview();

    // The sheet reached the preview: the day can be saved with its consumption value.
    BitBtn11->setEnabled(true);
    Unit16::DaySheetPrinted = true;
    Edit64->setText(text::currToStr(sheet.consumption));
    employe.setFiltered(false);
    if (gridRow > 0 && gridRow <= employe.RecordCount())
        employe.setRecNo(gridRow);
}
