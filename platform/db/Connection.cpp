#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/WriteHook.h"

#include "platform/text/Failure.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace db {

namespace {

QString engineMessage(sqlite3* h)
{
    // With no handle, a fixed closed-database text replaces the engine's message.
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : u"base de données fermée"_s;
}

// A table object that could not be read again after its transaction was taken back.
QString reloadFailedMessage(const QString& object, const QString& cause)
{
    return QStringLiteral("ألغيت العملية ولم يحفظ منها شيء، لكن تعذرت إعادة قراءة الجدول %1 بعد الإلغاء: "
                          "قد تعرض النافذة ما لم يحفظ. أغلق النافذة ثم افتحها من جديد.\n%2")
        .arg(object, cause);
}

} // namespace

// Looks for a rollback journal or a WAL beside the database; an empty file is ignored, while a
// non-empty one or anything that is not a regular file counts. Example: a 0-byte "-journal" is
// skipped and a 4096-byte "-wal" is returned.
QString unfinishedJournal(const QString& databasePath)
{
    for (const QString& suffix : {u"-journal"_s, u"-wal"_s}) {
        const QFileInfo journal(databasePath + suffix);
        if (journal.exists() && (journal.size() > 0 || !journal.isFile()))
            return journal.filePath();
    }
    return {};
}

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path, const QString& key, Mode mode)
{
    // Closing first means a failed open leaves the connection closed.
    close();
    if (mode != Mode::Create && !QFile::exists(path))
        throw engineError(nullptr, SQLITE_CANTOPEN, u"الملف غير موجود : "_s + path);
    // A fifo would hold the engine's first read for ever; a folder or a device is no database.
    if (struct stat st; ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw Error(text::failureMessage(text::FailureCause::NotAFile, path));
    // immutable=1 makes the engine skip locking and change checks, so a pending journal would not
    // be rolled back; the read-only open is refused instead.
    if (mode == Mode::ReadOnly)
        if (const QString journal = unfinishedJournal(path); !journal.isEmpty())
            throw Error(unfinishedCopyMessage(path, journal));
    // A URI lets archives open as they stand; the path is percent-encoded, never spliced raw.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded()
                           + (mode == Mode::ReadOnly ? QByteArrayLiteral("?mode=ro&immutable=1") : QByteArray());
    int flags = SQLITE_OPEN_URI;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                    : SQLITE_OPEN_READWRITE
                                          | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* h = nullptr;
    // The error is built from the handle before closing it, since sqlite3_open_v2 can return a
    // handle even on failure, and sqlite3_close on null does nothing.
    auto fail = [&h](int rc) {
        const Error e = engineError(h, rc);
        sqlite3_close(h);
        return e;
    };
    int rc = sqlite3_open_v2(uri.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK)
        throw fail(rc);
    // Another program inside a write holds the file for a moment: wait for it, from the first
    // read on, rather than take its lock for a wrong key.
    sqlite3_busy_timeout(h, 5000);
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        rc = sqlite3_key(h, k.constData(), int(k.size()));
        if (rc != SQLITE_OK)
            throw fail(rc);
    }
    // A wrong key shows only when the first page is read.
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw fail(rc);
    if (mode != Mode::ReadOnly) {
        sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        // No file the program writes grows beyond the largest size a database of the program
        // may have: an archive larger than that is none of its own (kMaxDatabaseBytes).
        sqlite3_stmt* size = nullptr;
        // The cap is kMaxDatabaseBytes divided by the page size, e.g. kMaxDatabaseBytes / 4096
        // pages for 4096-byte pages; with no row or a non-positive size no cap is set.
        if (sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &size, nullptr) == SQLITE_OK && sqlite3_step(size) == SQLITE_ROW)
            if (const qint64 page = sqlite3_column_int64(size, 0); page > 0) {
                const QByteArray limit = "PRAGMA max_page_count=" + QByteArray::number(kMaxDatabaseBytes / page);
                sqlite3_exec(h, limit.constData(), nullptr, nullptr, nullptr);
            }
        sqlite3_finalize(size);
    }
    // Pages are decrypted when they enter the cache: a cache that holds a year's operations
    // lets table objects read them again without decrypting (32 MiB at most).
    sqlite3_exec(h, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // Members change only after every step succeeded; each successful open counts in opens for the
    // change stamp.
    handle = h;
    ++opens;
    filePath = path;
    readOnly = mode == Mode::ReadOnly;
}

void Connection::close()
{
    if (!handle)
        return;
    // Levels still open are forgotten; sqlite3_close_v2 defers the real close until remaining
    // statements are finalized.
    savepoints.clear();
    sqlite3_close_v2(handle);
    handle = nullptr;
    filePath.clear();
}

