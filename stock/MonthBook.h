#pragma once
// The common-table month book (table_com1) as the month-book window keeps it: what a row is
// charged, the month a picked date shows, and what deleting a row does.
//
// A row is charged by its flat-rate flag: a flat-rate subscriber (Check) owes Montant × 30, any
// other row Montant × its ticked days; Reste is what is left after the payment Vers.
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <array>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock::canteen {

struct MonthBookCharge
{
    text::Currency montantG; // owed for the month
    text::Currency reste;    // owed − paid
};

MonthBookCharge chargeOf(text::Currency montant, bool flatRate, const std::array<bool, 31>& days,
                         text::Currency vers);
// The number of ticked day columns "1" to "31".
int tickedDays(const std::array<bool, 31>& days);

// Rewrites Montant_G and Reste of every row of every month, in one transaction.
void recomputeMonthBook(db::Connection& connection);

// The month-book rule that runs before each post of a row: Reste := Montant_G − Vers.
void monthBookBeforePost(db::TableObject& table);

// The filter of the month of `picked`: the rows dated after the last day of the month before and
// before the first day of the month after (dates as typed values).
QString monthFilter(const QDate& picked);
// The name search: Nom_Prénom starting with the typed text, typed wildcards and quotes literal.
QString nameSearchFilter(const QString& typed);

// What deleting a month-book row does.
enum class MonthBookDeletion {
    RowOnly,               // the row goes; nothing else changes
    EndSubscriptionAndRow, // the employee leaves the flat rate and the common table, then the row goes
};

// `rowDate` the row's Date, `picked` the window's month; `employeeFound` whether an employee has
// the row's Num. Another month means another year or another month number.
MonthBookDeletion deletionOf(bool flatRate, const QDate& rowDate, const QDate& picked, bool employeeFound);

// Deletes the row with that key and, for EndSubscriptionAndRow, clears forfitaire_ext,
// forfitaire_int and check1 of the employee whose N° is `num`; one transaction.
void deleteMonthBookRow(db::Connection& connection, qint64 rowKey, qint64 num, MonthBookDeletion what);

} // namespace stock::canteen
