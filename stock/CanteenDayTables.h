#pragma once
// The shared table objects as the canteen day leaves them: the voucher-line tables in their
// ordinary state (no filter, linked to their voucher headers and ordered by the voucher number)
// and the stock tables restricted to the four canteen categories.
#include <QString>

namespace coredata {
class TDataModule1;
}

namespace stock::canteen {

// Both voucher-line tables back in their ordinary state; a table that was not in it is reopened.
void restoreVoucherLines(coredata::TDataModule1& dm);
// The filter that keeps the rows of the four canteen categories (Categ compared exactly).
QString canteenCategoryFilter();

} // namespace stock::canteen
