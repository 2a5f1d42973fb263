#pragma once
// The prices of a canteen day saved without them, by a version that kept no tariffs with its days:
// worked out from what the day stored, so that saving the day again credits and charges it as it
// was saved, whatever the tariffs are by then. The start works them out once, when the tariff
// columns come to the file, from the tariff table as it stands then, and stores them with the day.
//
// What the day stored, strongest first:
//  - a guest class's price: the price of its posting (the guest row is priced at the class's
//    tariff); for a day saved before postings were kept, the price of the guest class's month-book
//    row that ticks the day (the month book charges the day at it). These prices are kept as found:
//    they are what the month book owes;
//  - the day's credit, the sum of the classes' costs (head count × tariff, ÷ 30 for the pupils),
//    each to the centime as the count panel shows it. The tariffs of the other classes with diners
//    are chosen among the prices the day shows (the flat rates of its subscribers for classes 3
//    and 4, the meal prices of its members for classes 5 to 7, whatever their category is now)
//    and the tariff table's, so that the credit comes out as stored; when several choices do, the
//    one that departs least from the likely prices (a member's price for the class of his present
//    category, else the table's);
//  - when no such choice gives the credit (the tariffs changed between the day and the upgrade),
//    the table's tariffs of the classes no price of the day shows are scaled together so that they
//    carry the rest of the credit, to the centime (one of them takes the last centimes).
// A class without diners carries no money of the day: it takes its likely price. A tariff that no
// price of a stored figure's domain gives stays empty (the table's is shown for it). A day whose
// credit no prices to the centime give (it could only come from prices below zero) keeps its
// likely prices.
#include "stock/CanteenClasses.h"
#include "stock/CanteenCommonTable.h"
#include "stock/MonthBook.h"

#include "platform/text/Currency.h"

#include <QDate>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace stock::canteen {

using DayTariffs = std::array<std::optional<text::Currency>, kClassCount>;

// What a saved day stored, as its prices are worked out from it.
struct StoredDay
{
    QDate date;
    text::Currency credit;                    // Montant_ouv
    std::array<qint64, kClassCount> totals{}; // the ten head counts
    std::vector<Posting> postings;            // what its save posted: none before postings were kept
    // For a day without postings: the month-book rows (not at the flat rate) that tick it.
    std::vector<MonthBookRow> ticking;
};

// The prices of the day; `table` the tariff table (class k at position k, none where it has no
// row), `staff` the staff file (for each member's present class).
DayTariffs pricesOfStoredDay(const StoredDay& day, const DayTariffs& table, const std::vector<Member>& staff);

// The ten tariffs of the tariff table, by position.
DayTariffs readTariffTable(db::Connection& connection);
// The day's row of Efective as pricesOfStoredDay reads it, with the postings and month-book rows
// of that day (none when the day has no row).
std::optional<StoredDay> readStoredDay(db::Connection& connection, const QDate& day);

// Every Efective row that keeps none of its ten tariffs gets the prices worked out from what it
// stored, with the tariff table as it stands; one transaction. A file whose days all keep
// theirs is not written. Run by the start when it upgrades a file.
void priceDaysSavedWithoutTariffs(db::Connection& connection);

} // namespace stock::canteen
