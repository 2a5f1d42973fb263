#pragma once
// Arshivo's jobs on the database files: checking an archive name, copying the working
// database into the archive folder and bringing an archive copy back. Plain code, no windows.
#include "core/data/ProgramSettings.h"

#include <QDateTime>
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

// The database keys a file of this program may be protected with (settings.ini, read by
// coredata::ProgramSettings as Qasrel reads them).
using DatabaseKeys = coredata::DatabaseKeys;

// The name of a further copy of the working database that a restore keeps, once the safety
// copy exists: "Ledgora_Actuelle_" + date and time ("2026-12-15_14-30-05") + ".mdb", the
// `second` copy of that second (2, 3...) "_2", "_3"... before ".mdb".
QString keptCopyName(const QDateTime& when, int second = 1);

enum class NameStatus {
    Accepted,
    Empty,       // nothing but blanks
    Refused,     // not one plain file name: separators, ".", ".."
    Unseen,      // a control character, a direction mark or another character that is not seen
    Hidden,      // starts with a dot: a hidden file, which the restore's dialog does not list
    JournalName, // the name of a file the database engine keeps beside a database ("x.mdb-wal")
    Reserved,    // the name of the safety copy, or of the copies a restore keeps
    TooLong      // longer than kArchiveNameMaxBytes: the disk could not hold its copy's names
};

// The longest archive file name (".mdb" included), in bytes as the disk counts them (UTF-8: a
// Latin letter or digit takes one, an Arabic letter two): its copy is written as
// "." + name + ".part", beside which the database engine keeps "-journal", and a file name of
// the disk holds 255 bytes.
inline constexpr int kArchiveNameMaxBytes = 255 - 14;

struct ArchiveName
{
    NameStatus status = NameStatus::Empty;
    QString fileName; // the name to write under Archive/: ".mdb" added unless it ends so
};

// Checks the name typed in the name box. The name is kept as typed (blanks included), with
// ".mdb" after it unless it ends so (case ignored): every archive is one of the files the
// restore's dialog lists.
ArchiveName checkArchiveName(const QString& typed);

// True when a rollback journal or write-ahead log sits beside the database file.
bool hasJournal(const QString& databasePath);

// Copies the working database to Archive/<fileName>, creating the folder (owner-only) when
// missing and replacing an archive of the same name. The database is opened with its key
// first, so that what a crash left (a journal to roll back, a stale one) is settled by the
// database engine, and archived only when it passes the integrity check and has the shape of
// this program's database, as a restore checks it (coredata::wholeDatabaseProblem): an archive
// is never replaced by a copy that no restore would take. It is copied as of its last commit into a temporary file (owner-only)
// renamed into place. It holds the program folder (sys::FolderLock) from start to end, as a
// restore does: refused while Qasrel, of this user or another, holds it, waiting as long as for
// a Qasrel that is ending. Throws text::Error on any failure, naming the cause; the working
// database and an older archive stay as they were.
void archiveDatabase(const QString& programDir, const QString& fileName, const DatabaseKeys& keys);

enum class RestoreResult {
    Restored,
    Missing,      // the chosen file does not exist
    Refused,      // the chosen file is no whole database of this program (`why` names the cause)
    NotDone,      // the folder, the disk or the working file stopped it (`why` says what)
    NoSafetyCopy, // the database it would replace could not be kept (`why`): nothing changed
    FolderInUse   // another program of this user (Qasrel, another Arshivo) holds the program folder:
                  // refused, nothing touched (`why` names it, its process and its user)
};

// How long a restore waits for a Qasrel that is ending (its archive button starts Arshivo,
// then ends) to let the program folder go.
inline constexpr int kWaitForQasrelMs = 3000;

// Puts the chosen archive copy in place of the working database, holding the program folder
// (sys::FolderLock) from start to end: refused while Qasrel holds it, or when the folder's lock
// cannot be held. The archive is checked as every database file from outside is
// (coredata::openCheckedCopy: only a regular file, not under a name of the engine's files, read
// for its bytes into a temporary file of the working database's folder; that copy counts only
// when it opens with the current or the former key, passes the integrity check and has the
// shape of this program's database); it is put in rollback-journal mode, and a copy on the
// former key is moved to the current key and counts only once it opens whole with that key.
// Refuses the working file itself, and an archive beside which a journal still holds changes.
// Refused too while something stays beside the working file that the engine would read with
// the restored database (a journal that opening the file did not settle, or anything but a
// regular file under the name of a journal or write-ahead log), its cause named. Then keeps the
// database it replaces in Archive/ (owner-only), settled and copied as an archive is: as
// Ledgora_Actuelle.mdb when that does not exist yet, else under keptCopyName(); `keptCopy` gets
// the name. No copy, no restore. The working file is replaced in one step, synced; when
// Ledgora.mdb is a symbolic link, the file it leads to is replaced, in its own folder, and the
// link stays. Every file made is readable by its owner only; no journal is deleted. A full
// disk or a read-only folder is told in the program's words (`why`). A value of the archive that
// is not of its column's kind is restored as it is stored, and `notice` tells it as Qasrel tells
// what it reads as empty (coredata::unreadableValues, the rule Qasrel's restore windows follow).
RestoreResult restoreDatabase(const QString& programDir, const QString& chosenFile, const DatabaseKeys& keys,
                              QString* why = nullptr, QString* keptCopy = nullptr, QString* notice = nullptr);

} // namespace arshivo
