#pragma once
// One SQLCipher database file, keyed. Journal mode stays DELETE (the archive tool copies the
// single file). Transactions are taken through db::Transaction.
#include "platform/db/Schema.h"
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

struct sqlite3;

namespace db {

class TableObject;

struct ColumnInfo
{
    QString name;
    QString declaredType;   // as written in CREATE TABLE: "VARCHAR(20)", "CURRENCY", ...
    FieldType type = FieldType::Text;
    int size = 0;           // for VARCHAR(n)
    bool primaryKey = false;
    bool notNull = false;
};

// The largest database file of the program: the engine grows no file the program writes beyond
// it (its page limit, set on every connection that writes), so no database of the program, and
// no archive of one, is larger. A file chosen as an archive is judged by it before it is copied.
inline constexpr qint64 kMaxDatabaseBytes = qint64(2) << 30;

// The journal or write-ahead log beside a database file that still holds changes not written
// in it (a file that is not empty); empty when there is none.
QString unfinishedJournal(const QString& databasePath);

class Connection : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        ReadWrite,  // the file must exist
        Create,     // created when missing
        // Archives: read as they stand (URI immutable), with nothing made beside them (no
        // journal, no write-ahead log); one whose journal still holds changes is refused.
        ReadOnly
    };

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // Opens the file and keys it; the key is checked by reading the schema (a wrong key throws
    // db::Error and leaves the connection closed). An empty key opens a plain file. Only a
    // regular file is opened (links followed): a folder, a fifo or a device is refused.
    void open(const QString& path, const QString& key, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return handle != nullptr; }
    QString path() const { return filePath; }
    bool isReadOnly() const { return readOnly; }

    // Changes the key of the open database (the one-time password change). A test's write hook
    // counts it as one write, as it counts backupTo().
    void rekey(const QString& newKey);

    // Writes a consistent copy of the whole open database (its last committed state) into a
    // new file at `path`, keyed with `key`, which must be this database's own key. The file is
    // created readable by its owner only; an existing file there is replaced. Throws db::Error,
    // or text::Error (kind File) when the file cannot be made.
    void backupTo(const QString& path, const QString& key) const;
    // "ok", or the first problem that PRAGMA integrity_check reports.
    QString integrityCheck() const;
    // Ends a crash's leftovers on a writable database: a hot journal was rolled back when the
    // file was opened; a stale journal left beside it is cleared by a write that changes no
    // data (the header's user version written back as it is).
    void settleJournal();

    // Runs one statement, its results unread (no values: use Statement for anything bound). A
    // text of more than one statement is refused (db::Error) and nothing of it runs. A test's
    // write hook (WriteHook.h) counts the call as one write.
    void exec(const QString& sql);

    // Table existence by name, bound (never spliced); names compared as SQLite does (case-insensitive ASCII).
    bool tableExists(const QString& table) const;
    // The columns of a table from PRAGMA table_info; throws when the table does not exist.
    std::vector<ColumnInfo> columns(const QString& table) const;

    qint64 lastInsertRowId() const;
    int changes() const;

    // What can change the rows of a table: this object's opens, the rows written through it,
    // its rolled-back transactions, the commits of other connections to the file and schema
    // changes. Two equal stamps mean every table reads as it did.
    struct ChangeStamp
    {
        quint64 opens = 0;
        quint64 rollbacks = 0;
        qint64 written = -1;
        qint64 dataVersion = -1;
        qint64 schemaVersion = -1;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp changeStamp() const;

    bool inTransaction() const { return !savepoints.empty(); }

    // A stored value that cannot be read as its column's type (a malformed date, a number
    // stored as a text that is no number) reads as empty, and the table objects that read it
    // tell it here: one notice per table read, naming the table and each cell's row key and
    // column, each cell once for the life of this object. The notice goes to the handler
    // (the data module shows it), or to the warning log without one.
    struct UnreadableCell
    {
        QString key;      // "N°_id 28", or "rowid 5" for a table without a key column
        QString column;
    };
    void setNoticeHandler(std::function<void(const QString&)> handler) { notice = std::move(handler); }
    void reportUnreadable(const QString& table, const std::vector<UnreadableCell>& cells);
    // Tells a text through the same handler (or the warning log).
    void tell(const QString& text) const;

    sqlite3* raw() const { return handle; }
    // Counts opens: statements prepared on an earlier open of this object are stale.
    quint64 generation() const { return opens; }

    // Used by table objects: remember an object that wrote inside the open transaction, so that
    // it is reopened if the transaction rolls back.
    void notePosted(TableObject* object);

private:
    friend class Transaction;
    // exec() without the write hook: a transaction's own statements.
    void run(const QByteArray& sql);
    int beginLevel();
    void commitLevel(int level);
    // Takes the level back, then reads again every table object that posted in it; throws
    // (after all were tried) the first that could not be read, the rollback itself done.
    void rollbackLevel(int level);

    sqlite3* handle = nullptr;
    QString filePath;
    bool readOnly = false;
    quint64 opens = 0;
    quint64 rollbacks = 0;
    std::function<void(const QString&)> notice;
    QSet<QString> reportedCells;
    // One entry per open level (outer BEGIN, then SAVEPOINTs): objects that posted in it.
    std::vector<std::vector<QPointer<TableObject>>> savepoints;
};

} // namespace db
