#include "core/data/DatabaseCheck.h"

#include "core/data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"
#include "platform/sys/Files.h"
#include "platform/text/Error.h"
#include "platform/text/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace coredata {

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

// The declared type as the program writes it for a column of that type (db::createTableSql),
// and no other spelling: a type is read from the file, never trusted to mean what it contains.
bool declaredAsProgram(const QString& declared, db::FieldType type)
{
    static const QRegularExpression text(u"^VARCHAR\\([0-9]{1,5}\\)$"_s, QRegularExpression::CaseInsensitiveOption);
    const auto is = [&declared](const QString& word) { return declared.compare(word, Qt::CaseInsensitive) == 0; };
    switch (type) {
    case db::FieldType::Text: return text.match(declared).hasMatch();
    case db::FieldType::Memo: return is(u"LONGTEXT"_s);
    case db::FieldType::Int16: return is(u"SMALLINT"_s);
    case db::FieldType::Int32:
    case db::FieldType::AutoInc: return is(u"INTEGER"_s);
    case db::FieldType::Double:
    case db::FieldType::Quantity: return is(u"DOUBLE"_s);
    case db::FieldType::Currency: return is(u"CURRENCY"_s);
    case db::FieldType::DateTime: return is(u"DATETIME"_s);
    case db::FieldType::Boolean: return is(u"BOOLEAN"_s);
    case db::FieldType::Blob: return is(u"BLOB"_s);
    }
    return false;
}

