#include "ArchiveFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlcipher/sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace fixture {

namespace {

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

void makeDatabase(const QString& path, const QString& key, const QString& mark, bool withInstitution)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        throw std::runtime_error("cannot create test database");
    const QByteArray table = withInstitution ? "Etablissement" : "Stock";
    const QByteArray sql = "CREATE TABLE \"" + table +
                           "\" (\"Nom\" VARCHAR(80));"
                           "INSERT INTO \"" +
                           table + "\" VALUES ('" + mark.toUtf8() + "');";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot fill test database");
}

QString markOf(const QString& path, const QString& key)
{
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READONLY);
    if (!db)
        return {};
    QString mark;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT \"Nom\" FROM \"Etablissement\"", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mark = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mark;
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
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : path(folder)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther);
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
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace fixture
