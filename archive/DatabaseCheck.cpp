#include "archive/DatabaseCheck.h"

#include <QDir>
#include <QSettings>

#include <sqlcipher/sqlite3.h>

namespace arshivo {

namespace {

bool opensWithKey(const QString& path, const QString& key)
{
    sqlite3* handle = nullptr;
    // Read-only and without URI parsing: the path is taken as a plain file name.
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    const QByteArray keyBytes = key.toUtf8();
    bool found = false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_key(handle, keyBytes.constData(), int(keyBytes.size())) == SQLITE_OK
        && sqlite3_prepare_v2(handle,
                              "SELECT 1 FROM sqlite_master WHERE type = 'table'"
                              " AND name = 'Etablissement' COLLATE NOCASE",
                              -1, &statement, nullptr)
               == SQLITE_OK) {
        found = sqlite3_step(statement) == SQLITE_ROW;
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return found;
}

} // namespace

bool isProgramDatabase(const QString& path, const DatabaseKeys& keys)
{
    // An empty key would open a plain, unprotected file: never a database of this program.
    for (const QString& key : {keys.former, keys.current}) {
        if (!key.isEmpty() && opensWithKey(path, key))
            return true;
    }
    return false;
}

DatabaseKeys readDatabaseKeys(const QString& programDir)
{
    const QSettings settings(QDir(programDir).filePath(QStringLiteral("settings.ini")),
                             QSettings::IniFormat);
    return {settings.value(QStringLiteral("Database/Password")).toString(),
            settings.value(QStringLiteral("Database/FormerPassword")).toString()};
}

} // namespace arshivo
