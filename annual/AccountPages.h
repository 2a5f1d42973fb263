#pragma once
// The steps of the two year-end accounts that fill their pages: the handover annex, the
// revenue pages (FillRevenuePages) and the expenditure page (FillExpenditurePage). Each reads
// its rows (the table objects as the frame leaves them, or an independent read), hands them to
// the page functions and returns the cells; the frame writes them.
#include "annual/AccountFrame.h"
#include "annual/ExpenditurePage.h"
#include "annual/HandoverAnnex.h"
#include "annual/MealsTable.h"
#include "annual/RevenuePages.h"

namespace annual {

const RevenueNames& revenueNames(Account account);
const ExpenditureNames& expenditureNames(Account account);
const AnnexNames& annexNames(Account account);

CellTexts annexTitleStep(AccountContext& ctx);       // step 1
CellTexts annexRightsClearedStep(AccountContext& ctx); // step 2
CellTexts reductionsStep(AccountContext& ctx);       // step 4
CellTexts annexCollectedStep(AccountContext& ctx);   // step 5
CellTexts FillRevenuePages(AccountContext& ctx);     // step 6
CellTexts annexRightsStep(AccountContext& ctx);      // step 7
CellTexts FillExpenditurePage(AccountContext& ctx);  // step 8
CellTexts annexPaidStep(AccountContext& ctx);        // step 9
CellTexts annexCreditsStep(AccountContext& ctx);     // step 10
CellTexts FillMealsTable(AccountContext& ctx);       // the meals table of page 05

} // namespace annual
