#pragma once
// Emptying whole groups of tables (the wiping-data window). Each wipe empties its whole group
// whatever filter or link another window left on the table objects, in one transaction of the
// main connection, and reopens the group's table objects only after the commit.
#include <QString>

namespace coredata {
class TDataModule1;
}

namespace core {

enum class WipeGroup {
    Employees,      // Employé, with the spouse (conjoin) and children (S_famil) rows of its employees
    Stock,          // Stock, then Stock 31-12
    EntryVouchers,  // Bon_L, with the lines (Bon_Ligne) of its vouchers
    ExitVouchers,   // Bon_Sort, with the lines (Bon_Sort_Ligne) of its vouchers
    Revenues,       // Recette, with the expense rows of its cash/treasury transfers
    Expenses,       // Dépense, with the revenue rows of its cash/treasury transfers
    PaymentOrders,  // Mondat
    SharedTable,    // table_com1, the shared-table month book
    MonthlySheet,   // Efective
    Suppliers,      // Fourn
};

// Runs the wipe; returns the number of rows taken from the group's main table (employees,
// vouchers, stock articles ...). Throws text::Error, after rolling everything back.
int wipe(coredata::TDataModule1& data, WipeGroup group);

// The rows of the other operation table that a wipe of revenues or expenses takes along: the
// other row of each cash/treasury transfer (chapter "تحويل"), so that no half transfer stays.
// 0 for the other groups.
int transferRowsTakenAlong(coredata::TDataModule1& data, WipeGroup group);
// The line the wipe's question adds when it takes such rows along (own wording).
QString transferRowsQuestionLine(WipeGroup group, int rows);

// Whether the window plays the deletion sound after this wipe: the single-table and stock wipes
// always do; the employee and voucher wipes only when something was deleted.
bool wipeSounds(WipeGroup group, int deleted);

} // namespace core
