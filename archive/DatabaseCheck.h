#pragma once
// Tells whether a file is a database of this program: it opens with one of the database keys
// and holds the institution table. The file is opened read-only and never changed.
#include "archive/ArchiveJobs.h"

namespace arshivo {

bool isProgramDatabase(const QString& path, const DatabaseKeys& keys);

// The database keys from settings.ini of the program folder ([Database] Password and
// FormerPassword, as Qasrel reads them); empty when absent. Never logged nor shown.
DatabaseKeys readDatabaseKeys(const QString& programDir);

} // namespace arshivo
