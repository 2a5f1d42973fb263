// The steps of the two account documents that fill their pages (annex, revenue pages,
// expenditure page, the meals table). Each returns the texts of its cells; the frame writes them.
#include "annual/AccountFrame.h"
#include "annual/AccountPages.h"

namespace annual {

AccountSteps documentSteps()
{
    AccountSteps s;
    s.annexCells = annexTitleStep;
    s.annexRightsCleared = annexRightsClearedStep;
    s.reductions = reductionsStep;
    s.annexCollected = annexCollectedStep;
    s.revenuePages = FillRevenuePages;
    s.annexRights = annexRightsStep;
    s.expenditurePage = FillExpenditurePage;
    s.annexPaid = annexPaidStep;
    s.annexCredits = annexCreditsStep;
    s.mealsTable = FillMealsTable;
    return s;
}

} // namespace annual