// `def` is the program's table the file's table was found as (names compared as the engine
// compares them): its name, not the file's, is what the statements name.
QString columnsProblem(const db::Connection& c, const db::TableDef& declared)
{
    const db::TableDef def = coredata::schema::storedOnly(declared);
    QStringList seen;
    db::Statement info(c, u"PRAGMA table_info("_s + db::quoteIdentifier(def.name) + u')');
    while (info.step()) {
        const QString column = info.textValue(1);
        const QString type = info.textValue(2);
        const bool notNull = info.int64(3) != 0;
        const QString fallback = info.isNull(4) ? QString() : info.textValue(4);
        const bool key = info.int64(5) != 0;
        seen << column.toLower();
        if (def.hiddenKey && column.compare(db::hiddenKeyColumn(), Qt::CaseInsensitive) == 0) {
            if (!key || !declaredAsProgram(type, db::FieldType::Int32))
                return columnTypeRefusal(def.name, column, type);
            continue;
        }
        const db::FieldDef* f = def.field(column);
        if (!f)
            return extraColumnRefusal(def.name, column);
        const bool autoIncrement = f->type == db::FieldType::AutoInc;
        const db::FieldType want = autoIncrement ? db::FieldType::Int32 : f->type;
        // Code_Ord of the earliest files is an integer; the start makes it a text.
        const bool upgraded = def.name == u"Etablissement"_s && f->name == u"Code_Ord"_s
                              && declaredAsProgram(type, db::FieldType::Int32);
        if (!declaredAsProgram(type, want) && !upgraded)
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
// The index's name is the file's own: it reaches the engine as a quoted name only (no
// statement of this engine's version takes it as a value).
QString indexProblem(const db::Connection& c, const QString& name, const QString& table)
{
    const db::TableDef* def = programTable(table);
    if (!def)
        return indexRefusal(name, table);
    db::Statement list(c, u"PRAGMA index_list("_s + db::quoteIdentifier(def->name) + u')');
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

QString noKeyRefusal()
{
    return u"لا يفتح الملف بمفتاح البرنامج: ليس قاعدة بيانات البرنامج، أو أنه تالف."_s;
}

QString damagedRefusal(const QString& detail)
{
    return u"الملف تالف: %1"_s.arg(detail);
}

QString journalNameRefusal(const QString& path)
{
    return u"اسم الملف %1 من أسماء الملفات التي يحفظها محرك قاعدة البيانات بجانب قاعدة بيانات (-journal أو -wal "
           u"أو -shm)، وليس اسم نسخة من الأرشيف: لا يقرأ منه البرنامج."_s.arg(QDir::toNativeSeparators(path));
}

// A change of the copy that the engine reported done but the disk did not keep.
text::Error notKept(const QString& copy)
{
    return sys::fileFailure(text::cannotWrite(), copy, sys::writeErrorIn(QFileInfo(copy).absolutePath()));
}

// The copy, opened read-write with the first key that opens it; the key, or empty.
QString openCopy(db::Connection& copy, const QString& path, const DatabaseKeys& keys)
{
    for (const QString& key : {keys.current, keys.former}) {
        if (key.isEmpty())
            continue;
        try {
            copy.open(path, key, db::Connection::Mode::ReadWrite);
            return key;
        } catch (const db::Error& e) {
            if (e.isDiskFailure())
                throw;
        }
    }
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

namespace {

// The table of `tables` of that name, as SQLite compares names (ASCII case ignored).
const db::TableDef* tableIn(const std::vector<db::TableDef>& tables, const QString& name)
{
    for (const db::TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The shape check of a file that holds `tables` and nothing else; `missingAllowed` tells
// whether a table of them may be missing.
QString shapeProblemOf(const db::Connection& c, const std::vector<db::TableDef>& tables,
                       const std::function<bool(const QString&)>& missingAllowed)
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
        const db::TableDef* def = tableIn(tables, name);
        if (!def)
            return extraTableRefusal(name);
        if (const QString word = foreignWord(sql); !word.isEmpty())
            return definitionRefusal(def->name, word);
        if (const QString why = columnsProblem(c, *def); !why.isEmpty())
            return why;
        present << def->name;
    }
    for (const db::TableDef& t : tables)
        if (!present.contains(t.name) && !missingAllowed(t.name))
            return missingTableRefusal(t.name);
    return {};
}

QString emptyRefusal(const QString& path)
{
    return u"الملف %1 فارغ: ليس قاعدة بيانات البرنامج."_s.arg(QDir::toNativeSeparators(path));
}

QString zerosRefusal(const QString& path)
{
    return u"أول الملف %1 أصفار، وقاعدة بيانات البرنامج تبدأ بمفتاحها المشفر: ليس قاعدة بيانات البرنامج، "
           u"أو أنه تالف."_s.arg(QDir::toNativeSeparators(path));
}

} // namespace

QString shapeProblem(const db::Connection& c)
{
    return shapeProblemOf(c, coredata::schema::mainTables(), [](const QString& t) { return coredata::schema::madeAtStart(t); });
}

QString updateShapeProblem(const db::Connection& c)
{
    // Its one table may be missing: its table object says so, the rest of the start goes on.
    return shapeProblemOf(c, {coredata::schema::updateFonction()}, [](const QString&) { return true; });
}

DatabaseFile judgeDatabaseFile(const QString& path)
{
    using Verdict = DatabaseFile::Verdict;
    qint64 size = 0;
    QByteArray head;
    try {
        head = sys::readHead(path, 16, db::kMaxDatabaseBytes, &size);
    } catch (const text::Error& e) {
        return {Verdict::NotOne, e.message()};
    }
    if (size == 0)
        return {Verdict::NotOne, emptyRefusal(path)};
    // The file starts with the random salt of its key: sixteen zeros (a file with nothing
    // written in it) are never one.
    if (head.count('\0') == head.size())
        return {Verdict::NotOne, zerosRefusal(path)};
    // Every database is whole pages, of 512 bytes at least; one without a key says so first.
    if (size % 512 != 0 || head.startsWith(QByteArrayLiteral("SQLite format 3")))
        return {Verdict::NoKeyOpensIt, noKeyRefusal()};
    return {Verdict::MayBeOne, {}};
}

namespace {

// What an entry that is no regular file is, as a refusal names it.
QString kindOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return u"المجلد"_s;
    if (S_ISLNK(st.st_mode))
        return u"الرابط"_s;
    if (S_ISFIFO(st.st_mode))
        return u"الأنبوب"_s;
    if (S_ISSOCK(st.st_mode))
        return u"المقبس"_s;
    return u"الجهاز"_s;
}

QString notAFileBesideRefusal(const QString& database, const QString& kind, const QString& beside)
{
    return u"لا تفتح قاعدة البيانات %1: بجانبها %2 %3، وهذا الاسم يحجزه محرك قاعدة البيانات لملف يكتبه بجانبها، "
           u"فلا يفتحها ما دام تحت هذا الاسم غير ملف عادي. انقل %2 %3 من مجلد البرنامج إلى مكان آخر، ثم أعد "
           u"المحاولة."_s
        .arg(QDir::toNativeSeparators(database), kind, QFileInfo(beside).fileName());
}

} // namespace

QString notAFileBesideDatabase(const QString& database)
{
    for (const QString& suffix : {u"-journal"_s, u"-wal"_s}) {
        const QString beside = database + suffix;
        struct stat st;
        if (::lstat(QFile::encodeName(beside).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return notAFileBesideRefusal(database, kindOf(st), beside);
    }
    return {};
}

bool isJournalName(const QString& fileName)
{
    for (const QString& end : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        if (fileName.endsWith(end, Qt::CaseInsensitive))
            return true;
    return false;
}

QString wholeDatabaseProblem(const db::Connection& connection)
{
    if (connection.integrityCheck() != u"ok"_s)
        return damagedRefusal(u"لم يجتز فحص سلامة قاعدة البيانات."_s);
    return shapeProblem(connection);
}

CheckedCopy copyFailure(const text::Error& error)
{
    const auto* engine = dynamic_cast<const db::Error*>(&error);
    if (error.kind() == text::Error::Kind::File || (engine && engine->isDiskFailure()))
        return {CheckedCopy::Result::NotDone, error.message(), {}};
    return {CheckedCopy::Result::Refused, damagedRefusal(error.message()), {}};
}

QStringList unreadableValues(db::Connection& connection)
{
    QStringList told;
    connection.setNoticeHandler([&told](const QString& text) { told << text; });
    for (const db::TableDef& table : schema::mainTables())
        if (connection.tableExists(table.name))
            db::TableReader(connection, table.name); // reading the table tells what reads as empty
    connection.setNoticeHandler({});
    return told;
}

void removeDatabaseCopy(const QString& copy)
{
    for (const QString& suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(copy + suffix);
}

CheckedCopy openCheckedCopy(const QString& chosen, const QString& copy, const DatabaseKeys& keys,
                            db::Connection& connection)
{
    using Result = CheckedCopy::Result;
    connection.close();
    if (isJournalName(QFileInfo(chosen).fileName()))
        return {Result::Refused, journalNameRefusal(chosen), {}};
    if (const QString journal = db::unfinishedJournal(chosen); !journal.isEmpty())
        return {Result::Refused, db::unfinishedCopyMessage(chosen, journal), {}};
    // Judged by its kind, size and first bytes before a byte of it is copied.
    switch (const DatabaseFile file = judgeDatabaseFile(chosen); file.verdict) {
    case DatabaseFile::Verdict::NotOne:
        return {Result::Refused, file.why, {}};
    case DatabaseFile::Verdict::NoKeyOpensIt:
        return {Result::NoKey, file.why, {}};
    case DatabaseFile::Verdict::MayBeOne:
        break;
    }
    CheckedCopy checked;
    try {
        sys::copyReplace(chosen, copy, sys::Access::OwnerOnly, db::kMaxDatabaseBytes);
        checked.key = openCopy(connection, copy, keys);
        if (checked.key.isEmpty()) {
            checked = {Result::NoKey, noKeyRefusal(), {}};
        } else {
            // One file, as the program keeps its databases (an archive may be in write-ahead-log mode).
            {
                db::Statement mode(connection, u"PRAGMA journal_mode=DELETE"_s);
                if (!mode.step() || mode.textValue(0).compare(u"delete"_s, Qt::CaseInsensitive) != 0)
                    throw notKept(copy);
            }
            if (const QString why = wholeDatabaseProblem(connection); !why.isEmpty())
                checked = {Result::Refused, why, {}};
        }
    } catch (const text::Error& e) {
        checked = copyFailure(e);
    }
    if (checked.result != Result::Ready) {
        connection.close();
        removeDatabaseCopy(copy);
    }
    return checked;
}

} // namespace coredata
