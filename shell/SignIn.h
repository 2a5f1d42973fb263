#pragma once
// The sign-in window's work on the database: the password look-up against the stored salted
// hashes and the refresh of the job titles from the update database.
#include <QString>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace shell {

// The built-in version, shown by the sign-in and main windows and compared by the update check.
QString ProgramVersion(); // "3.6.0"

// The number of job titles of the reference list.
constexpr int kReferenceJobTitles = 76;

// True when `typed` (the whole text, case-sensitive) is the password of a row of mot_passe.
// Every row is checked, each in constant time; neither text is ever logged.
// Throws db::Error when the table cannot be read.
bool signInPasswordMatches(const db::Connection& mainDatabase, const QString& typed);

enum class JobTitleRefresh {
    NotNeeded,  // the main table holds exactly the reference count: nothing read or written
    Replaced,   // the main table now holds the update table's rows, in its order
    UpdateEmpty // the update table has no row: the main table is left as it is
};

// RefreshJobTitles: when `mainTable` (Fonction of Ledgora.mdb, whole table whatever its filter)
// does not hold kReferenceJobTitles rows, reads every row of `updateTable` (Fonction of
// Ledgora_Maj.mdb) first and, when it gave at least one row, replaces the main rows by them in
// one transaction (Fonction, Group, Code, Salaire1989 copied as text; N° new). A failure
// anywhere leaves the main table unchanged and throws.
JobTitleRefresh refreshJobTitles(db::TableObject& mainTable, db::TableObject& updateTable);

} // namespace shell
