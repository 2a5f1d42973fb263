#include "archive/DatabaseCheck.h"

#include "core/data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace arshivo {

namespace {

QString triggerRefusal(const QString& name)
{
    return u"فيه الأمر التلقائي (trigger) %1، وقاعدة بيانات البرنامج لا تحمل أوامر تلقائية."_s.arg(name);
}

QString viewRefusal(const QString& name)
{
    return u"فيه العرض (view) %1، وقاعدة بيانات البرنامج لا تحمل عروضا."_s.arg(name);
}

QString extraTableRefusal(const QString& name)
{
    return u"فيه الجدول %1، وهو ليس من جداول البرنامج."_s.arg(name);
}

QString missingTableRefusal(const QString& name)
{
    return u"ينقصه الجدول %1 من جداول البرنامج."_s.arg(name);
}

QString extraColumnRefusal(const QString& table, const QString& column)
{
    return u"في الجدول %1 العمود %2، وهو ليس من أعمدته في البرنامج."_s.arg(table, column);
}

QString missingColumnRefusal(const QString& table, const QString& column)
{
    return u"ينقص الجدول %1 العمود %2."_s.arg(table, column);
}

QString columnTypeRefusal(const QString& table, const QString& column, const QString& declared)
{
    return u"العمود %2 من الجدول %1 من نوع %3، وليس من نوعه في البرنامج."_s.arg(table, column, declared);
}

QString definitionRefusal(const QString& table, const QString& what)
{
    return u"تعريف الجدول %1 ليس تعريفه في البرنامج: فيه %2."_s.arg(table, what);
}

QString indexRefusal(const QString& name, const QString& table)
{
    return u"فيه الفهرس %1 على الجدول %2، وهو يقيد الكتابة وليس من فهارس البرنامج."_s.arg(name, table);
}

// The table of the program of that name, as SQLite compares names (ASCII case ignored).
const db::TableDef* programTable(const QString& name)
{
    for (const db::TableDef& t : coredata::schema::mainTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// What the engine keeps for itself: the counters of AUTOINCREMENT and the statistics of ANALYZE.
bool engineTable(const QString& name)
{
    static const QRegularExpression own(u"^sqlite_(sequence|stat[1-4])$"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    return own.match(name).hasMatch();
}

// The first word of a CREATE TABLE statement that the program never writes in one (a
// constraint, a collation, a foreign key, a generated column...); empty when there is none.
// Names and texts in quotes are no words of the statement.
QString foreignWord(const QString& sql)
{
    static const QRegularExpression quoted(uR"("(?:[^"]|"")*"|'(?:[^']|'')*'|\[[^\]]*\]|`(?:[^`]|``)*`)"_s);
    static const QRegularExpression word(u"[A-Za-z_]+"_s);
    static const QStringList ours{u"CREATE"_s,  u"TABLE"_s,    u"VARCHAR"_s,  u"LONGTEXT"_s,      u"SMALLINT"_s,
                                  u"INTEGER"_s, u"PRIMARY"_s,  u"KEY"_s,      u"AUTOINCREMENT"_s, u"DOUBLE"_s,
                                  u"CURRENCY"_s, u"DATETIME"_s, u"BOOLEAN"_s, u"BLOB"_s,          u"TEXT"_s,
                                  u"DEFAULT"_s};
    QString bare = sql;
    bare.replace(quoted, u" "_s);
    for (auto it = word.globalMatch(bare); it.hasNext();) {
        const QString w = it.next().captured();
        if (!ours.contains(w.toUpper()))
            return w;
    }
    return {};
}

QString columnsProblem(const db::Connection& c, const QString& name, const db::TableDef& declared)
{
    const db::TableDef def = coredata::schema::storedOnly(declared);
    QStringList seen;
    db::Statement info(c, u"PRAGMA table_info("_s + db::quoteIdentifier(name) + u')');
    while (info.step()) {
        const QString column = info.textValue(1);
        const QString type = info.textValue(2);
        const bool notNull = info.int64(3) != 0;
        const QString fallback = info.isNull(4) ? QString() : info.textValue(4);
        const bool key = info.int64(5) != 0;
        seen << column.toLower();
        if (def.hiddenKey && column.compare(db::hiddenKeyColumn(), Qt::CaseInsensitive) == 0) {
            if (!key || db::typeFromDeclared(type, false) != db::FieldType::Int32)
                return columnTypeRefusal(def.name, column, type);
            continue;
        }
        const db::FieldDef* f = def.field(column);
        if (!f)
            return extraColumnRefusal(def.name, column);
        const bool autoIncrement = f->type == db::FieldType::AutoInc;
        const db::FieldType want = autoIncrement ? db::FieldType::Int32 : f->type;
        const db::FieldType have = db::typeFromDeclared(type, false);
        // Code_Ord of the earliest files is an integer; the start makes it a text.
        const bool upgraded = def.name == u"Etablissement"_s && f->name == u"Code_Ord"_s && have == db::FieldType::Int32;
        if (have != want && !upgraded)
            return columnTypeRefusal(def.name, column, type);
        if (key != autoIncrement)
            return definitionRefusal(def.name, u"PRIMARY KEY ("_s + column + u')');
        if (notNull)
            return definitionRefusal(def.name, u"NOT NULL ("_s + column + u')');
        if (!fallback.isNull() && !(f->defaultZero && fallback == u"0"_s))
            return definitionRefusal(def.name, u"DEFAULT "_s + fallback + u" ("_s + column + u')');
    }
    if (def.hiddenKey && !seen.contains(db::hiddenKeyColumn().toLower()))
        return missingColumnRefusal(def.name, db::hiddenKeyColumn());
    for (const db::FieldDef& f : def.fields)
        if (!seen.contains(f.name.toLower()) && !coredata::schema::addedAtStart(def.name, f.name))
            return missingColumnRefusal(def.name, f.name);
    return {};
}

// An index that only orders (not unique, not partial, on plain columns) cannot refuse or change
// a write: whatever its name, it is harmless.
QString indexProblem(const db::Connection& c, const QString& name, const QString& table)
{
    db::Statement list(c, u"PRAGMA index_list("_s + db::quoteIdentifier(table) + u')');
    while (list.step()) {
        if (list.textValue(1) != name)
            continue;
        if (list.int64(2) != 0 || (list.columnCount() > 4 && list.int64(4) != 0))
            return indexRefusal(name, table);
    }
    db::Statement columns(c, u"PRAGMA index_info("_s + db::quoteIdentifier(name) + u')');
    while (columns.step())
        if (columns.int64(1) < 0)
            return indexRefusal(name, table);
    return {};
}

} // namespace

QString openingKey(const QString& path, const DatabaseKeys& keys)
{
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

QString shapeProblem(const db::Connection& c)
{
    QStringList present;
    db::Statement objects(c, u"SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"_s);
    while (objects.step()) {
        const QString type = objects.textValue(0);
        const QString name = objects.textValue(1);
        const QString table = objects.textValue(2);
        const QString sql = objects.isNull(3) ? QString() : objects.textValue(3);
        if (type == u"trigger"_s)
            return triggerRefusal(name);
        if (type == u"view"_s)
            return viewRefusal(name);
        if (type == u"index"_s) {
            // One the engine makes for a key of the table itself has no statement.
            const QString why = sql.isEmpty() ? QString() : indexProblem(c, name, table);
            if (!why.isEmpty())
                return why;
            continue;
        }
        if (type != u"table"_s)
            return extraTableRefusal(name);
        if (engineTable(name))
            continue;
        const db::TableDef* def = programTable(name);
        if (!def)
            return extraTableRefusal(name);
        if (const QString word = foreignWord(sql); !word.isEmpty())
            return definitionRefusal(def->name, word);
        if (const QString why = columnsProblem(c, name, *def); !why.isEmpty())
            return why;
        present << def->name;
    }
    for (const db::TableDef& t : coredata::schema::mainTables())
        if (!present.contains(t.name) && !coredata::schema::madeAtStart(t.name))
            return missingTableRefusal(t.name);
    return {};
}

DatabaseKeys readDatabaseKeys(const QString& programDir)
{
    const QSettings settings(QDir(programDir).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    return {settings.value(QStringLiteral("Database/Password")).toString(),
            settings.value(QStringLiteral("Database/FormerPassword")).toString()};
}

} // namespace arshivo
