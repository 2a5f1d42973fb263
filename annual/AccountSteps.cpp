// The steps of the two account documents that fill their pages (annex, revenue pages,
// expenditure page). Each returns the texts of its cells; the frame writes them.
#include "annual/AccountFrame.h"

namespace annual {

namespace {

CellTexts none(AccountContext&)
{
    return {};
}

} // namespace

AccountSteps documentSteps()
{
    AccountSteps s;
    s.annexCells = none;
    s.annexRightsCleared = none;
    s.reductions = none;
    s.annexCollected = none;
    s.revenuePages = none;
    s.annexRights = none;
    s.expenditurePage = none;
    s.annexPaid = none;
    s.annexCredits = none;
    return s;
}

} // namespace annual
