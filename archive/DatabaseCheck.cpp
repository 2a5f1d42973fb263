/*
 * Decides whether a file is this program's database without changing it: openingKey tries the keys
 * read-only, isProgramDatabase opens the file again with the key found and asks holdsProgramTables
 * about its tables, and readDatabaseKeys supplies the keys from settings.ini.
 */
#include "archive/DatabaseCheck.h"

#include "core/data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QSettings>

namespace arshivo {

QString openingKey(const QString& path, const DatabaseKeys& keys)
{
    // The former key is tried before the current one; the first key whose read-only open does not
    // throw is returned.
    for (const QString& key : {keys.former, keys.current}) {
        if (key.isEmpty())
            continue;
        try {
            db::Connection connection;
            connection.open(path, key, db::Connection::Mode::ReadOnly);
            return key;
        } catch (const text::Error&) {
            // wrong key, not a database, unreadable
        }
    }
    return {};
}

bool holdsProgramTables(const db::Connection& connection)
{
    for (const db::TableDef& table : coredata::schema::mainTables()) {
        // Tables the program makes at start are skipped, so a database that lacks only those still
        // counts.
        if (coredata::schema::madeAtStart(table.name))
            continue;
        if (!connection.tableExists(table.name))
            return false;
    }
    return true;
}

bool isProgramDatabase(const QString& path, const DatabaseKeys& keys)
{
    const QString key = openingKey(path, keys);
    // No key opens the file, so no second open is tried.
    if (key.isEmpty())
        return false;
    try {
        db::Connection connection;
        connection.open(path, key, db::Connection::Mode::ReadOnly);
        return holdsProgramTables(connection);
    } catch (const text::Error&) {
        return false;
    }
}

DatabaseKeys readDatabaseKeys(const QString& programDir)
{
    const QSettings settings(QDir(programDir).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    return {settings.value(QStringLiteral("Database/Password")).toString(),
            settings.value(QStringLiteral("Database/FormerPassword")).toString()};
}

} // namespace arshivo
