#include "archive/DatabaseCheck.h"

#include "platform/db/Connection.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QSettings>

namespace arshivo {

namespace {

bool opensWithKey(const QString& path, const QString& key)
{
    db::Connection connection;
    try {
        // Read-only: checking a file never changes it.
        connection.open(path, key, db::Connection::Mode::ReadOnly);
        return connection.tableExists(QStringLiteral("Etablissement"));
    } catch (const text::Error&) {
        return false; // wrong key, not a database, unreadable
    }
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
    const QSettings settings(QDir(programDir).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    return {settings.value(QStringLiteral("Database/Password")).toString(),
            settings.value(QStringLiteral("Database/FormerPassword")).toString()};
}

} // namespace arshivo
