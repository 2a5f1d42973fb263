#pragma once
// The year closing: the closed year's operations become the opening balances of the next one
// (the row of Solde_31_12), the treasury operations not yet cleared are carried into
// Etat_Rap_31_12, and Depense_T, Recette and Dépense are emptied.
#include "platform/text/Currency.h"

#include <QString>

namespace coredata {
class TDataModule1;
}

namespace accounting {

// " حذاري ! سيتم حذف جميع ا لإيرادات و النفقات ", asked before anything changes.
QString closingQuestion();

// The cash carried into the new year: the closed year's cash receipts minus its cash payments.
// The former opening cash is deliberately not added (the annual accounts read the cash /
// treasury split that this gives); kept in this one place so that the rule can change here.
text::Currency closingCash(text::Currency formerCash, text::Currency cashReceipts, text::Currency cashPayments);

// Runs the closing when `confirmed` (the answer to closingQuestion()); otherwise changes
// nothing and returns false. The whole closing is one transaction over the whole tables in
// their stored order, whatever the table objects show, its sums exact in dinars and centimes
// (each stored amount to the ten-thousandth): on a database error it rolls back,
// leaves every table as it was and throws. The table objects concerned are reopened after.
bool CloseFinancialYear(coredata::TDataModule1& dm, bool confirmed);

} // namespace accounting
