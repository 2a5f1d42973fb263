#pragma once
// The canteen's cost-price sheets for a month and for a run of months: the canteen days of
// Efective set against the tariffs, and the exits of the canteen categories set against the stock
// carried over at the last year change (Stock 31-12), which is used before any newer stock.
//
// Everything is read first (readCostPriceInputs), computed on data (monthSheet, periodSheet) and
// written in one transaction (writeMonthSheet, writePeriodSheet); the window only fills the
// document with the texts.
#include "stock/CanteenSheet.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace stock::canteen {

// ---- the allocation against the 31-12 stock ---------------------------------------------------

struct CarriedArticle
{
    QString name;            // Désignation
    text::Quantity quantity; // Q, an empty value read as 0
    double price = 0;        // Prix
};

// One article's row of the allocation: A and B the canteen exits up to the two bounds, column 7
// what was drawn from the 31-12 stock up to the later bound, column 9 what the month drew.
struct ArticleDraw
{
    text::Quantity a, b, drawnToEnd, drawnInMonth;
};

// The exit lines are CanteenSheet's ExitLine (Désignation, Categ as stored, Date_BS, Quantite).

// Column 7 and column 9 from Q, A and B. A quantity of 0 or less draws nothing; otherwise column 7
// = min(A, Q) and column 9 = min(A, Q) − min(B, Q) for 0 ≤ B ≤ A.
ArticleDraw drawOf(text::Quantity quantity, text::Quantity a, text::Quantity b);

// A canteen exit: its category, outer blanks removed, is one of the four canteen texts exactly.
bool isCanteenExit(const QString& categ);

struct Allocation
{
    std::vector<ArticleDraw> rows; // one per carried article, in table order
    double value = 0;              // the 31-12 value
};

// A counts the canteen exits dated up to and including `lastDay`; with `previousLastDay` (the month
// sheet) B counts those up to and including it and the value is Σ Prix × column 9; without it
// (the period sheet) the value is Σ Prix × column 7. Exits meet articles by exact name; the lines
// are read once, summed by name.
Allocation allocate(const std::vector<CarriedArticle>& carried, const std::vector<ExitLine>& exits,
                    const QDate& lastDay, const std::optional<QDate>& previousLastDay = {});

// ---- the canteen days and the tariffs ---------------------------------------------------------

// The tariffs of codes "2" to "10" (T2 at index 0).
using SheetTariffs = std::array<double, 9>;

// A row of Efective.
struct CanteenDay
{
    qint64 key = 0;
    QDate date;
    double fed = 0;                  // Nbr_elev
    double credit = 0;               // Montant_ouv
    double consumption = 0;          // Montant_cons
    std::array<double, 10> counts{}; // Pens, d_pens, Surv_Pens ... autre
    // The tariffs of codes "2" to "10" the day was saved at (Tarif_2 to Tarif_10); none where the
    // day keeps none: the tariff table's counts for it.
    std::array<std::optional<double>, 9> tariffs{};
    // Tariff code `code` ("2" to "10") of the day: its own, else the table's.
    double tariff(int code, const SheetTariffs& table) const;
};

// Each day counts at the tariffs it was saved at: the common table's value is the sum over the
// days of each class's head count times the day's tariff, and the pupils' tariff T2 of a sheet is
// the days' T2 weighted by the pupils each day counts (the table's when the sheet has no day).
struct CostPriceInputs
{
    std::vector<CarriedArticle> carried;
    std::vector<ExitLine> exits;
    std::vector<CanteenDay> days; // in date order
    SheetTariffs tariffs{};       // the tariff table's
};

// Reads the four tables. A tariff code "2" to "10" missing from prix_table_com throws text::Error
// with missingTariffNotice(); nothing has been written.
CostPriceInputs readCostPriceInputs(db::Connection& connection);
// "جدول أسعار الإطعام ناقص: يجب أن يحتوي على عشرة أسعار"
QString missingTariffNotice();

// ---- the sheets -------------------------------------------------------------------------------

// A month row of the period sheet (a row of Fiche_stock).
struct PeriodMonth
{
    QDate lastDay;          // Date_F: the last canteen day of the month
    double fed = 0;         // Quantite_L
    double credit = 0;      // Quantite_S
    double consumption = 0; // Reste
    double boarders = 0;    // Total_S
    double days = 0;        // Total
};

struct SheetTexts
{
    std::vector<std::pair<QString, QString>> texts; // report object → text, in writing order
    QString costObject;                             // Memo1 or Memo153
    std::optional<bool> costGreen;                  // the colour of the cost price when shown
    double pupilDayTariff = 0;                      // T2 / 30 of the days, the document's colour limit
    double creditPerFed = 0;                        // Σ Montant_ouv / Σ Nbr_elev of the days shown
    QString text(const QString& object) const;      // "" when not written
};

struct MonthSheet
{
    SheetTexts sheet;
    std::vector<qint64> dayKeys; // the month's days, whose Check the print sets
};

struct PeriodSheet
{
    SheetTexts sheet;
    std::vector<PeriodMonth> months;
    int monthsCount = 0; // M
};

MonthSheet monthSheet(const QDate& picked, const CostPriceInputs& in);
// From the month of `first` to the month of `last`; months compared as year × 12 + month.
PeriodSheet periodSheet(const QDate& first, const QDate& last, const CostPriceInputs& in);

// One transaction each: every Check of Efective false, then true on the month's days; or every
// Check false, Fiche_stock emptied and the month rows written.
void writeMonthSheet(db::Connection& connection, const MonthSheet& sheet);
void writePeriodSheet(db::Connection& connection, const PeriodSheet& sheet);

} // namespace stock::canteen
