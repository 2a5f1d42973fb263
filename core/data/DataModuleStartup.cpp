// The data module's start: the one-time key change, the connections, HSP, the schema upgrades
// and the opening of every table object.
#include "core/data/DatabaseBuilder.h"
#include "core/data/DatabaseCheck.h"
#include "core/data/Passwords.h"
#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Files.h"
#include "platform/text/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace coredata {

namespace {

const db::ColumnInfo* findColumn(const std::vector<db::ColumnInfo>& columns, const QString& name)
{
    for (const db::ColumnInfo& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// The update file holds what the program does not give it.
QString notAnUpdateFileMessage(const QString& path, const QString& problem)
{
    return QStringLiteral("لا يقرأ البرنامج من الملف %1: ليس ملف التحديث على شكله في البرنامج، %2")
        .arg(QDir::toNativeSeparators(path), problem);
}

// A database of the program's key that lacks the table every start reads first.
QString notTheProgramsDatabaseMessage(const QString& path, const QString& table)
{
    return QStringLiteral("لا يبدأ البرنامج على الملف %1: ليس قاعدة بيانات البرنامج، ينقصه الجدول %2. ضع في مجلد "
                          "البرنامج قاعدة بياناته، أو استرجع نسخة من الأرشيف.")
        .arg(QDir::toNativeSeparators(path), table);
}

// A table object that could not be opened, with the cause.
QString tableNotOpenedMessage(const QString& object, const QString& cause)
{
    return QStringLiteral("Erreur lors de l'ouverture de \"%1\": %2").arg(object, cause);
}

} // namespace

void TDataModule1::DataModuleCreate()
{
    if (!startBeforeTables())
        return;
    for (const auto& step : tableOpeningSteps())
        step();
}

bool TDataModule1::startBeforeTables()
{
    completed = false;
    readyForTables = false;
    // What archive or restore copies, or a build of the program's files, cut off at an earlier
    // run left beside the databases.
    sys::removeStaleCopies(folder);
    removeBuilderLeftovers(folder);
    // A file that is no database of this program (an empty file, which would open as an empty
    // database; a fifo, a folder) is reported naming it and the cause, and never opened nor
    // written: no key change, no HSP, no upgrade.
    for (const QString& path : {mainDatabasePath(), updateDatabasePath()}) {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue; // missing: its opening says so
        if (const DatabaseFile file = judgeDatabaseFile(path); file.verdict == DatabaseFile::Verdict::NotOne) {
            error(text::Error(file.why, text::Error::Kind::File));
            return false;
        }
        // A folder (or a link, a fifo) under the name of a journal beside it: the engine could
        // not open the database with it there.
        if (const QString beside = notAFileBesideDatabase(path); !beside.isEmpty()) {
            error(text::Error(beside, text::Error::Kind::File));
            return false;
        }
    }
    const text::Error notOurs(notTheProgramsDatabaseMessage(mainDatabasePath(), QStringLiteral("Etablissement")),
                              text::Error::Kind::File);
    MigrateDatabasePassword();
    try {
        const DatabaseKeys keys = settings().databaseKeys();
        ADOconnection1->close();
        ADOconnection2->close();
        ADOconnection1->open(mainDatabasePath(), keys.current);
        // The update file is only read: opened so that nothing of it is run or written, and
        // only when it has the shape the program gives it.
        ADOconnection2->open(updateDatabasePath(), keys.current, db::Connection::Mode::ReadOnly);
        if (const QString problem = updateShapeProblem(*ADOconnection2); !problem.isEmpty())
            throw text::Error(notAnUpdateFileMessage(updateDatabasePath(), problem), text::Error::Kind::File);
        if (!ADOconnection1->tableExists(QStringLiteral("Etablissement")))
            throw notOurs;
    } catch (const text::Error& e) {
        ADOconnection1->close();
        ADOconnection2->close();
        // A file left on the former key by a key change that could not be made: its cause is
        // what the user can act on, not the key.
        error(keyChangeFailure ? *keyChangeFailure : e);
        return false;
    }
    CreateHSPTableIfNotExists();
    try {
        UpgradeSchema();
    } catch (const text::Error& e) {
        error(e);
        return false;
    }
    readyForTables = true;
    return true;
}

std::vector<std::function<void()>> TDataModule1::tableOpeningSteps()
{
    std::vector<std::function<void()>> steps;
    if (!readyForTables)
        return steps;
    readyForTables = false;
    // The order of OpenTablesLedgora, then OpenTablesLedgoraAmj.
    for (db::Connection* connection : {ADOconnection1, ADOconnection2})
        for (db::TableObject* t : components)
            if (t->connection() == connection && !t->TableName().isEmpty())
                steps.push_back([this, t] { openTableObject(*t); });
    steps.push_back([this] { completed = true; });
    return steps;
}

// Brings both files from the former key to the current one, once. A file that already opens
// with the current key counts as changed, so a change that stopped half-way completes at a later
// start instead of failing for ever. A failure is retried at the next start; it is told only
// when the file then does not open (its cause, a full disk for one, is what the user can mend).
void TDataModule1::MigrateDatabasePassword()
{
    keyChangeFailure.reset();
    ProgramSettings s = settings();
    try {
        // settings.ini that cannot be read (a fifo, a folder) is told by the start, with its cause.
        if (s.passwordChanged())
            return;
        const DatabaseKeys keys = s.databaseKeys();
        // The files still on the former key; none when one is missing.
        std::vector<std::pair<db::Connection*, QString>> toChange;
        for (db::Connection* c : {ADOconnection1, ADOconnection2}) {
            const QString path = c == ADOconnection1 ? mainDatabasePath() : updateDatabasePath();
            if (!QFileInfo::exists(path))
                return;
            try {
                c->close();
                // The update file is only ever read; the main file's journal is settled on the way.
                c->open(path, keys.current,
                        c == ADOconnection2 ? db::Connection::Mode::ReadOnly : db::Connection::Mode::ReadWrite);
                c->close();
                continue; // already on the current key
            } catch (const text::Error&) {
                c->close();
            }
            toChange.emplace_back(c, path);
        }
        // The update file is changed only once it has the shape the program gives it: otherwise
        // neither file is.
        for (const auto& [c, path] : toChange) {
            if (c != ADOconnection2)
                continue;
            c->open(path, keys.former, db::Connection::Mode::ReadOnly);
            const QString problem = updateShapeProblem(*c);
            c->close();
            if (!problem.isEmpty())
                throw text::Error(notAnUpdateFileMessage(path, problem), text::Error::Kind::File);
        }
        for (const auto& [c, path] : toChange)
            ChangeDatabasePassword(*c, path, keys.former, keys.current);
        s.setPasswordChanged();
    } catch (const text::Error& e) {
        ADOconnection1->close();
        ADOconnection2->close();
        keyChangeFailure = e;
    }
}

void TDataModule1::ChangeDatabasePassword(db::Connection& connection, const QString& path,
                                          const QString& former, const QString& current)
{
    connection.close();
    // Through a link, the file it leads to is replaced, in its own folder; the link stays.
    const QString file = sys::replaceableFile(path);
    const QString copy = sys::partFileFor(file);
    try {
        connection.open(file, former);
        connection.backupTo(copy, former);
        connection.close();
        connection.open(copy, former);
        // The copy is thrown away on any failure: it needs no journal, so the change rewrites
        // its pages in place and takes no more room than the copy itself.
        connection.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        connection.rekey(current);
        connection.close();
        // The engine may report a key change that the disk could not hold.
        connection.open(copy, current);
        const QString check = connection.integrityCheck();
        connection.close();
        if (check != QStringLiteral("ok"))
            throw sys::fileFailure(text::cannotWrite(), copy, sys::writeErrorIn(QFileInfo(copy).absolutePath()));
    } catch (...) {
        connection.close();
        QFile::remove(copy);
        throw;
    }
    sys::replaceFile(copy, file);
}

bool TDataModule1::TableExists(db::Connection& connection, const QString& tableName)
{
    try {
        return connection.isOpen() && connection.tableExists(tableName);
    } catch (const text::Error&) {
        return false;
    }
}

void TDataModule1::CreateHSPTableIfNotExists()
{
    try {
        if (!ADOconnection1->isOpen() || !ADOconnection2->isOpen())
            throw db::Error(QStringLiteral("قاعدتا البيانات غير مفتوحتين."));
        if (TableExists(*ADOconnection1, QStringLiteral("HSP")))
            return;
        db::Transaction tx(*ADOconnection1);
        for (const QString& sql : schema::createStatements(schema::table(QStringLiteral("HSP"))))
            ADOconnection1->exec(sql);
        tx.commit();
    } catch (const text::Error& e) {
        message(QString::fromUtf8("❌ خطأ أثناء إنشاء جدول HSP: ") + e.message());
    }
}

void TDataModule1::UpgradeSchema()
{
    const QString etab = QStringLiteral("Etablissement");
    const QString depense = QString::fromUtf8("Dépense");
    const std::vector<db::ColumnInfo> etabColumns = ADOconnection1->columns(etab);
    const db::ColumnInfo* codeOrd = findColumn(etabColumns, QStringLiteral("Code_Ord"));
    bool regionPresent = findColumn(etabColumns, QStringLiteral("Region")) != nullptr;
    const bool mondPresent =
        findColumn(ADOconnection1->columns(depense), QString::fromUtf8("N°_Mond")) != nullptr;

    if (!codeOrd) {
        ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(etab) + QStringLiteral(" ADD COLUMN ") +
                             q(QStringLiteral("Code_Ord")) + QStringLiteral(" VARCHAR(50)"));
    } else if (codeOrd->type == db::FieldType::Int32) {
        // The integer column becomes text of 50 with its values kept.
        rebuildEtablissement(etabColumns);
        regionPresent = true; // the rebuilt table has the declared shape
    }
    if (!regionPresent)
        ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(etab) + QStringLiteral(" ADD COLUMN ") +
                             q(QStringLiteral("Region")) + QStringLiteral(" VARCHAR(50)"));
    if (!mondPresent)
        ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(depense) + QStringLiteral(" ADD COLUMN ") +
                             q(QString::fromUtf8("N°_Mond")) + QStringLiteral(" INTEGER"));
    // Both rows of a cash/treasury transfer carry the number that ties them.
    for (const QString& operations : {QStringLiteral("Recette"), depense})
        if (!findColumn(ADOconnection1->columns(operations), QString::fromUtf8("N°_Trf")))
            ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(operations) + QStringLiteral(" ADD COLUMN ") +
                                 q(QString::fromUtf8("N°_Trf")) + QStringLiteral(" INTEGER"));
    // The transfer windows' source tick, kept apart from the execution's mark `check`.
    const QString articles = QStringLiteral("Article");
    if (ADOconnection1->tableExists(articles) &&
        !findColumn(ADOconnection1->columns(articles), QStringLiteral("Source_Trf")))
        ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(articles) + QStringLiteral(" ADD COLUMN ") +
                             q(QStringLiteral("Source_Trf")) + QStringLiteral(" BOOLEAN"));
    // The canteen's day rows gained their counts by meal and class, then the tariffs they were
    // saved at (empty on the days saved before, until the canteen's row upgrade prices them); the
    // postings of the days the class each member by the meal was counted in.
    for (const QString& canteen : {QStringLiteral("Efective"), QStringLiteral("table_com_jour")}) {
        if (!ADOconnection1->tableExists(canteen))
            continue;
        const std::vector<db::ColumnInfo> have = ADOconnection1->columns(canteen);
        for (const db::FieldDef& f : schema::table(canteen).fields)
            if (schema::addedAtStart(canteen, f.name) && !findColumn(have, f.name))
                ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(canteen) + QStringLiteral(" ADD COLUMN ") +
                                     q(f.name) +
                                     (f.type == db::FieldType::Currency ? QStringLiteral(" CURRENCY")
                                                                        : QStringLiteral(" INTEGER")));
    }
    // Tables that files of earlier versions lack: what each saved canteen day posted into the
    // month book, and the transfers' ties to their decisions (transfers recorded before them
    // keep the rules they had).
    for (const QString& name : {QStringLiteral("table_com_jour"), QStringLiteral("Transfert")}) {
        if (ADOconnection1->tableExists(name))
            continue;
        db::Transaction tx(*ADOconnection1);
        for (const QString& sql : schema::createStatements(schema::table(name)))
            ADOconnection1->exec(sql);
        tx.commit();
    }
    for (const std::function<void(db::Connection&)>& upgrade : rowUpgrades)
        upgrade(*ADOconnection1);
    migrateSignInPasswords();
}

