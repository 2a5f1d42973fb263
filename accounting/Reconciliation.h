#pragma once
// Reconciliation of the books with the treasury account: the work table Depense_T of the items
// the treasury has not cleared yet, the uncleared difference U, the tick of an item against the
// treasury's statement, and the balances of the reconciliation window.
#include "platform/db/Domain.h"
#include "platform/db/Value.h"
#include "platform/text/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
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

// An item the treasury has not cleared yet, one line of the work table, with the rows it stands
// for: its carried row (Etat_Rap_31_12), its payments (Dépense), its receipt (Recette), by rowid.
struct UnclearedItem
{
    QDateTime date;
    QString name;
    text::Currency payment;
    text::Currency receipt;
    QString receiptNumber;
    QString cheque;
    qint64 carried = 0; // N° of the carried item; 0 for an item of the year
    std::vector<qint64> carriedRows, payments, receipts;
};

// Whether an operation of that date counts at `upTo`: dated on or before it; an operation
// without a date (db::storedDay: none) counts at no date, as the situation window leaves it out. Without `upTo`,
// every operation counts. The reconciliation and the year closing count by it.
bool countsAt(const db::Value& date, const std::optional<QDate>& upTo);

// The items not cleared, read from the file whatever any table object shows: the carried items
// of Etat_Rap_31_12 not ticked (table order); then the uncleared treasury payments of Dépense
// dated on or before `upTo`, grouped by cheque number (a payment whose number is that of a
// carried payment item, or of a line already made, adds to that line); then the uncleared
// treasury receipts of Recette dated on or before `upTo`, one line each. A carried receipt item
// takes no payment. An operation without a date is listed at no date (countsAt); without
// `upTo`, every operation counts.
std::vector<UnclearedItem> unclearedItems(db::Connection& connection, std::optional<QDate> upTo);

// The treasury account at `upTo` as the file holds it, read in one walk: the book balance B
// (CCT_31_12 of the balance row, the first, plus the treasury receipts less the treasury payments
// counted at that date: what the situation window shows there) and the items not cleared
// (unclearedItems).
struct TreasuryAt
{
    text::Currency book;
    std::vector<UnclearedItem> uncleared;
};
TreasuryAt treasuryAt(db::Connection& connection, std::optional<QDate> upTo);

// Rewrites Depense_T in one transaction with the items not cleared at the situation date
// `upTo` (unclearedItems). Recette and Dépense are reopened first (their filters stay) unless the
// caller has just done so. The update date Date_N typed for an item that is still listed is kept:
// a carried item is known by its N°, a payment line by its cheque number, a receipt line by its
// receipt number and amount. Depense_T is reopened and ordered by Date; when it already lists
// exactly these items nothing is written. Each line's rows are kept with the data module for
// its tick (toggleReconciledItem) until the next rebuild or year closing. Returns U = payments -
// receipts + carried, exact in dinars and centimes.
text::Currency rebuildReconciliationTable(coredata::TDataModule1& dm, const QDate& upTo,
                                          bool reopenOperations = true);

// The reconciliation as its window shows it, counted afresh from the file at the situation date
// `upTo` whatever was recorded beside it since (in the situation, corrections or transfers
// windows): B and U of the items not cleared (treasuryAt), and the work table. The table is left as it is while its unticked
// lines are exactly those items, each standing for the same rows; otherwise it is written anew in
// one transaction with those items, the update dates typed kept as a rebuild keeps them, and the
// lines ticked since the last rebuild kept ticked, each still giving back what its tick marked.
struct ReconciliationFigures
{
    text::Currency book;      // B
    text::Currency uncleared; // U
    bool rewritten = false;
    // The lines kept unchanged by a rewrite: their key before it, their key after it.
    QHash<qint64, qint64> keptLines;
};
ReconciliationFigures refreshReconciliation(coredata::TDataModule1& dm, const QDate& upTo);

// The payment amount (Montant_D) of each line of payments that the work table lists at a
// situation date on or after every operation, read from the file (unclearedItems). As the rule
// of sums (db::sumsRefusal) judges them; a line listed at an earlier date holds less.
std::vector<db::SumFigure> unclearedPaymentFigures(db::Connection& connection);

// A receipt item has no payment amount and a receipt amount; every other item is a payment item.
bool isReceiptItem(text::Currency paymentAmount, text::Currency receiptAmount);

// Flips the tick of the current Depense_T row and carries it into the rows the line stands for,
// all in one transaction: an error, or the program cut off at any point, leaves the tick and the
// rows as they were. A tick marks cleared every row the line showed when the work table was last
// rebuilt (its carried item, its payments, its receipt), whatever any table object shows; an
// untick gives back exactly what that tick marked. Without `u` (the uncleared difference
// unknown), or on a line the last rebuild did not write, only the tick changes and nothing is
// returned. Returns the new U: cleared (U - payment) + receipt, uncleared (U + payment) -
// receipt. An untick that would make a sum of payments leave its column's domain
// (BalanceGuard) is taken back whole and thrown as text::Error with the refusal.
std::optional<text::Currency> toggleReconciledItem(coredata::TDataModule1& dm, std::optional<text::Currency> u);

// The reconciliation window's figures, from the texts of its hidden boxes.
// "#0.00" of a number text (the book balance and U as the window takes them over).
QString reformatBalance(const QString& value);
// T = B + U, the shortest decimal text.
QString treasuryAccountBalance(const QString& b, const QString& u);
// T - B as "#0.00"; -B when T is empty.
QString reconciliationDifference(const QString& t, const QString& b);

} // namespace accounting
