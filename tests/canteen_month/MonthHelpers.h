#pragma once
// Rows of the month book and windows of the canteen's month, opened and driven as a person does.
#include "CanteenFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {
class DBGrid;
}

namespace mx {

// A month-book row: name, date, price, flat rate, ticked days, payment.
void addBookRow(cx::Program& p, const QString& name, const QDate& date, double montant, bool flatRate,
                const QList<int>& days = {}, double vers = 0, int num = 0);
// "name G/Vers/Reste" of every row in stored order.
QStringList bookRows(cx::Program& p);
// The names the grid shows, top down.
QStringList gridNames(ui::DBGrid* grid, const QString& field);

// Shows a window at 1366 × 768 (its activation runs).
void show(QWidget* window);
// A mouse click on the cell of a view row and field.
void clickCell(ui::DBGrid* grid, int viewRow, const QString& field);
// Keys typed into whatever has the focus, one at a time (a cell editor opens on the first).
void typeIntoFocus(const QString& text);
void pressEnter();

// A canteen day of Efective.
void addCanteenDay(cx::Program& p, const QDate& date, const std::array<int, 10>& counts, double credit,
                   double consumption, bool check = false);
QStringList checkedDays(cx::Program& p);

} // namespace mx
