#pragma once
// The daily consumption sheet: for one day, one work row per article of the four canteen
// categories with the stock before the day, the day's entries, the day's exits with their value
// and the stock left, rebuilt from the stock carried over at the last year change and the
// voucher lines; and the texts the sheet's cells take from the day's counts and menus.
//
// Quantities before the day add the entries dated before it (in date order), then take away the
// exits dated before it, then add the carried-over quantity. Exits are valued at the article's
// current price in Stock, also on a past day's sheet.
#include "stock/CanteenClasses.h"

#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace stock::canteen {

// One row of the work table Fiche_stock as the daily sheet fills it.
struct WorkRow
{
    QString ref; // group letter A to D
    QString designation;
    text::Currency prixU; // the article's price in Stock
    text::Quantity quantiteL; // stock before the day
    text::Quantity reste3112; // entered on the day
    text::Currency prixL;     // price of the day's entry line visited last, 0 without entry
    text::Quantity totalS;    // available on the day
    text::Quantity quantiteS; // issued on the day
    text::Currency total;     // value of the day's exits, as the row prints it (exitValue)
    text::Quantity reste;     // left at the end of the day
};

struct Article
{
    QString designation, categ;
    text::Currency prix;
};
struct EntryLine
{
    QString designation, categ;
    QDate date;
    text::Quantity quantite;
    text::Currency prixU;
};
struct ExitLine
{
    QString designation, categ;
    QDate date;
    text::Quantity quantite;
};
struct OpeningStock
{
    QString designation, categ;
    text::Quantity quantite;
};

struct StockMovements
{
    std::vector<Article> stock;        // Stock, in stored order
    std::vector<OpeningStock> opening; // Stock 31-12, in stored order
    std::vector<EntryLine> entries;    // Bon_Ligne, in stored order
    std::vector<ExitLine> exits;       // Bon_Sort_Ligne, in stored order
};

struct DailySheet
{
    std::vector<WorkRow> rows;  // groups A to D, then names in code-point order
    text::Currency consumption; // the sum of the day's exit values as the rows print them
};

// The value of a row's exits as the sheet prints it: quantity × price brought to the centime,
// a half away from zero (4.25 × 228.37 = 970.57, 1.25 × 18.10 = 22.63). The sheet's total, the
// day's consumption value and the cost per person fed add these, so that the total is the sum
// of the printed rows.
text::Currency exitValue(text::Quantity quantity, text::Currency price);

// Called after each third of the work (entries, exits, carried-over stock) with 1, 2, 3.
using Progress = std::function<void(int third)>;

DailySheet computeDailySheet(const QDate& day, const StockMovements& movements,
                             const Progress& progress = {});

// One read of each table, whatever the table objects show.
StockMovements readMovements(db::Connection& connection);
// Replaces every row of Fiche_stock by the sheet's rows, in order, in one transaction.
void writeWorkRows(db::Connection& connection, const DailySheet& sheet);

// ---- the document's cells ------------------------------------------------------------------

// What the window holds for the day, as its fields show it.
struct DayTexts
{
    QDate day;
    std::array<QString, kClassCount> breakfast, lunch, dinner; // the thirty counts
    QString totalFed;                                          // Edit11
    QString credit;                                            // Edit23
    QString breakfastMenu, lunchMenu, dinnerMenu;              // Memo1, Memo2, Memo3
};

using CellTexts = std::vector<std::pair<QString, QString>>;

// The day's texts with the numbers the document computes from them, read before anything is
// filled: throws text::ConversionError for a count, the total fed or the credit that is not a
// number. Counts are whole numbers; the total fed and the credit decimal numbers.
struct DayFigures
{
    DayTexts texts;
    std::array<qint64, kClassCount> breakfast{}, lunch{}, dinner{};
    double totalFed = 0;
    double credit = 0;
};
DayFigures readDayFigures(const DayTexts& texts);

struct SheetCells
{
    CellTexts cells;          // object name -> printed text
    double costPerPerson = 0; // consumption / total fed
    bool overCredit = false;  // above the allowed credit per person: printed red
};

// Every text the code gives the document, from the day's figures and its consumption value.
SheetCells dailySheetCells(const DayFigures& figures, text::Currency consumption);

// "يـــــــوم : " followed by the day, "dd-mm-yyyy".
QString dayLine(const QDate& day);

} // namespace stock::canteen
