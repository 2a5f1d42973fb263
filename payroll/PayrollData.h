#pragma once
// Fills the engine's inputs from the database: the reference tables, the pay elements of every
// job code, the spouses' jobs, and the employee fields of an `Employé` row. Reads through
// independent readers, so no table object's cursor moves.
#include "payroll/PayrollTypes.h"

#include <QHash>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace payroll {

struct PayrollData
{
    ReferenceTables tables;
    QHash<int, std::vector<PayElement>> elementsByCode; // stored order within each code
    QHash<int, QString> spouseJobs;                     // N° -> Fonction of its first spouse row

    // The pay elements of a job code; empty when the code has none.
    const std::vector<PayElement>& elementsOf(int code) const;
};

// Reads every table the payroll needs from the main database. Throws db::Error.
PayrollData loadPayrollData(db::Connection& connection);

// Writes the certificate's month rows into `ATS` in stored order from its first row, emptying
// the rows after them; never adds nor deletes a row. One transaction. Throws db::Error.
void writeAtsRows(db::TableObject& ats, const std::vector<AtsRow>& rows);

// The employee fields of the row a table object of `Employé` is on (or is calculating).
Employee readEmployee(const db::TableObject& employe, const QHash<int, QString>& spouseJobs);

// The same, with the fields looked up once: for handlers called on every row fetch.
class EmployeeReader
{
public:
    explicit EmployeeReader(const db::TableObject& employe);
    // Whether the reader was made for this object with its current fields.
    bool fits(const db::TableObject& employe) const;
    Employee read(const db::TableObject& employe, const QHash<int, QString>& spouseJobs) const;

private:
    const db::TableObject* table = nullptr;
    int fieldCount = 0;
    std::vector<int> index;
};

} // namespace payroll
