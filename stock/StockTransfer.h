#pragma once
// The stock transfer to the new year: every entry and exit voucher with its lines goes, the stock
// in hand becomes the carried-over stock (Stock 31-12), and the canteen days go; the tool-bar
// entry also empties the common-table month book. Stock itself is unchanged.
#include <QString>

namespace coredata {
class TDataModule1;
}

namespace stock {

// "حذاري ! سيتم حذف جميع وصولات الدخول و الخروج ", asked by both entries before anything changes.
QString transferQuestion();

// Runs the transfer when `confirmed` (the answer to transferQuestion()); otherwise changes nothing
// and returns false. The whole job is one transaction over the whole tables, whatever the table
// objects show (lines without a header included): on a database error it rolls back, leaves every
// table as it was and throws. `emptyMonthBook` (the tool-bar entry) also deletes every row of
// table_com1. Afterwards the table objects concerned are reopened and both voucher-line tables
// are in their ordinary state.
bool TransferStockToNewYear(coredata::TDataModule1& dm, bool confirmed, bool emptyMonthBook);

} // namespace stock
