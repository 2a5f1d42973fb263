#pragma once
// Bringing data back from an archive copy: the reconciliation state, the year-end stock and
// chosen employees. The archive is opened read-only and never changed; each step runs in one
// transaction of the main connection. Archive columns are read by name with their own types
// and converted value by value, so an archive whose numeric types or text sizes differ from
// ours is read as well.
#include <QString>

#include <set>

namespace coredata {
class TDataModule1;
}

namespace core {

// Opens `path` on ADOConnection3, read-only, with the former key and then the current one
// (settings.ini [Database]). False, with the connection closed, when neither opens it as a
// database of this program (one holding Depense_T, Stock and Employé).
bool openArchive(coredata::TDataModule1& data, const QString& path);

// Appends the reconciliation items of the archive (Depense_T) to Etat_Rap_31_12, unticked,
// but for those already there (every copied column equal, ticked or not): an archive restored
// twice adds its items once. Returns the number of rows appended.
int restoreReconciliation(coredata::TDataModule1& data);

// Replaces the rows of Stock 31-12 by the archive's Stock. Returns the number of rows copied.
int restoreYearEndStock(coredata::TDataModule1& data);

// Gives the employee window ticks that never reach the archive file: a temporary copy of the
// archive's Employé, every `check` cleared, which Employ_Arch then shows (it stands in for the
// archive's table on ADOConnection3 until the connection closes). Reopens Employ_Arch.
void prepareEmployeeTicks(coredata::TDataModule1& data);

// Archive row keys of the employees ticked in Employ_Arch.
std::set<qint64> tickedEmployees(coredata::TDataModule1& data);

// Appends the ticked archive employees to Employé, in archive order, through ADOTable1 (its
// insertion defaults run). Each gets the next employee number after the highest one (so family
// and certificate links never collide); child counts start at 0. Returns the number copied.
int restoreEmployees(coredata::TDataModule1& data, const std::set<qint64>& tickedKeys);

} // namespace core
