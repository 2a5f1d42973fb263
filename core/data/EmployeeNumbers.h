#pragma once
// The number (N°) of a new employee. An employee's number is the key under which the file keeps
// what is his beside the staff file: his spouse and children, and the canteen's day list, month
// book and saved days, which outlive his deletion. A number under which anything is kept is never
// given again, so that a newcomer inherits nobody's meals, charges or family.
#include <QString>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace coredata {

// Every stored column (table, column) that keeps an employee's number.
const std::vector<std::pair<QString, QString>>& employeeNumberColumns();

// One above the highest number any of those columns holds (1 when none holds any), whatever a
// table object shows.
qint64 nextEmployeeNumber(db::Connection& connection);

} // namespace coredata
