#pragma once
// Program folders on disk for the archive tests: keyed databases, raw files, read-only folders.
#include "archive/ArchiveJobs.h"

#include <QByteArray>
#include <QString>

namespace fixture {

inline const arshivo::DatabaseKeys kKeys{QStringLiteral("current-key"), QStringLiteral("former-key")};

// Creates a database protected with `key` (none when empty); with the institution table when
// `withInstitution`, whose one row holds `mark` so that files can be told apart.
void makeDatabase(const QString& path, const QString& key, const QString& mark, bool withInstitution = true);
// The mark stored in the database, read with `key`; empty when it cannot be read.
QString markOf(const QString& path, const QString& key);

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