// SQLite 3.15 has no DROP COLUMN: the table is made anew in the declared shape (Code_Ord as text
// of 50) plus any column the declaration does not know (of the program's type nearest its
// declared one), the rows are copied with Code_Ord as text, and the new table takes the old
// one's name with the declared indexes, all in one transaction.
void TDataModule1::rebuildEtablissement(const std::vector<db::ColumnInfo>& oldColumns)
{
    const QString name = QStringLiteral("Etablissement");
    const QString temp = QStringLiteral("Etablissement__rebuild");
    db::TableDef def = schema::storedOnly(schema::table(name));
    def.name = temp;
    def.indexes.clear();
    for (const db::ColumnInfo& c : oldColumns)
        if (!def.field(c.name)) {
            int size = 0;
            const db::FieldType t = db::typeFromDeclared(c.declaredType, false, &size);
            db::FieldDef f;
            f.name = c.name;
            f.type = t == db::FieldType::AutoInc ? db::FieldType::Int32 : t;
            f.size = size;
            def.fields.push_back(f);
        }

    QStringList targets, sources;
    for (const db::ColumnInfo& c : oldColumns) {
        const db::FieldDef* f = def.field(c.name);
        targets << q(f->name);
        if (f->name == QStringLiteral("Code_Ord"))
            sources << QStringLiteral("CAST(") + q(c.name) + QStringLiteral(" AS TEXT)");
        else
            sources << q(c.name);
    }

    // The table's indexes are the program's own, made from its declaration: nothing read from
    // the file is run.
    QStringList indexSql = schema::createStatements(schema::table(name));
    indexSql.removeFirst(); // the table itself is made below, under another name first

    db::Transaction tx(*ADOconnection1);
    for (const QString& sql : db::createTableSql(def))
        ADOconnection1->exec(sql);
    ADOconnection1->exec(QStringLiteral("INSERT INTO ") + q(temp) + QStringLiteral(" (") +
                         targets.join(u',') + QStringLiteral(") SELECT ") + sources.join(u',') +
                         QStringLiteral(" FROM ") + q(name));
    ADOconnection1->exec(QStringLiteral("DROP TABLE ") + q(name));
    ADOconnection1->exec(QStringLiteral("ALTER TABLE ") + q(temp) + QStringLiteral(" RENAME TO ") + q(name));
    for (const QString& sql : indexSql)
        ADOconnection1->exec(sql);
    tx.commit();
}

