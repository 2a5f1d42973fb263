#pragma once
// The database layer's failure: the layer's own message, or an engine failure told in the
// program's words with the engine's text on a detail line, in a text::Error.
#include "platform/text/Error.h"

struct sqlite3;

namespace db {

class Error : public text::Error
{
public:
    // Kind::Database for engine failures, Kind::Data for refused values (filters, sizes, states).
    explicit Error(const QString& message, Kind kind = Kind::Database) : text::Error(message, kind) {}

    // The engine's primary result code (SQLITE_FULL, SQLITE_BUSY, ...); 0 for the layer's own.
    int engineCode() const { return code; }
    // Another program is inside a write: nothing is wrong with the file, a retry may pass.
    bool isBusy() const;
    // The disk or the folder refused a write or a read (full, read-only, input/output error, a
    // file that cannot be made): nothing is known to be wrong with the file itself.
    bool isDiskFailure() const;

private:
    friend Error engineError(sqlite3* handle, int result, const QString& detail);
    int code = 0;
};

// A value the layer refuses: bad filter literal, over-long text, wrong state, unknown field.
inline Error dataError(const QString& message) { return Error(message, text::Error::Kind::Data); }

// The engine's failure `result` on `handle` (null when the handle could not be made). A full
// disk, a read-only folder, a file that cannot be opened, a key that does not open it, a busy
// database, a failed read or write of the disk and a damaged file are named with what to do,
// the detail line naming the database file and the system's reason (text::failureMessage);
// any other failure (a statement the engine refuses) keeps the engine's text alone. `detail`
// replaces the detail line.
Error engineError(sqlite3* handle, int result, const QString& detail = {});

// The refusal of a table the file lacks: "La table "Etablissement" n'existe pas".
QString missingTableMessage(const QString& table);

// The refusal of a copy beside which its journal still holds changes (`journal` names it).
QString unfinishedCopyMessage(const QString& path, const QString& journal);

} // namespace db
