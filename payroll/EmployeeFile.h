#pragma once
// The employee file's rules, apart from its window: the number of a new employee, the checks
// made before anything is written, the save of an employee with its spouse row, the family
// counts and the deletion of an employee with its family. A job that writes several rows runs
// in one transaction.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace payroll {

namespace family {
QString single();            // "عازب(ة)"
QString workersGroup();      // "عمال"
QString noFamilyAllowance(); // "لايتقاضى"
} // namespace family

// The texts of the employee file's entry fields, as the save reads them.
struct EmployeeEntry
{
    QString nom, prenom, dateN, lieuN, adresse, sFamil, group, cycle, fonction;
    QString categ, echel, adject, mutiel, sM, primeLog;
    QString nbrEnf, nbrScol, nbr10, nSs, nCcp;
    QDate dateRec; // invalid: no hire date
};

// Employé with its two details on N°: conjoin (spouse) and S_famil (children).
struct EmployeeTables
{
    db::TableObject& employees;
    db::TableObject& spouse;
    db::TableObject& children;
};

enum class Refusal { None, MissingField, UnknownTitle, BadCategory };
QString refusalMessage(Refusal refusal);

// The checks of a save, in order: the required fields (name, first name, group, title,
// cycle, mutual insurance), a title that has a row in Fonction, a category of 1 or more.
// On None, `code` is the title's job code.
Refusal checkEntry(db::Connection& connection, const EmployeeEntry& entry, int& code);

// The income-difference allowance to store: nullopt when negative (the stored one stays).
// Throws text::ConversionError when the text is not a number.
std::optional<double> allowanceToStore(const QString& text);

// The number of a new employee: one above every number the file keeps anything under, the
// numbers of deleted employees whose canteen days are kept included (coredata::nextEmployeeNumber).
int nextEmployeeNumber(db::Connection& connection);

// Appends the new employee row with its number (Employé is left in Insert).
void beginNewEmployee(db::TableObject& employees, int number);

// Saves the employee being added (numbered `number`) and its spouse row, or the employee numbered
// `number` being changed (the one whose values the entry holds, wherever the table stands: its
// row is sought, and a number no row has is an error). Nothing is written when the result is not
// None. A single employee's spouse and children rows are deleted and the family counts and
// allowance cleared.
Refusal saveNewEmployee(const EmployeeTables& tables, const EmployeeEntry& entry, int number,
                        const QString& allowanceText);
Refusal saveChangedEmployee(const EmployeeTables& tables, EmployeeEntry entry, int number,
                            const QString& allowanceText);

struct ChildCounts
{
    int children = 0;
    int schooled = 0; // children with a school
};
// Both counts capped at 5.
ChildCounts countChildren(db::Connection& connection, int employeeNumber);
// Counts the current employee's children and stores Nbr_Enf / Nbr_Scol in its row; an employee
// still being added is counted but not written.
ChildCounts recountChildren(const EmployeeTables& tables);

// Deletes the current employee with its spouse and children rows.
void deleteEmployee(const EmployeeTables& tables);

} // namespace payroll
