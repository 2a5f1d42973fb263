#pragma once
// The year closing: the closed year's operations become the opening balances of the next one
// (the row of Solde_31_12), the treasury items not yet cleared are carried into Etat_Rap_31_12,
// Depense_T is emptied and the closed year's operations deleted; the operations dated after its
// 31 December stay, the new year's own.
#include "accounting/Reconciliation.h"

#include "platform/db/Domain.h"
#include "platform/text/Currency.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <QString>
#include <array>
#include <vector>

namespace coredata {
class TDataModule1;
}

namespace db {
class Connection;
}

namespace accounting {

// " حذاري ! سيتم حذف جميع ا لإيرادات و النفقات ", asked before anything changes.
QString closingQuestion();

// The year a closing run on `today` closes: the current year from its last month on, the year
// before until then. Run in December 2025 or in January 2026 (January already recorded), it
// closes 2025; run in November 2025 it closes 2024; a second closing run at once keeps the rows
// the first one kept.
QDate closedYearEnd(const QDate& today);

// What the closing writes, from the whole tables in their stored order: the new opening
// balances and the carried items, counting the operations dated on or before `upTo` (countsAt:
// an operation without a date at no date; without `upTo`, every operation), and the rows it
// deletes. Every balance of the row is the one the books hold on that day: its former value
// plus the rows counted, so that a year closed again opens where the first closing opened it,
// moved only by what was recorded in that year since.
struct YearEnd
{
    // The cash box and the treasury account as the books hold them at `upTo`: the opening
    // balance plus the receipts less the payments of that account type, the two rows of a
    // transfer included; what the situation window shows on that day.
    text::Currency cash, treasury;
    // Each off-budget account: its former balance plus its receipts less its payments.
    std::array<text::Currency, 3> offBudget{};
    // The budget's surplus: the former one plus the budget chapters' receipts less their payments.
    text::Currency surplus;
    // The items the reconciliation lists at `upTo` (unclearedItems): the carried items not
    // ticked, carried again, then the year's uncleared treasury payments by cheque and receipts.
    std::vector<UnclearedItem> carried;
    // The operations counted, by rowid: the closing deletes these and no other.
    std::vector<qint64> receipts, payments;
};
YearEnd yearEnd(db::Connection& connection, std::optional<QDate> upTo = std::nullopt);

// The figures of a year end that the closing stores (the six balances and the carried items'
// amounts), as the rule of sums (db::sumsRefusal) judges them: a step of the year that would
// make one leave its column's domain is refused there, and the closing never meets one.
std::vector<db::SumFigure> yearEndFigures(const YearEnd& end);

// An operation without a date (db::storedDay), as the closing names it: its receipt or cheque
// number, its designation or payee, its amount.
struct UndatedOperation
{
    bool receipt = false;
    QString number;
    QString name;
    text::Currency amount;
};
// Every operation of Recette, then of Dépense, without a date, in stored order.
std::vector<UndatedOperation> undatedOperations(db::Connection& connection);
// The closing's refusal naming them (the first ten, then how many more).
QString undatedOperationsRefusal(const std::vector<UndatedOperation>& undated);

// Runs the closing of the year ending on closedYearEnd(today) when `confirmed` (the answer to
// closingQuestion()); otherwise changes nothing and returns false. The whole closing is one
// transaction over the whole tables in their stored order, whatever the table objects show, its
// sums exact in dinars and centimes (each stored amount to the ten-thousandth). The operations
// dated after that 31 December are kept as they are: the next year's, counted once from the new
// opening balances. A second closing of the same year carries the same items again and opens
// every balance (the cash box, the treasury, the surplus and the off-budget accounts) where the
// first one opened it, plus what was recorded in that year since. An operation without a date
// refuses the whole closing with text::Error undatedOperationsRefusal(), nothing changed, until
// it is dated. A figure it would write outside its column's
// domain (the cash box or the treasury below zero, as a file of an earlier version may hold)
// refuses the whole closing with text::Error "لا يمكن غلق السنة المالية : " naming it; on a
// database error it rolls back, leaves every table as it was and throws. The table objects
// concerned are reopened after.
bool CloseFinancialYear(coredata::TDataModule1& dm, bool confirmed);

} // namespace accounting
