#pragma once
// The shared table objects as the canteen day leaves them: the voucher-line tables in their
// ordinary state (no filter, linked to their voucher headers and ordered by the voucher number)
// and the stock tables restricted to the four canteen categories.
#include <QString>

#include <initializer_list>
#include <vector>

namespace coredata {
class TDataModule1;
}

namespace db {
class TableObject;
}

namespace stock::canteen {

// Both voucher-line tables back in their ordinary state; a table that was not in it is reopened.
void restoreVoucherLines(coredata::TDataModule1& dm);
// The filter that keeps the rows of the four canteen categories (Categ compared exactly).
QString canteenCategoryFilter();

// However a print ends, the shared tables are left as a completed print leaves them: the tables
// given without their filter, then the voucher lines in their ordinary state. Putting them back
// never throws: it must not hide the error that ended the print.
class PrintedTablesBack
{
public:
    PrintedTablesBack(coredata::TDataModule1& dm, std::initializer_list<db::TableObject*> unfiltered)
        : dm(dm), unfiltered(unfiltered)
    {
    }
    ~PrintedTablesBack();
    PrintedTablesBack(const PrintedTablesBack&) = delete;
    PrintedTablesBack& operator=(const PrintedTablesBack&) = delete;

private:
    coredata::TDataModule1& dm;
    std::vector<db::TableObject*> unfiltered;
};

} // namespace stock::canteen
