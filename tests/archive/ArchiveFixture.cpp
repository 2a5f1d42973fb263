/*
 * Test helpers that build, change and inspect SQLCipher database files, opened with a key, and
 * that make folders refuse new files. Every database helper opens the file through openKeyed, does
 * one piece of work, closes the handle, and throws or returns an empty or negative value when it
 * fails. ReadOnlyFolder removes write permission when it is built and gives the owner full rights
 * again when it is destroyed.
 */
#include "ArchiveFixture.h"

#include "core/data/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlcipher/sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace fixture {

namespace {

// Applies the key only when one is given, so an empty key opens an unprotected file. Because the
// result of sqlite3_key is not checked, a wrong key shows only at the first read. When the open
// fails, the handle is still closed before returning null.
sqlite3* openKeyed(const QString& path, const QString& key, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
    }
    return db;
}

// Answers whether a file can be created by making a hidden probe file and removing it again.
bool canCreateFileIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(u".probe"_s));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

// Runs the whole script as one transaction in a single sqlite3_exec. For example, complete=false
// with rows=2 gives a Stock table holding mark, 'article', 'article'. With complete=true, mark
// goes into the institution row, and the rows are added to the program's own Stock table.
void makeDatabase(const QString& path, const QString& key, const QString& mark, bool complete, int rows)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        throw std::runtime_error("cannot create test database");
    QStringList sql{u"BEGIN"_s};
    if (complete) {
        for (const db::TableDef& t : coredata::schema::mainTables())
            sql << coredata::schema::createStatements(t);
        sql << u"INSERT INTO \"Etablissement\" (\"Nom\") VALUES ('"_s + mark + u"')"_s;
    } else {
        sql << u"CREATE TABLE \"Stock\" (\"Désignation\" VARCHAR(150))"_s
            << u"INSERT INTO \"Stock\" VALUES ('"_s + mark + u"')"_s;
    }
    for (int i = 0; i < rows; ++i)
        sql << u"INSERT INTO \"Stock\" (\"Désignation\") VALUES ('article')"_s;
    sql << u"COMMIT"_s;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.join(u";\n"_s).toUtf8().constData(), nullptr, nullptr, &error);
    // The engine's message is copied before it is freed and before the handle is closed, so the
    // exception can still carry it.
    const QString reason = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error((u"cannot fill test database: "_s + reason).toStdString());
}

void dropTable(const QString& path, const QString& key, const QString& table)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    const QByteArray sql = "DROP TABLE \"" + table.toUtf8() + "\"";
    // When the open fails, this counts as SQLITE_ERROR, and sqlite3_close on a null handle does
    // nothing.
    const int rc = db ? sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) : SQLITE_ERROR;
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot drop table");
}

void runSql(const QString& path, const QString& key, const QString& sql)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    char* error = nullptr;
    const int rc = db ? sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) : SQLITE_ERROR;
    const QString reason = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error((u"cannot run test SQL: "_s + reason).toStdString());
}

void replaceTable(const QString& path, const QString& key, const db::TableDef& shape)
{
    // The drop and the create run in one exec, so the table of that name ends up in the declared
    // shape, with no rows.
    runSql(path, key, u"DROP TABLE "_s + db::quoteIdentifier(shape.name) + u";\n"_s
                          + db::createTableSql(shape).join(u";\n"_s));
}

QString markOf(const QString& path, const QString& key)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READONLY);
    if (!db)
        return {};
    QString mark;
    // The institution's name, or for an incomplete database its first stock line.
    for (const char* sql : {"SELECT \"Nom\" FROM \"Etablissement\"", "SELECT \"Désignation\" FROM \"Stock\" LIMIT 1"}) {
        sqlite3_stmt* st = nullptr;
        // A failed prepare, for example a missing table or a wrong key, or an empty result moves
        // on to the next query. When both fail, the mark stays empty.
        const bool found = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (found)
            mark = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (found)
            break;
    }
    sqlite3_close(db);
    return mark;
}

int distinctStockLines(const QString& path, const QString& key)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READONLY);
    // Stays -1 when the file cannot be opened or the count cannot be read.
    int n = -1;
    sqlite3_stmt* st = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT COUNT(DISTINCT \"Désignation\") FROM \"Stock\"", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

QString integrityOf(const QString& path, const QString& key)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    if (!db)
        return u"cannot open"_s;
    QString result = u"no answer"_s;
    sqlite3_stmt* st = nullptr;
    // Only the first row is read: "ok" when the file is whole, else the first problem found. When
    // the statement fails, for example with a wrong key, the engine's error text is returned
    // instead.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure, just like an open that fails.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : path(folder)
{
    // Every write bit is removed and read and search bits are kept, so the folder can still be
    // listed and its files opened.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther);
    // The folder only counts as read-only when a probe file really cannot be created; permission
    // bits alone may not stop root.
    works = !canCreateFileIn(path);
    if (!works) {
        // Root ignores permission bits; the immutable flag stops it too.
        immutable = QProcess::execute(u"chattr"_s, {u"+i"_s, path}) == 0;
        works = immutable && !canCreateFileIn(path);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (immutable)
        QProcess::execute(u"chattr"_s, {u"-i"_s, path});
    // Gives the owner read, write and search rights rather than the permissions the folder had
    // before, so the temporary folder can be removed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace fixture
