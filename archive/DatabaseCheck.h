#pragma once
// Tells whether a file is a database of this program: it opens with one of the database keys
// and holds every table of the program. Files are opened read-only and never changed.
#include "archive/ArchiveJobs.h"

namespace db {
class Connection;
}

namespace arshivo {

// The key among `keys` that opens the file read-only (the former key first); empty when none
// does. An empty key is never tried: a plain, unprotected file is no database of this program.
QString openingKey(const QString& path, const DatabaseKeys& keys);

// True when the open database holds every table of the program (those that the program makes
// at start when missing aside).
bool holdsProgramTables(const db::Connection& connection);

bool isProgramDatabase(const QString& path, const DatabaseKeys& keys);

// The database keys from settings.ini of the program folder ([Database] Password and
// FormerPassword, as Qasrel reads them); empty when absent. Never logged nor shown.
DatabaseKeys readDatabaseKeys(const QString& programDir);

} // namespace arshivo
