#pragma once
// A database file from outside (an archive chosen for a restore, by Arshivo or by Qasrel's
// restore windows; the working database an archive is made of) counts as a database of this
// program only once checked, one way on every road: it opens with one of the database keys,
// passes the integrity check and holds the program's tables with the program's columns and
// nothing of its own beside them. A file chosen from outside is never opened by the database
// engine itself: its bytes are copied, and the copy is what is checked and read.
#include "core/data/ProgramSettings.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
namespace text {
class Error;
}

namespace coredata {

// The key among `keys` that opens the file read-only (the former key first); empty when none
// does. An empty key is never tried: a plain, unprotected file is no database of this program.
QString openingKey(const QString& path, const DatabaseKeys& keys);

// Why the open database is not one of this program's, in the program's own words naming what
// is wrong; empty when it is one. It must hold every table of the program (those that the
// start makes when missing aside), each with the program's columns, of their types (those
// that the start adds to files of earlier versions may be missing), and nothing else: no
// other table or column, no trigger, no view, no constraint and no index that could refuse
// or change a write. Only reads: nothing of the file is run.
QString shapeProblem(const db::Connection& connection);

// The same for the update database (Ledgora_Maj.mdb): its table Fonction with the program's
// columns, and nothing else; the table may be missing.
QString updateShapeProblem(const db::Connection& connection);

// What a file is, judged before any byte of it is read by the database engine or copied.
struct DatabaseFile
{
    enum class Verdict {
        MayBeOne,     // a regular file of a database's size: its key and shape will tell
        NotOne,       // no database of the program: anything but a regular file (links followed;
                      // a fifo is refused at once, never waited on), an empty file, a file beyond
                      // the largest database of the program (db::kMaxDatabaseBytes), a start of
                      // zeros where the key's salt stands
        NoKeyOpensIt  // not whole pages of a database, or a database without a key
    };
    Verdict verdict = Verdict::MayBeOne;
    QString why; // the cause in the program's words, naming the file
};
DatabaseFile judgeDatabaseFile(const QString& path);

// What stands beside the database file `database` under the name of a file the engine keeps
// there ("-journal", "-wal") and is no regular file (a folder, a link, a fifo...): the engine
// could not open the database with it there. The refusal names the database, what stands
// beside it and what it is, and what to do; empty when nothing such stands there. Only looks.
QString notAFileBesideDatabase(const QString& database);

// A name the database engine gives the files it keeps beside a database: ending in
// "-journal", "-wal" or "-shm" (case ignored).
bool isJournalName(const QString& fileName);

// What came of a copy of a file from outside.
struct CheckedCopy
{
    enum class Result {
        Ready,   // the copy is open, whole and of the program's shape
        NoKey,   // no key of the program opens it
        Refused, // the file is no whole database of this program (`why` names the cause)
        NotDone  // the disk or the folder stopped the copy (`why` says what)
    };
    Result result = Result::Ready;
    QString why; // the cause in the program's words, when not Ready
    QString key; // the key that opens the copy, when Ready
};

// Copies the chosen file into `copy` and opens the copy on `connection`, read-write, with the
// first of the keys (current, then former) that opens it; then puts it in rollback-journal mode
// (one file, as the program keeps its databases) and checks it whole and of the program's
// shape. Refused before anything is copied: a name of the engine's own files (isJournalName),
// a file beside which a journal still holds changes, a file that judgeDatabaseFile() finds no
// database of the program (a fifo, a folder, a huge or empty file; one that no key opens). Only the chosen file's
// bytes are read; nothing is made beside it. The copy is
// readable by its owner only. On any result but Ready, `connection` is closed and the copy
// removed with what the engine made beside it.
CheckedCopy openCheckedCopy(const QString& chosen, const QString& copy, const DatabaseKeys& keys,
                            db::Connection& connection);

// The result of a failure on the way: the disk or the folder (NotDone), else the file (Refused,
// damaged), each with its cause.
CheckedCopy copyFailure(const text::Error& error);

// Whether the open copy is whole and of the program's shape: the cause when it is not.
QString wholeDatabaseProblem(const db::Connection& connection);

// What the program reads as empty in the open database: every stored value that is not of its
// column's kind (bytes in a text, a number or a date column, a text in a binary column...),
// told as a table object tells it when it reads the table (db::Connection's notice: one per
// table, naming each row and column). Empty when there is none. Only reads.
QStringList unreadableValues(db::Connection& connection);

// Removes a copy and whatever the engine made beside it.
void removeDatabaseCopy(const QString& copy);

} // namespace coredata
