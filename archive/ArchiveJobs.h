#pragma once
// Arshivo's jobs on the database files: checking an archive name, copying the working
// database into the archive folder and bringing an archive copy back. Plain code, no windows.
#include <QString>

namespace arshivo {

// File and folder names inside the program folder.
inline QString workingDatabaseName()
{
    return QStringLiteral("Ledgora.mdb");
}
inline QString safetyCopyName()
{
    return QStringLiteral("Ledgora_Actuelle.mdb");
}
inline QString archiveFolderName()
{
    return QStringLiteral("Archive");
}

QString workingDatabasePath(const QString& programDir);
QString archiveFolderPath(const QString& programDir);
QString safetyCopyPath(const QString& programDir);

// The database keys a file of this program may be protected with.
struct DatabaseKeys
{
    QString current;
    QString former;
};

enum class NameStatus {
    Accepted,
    Empty,   // nothing but blanks
    Refused, // not one plain file name: separators, "..", control characters
    Reserved // would overwrite the safety copy
};

struct ArchiveName
{
    NameStatus status = NameStatus::Empty;
    QString fileName; // the name to write under Archive/, ".mdb" added when it had no extension
};

// Checks the name typed in the name box. The name is kept as typed (blanks included).
ArchiveName checkArchiveName(const QString& typed);

// True when a rollback journal or write-ahead log sits beside the database file.
bool hasJournal(const QString& databasePath);

// Copies the working database to Archive/<fileName>, creating the folder when missing and
// replacing an archive of the same name. The database is opened with its key first, so that
// what a crash left (a journal to roll back, a stale one) is settled by the database engine,
// then copied as of its last commit into a temporary file (owner-only) renamed into place.
// Throws text::Error on any failure; the working database and an older archive stay as they
// were.
void archiveDatabase(const QString& programDir, const QString& fileName, const DatabaseKeys& keys);

enum class RestoreResult {
    Restored,
    Missing,      // the chosen file does not exist
    Failed,       // refused or not copied; the working database is as it was
    NoSafetyCopy, // the safety copy could not be made: refused, the working database untouched
    FolderInUse   // Qasrel holds the program folder: refused, nothing touched
};

// How long a restore waits for a Qasrel that is ending (its archive button starts Arshivo,
// then ends) to let the program folder go.
inline constexpr int kWaitForQasrelMs = 3000;

// Puts the chosen archive copy in place of the working database, holding the program folder
// (sys::FolderLock) from start to end: refused while Qasrel holds it. The archive is first copied
// into a temporary file, and accepted only when that copy opens with the former or the current
// key, passes the integrity check and holds every table of this program; a copy on the former
// key is moved to the current key and counts only once it opens whole with that key. Refuses
// the working file itself. Makes the safety copy Archive/Ledgora_Actuelle.mdb first (settled
// and copied as an archive is) when it does not exist yet, and refuses the restore when that
// copy cannot be made (`why` then tells the cause: a full disk, a read-only folder). The
// working file is replaced in one step, synced. Every file made is readable by its owner only;
// no journal is deleted.
RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys,
                              QString* why = nullptr);

} // namespace arshivo
