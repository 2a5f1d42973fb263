#pragma once
// Program folders on disk for the archive tests: keyed databases, raw files, read-only folders.
#include "archive/ArchiveJobs.h"
#include "platform/db/Schema.h"

#include <QByteArray>
#include <QString>

namespace fixture {

// Raw keys (SQLCipher's x'...' form) open without the key derivation: the tests open files
// hundreds of times.
inline const arshivo::DatabaseKeys kKeys{
    QStringLiteral("x'2dd29ca851e7b56e4697b0e1f08507293d761a05ce4d1b628663f411a8086d99'"),
    QStringLiteral("x'7f3a1c9e0b2d4f6a8c1e3b5d7f9a0c2e4b6d8f1a3c5e7b9d0f2a4c6e8b1d3f5a'")};

// Creates a database protected with `key` (none when empty) with every table of the program
// when `complete` (else only a stock table), whose institution row holds `mark` so that files
// can be told apart, and `rows` rows in the stock table.
void makeDatabase(const QString& path, const QString& key, const QString& mark, bool complete = true, int rows = 0);
void dropTable(const QString& path, const QString& key, const QString& table);
// Runs statements on the database.
void runSql(const QString& path, const QString& key, const QString& sql);
// Puts a table of the declared shape in place of the one of that name (its rows are lost).
void replaceTable(const QString& path, const QString& key, const db::TableDef& shape);
// The mark stored in the database, read with `key`; empty when it cannot be read.
QString markOf(const QString& path, const QString& key);
// The number of distinct stock lines: 1 when every row was written by one transaction.
int distinctStockLines(const QString& path, const QString& key);
// "ok" when the database opens with `key` and passes the integrity check, else the reason.
QString integrityOf(const QString& path, const QString& key);

QByteArray bytesOf(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Makes a folder refuse new files, also for root (immutable flag); undone on destruction.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    bool effective() const { return works; }

private:
    QString path;
    bool immutable = false;
    bool works = false;
};

} // namespace fixture