void Connection::rekey(const QString& newKey)
{
    if (!handle)
        throw Error(engineMessage(nullptr));
    const QByteArray k = newKey.toUtf8();
    if (detail::writeHook)
        detail::runWriteHook(WriteKind::Statement, "rekey");
    if (const int rc = sqlite3_rekey(handle, k.constData(), int(k.size())); rc != SQLITE_OK)
        throw engineError(handle, rc);
}

void Connection::backupTo(const QString& path, const QString& key) const
{
    if (!handle)
        throw Error(engineMessage(nullptr));
    // An existing file at the path is removed first, so O_EXCL fails only if something recreates
    // it in between.
    QFile::remove(path);
    {
        // Owner-only from the first byte.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd < 0)
            throw text::systemFailure(text::cannotWrite(), path, errno);
        ::close(fd);
    }
    Connection target;
    // The empty owner-only file exists now, so ReadWrite mode passes the existence check; target
    // closes in its destructor on every exit.
    target.open(path, key, Mode::ReadWrite);
    if (detail::writeHook)
        detail::runWriteHook(WriteKind::Statement, "backup");
    sqlite3_backup* b = sqlite3_backup_init(target.handle, "main", handle, "main");
    if (!b)
        throw engineError(target.handle, sqlite3_errcode(target.handle));
    // -1 copies every page in one step; the finish code is preferred in the error when it reports
    // one.
    const int rc = sqlite3_backup_step(b, -1);
    const int finished = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw engineError(target.handle, finished != SQLITE_OK ? finished : rc);
    // A copy the disk did not keep whole is told as a damaged file, naming it.
    if (target.integrityCheck() != u"ok"_s)
        throw engineError(target.handle, SQLITE_CORRUPT);
}

QString Connection::integrityCheck() const
{
    Statement st(*this, u"PRAGMA integrity_check"_s);
    // Only the first row is read: "ok" for a sound file, otherwise the first problem, or empty
    // when no row comes.
    return st.step() ? st.textValue(0) : QString();
}

void Connection::settleJournal()
{
    Transaction tx(*this);
    int version = 0;
    {
        Statement st(*this, u"PRAGMA user_version"_s);
        if (st.step())
            version = int(st.int64(0));
    }
    // Writes user_version back with its own value, a write that changes no data, so a real write
    // transaction is begun and committed.
    exec(u"PRAGMA user_version = "_s + QString::number(version));
    tx.commit();
}

void Connection::exec(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    if (detail::writeHook && handle)
        detail::runWriteHook(WriteKind::Statement, text.constData());
    run(text);
}

void Connection::run(const QByteArray& sql)
{
    if (!handle)
        throw Error(engineMessage(nullptr));
    // A null statement leaves rc at SQLITE_DONE, so nothing runs and nothing is thrown; rows are
    // stepped through and discarded.
    sqlite3_stmt* st = detail::prepareOne(handle, sql);
    int rc = SQLITE_DONE;
    while (st && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is taken before finalizing, which could change the engine's message.
        const Error e = engineError(handle, rc);
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
}

bool Connection::tableExists(const QString& table) const
{
    Statement st(*this, u"SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"_s);
    st.bind(1, table);
    return st.step();
}

std::vector<ColumnInfo> Connection::columns(const QString& table) const
{
    if (!tableExists(table))
        throw Error(missingTableMessage(table));
    // PRAGMA takes no bound parameters; the name is quoted as an identifier.
    Statement st(*this, u"PRAGMA table_info("_s + quoteIdentifier(table) + u')');
    std::vector<ColumnInfo> out;
    bool autoIncrement = false;
    {
        Statement seq(*this, u"SELECT sql FROM sqlite_master WHERE type='table' AND name=?"_s);
        seq.bind(1, table);
        if (seq.step())
            autoIncrement = seq.textValue(0).contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive);
    }
    while (st.step()) {
        ColumnInfo c;
        // table_info columns: 1 name, 2 declared type, 3 not-null flag, 5 primary-key position.
        c.name = st.textValue(1);
        c.declaredType = st.textValue(2);
        c.notNull = st.int64(3) != 0;
        c.primaryKey = st.int64(5) != 0;
        const bool isAuto = autoIncrement && c.primaryKey
                            && c.declaredType.compare(u"INTEGER"_s, Qt::CaseInsensitive) == 0;
        c.type = typeFromDeclared(c.declaredType, isAuto, &c.size);
        out.push_back(c);
    }
    return out;
}

qint64 Connection::lastInsertRowId() const
{
    // 0 when closed.
    return handle ? sqlite3_last_insert_rowid(handle) : 0;
}

int Connection::changes() const
{
    return handle ? sqlite3_changes(handle) : 0;
}

