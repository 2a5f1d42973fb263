#pragma once
// Reconciliation of the books with the treasury account: the work table Depense_T of the items
// the treasury has not cleared yet, the uncleared difference U, the tick of an item against the
// treasury's statement, and the balances of the reconciliation window.
#include "platform/db/Domain.h"
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace coredata {
class TDataModule1;
}

namespace db {
class Connection;
}

namespace accounting {

// Rewrites Depense_T in one transaction: the carried items of Etat_Rap_31_12 not yet ticked
// (table order), then the uncleared treasury payments that Dépense shows grouped by cheque number
// (a payment whose cheque number is already listed, a carried item's included, adds to that
// line), then the uncleared treasury receipts that Recette shows, one line each. Recette and
// Dépense are reopened first (their filters stay) unless the caller has just done so. The update
// date Date_N typed for an item that is still listed is kept: a carried item is known by its N°,
// a payment line by its cheque number, a receipt line by its receipt number and amount. Depense_T
// is reopened and ordered by Date; when it already lists exactly these items nothing is written.
// Returns U = payments - receipts + carried, exact in dinars and centimes.
text::Currency rebuildReconciliationTable(coredata::TDataModule1& dm, bool reopenOperations = true);

// The payment amount (Montant_D) of each line of payments that the work table lists at a
// situation date on or after every operation, read from the file: the first carried item not
// yet ticked with that cheque number, plus every uncleared treasury payment of that number. As
// the rule of sums (db::sumsRefusal) judges them; a line listed at an earlier date holds less.
std::vector<db::SumFigure> unclearedPaymentFigures(db::Connection& connection);

// A receipt item has no payment amount and a receipt amount; every other item is a payment item.
bool isReceiptItem(text::Currency paymentAmount, text::Currency receiptAmount);

// Flips the tick of the current Depense_T row and carries it into the operations, all in one
// transaction: an error, or the program cut off at any point, leaves the tick and the
// operations as they were. Without `u` (the uncleared difference unknown), only the tick changes
// and nothing is returned. Otherwise the matching operations dated on or before `upTo` (the
// situation date) follow the tick, whatever any table object shows: a receipt item the
// treasury receipts of Recette with its receipt number and amount, a payment item the treasury
// payments of Dépense with its cheque number, and either the rows of Etat_Rap_31_12 with its N°
// and the same payment + receipt total; amounts compare in dinars and centimes. Returns the new
// U: cleared (U - payment) + receipt, uncleared (U + payment) - receipt. An untick that would
// make a sum of payments leave its column's domain (BalanceGuard) is taken back whole and
// thrown as text::Error with the refusal.
std::optional<text::Currency> toggleReconciledItem(coredata::TDataModule1& dm, std::optional<text::Currency> u,
                                                   const QDate& upTo);

// The reconciliation window's figures, from the texts of its hidden boxes.
// "#0.00" of a number text (the book balance and U as the window takes them over).
QString reformatBalance(const QString& value);
// T = B + U, the shortest decimal text.
QString treasuryAccountBalance(const QString& b, const QString& u);
// T - B as "#0.00"; -B when T is empty.
QString reconciliationDifference(const QString& t, const QString& b);

} // namespace accounting
