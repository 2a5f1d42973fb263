#pragma once
// Tells whether a file is a database of this program: it opens with one of the database keys,
// holds the program's tables with the program's columns and nothing of its own beside them.
// Files are opened read-only and never changed.
#include "archive/ArchiveJobs.h"

namespace db {
class Connection;
}

namespace arshivo {

// The key among `keys` that opens the file read-only (the former key first); empty when none
// does. An empty key is never tried: a plain, unprotected file is no database of this program.
QString openingKey(const QString& path, const DatabaseKeys& keys);

// Why the open database is not one of this program's, in the program's own words naming what
// is wrong; empty when it is one. It must hold every table of the program (those that the
// start makes when missing aside), each with the program's columns, of their types (those
// that the start adds to files of earlier versions may be missing), and nothing else: no
// other table or column, no trigger, no view, no constraint and no index that could refuse
// or change a write.
QString shapeProblem(const db::Connection& connection);

// The database keys from settings.ini of the program folder ([Database] Password and
// FormerPassword, as Qasrel reads them); empty when absent. Never logged nor shown.
DatabaseKeys readDatabaseKeys(const QString& programDir);

} // namespace arshivo
