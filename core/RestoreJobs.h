#pragma once
// Bringing data back from an archive copy: the reconciliation state, the year-end stock and
// chosen employees. The archive is checked as every database file from outside is, and read
// from a copy of its bytes (coredata::openCheckedCopy): the archive file itself is never opened
// by the database engine nor changed, and nothing of it is run. Each step runs in one
// transaction of the main connection. Archive columns are read by name with their own types
// and converted value by value.
#include <QString>

#include <set>

namespace coredata {
class TDataModule1;
}

namespace core {

enum class ArchiveOpening {
    Opened,  // ADOConnection3 reads the archive's copy
    NoKey,   // neither database key opens it
    Refused, // no whole database of this program (`why` names the cause)
    NotDone  // the disk or the program folder stopped the copy (`why` says what)
};

// Opens the archive at `path` on ADOConnection3: its bytes are copied into a hidden temporary
// file of the program folder, and the copy counts only when it opens with the current or the
// former key (settings.ini [Database]), passes the integrity check and has the shape of this
// program's database. The copy stays until another archive is opened or the data module goes.
// On any result but Opened the connection is closed and `why` names the cause.
ArchiveOpening openArchive(coredata::TDataModule1& data, const QString& path, QString* why = nullptr);

// Appends the reconciliation items of the archive (Depense_T) to Etat_Rap_31_12, unticked,
// but for those already there (every copied column equal, ticked or not): an archive restored
// twice adds its items once. Returns the number of rows appended.
int restoreReconciliation(coredata::TDataModule1& data);

// Replaces the rows of Stock 31-12 by the archive's Stock. Returns the number of rows copied.
int restoreYearEndStock(coredata::TDataModule1& data);

// Clears every `check` of the employees of the archive's copy (the ticks of the employee window,
// which never reach the archive file) and reopens Employ_Arch.
void prepareEmployeeTicks(coredata::TDataModule1& data);

// Archive row keys of the employees ticked in Employ_Arch.
std::set<qint64> tickedEmployees(coredata::TDataModule1& data);

// Appends the ticked archive employees to Employé, in archive order, through ADOTable1 (its
// insertion defaults run). Each gets the next employee number after the highest one (so family
// and certificate links never collide); child counts start at 0. Returns the number copied.
int restoreEmployees(coredata::TDataModule1& data, const std::set<qint64>& tickedKeys);

} // namespace core
