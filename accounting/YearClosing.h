#pragma once
// The year closing: the closed year's operations become the opening balances of the next one
// (the row of Solde_31_12), the treasury operations not yet cleared are carried into
// Etat_Rap_31_12, and Depense_T, Recette and Dépense are emptied.
#include "platform/db/Domain.h"
#include "platform/text/Currency.h"

#include <QDateTime>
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

// An uncleared treasury item carried into the new year: a payment line (the uncleared treasury
// payments of one cheque number, summed) or a receipt line (one receipt).
struct CarriedItem
{
    bool receiptItem = false;
    QString cheque, receiptNumber, name;
    text::Currency payment, receipt;
    QDateTime date;
};

// What the closing writes, from the whole tables in their stored order: the new opening
// balances and the carried items (payments grouped by cheque number first, then the receipts).
struct YearEnd
{
    // The cash box and the treasury account as the books hold them after every operation: the
    // opening balance plus the receipts less the payments of that account type, the two rows of
    // a transfer included; what the situation window shows at the end of the year.
    text::Currency cash, treasury;
    // Each off-budget account: its former balance plus its receipts less its payments.
    std::array<text::Currency, 3> offBudget{};
    // The budget chapters' receipts less their payments (the former surplus not added).
    text::Currency surplus;
    std::vector<CarriedItem> carried;
};
YearEnd yearEnd(db::Connection& connection);

// The figures of a year end that the closing stores (the six balances and the carried items'
// amounts), as the rule of sums (db::sumsRefusal) judges them: a step of the year that would
// make one leave its column's domain is refused there, and the closing never meets one.
std::vector<db::SumFigure> yearEndFigures(const YearEnd& end);

// Runs the closing when `confirmed` (the answer to closingQuestion()); otherwise changes
// nothing and returns false. The whole closing is one transaction over the whole tables in
// their stored order, whatever the table objects show, its sums exact in dinars and centimes
// (each stored amount to the ten-thousandth). A figure it would write outside its column's
// domain (the cash box or the treasury below zero, as a file of an earlier version may hold)
// refuses the whole closing with text::Error "لا يمكن غلق السنة المالية : " naming it; on a
// database error it rolls back, leaves every table as it was and throws. The table objects
// concerned are reopened after.
bool CloseFinancialYear(coredata::TDataModule1& dm, bool confirmed);

} // namespace accounting
