#pragma once
// Arshivo's jobs on the database files: checking an archive name, copying the working
// database into the archive folder and bringing an archive copy back. Plain code, no windows.
#include <QString>
#include <functional>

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

// True when a rollback journal or write-ahead log sits beside the database file: copying it
// alone would give an inconsistent file.
bool hasJournal(const QString& databasePath);

// Copies `from` over `to` through a temporary file beside `to` that is renamed over it only
// when the whole copy is written, so a failed copy leaves `to` as it was. `beforeReplace`
// runs just before the rename. Throws text::Error with the system's reason.
void copyFileReplacing(const QString& from, const QString& to,
                       const std::function<void()>& beforeReplace = {});

// Copies the working database to Archive/<fileName>, creating the folder when missing and
// replacing an archive of the same name. Throws text::Error on any failure.
void archiveDatabase(const QString& programDir, const QString& fileName);

enum class RestoreResult {
    Restored,
    Missing, // the chosen file does not exist
    Failed   // refused or not copied; the working database is as it was
};

// Puts the chosen archive copy in place of the working database. Refuses the working file
// itself and any file that is not a database of this program. Makes the safety copy
// Archive/Ledgora_Actuelle.mdb first when it does not exist yet.
RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys);

} // namespace arshivo