// A sign-in password stored in clear by an earlier version becomes its salted hash.
void TDataModule1::migrateSignInPasswords()
{
    const QString table = QStringLiteral("mot_passe");
    if (!ADOconnection1->tableExists(table))
        return; // its table object reports the missing table when it opens
    const QString current = QStringLiteral("Encien_m_p");
    const QString copy = QStringLiteral("Nouv_m_p");
    struct Row
    {
        qint64 rowid;
        db::Value current, copy;
    };
    std::vector<Row> rows;
    {
        db::Statement st(*ADOconnection1, QStringLiteral("SELECT rowid, ") + q(current) + u',' + q(copy) +
                                              QStringLiteral(" FROM ") + q(table));
        while (st.step())
            rows.push_back({st.int64(0), st.value(1), st.value(2)});
    }
    auto needsHash = [](const db::Value& v) { return !db::isNull(v) && !passwords::isHash(db::toText(v)); };
    db::Transaction tx(*ADOconnection1);
    for (const Row& r : rows) {
        if (!needsHash(r.current) && !needsHash(r.copy))
            continue;
        db::Value newCurrent = r.current, newCopy = r.copy;
        if (needsHash(r.current))
            newCurrent = passwords::hash(db::toText(r.current));
        if (needsHash(r.copy))
            newCopy = db::toText(r.copy) == db::toText(r.current) ? newCurrent
                                                                  : passwords::hash(db::toText(r.copy));
        db::Statement up(*ADOconnection1, QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") +
                                              q(current) + QStringLiteral(" = ?, ") + q(copy) +
                                              QStringLiteral(" = ? WHERE rowid = ?"));
        up.bind(1, newCurrent).bind(2, newCopy).bind(3, r.rowid);
        up.exec();
    }
    tx.commit();
}

void TDataModule1::openTables(db::Connection* connection)
{
    for (db::TableObject* t : components)
        if (t->connection() == connection && !t->TableName().isEmpty())
            openTableObject(*t);
}

void TDataModule1::openTableObject(db::TableObject& t)
{
    if (t.Active())
        return; // an earlier object's handler may already have opened it
    QString cause;
    try {
        t.Open();
        return;
    } catch (const text::Error& e) {
        cause = e.message();
    } catch (const std::exception& e) {
        cause = QString::fromUtf8(e.what());
    }
    message(tableNotOpenedMessage(t.objectName(), cause));
}

void TDataModule1::OpenTablesLedgora()
{
    openTables(ADOconnection1);
}
void TDataModule1::OpenTablesLedgoraAmj()
{
    openTables(ADOconnection2);
}

} // namespace coredata
