#pragma once
// A realistic secondary school's year in a program folder's database: its record, staff with
// their pay elements, suppliers, canteen stock with its vouchers and days, a budget with its
// revenue, the year's operations and payment orders, off-budget accounts. Amounts, codes and
// names as long as a real school's (millions of dinars, a trillion typed into one estimate,
// account and phone numbers, chapter codes), so that what cuts them shows.
namespace db {
class Connection;
}

namespace school {

void load(db::Connection& connection);

} // namespace school