Connection::ChangeStamp Connection::changeStamp() const
{
    ChangeStamp stamp;
    if (!handle)
        return stamp;
    stamp.opens = opens;
    stamp.rollbacks = rollbacks;
    stamp.written = sqlite3_total_changes(handle);
    Statement data(*this, u"PRAGMA data_version"_s);
    stamp.dataVersion = data.step() ? data.int64(0) : -1;
    Statement schema(*this, u"PRAGMA schema_version"_s);
    stamp.schemaVersion = schema.step() ? schema.int64(0) : -1;
    return stamp;
}

void Connection::reportUnreadable(const QString& table, const std::vector<UnreadableCell>& cells)
{
    constexpr int kListed = 20;
    QStringList listed;
    int more = 0;
    for (const UnreadableCell& c : cells) {
        // Unit separators keep the parts apart, so table "a" with key "bc" never matches "ab" with
        // "c".
        const QString id = table + QChar(0x1f) + c.key + QChar(0x1f) + c.column;
        // Each cell is reported once per connection; a call with only known cells says nothing.
        if (reportedCells.contains(id))
            continue;
        reportedCells.insert(id);
        // Up to 20 new cells are listed and the rest only counted, e.g. 25 new cells give 20
        // listed and a count of 5.
        if (listed.size() < kListed)
            listed << c.key + u"، العمود \""_s + c.column + u'"';
        else
            ++more;
    }
    if (listed.isEmpty())
        return;
    // The singular text is used when exactly one new cell is reported.
    QString text = (listed.size() + more == 1 ? u"قيمة غير مقروءة، قرئت فارغة: الجدول \""_s
                                               : u"قيم غير مقروءة، قرئت فارغة: الجدول \""_s)
                   + table + u"\"، "_s + listed.join(u"؛ "_s);
    if (more > 0)
        text += u"؛ و"_s + QString::number(more) + u" غيرها"_s;
    text += u'.';
    tell(text);
}

void Connection::notePosted(TableObject* object)
{
    // Outside a transaction nothing is recorded; within one, an object is listed once in the
    // innermost level.
    if (savepoints.empty())
        return;
    auto& list = savepoints.back();
    for (const auto& p : list) {
        if (p == object)
            return;
    }
    list.emplace_back(object);
}

int Connection::beginLevel()
{
    // The savepoint takes the current depth as its name: the first call BEGINs and returns 1, the
    // second opens sp1 and returns 2.
    if (savepoints.empty())
        run("BEGIN");
    else
        run("SAVEPOINT sp" + QByteArray::number(savepoints.size()));
    savepoints.emplace_back();
    return int(savepoints.size());
}

void Connection::commitLevel(int level)
{
    // Levels must end innermost first, so level 2 releases sp1 and level 1 commits.
    if (int(savepoints.size()) != level)
        throw Error(u"Transactions imbriquées terminées dans le désordre"_s);
    if (level == 1) {
        if (detail::writeHook)
            detail::runWriteHook(WriteKind::Commit, "COMMIT");
        run("COMMIT");
    } else {
        run("RELEASE sp" + QByteArray::number(level - 1));
    }
    // Objects that posted in a released savepoint still belong to the outer transaction.
    auto posted = std::move(savepoints.back());
    savepoints.pop_back();
    for (const auto& p : posted) {
        if (p)
            notePosted(p);
    }
}

void Connection::rollbackLevel(int level)
{
    // A wrong level or closed connection is silently ignored; the engine's result codes below are
    // not checked.
    if (int(savepoints.size()) != level || !handle)
        return;
    ++rollbacks; // the rows read before may be gone or back
    if (level == 1) {
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = "sp" + QByteArray::number(level - 1);
        // Release after ROLLBACK TO removes the savepoint, which would otherwise stay open.
        sqlite3_exec(handle, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr,
                     nullptr, nullptr);
    }
    auto posted = std::move(savepoints.back());
    savepoints.pop_back();
    // The file is as it was; each object is read again, the next ones too when one cannot be.
    std::optional<text::Error> failed;
    for (const auto& p : posted) {
        if (!p)
            continue;
        try {
            // Every recorded object is tried; only the first failure is kept, wrapped with that
            // object's name and the same kind, and thrown after all have been tried.
            p->reopenAfterRollback();
        } catch (const text::Error& e) {
            if (!failed)
                failed = text::Error(reloadFailedMessage(p->objectName(), e.message()), e.kind());
        }
    }
    if (failed)
        throw *failed;
}

void Connection::tell(const QString& text) const
{
    // Messages go to the notice callback when one is set, otherwise to the Qt warning log.
    if (notice)
        notice(text);
    else
        qWarning().noquote() << text;
}

} // namespace db
