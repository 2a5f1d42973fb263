#pragma once
// Driving the canteen day window in tests: opening it as the main window does, typing into its
// fields, clicking its buttons and grid cells, and reading its counts and the day's rows.
#include "CanteenFixture.h"

#include "stock/CanteenCommonTable.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>

class TForm16;

namespace cx {

// Stores tariffs (class -> amount) before the window reads them.
void setTariffs(Program& p, const std::map<int, double>& tariffs);
double tariffOf(int k); // the tariffs the window tests use (setTariffs's defaults)

// A new window, shown at 1366 x 768 (its activation runs); closeForm16 deletes it.
TForm16* openForm16();
void closeForm16(TForm16* form);

// "EditN=text" types into the field; "tariff k=v" changes, types and stores a tariff;
// "typed tariff k=v" changes and types it without storing.
void runStep(TForm16* form, const QString& step);
// A mouse click on the grid cell of employee N° `number` in the column of `field`.
void clickCell(TForm16* form, int number, const QString& field);
int gridRowOf(TForm16* form, int number);
void reloadGrid(TForm16* form);
// A change of day as the user makes it in the date picker.
void pickDay(TForm16* form, const QDate& day);

// "EditN=v ..." of the thirty counts that are not "0", by field number.
QString nonZeroCounts(TForm16* form);
// "check/price/meals/day" of a day row, "-" for none.
QString rowText(const std::optional<stock::canteen::DayRow>& row, const QDate& day);

} // namespace cx
