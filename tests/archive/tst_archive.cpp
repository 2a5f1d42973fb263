// The archive jobs on disk: names, archive copies, restore with its safety copy, restart.
#include "ArchiveFixture.h"
#include "archive/ArchiveJobs.h"
#include "core/data/ProgramSettings.h"
#include "archive/QasrelStart.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Paths.h"
#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Statement.h"
#include "platform/text/Error.h"
#include "tests/common/FolderBytes.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"
#include "tests/common/ProgramFolder.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace arshivo;
using fixture::kKeys;
using testfiles::everyFile;

Q_DECLARE_METATYPE(arshivo::RestoreResult)

// Every entry of a folder, hidden ones included, by name.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The files of a folder, hidden ones included, but for the lock that a restore holds the
// program folder with (it stays there, empty when nobody holds it).
QStringList filesIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeOne(sys::FolderLock::fileName());
    return files;
}

// The temporary files of copies in a folder.
QStringList partsIn(const QString& folder)
{
    QStringList out;
    for (const QString& name : entries(folder))
        if (sys::isPartFileName(name))
            out << name;
    return out;
}

// The journal mode a database file says it is in ("delete", "wal").
QString journalModeOf(const QString& path, const QString& key)
{
    db::Connection c;
    c.open(path, key, db::Connection::Mode::ReadOnly);
    db::Statement st(c, u"PRAGMA journal_mode"_s);
    return st.step() ? st.textValue(0) : QString();
}

// A table of the program in its declared shape (stored columns only), for a test to change.
db::TableDef shapeOf(const QString& table)
{
    return coredata::schema::storedOnly(coredata::schema::table(table));
}

class TstArchive : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString program() const { return dir->path(); }
    QString working() const { return workingDatabasePath(program()); }
    QString archived(const QString& name) const { return QDir(archiveFolderPath(program())).filePath(name); }
    // An archive copy of this program, protected with the current key.
    QString makeArchive(const QString& name, const QString& mark)
    {
        QDir().mkpath(archiveFolderPath(program()));
        fixture::makeDatabase(archived(name), kKeys.current, mark);
        return archived(name);
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        fixture::makeDatabase(working(), kKeys.current, u"working"_s);
    }
    void cleanup() { dir.reset(); }

    void names_data();
    void names();

    void archiveCopiesAndReplaces();
    void archiveAfterACrash();
    void archiveRefusals_data();
    void archiveRefusals();
    void archiveWhileAnotherProgramWrites();

    void everyRestoreKeepsWhatItReplaces();
    void restoreAcceptsFormerKey();
    void restoreRefusals_data();
    void restoreRefusals();
    void restoresWholeDatabasesOfThisProgram_data();
    void restoresWholeDatabasesOfThisProgram();
    void earlierShapeRestoredThenUpgraded();
    void journalNamedFilesBesideCopies();
    void workingDatabaseNotAFile_data();
    void workingDatabaseNotAFile();
    void linkedWorkingDatabaseReplacedWhereItIs();
    void restoreUnderAHostileLock_data();
    void restoreUnderAHostileLock();
    void restoreKilledAtEveryChange_data();
    void restoreKilledAtEveryChange();
    void restoreRemovesLeftoverJournal();
    void restoresAFileOfAnEarlierVersion();
    void restoreWithoutWorkingDatabase();
    void restoreWhenSafetyCopyCannotBeMade();
    void restoreOnAFullDisk_data();
    void restoreOnAFullDisk();
    void restoreFailureLeavesWorkingDatabase();
    void createdFilesAreOwnerOnly();
    void survivesKills_data();
    void survivesKills();
    void staleCopiesRemoved();
    void noCleaningWhileACopyRuns();
    void copiesClearTheirFolderFirst();

    void startQasrelWithoutShell();
    void startQasrelMissing();
};

void TstArchive::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fileName");
    const int ok = int(NameStatus::Accepted), empty = int(NameStatus::Empty),
              refused = int(NameStatus::Refused), reserved = int(NameStatus::Reserved),
              journal = int(NameStatus::JournalName), unseen = int(NameStatus::Unseen),
              hidden = int(NameStatus::Hidden), tooLong = int(NameStatus::TooLong);
    // Every archive ends in ".mdb", the files the restore's dialog lists.
    QTest::newRow("no extension") << u"fin_2024"_s << ok << u"fin_2024.mdb"_s;
    QTest::newRow("other extension") << u"fin.2024"_s << ok << u"fin.2024.mdb"_s;
    QTest::newRow("a date") << u"15.12.2026"_s << ok << u"15.12.2026.mdb"_s;
    QTest::newRow("default") << u"Ledgora.mdb"_s << ok << u"Ledgora.mdb"_s;
    QTest::newRow("extension in capitals") << u"FIN.MDB"_s << ok << u"FIN.MDB"_s;
    QTest::newRow("blanks kept") << u" أرشيف 2024 "_s << ok << u" أرشيف 2024 .mdb"_s;
    QTest::newRow("a blank after the extension") << u"fin.mdb "_s << ok << u"fin.mdb .mdb"_s;
    QTest::newRow("dots inside") << u"a..b"_s << ok << u"a..b.mdb"_s;
    QTest::newRow("empty") << QString() << empty << QString();
    QTest::newRow("blanks only") << u"   "_s << empty << QString();
    QTest::newRow("slash") << u"sub/x.mdb"_s << refused << QString();
    QTest::newRow("backslash") << u"sub\\x.mdb"_s << refused << QString();
    QTest::newRow("parent") << u"../Ledgora.mdb"_s << refused << QString();
    QTest::newRow("dot dot") << u".."_s << refused << QString();
    QTest::newRow("absolute") << u"/tmp/x.mdb"_s << refused << QString();
    // Names that show as other names.
    QTest::newRow("control") << u"a\tb.mdb"_s << unseen << QString();
    QTest::newRow("right-to-left override") << u"fin\u202Ebdm.exe"_s << unseen << QString();
    QTest::newRow("right-to-left mark") << u"أرشيف\u200F2024"_s << unseen << QString();
    QTest::newRow("line separator") << u"fin\u20282024"_s << unseen << QString();
    // Hidden files, which the dialog does not list.
    QTest::newRow("a copy's temporary name") << u".fin.mdb.part"_s << hidden << QString();
    QTest::newRow("hidden") << u".fin.mdb"_s << hidden << QString();
    QTest::newRow("hidden, no extension") << u".hidden"_s << hidden << QString();
    QTest::newRow("a dot before the extension") << u"..mdb"_s << hidden << QString();
    QTest::newRow("safety copy") << u"Ledgora_Actuelle.mdb"_s << reserved << u"Ledgora_Actuelle.mdb"_s;
    QTest::newRow("safety copy bare") << u"Ledgora_Actuelle"_s << reserved << u"Ledgora_Actuelle.mdb"_s;
    QTest::newRow("safety copy case") << u"ledgora_actuelle.MDB"_s << reserved << u"ledgora_actuelle.MDB"_s;
    QTest::newRow("a kept copy") << u"Ledgora_Actuelle_2026-12-15_14-30-05.mdb"_s << reserved
                                 << u"Ledgora_Actuelle_2026-12-15_14-30-05.mdb"_s;
    // The engine would take such a file for the journal of the archive of the shorter name.
    QTest::newRow("a journal's name") << u"first.mdb-journal"_s << journal << QString();
    QTest::newRow("a write-ahead log's name") << u"Ledgora_Actuelle.mdb-wal"_s << journal << QString();
    QTest::newRow("a shared memory's name, in capitals") << u"fin.MDB-SHM"_s << journal << QString();
    QTest::newRow("the word alone") << u"notes-wal"_s << ok << u"notes-wal.mdb"_s;
    // A name of the disk holds 255 bytes: "." + name + ".part-journal" must fit.
    QTest::newRow("241 bytes") << QString(237, u'a') << ok << QString(237, u'a') + u".mdb"_s;
    QTest::newRow("241 bytes, the extension typed") << QString(237, u'a') + u".mdb"_s << ok << QString(237, u'a') + u".mdb"_s;
    QTest::newRow("242 bytes") << QString(238, u'a') << tooLong << QString();
    QTest::newRow("240 bytes in Arabic") << QString(118, QChar(0x0623)) << ok << QString(118, QChar(0x0623)) + u".mdb"_s;
    QTest::newRow("242 bytes in Arabic") << QString(119, QChar(0x0623)) << tooLong << QString();
    QTest::newRow("255 bytes") << QString(251, u'a') + u".mdb"_s << tooLong << QString();
}

void TstArchive::names()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, fileName);
    const ArchiveName name = checkArchiveName(typed);
    QCOMPARE(int(name.status), status);
    if (name.status == NameStatus::Accepted || name.status == NameStatus::Reserved)
        QCOMPARE(name.fileName, fileName);
    // The names of the copies restores keep are of that kind, one second or a later one alike.
    const QDateTime when(QDate(2026, 12, 15), QTime(14, 30, 5));
    QCOMPARE(keptCopyName(when), u"Ledgora_Actuelle_2026-12-15_14-30-05.mdb"_s);
    QCOMPARE(keptCopyName(when, 2), u"Ledgora_Actuelle_2026-12-15_14-30-05_2.mdb"_s);
    QCOMPARE(checkArchiveName(keptCopyName(when, 2)).status, NameStatus::Reserved);
}

void TstArchive::archiveCopiesAndReplaces()
{
    QVERIFY(!QFileInfo::exists(archiveFolderPath(program())));
    const QByteArray working_ = fixture::bytesOf(working());
    archiveDatabase(program(), u"fin_2024.mdb"_s, kKeys);
    QCOMPARE(fixture::markOf(archived(u"fin_2024.mdb"_s), kKeys.current), u"working"_s);
    QCOMPARE(fixture::integrityOf(archived(u"fin_2024.mdb"_s), kKeys.current), u"ok"_s);
    QCOMPARE(fixture::bytesOf(working()), working_); // a settled database is only read

    // The same name again replaces the first copy without a question.
    QFile::remove(working());
    fixture::makeDatabase(working(), kKeys.current, u"later"_s);
    archiveDatabase(program(), u"fin_2024.mdb"_s, kKeys);
    QCOMPARE(fixture::markOf(archived(u"fin_2024.mdb"_s), kKeys.current), u"later"_s);
    QCOMPARE(QDir(archiveFolderPath(program())).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"fin_2024.mdb"_s});
}

void TstArchive::archiveAfterACrash()
{
    // What a crash before a commit leaves: a journal whose header was never written. The
    // archive is made at once, and the journal is gone, cleared by the database engine.
    fixture::writeBytes(working() + u"-journal"_s, QByteArray(512, '\0'));
    archiveDatabase(program(), u"after.mdb"_s, kKeys);
    QCOMPARE(fixture::markOf(archived(u"after.mdb"_s), kKeys.current), u"working"_s);
    QVERIFY(!QFileInfo::exists(working() + u"-journal"_s));
    QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
}

void TstArchive::archiveRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::newRow("working database damaged") << u"damaged"_s << u"x.mdb"_s;
    QTest::newRow("a folder under the name of its journal") << u"journal-folder"_s << u"x.mdb"_s;
    QTest::newRow("archive folder is a file") << u"folder-file"_s << u"x.mdb"_s;
    QTest::newRow("name leaves the folder") << QString() << u"../x.mdb"_s;
    QTest::newRow("safety copy name") << QString() << u"Ledgora_Actuelle.mdb"_s;
}

void TstArchive::archiveRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, name);
    if (setup == u"damaged"_s)
        fixture::writeBytes(working(), fixture::bytesOf(working()).left(4096) + QByteArray(8192, 'x'));
    else if (setup == u"folder-file"_s)
        fixture::writeBytes(archiveFolderPath(program()), "not a folder");
    else if (setup == u"journal-folder"_s)
        QVERIFY(QDir().mkpath(working() + u"-journal"_s));
    const QByteArray before = fixture::bytesOf(working());

    QString told;
    try {
        archiveDatabase(program(), name, kKeys);
    } catch (const text::Error& e) {
        told = e.message();
    }
    QVERIFY(!told.isEmpty());
    // In the program's words, naming what stands in the way.
    QCOMPARE(giventexts::latinWords(told), QStringList());
    if (setup == u"journal-folder"_s)
        QCOMPARE(told, given(u"databaseBesideNotAFile"_s, working(), given(u"entryFolder"_s), u"Ledgora.mdb-journal"_s));
    QCOMPARE(fixture::bytesOf(working()), before);
    QVERIFY(!QFileInfo::exists(QDir(program()).filePath(u"x.mdb"_s)));
    QVERIFY(!QFileInfo(archiveFolderPath(program())).isDir() || QDir(archiveFolderPath(program())).isEmpty());
}

// Another program inside a write: the archive waits for it, then says the database is busy (not
// that the key is wrong or the file damaged) and writes nothing; once the write is over it is made.
void TstArchive::archiveWhileAnotherProgramWrites()
{
    db::Connection writer;
    writer.open(working(), kKeys.current);
    writer.exec(u"BEGIN EXCLUSIVE"_s);
    writer.exec(u"INSERT INTO \"Stock\" (\"Désignation\") VALUES ('being written')"_s);

    QString told;
    bool busy = false;
    try {
        archiveDatabase(program(), u"during.mdb"_s, kKeys);
    } catch (const db::Error& e) {
        told = e.message();
        busy = e.isBusy();
    }
    QVERIFY(busy);
    QCOMPARE(told.section(u'\n', 0, 0),
             u"قاعدة البيانات مشغولة: برنامج آخر يكتب فيها الآن. انتظر لحظة ثم أعد المحاولة."_s);
    QVERIFY(!QFileInfo::exists(archived(u"during.mdb"_s)));
    QCOMPARE(partsIn(archiveFolderPath(program())), QStringList());

    writer.exec(u"COMMIT"_s);
    writer.close();
    archiveDatabase(program(), u"during.mdb"_s, kKeys);
    QCOMPARE(fixture::integrityOf(archived(u"during.mdb"_s), kKeys.current), u"ok"_s);
    QCOMPARE(fixture::markOf(archived(u"during.mdb"_s), kKeys.current), u"working"_s);
}

// A bursar restores archive A, works a week, then restores B (or A again by mistake): the week
// is in a copy of its own, beside the first safety copy, which stays as it was. Each copy opens
// with the program's key and is one of the archive folder's ".mdb" files, which Qasrel's restore
// window lists.
void TstArchive::everyRestoreKeepsWhatItReplaces()
{
    const QString first = makeArchive(u"first.mdb"_s, u"first"_s);
    const QString second = makeArchive(u"second.mdb"_s, u"second"_s);
    const QRegularExpression dated(u"^Ledgora_Actuelle_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.mdb$"_s);
    const auto weekRows = [](const QString& path) {
        db::Connection c;
        c.open(path, kKeys.current, db::Connection::Mode::ReadOnly);
        db::Statement st(c, u"SELECT count(*) FROM \"Stock\" WHERE \"Désignation\" LIKE 'week %'"_s);
        return st.step() ? st.int64(0) : -1;
    };

    QString why, kept;
    QCOMPARE(restoreDatabase(program(), first, kKeys, &why, &kept), RestoreResult::Restored);
    QCOMPARE(kept, safetyCopyName());
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"first"_s);
    QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"working"_s);
    const QByteArray safety = fixture::bytesOf(safetyCopyPath(program()));

    fixture::runSql(working(), kKeys.current,
                    u"INSERT INTO \"Stock\" (\"Désignation\") VALUES ('week 1'), ('week 2'), ('week 3')"_s);
    QCOMPARE(restoreDatabase(program(), second, kKeys, &why, &kept), RestoreResult::Restored);
    QVERIFY2(dated.match(kept).hasMatch(), qPrintable(kept));
    const QString week = archived(kept);
    QCOMPARE(fixture::integrityOf(week, kKeys.current), u"ok"_s);
    QCOMPARE(fixture::markOf(week, kKeys.current), u"first"_s);
    QCOMPARE(weekRows(week), 3);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"second"_s);
    QCOMPARE(fixture::bytesOf(safetyCopyPath(program())), safety);

    // Restoring the safety copy itself puts back the database from before the first restore,
    // and keeps the one it replaces too.
    const QString weekName = kept;
    QCOMPARE(restoreDatabase(program(), safetyCopyPath(program()), kKeys, &why, &kept), RestoreResult::Restored);
    QVERIFY2(dated.match(kept).hasMatch() && kept != weekName, qPrintable(kept));
    QCOMPARE(fixture::markOf(archived(kept), kKeys.current), u"second"_s);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
    QCOMPARE(fixture::bytesOf(safetyCopyPath(program())), safety);
    QCOMPARE(weekRows(week), 3);

    QStringList listed = QDir(archiveFolderPath(program())).entryList({u"*.mdb"_s}, QDir::Files);
    QStringList expected{u"first.mdb"_s, u"second.mdb"_s, safetyCopyName(), weekName, kept};
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
    QCOMPARE(filesIn(program()), QStringList{workingDatabaseName()});
}

void TstArchive::restoreAcceptsFormerKey()
{
    // Characters that mean something in a database address are plain in a file name.
    const QString name = u"قديم #1?%20&mode=rw.mdb"_s;
    QDir().mkpath(archiveFolderPath(program()));
    fixture::makeDatabase(archived(name), kKeys.former, u"old"_s);
    const QByteArray archive = fixture::bytesOf(archived(name));
    QCOMPARE(restoreDatabase(program(), archived(name), kKeys), RestoreResult::Restored);
    // Put in place on the current key, the only one Qasrel opens its database with; the
    // archive itself is left as it was.
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"old"_s);
    QCOMPARE(fixture::markOf(working(), kKeys.former), QString());
    QCOMPARE(fixture::bytesOf(archived(name)), archive);
}

// Hostile or broken archives: each is refused with its cause named, and every file, the
// working database, the archive itself and the archive folder included, is as it was, byte for
// byte; nothing is made beside the archive.
void TstArchive::restoreRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<RestoreResult>("result");
    QTest::addColumn<QString>("cause"); // "damaged": the engine's words follow the program's
    const RestoreResult refused = RestoreResult::Refused;
    const QString chosen = u"Archive/chosen.mdb"_s; // the program folder is put in front below
    const QString noKey = given(u"archiveNotOpenedByKey"_s);
    QTest::newRow("missing file") << u"missing"_s << RestoreResult::Missing << QString();
    QTest::newRow("not a database") << u"text"_s << refused << noKey;
    QTest::newRow("empty file") << u"empty"_s << refused << given(u"databaseFileEmpty"_s, chosen);
    QTest::newRow("unprotected database") << u"plain"_s << refused << noKey;
    QTest::newRow("another key") << u"other-key"_s << refused << noKey;
    QTest::newRow("one table missing") << u"missing-table"_s << refused << given(u"archiveMissingTable"_s, u"IRG"_s);
    QTest::newRow("a trigger") << u"trigger"_s << refused << given(u"archiveTrigger"_s, u"wipe"_s);
    QTest::newRow("a view") << u"view"_s << refused << given(u"archiveView"_s, u"totals"_s);
    QTest::newRow("a table of its own") << u"extra-table"_s << refused << given(u"archiveExtraTable"_s, u"Notes"_s);
    QTest::newRow("a column missing") << u"missing-column"_s << refused
                                      << given(u"archiveMissingColumn"_s, u"Recette"_s, u"Montant"_s);
    QTest::newRow("a column of its own") << u"extra-column"_s << refused
                                         << given(u"archiveExtraColumn"_s, u"Recette"_s, u"Bonus"_s);
    QTest::newRow("a column of another type") << u"column-type"_s << refused
                                              << given(u"archiveColumnType"_s, u"Recette"_s, u"Montant"_s, u"VARCHAR(20)"_s);
    QTest::newRow("a constraint") << u"check"_s << refused << given(u"archiveDefinition"_s, u"Recette"_s, u"CHECK"_s);
    QTest::newRow("a default of its own") << u"default"_s << refused
                                          << given(u"archiveDefinition"_s, u"Recette"_s, u"DEFAULT 1000 (Montant)"_s);
    QTest::newRow("a unique index") << u"unique"_s << refused << given(u"archiveIndex"_s, u"one"_s, u"Recette"_s);
    QTest::newRow("noise in the middle") << u"noise"_s << refused << u"damaged"_s;
    // Its schema's pages gone, no key opens what is left.
    QTest::newRow("truncated") << u"truncated"_s << refused << noKey;
    QTest::newRow("archive with its journal")
        << u"journal"_s << refused << given(u"unfinishedCopy"_s, chosen, u"chosen.mdb-journal"_s);
    QTest::newRow("archive with a file named as its write-ahead log")
        << u"wal-named"_s << refused << given(u"unfinishedCopy"_s, chosen, u"chosen.mdb-wal"_s);
    QTest::newRow("a fifo") << u"fifo"_s << refused << given(u"failureNotAFile"_s) + u'\n' + chosen;
    QTest::newRow("a folder") << u"folder"_s << refused << given(u"failureNotAFile"_s) + u'\n' + chosen;
    QTest::newRow("the working file itself") << u"working"_s << refused << given(u"archiveSameFile"_s);
    QTest::newRow("the working file by a link") << u"link"_s << refused << given(u"archiveSameFile"_s);
}

void TstArchive::restoreRefusals()
{
    QFETCH(QString, kind);
    QFETCH(RestoreResult, result);
    QFETCH(QString, cause);
    cause.replace(u"Archive/chosen.mdb"_s, archived(u"chosen.mdb"_s));
    QDir().mkpath(archiveFolderPath(program()));
    QString chosen = archived(u"chosen.mdb"_s);
    const auto ours = [&] { fixture::makeDatabase(chosen, kKeys.current, u"x"_s); };
    const auto recette = [&](const QString& from, const QString& to) {
        ours();
        QString ddl = db::createTableSql(shapeOf(u"Recette"_s)).first();
        QVERIFY(ddl.contains(from));
        fixture::runSql(chosen, kKeys.current, u"DROP TABLE \"Recette\"; "_s + ddl.replace(from, to));
    };
    if (kind == u"text"_s)
        fixture::writeBytes(chosen, "Ceci n'est pas une base de données.");
    else if (kind == u"empty"_s)
        fixture::writeBytes(chosen, {});
    else if (kind == u"plain"_s)
        fixture::makeDatabase(chosen, QString(), u"plain"_s);
    else if (kind == u"other-key"_s)
        fixture::makeDatabase(chosen, u"someone-else"_s, u"other"_s);
    else if (kind == u"missing-table"_s) {
        ours();
        fixture::dropTable(chosen, kKeys.current, u"IRG"_s);
    } else if (kind == u"trigger"_s) {
        ours();
        fixture::runSql(chosen, kKeys.current,
                        u"CREATE TRIGGER \"wipe\" AFTER INSERT ON \"Recette\" BEGIN DELETE FROM \"Dépense\"; "
                        u"UPDATE \"Etablissement\" SET \"Nom\" = 'x'; END"_s);
    } else if (kind == u"view"_s) {
        ours();
        fixture::runSql(chosen, kKeys.current, u"CREATE VIEW \"totals\" AS SELECT sum(\"Montant\") FROM \"Recette\""_s);
    } else if (kind == u"extra-table"_s) {
        ours();
        fixture::runSql(chosen, kKeys.current, u"CREATE TABLE \"Notes\" (\"x\" TEXT)"_s);
    } else if (kind == u"missing-column"_s) {
        ours();
        db::TableDef shape = shapeOf(u"Recette"_s);
        std::erase_if(shape.fields, [](const db::FieldDef& f) { return f.name == u"Montant"_s; });
        fixture::replaceTable(chosen, kKeys.current, shape);
    } else if (kind == u"extra-column"_s) {
        ours();
        fixture::runSql(chosen, kKeys.current, u"ALTER TABLE \"Recette\" ADD COLUMN \"Bonus\" DOUBLE"_s);
    } else if (kind == u"column-type"_s)
        recette(u"\"Montant\" DOUBLE"_s, u"\"Montant\" VARCHAR(20)"_s);
    else if (kind == u"check"_s)
        recette(u"\"Montant\" DOUBLE"_s, u"\"Montant\" DOUBLE CHECK (\"Montant\" < 100)"_s);
    else if (kind == u"default"_s)
        recette(u"\"Montant\" DOUBLE"_s, u"\"Montant\" DOUBLE DEFAULT 1000"_s);
    else if (kind == u"unique"_s) {
        ours();
        fixture::runSql(chosen, kKeys.current, u"CREATE UNIQUE INDEX \"one\" ON \"Recette\" (\"Montant\")"_s);
    } else if (kind == u"noise"_s || kind == u"truncated"_s) {
        fixture::makeDatabase(chosen, kKeys.current, u"x"_s, true, 3000);
        QByteArray bytes = fixture::bytesOf(chosen);
        QVERIFY(bytes.size() > 64 * 1024);
        if (kind == u"noise"_s)
            bytes.replace(bytes.size() / 2, 16 * 1024, QByteArray(16 * 1024, '\x5a'));
        else
            bytes.truncate(bytes.size() * 2 / 3);
        fixture::writeBytes(chosen, bytes);
    } else if (kind == u"journal"_s) {
        ours();
        fixture::writeBytes(chosen + u"-journal"_s, "hot");
    } else if (kind == u"wal-named"_s) {
        ours();
        fixture::makeDatabase(chosen + u"-wal"_s, kKeys.current, u"archived under that name"_s);
    } else if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(chosen));
    else if (kind == u"working"_s)
        chosen = working();
    else if (kind == u"link"_s)
        QVERIFY(QFile::link(working(), chosen));
    if (kind == u"working"_s || kind == u"link"_s)
        cause = given(u"archiveSameFile"_s);
    const auto before = everyFile(program());

    QString why;
    QCOMPARE(restoreDatabase(program(), chosen, kKeys, &why), result);
    if (cause == u"damaged"_s)
        QVERIFY2(why.startsWith(given(u"archiveDamaged"_s, QString())), qPrintable(why));
    else
        QCOMPARE(why, cause);
    QCOMPARE(everyFile(program()), before);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
}

// Whole databases of this program, in the shapes it may meet: restored, and the archive left as
// it was with nothing beside it, so that it restores again.
void TstArchive::restoresWholeDatabasesOfThisProgram_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("write-ahead-log mode") << u"wal"_s;
    QTest::newRow("an index that only orders") << u"index"_s;
    QTest::newRow("the engine's statistics") << u"analyze"_s;
    QTest::newRow("Code_Ord of the earliest files, an integer") << u"code-ord"_s;
}

void TstArchive::restoresWholeDatabasesOfThisProgram()
{
    QFETCH(QString, kind);
    const QString chosen = makeArchive(u"chosen.mdb"_s, u"chosen"_s);
    if (kind == u"wal"_s)
        fixture::runSql(chosen, kKeys.current, u"PRAGMA journal_mode=WAL"_s);
    else if (kind == u"index"_s)
        fixture::runSql(chosen, kKeys.current, u"CREATE INDEX \"by amount\" ON \"Recette\" (\"Montant\")"_s);
    else if (kind == u"analyze"_s)
        fixture::runSql(chosen, kKeys.current, u"ANALYZE"_s);
    else if (kind == u"code-ord"_s) {
        db::TableDef shape = shapeOf(u"Etablissement"_s);
        for (db::FieldDef& f : shape.fields)
            if (f.name == u"Code_Ord"_s)
                f.type = db::FieldType::Int32;
        fixture::replaceTable(chosen, kKeys.current, shape);
        fixture::runSql(chosen, kKeys.current, u"INSERT INTO \"Etablissement\" (\"Nom\") VALUES ('chosen')"_s);
    }
    QCOMPARE(QDir(archiveFolderPath(program())).entryList(QDir::Files | QDir::Hidden), QStringList{u"chosen.mdb"_s});
    const QByteArray archive = fixture::bytesOf(chosen);

    for (int time = 1; time <= 2; ++time) {
        QString why;
        QCOMPARE(restoreDatabase(program(), chosen, kKeys, &why), RestoreResult::Restored);
        QCOMPARE(why, QString());
        QCOMPARE(fixture::markOf(working(), kKeys.current), u"chosen"_s);
        QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
        // One file, as the program keeps its database.
        QCOMPARE(journalModeOf(working(), kKeys.current), u"delete"_s);
        QCOMPARE(fixture::bytesOf(chosen), archive);
        QVERIFY(!QFileInfo::exists(chosen + u"-wal"_s));
        QVERIFY(!QFileInfo::exists(chosen + u"-shm"_s));
    }
}

// A file of an earlier version (without the tables and columns the start makes) is restored, and
// the start brings it to the program's shape: every table object opens.
void TstArchive::earlierShapeRestoredThenUpgraded()
{
    QFile::remove(working());
    testdata::copyProgramFiles(program());
    const DatabaseKeys keys = coredata::ProgramSettings(program()).databaseKeys();
    const QString chosen = archived(u"2019.mdb"_s);
    QDir().mkpath(archiveFolderPath(program()));
    QVERIFY(QFile::copy(working(), chosen));
    for (const QString& table : {u"HSP"_s, u"table_com_jour"_s, u"Transfert"_s})
        fixture::dropTable(chosen, keys.current, table);
    for (const QString& table : {u"Etablissement"_s, u"Recette"_s, u"Dépense"_s, u"Efective"_s, u"Article"_s}) {
        db::TableDef shape = shapeOf(table);
        std::erase_if(shape.fields, [&table](const db::FieldDef& f) { return coredata::schema::addedAtStart(table, f.name); });
        QVERIFY(shape.fields.size() < shapeOf(table).fields.size());
        std::erase_if(shape.indexes, [&shape](const db::IndexDef& index) {
            return std::any_of(index.columns.cbegin(), index.columns.cend(),
                               [&shape](const QString& c) { return !shape.field(c); });
        });
        fixture::replaceTable(chosen, keys.current, shape);
    }
    fixture::runSql(chosen, keys.current, u"INSERT INTO \"Etablissement\" (\"Nom\") VALUES ('2019')"_s);

    QString why;
    const RestoreResult result = restoreDatabase(program(), chosen, keys, &why);
    QCOMPARE(why, QString());
    QCOMPARE(result, RestoreResult::Restored);
    coredata::TDataModule1 data(program());
    QStringList errors;
    data.showError = [&errors](const text::Error& e) { errors << e.message(); };
    data.notify = [&errors](const QString& m) { errors << m; };
    data.DataModuleCreate();
    QCOMPARE(errors, QStringList());
    QVERIFY(data.startCompleted());
    QCOMPARE(fixture::markOf(working(), keys.current), u"2019"_s);
}

// Files that an earlier version let be made under journal names (an archive named
// "Ledgora_Actuelle.mdb-journal"): the safety copy never goes beside one, and an archive whose
// write-ahead log name is taken is refused with that named (above), not as damaged.
void TstArchive::journalNamedFilesBesideCopies()
{
    const QString chosen = makeArchive(u"chosen.mdb"_s, u"chosen"_s);
    fixture::makeDatabase(safetyCopyPath(program()) + u"-journal"_s, kKeys.current, u"named so"_s);
    QString why, kept;
    QCOMPARE(restoreDatabase(program(), chosen, kKeys, &why, &kept), RestoreResult::Restored);
    QVERIFY(kept != safetyCopyName());
    QCOMPARE(fixture::markOf(archived(kept), kKeys.current), u"working"_s);
    QVERIFY(!QFileInfo::exists(safetyCopyPath(program())));
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"chosen"_s);
}

// Ledgora.mdb that is no file (a fifo would hold the restore for ever, with the folder locked):
// refused at once, nothing touched.
void TstArchive::workingDatabaseNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a fifo") << u"fifo"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("a link to nothing") << u"dangling"_s;
}

void TstArchive::workingDatabaseNotAFile()
{
    QFETCH(QString, kind);
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    QFile::remove(working());
    QString cause = given(u"failureNotAFile"_s) + u'\n' + working();
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(working()).constData(), 0600), 0);
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(working()));
    else {
        const QString gone = QDir(program()).filePath(u"elsewhere/Ledgora.mdb"_s);
        QVERIFY(QFile::link(gone, working()));
        cause = given(u"danglingLink"_s, working(), gone);
    }
    const auto before = everyFile(program());
    QString why;
    QCOMPARE(restoreDatabase(program(), chosen, kKeys, &why), RestoreResult::NotDone);
    QCOMPARE(why, cause);
    QCOMPARE(everyFile(program()), before);
}

// Ledgora.mdb as a link to a file in another folder (where the program works every day, and
// where the engine keeps its journal): the restore replaces that file, in its own folder, and
// the link stays; the safety copy holds what it held.
void TstArchive::linkedWorkingDatabaseReplacedWhereItIs()
{
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    const QString elsewhere = QDir(program()).filePath(u"disk/real.mdb"_s);
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    QVERIFY(QFile::rename(working(), elsewhere));
    QVERIFY(QFile::link(elsewhere, working()));

    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QVERIFY(QFileInfo(working()).isSymLink());
    QCOMPARE(QFileInfo(working()).symLinkTarget(), elsewhere);
    QCOMPARE(fixture::markOf(elsewhere, kKeys.current), u"good"_s);
    QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"working"_s);
    QCOMPARE(QDir(QFileInfo(elsewhere).path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"real.mdb"_s});
    QCOMPARE(partsIn(program()), QStringList());
}

// The folder's lock file turned against the data: the restore is refused before it reads or
// writes anything, and no file changes (the database a link or a hard link leads to included).
void TstArchive::restoreUnderAHostileLock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a link to the database") << u"link"_s << u"lockLink"_s;
    QTest::newRow("a hard link to the database") << u"hard"_s << u"lockHardLink"_s;
    QTest::newRow("a fifo") << u"fifo"_s << u"lockNotAFile"_s;
}

void TstArchive::restoreUnderAHostileLock()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    const QString lock = QDir(program()).filePath(sys::FolderLock::fileName());
    if (kind == u"link"_s)
        QVERIFY(QFile::link(working(), lock));
    else if (kind == u"hard"_s)
        QCOMPARE(::link(QFile::encodeName(working()).constData(), QFile::encodeName(lock).constData()), 0);
    else
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    const auto before = everyFile(program());
    const QByteArray database = fixture::bytesOf(working());
    QString why;
    QCOMPARE(restoreDatabase(program(), chosen, kKeys, &why), RestoreResult::NotDone);
    QCOMPARE(why, given(refusal, lock));
    QCOMPARE(everyFile(program()), before);
    QCOMPARE(fixture::bytesOf(working()), database);
    QVERIFY(!QFileInfo::exists(safetyCopyPath(program())));
}

// A file of an earlier version lacks the tables that the program makes at start when they are
// missing: it is a database of the program all the same.
void TstArchive::restoresAFileOfAnEarlierVersion()
{
    const QString chosen = makeArchive(u"earlier.mdb"_s, u"earlier"_s);
    for (const QString& table : {u"HSP"_s, u"table_com_jour"_s, u"Transfert"_s})
        fixture::dropTable(chosen, kKeys.current, table);
    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"earlier"_s);
}

void TstArchive::restoreRemovesLeftoverJournal()
{
    // A journal the old file left never reaches the restored one: the database engine settles
    // it when the old file is opened, also beside a file that no key opens.
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    fixture::writeBytes(working() + u"-journal"_s, QByteArray(512, '\0'));
    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QVERIFY(!QFileInfo::exists(working() + u"-journal"_s));
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"good"_s);

    fixture::writeBytes(working(), QByteArray(8192, 'x'));
    fixture::writeBytes(working() + u"-journal"_s, "journal of a file no key opens");
    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QVERIFY(!QFileInfo::exists(working() + u"-journal"_s));
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"good"_s);

    // One that cannot be settled stops the restore: the working file stays as it was.
    const QString journal = working() + u"-journal"_s;
    fixture::writeBytes(journal, QByteArray(512, '\0'));
    const QByteArray before = fixture::bytesOf(working());
    const bool stuck = QProcess::execute(u"chattr"_s, {u"+i"_s, journal}) == 0 &&
                       !QFile(journal).open(QIODevice::Append);
    if (!stuck)
        QSKIP("this machine cannot make a file immutable");
    QString why;
    const RestoreResult result = restoreDatabase(program(), chosen, kKeys, &why);
    QProcess::execute(u"chattr"_s, {u"-i"_s, journal});
    QCOMPARE(result, RestoreResult::NotDone);
    QCOMPARE(why.section(u'\n', 0, 0), given(u"workingJournalUnsettled"_s, working(), workingDatabaseName() + u"-journal"_s));
    QCOMPARE(fixture::bytesOf(working()), before);
    QCOMPARE(filesIn(program()),
             (QStringList{workingDatabaseName(), workingDatabaseName() + u"-journal"_s}));
}

void TstArchive::restoreWithoutWorkingDatabase()
{
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    QFile::remove(working());
    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"good"_s);
    QVERIFY(!QFileInfo::exists(safetyCopyPath(program())));
}

void TstArchive::restoreWhenSafetyCopyCannotBeMade()
{
    const QString chosen = QDir(program()).filePath(u"elsewhere.mdb"_s);
    fixture::makeDatabase(chosen, kKeys.current, u"elsewhere"_s);
    QVERIFY(QDir().mkpath(archiveFolderPath(program())));
    const QByteArray before = fixture::bytesOf(working());
    RestoreResult result;
    QString why;
    {
        fixture::ReadOnlyFolder readOnly(archiveFolderPath(program()));
        if (!readOnly.effective())
            QSKIP("this machine cannot make a folder read-only");
        result = restoreDatabase(program(), chosen, kKeys, &why);
    }
    // Without the safety copy the database as it was would exist nowhere: no restore.
    QCOMPARE(result, RestoreResult::NoSafetyCopy);
    QCOMPARE(why.section(u'\n', 0, 0),
             u"مجلد البرنامج أو الملف للقراءة فقط: لم يتم الحفظ. اجعل المجلد قابلا للكتابة ثم أعد تشغيل البرنامج."_s);
    QCOMPARE(fixture::bytesOf(working()), before);
    QVERIFY(!QFileInfo::exists(safetyCopyPath(program())));
    QCOMPARE(partsIn(program()), QStringList());
}

// A restore of an archive on the former key with little room on the disk: wherever the room
// runs out (the prepared copy, the safety copy) the restore is refused and the working
// database is as it was, opening with the current key; with room enough it is restored whole
// on the current key, beside its safety copy.
void TstArchive::restoreOnAFullDisk_data()
{
    QTest::addColumn<double>("freeTimesDatabase");
    QTest::addColumn<RestoreResult>("result");
    QTest::newRow("less than one database") << 0.6 << RestoreResult::NotDone;
    QTest::newRow("between one and two") << 1.5 << RestoreResult::NoSafetyCopy;
    QTest::newRow("more than two") << 2.6 << RestoreResult::Restored;
}

void TstArchive::restoreOnAFullDisk()
{
    QFETCH(double, freeTimesDatabase);
    QFETCH(RestoreResult, result);
    smalldisk::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.ready())
        QSKIP("a small disk needs root here");
    const QString folder = disk.path();
    fixture::makeDatabase(workingDatabasePath(folder), kKeys.current, u"working"_s, true, 600);
    QVERIFY(QDir().mkpath(archiveFolderPath(folder)));
    const QString chosen = QDir(archiveFolderPath(folder)).filePath(u"old.mdb"_s);
    fixture::makeDatabase(chosen, kKeys.former, u"old"_s, true, 600);
    const QByteArray before = fixture::bytesOf(workingDatabasePath(folder));
    disk.leaveFree(qint64(freeTimesDatabase * double(before.size())));

    QString why;
    QCOMPARE(restoreDatabase(folder, chosen, kKeys, &why), result);
    disk.release();
    // The real cause, in the program's words (never the engine's): never the damaged-archive message.
    if (result != RestoreResult::Restored) {
        QCOMPARE(why.section(u'\n', 0, 0), given(u"failureDiskFull"_s));
        QCOMPARE(giventexts::latinWords(why), QStringList());
    }
    if (result == RestoreResult::Restored) {
        QCOMPARE(fixture::integrityOf(workingDatabasePath(folder), kKeys.current), u"ok"_s);
        QCOMPARE(fixture::markOf(workingDatabasePath(folder), kKeys.current), u"old"_s);
        QCOMPARE(fixture::markOf(safetyCopyPath(folder), kKeys.current), u"working"_s);
    } else {
        QCOMPARE(fixture::bytesOf(workingDatabasePath(folder)), before);
        QCOMPARE(fixture::markOf(workingDatabasePath(folder), kKeys.current), u"working"_s);
        QVERIFY(!QFileInfo::exists(safetyCopyPath(folder)));
    }
    QCOMPARE(partsIn(folder), QStringList());
    QCOMPARE(partsIn(archiveFolderPath(folder)), QStringList());
}

void TstArchive::restoreFailureLeavesWorkingDatabase()
{
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    const QByteArray before = fixture::bytesOf(working());
    sys::FolderLock::take(program(), u"Qasrel"_s).reset(); // its lock file is there from earlier runs
    RestoreResult result;
    QString why;
    {
        fixture::ReadOnlyFolder readOnly(program());
        if (!readOnly.effective())
            QSKIP("this machine cannot make a folder read-only");
        result = restoreDatabase(program(), chosen, kKeys, &why);
    }
    QCOMPARE(result, RestoreResult::NotDone);
    QCOMPARE(why.section(u'\n', 0, 0), given(u"failureReadOnly"_s));
    QCOMPARE(fixture::bytesOf(working()), before);
    QCOMPARE(filesIn(program()), QStringList{workingDatabaseName()});
}

void TstArchive::createdFilesAreOwnerOnly()
{
    const auto ownerOnly = [](const QString& path) {
        return (QFile::permissions(path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadUser | QFileDevice::WriteUser)) ==
               QFileDevice::Permissions();
    };
    // Whatever the umask: under 000 a folder would let anyone swap the safety copy.
    const mode_t umask = ::umask(0);
    archiveDatabase(program(), u"copy.mdb"_s, kKeys);
    struct stat folder;
    QCOMPARE(::stat(QFile::encodeName(archiveFolderPath(program())).constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 07777, mode_t(0700));
    QVERIFY(ownerOnly(archived(u"copy.mdb"_s)));
    fixture::makeDatabase(archived(u"good.mdb"_s), kKeys.current, u"good"_s);
    // A folder an earlier version made under the umask is narrowed by the next restore.
    QVERIFY(QFile::setPermissions(archiveFolderPath(program()), QFileDevice::Permissions(0x7777)));
    for (int time = 0; time < 2; ++time)
        QCOMPARE(restoreDatabase(program(), archived(u"good.mdb"_s), kKeys), RestoreResult::Restored);
    ::umask(umask);
    QCOMPARE(::stat(QFile::encodeName(archiveFolderPath(program())).constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 07777, mode_t(0700));
    QVERIFY(ownerOnly(working()));
    const QStringList kept = QDir(archiveFolderPath(program())).entryList({u"Ledgora_Actuelle*"_s}, QDir::Files);
    QCOMPARE(kept.size(), 2);
    for (const QString& name : kept)
        QVERIFY2(ownerOnly(archived(name)), qPrintable(name));
}

void TstArchive::survivesKills_data()
{
    QTest::addColumn<QString>("job");
    QTest::newRow("a transaction of the program") << u"commit"_s;
    QTest::newRow("an archive copy") << u"archive"_s;
    QTest::newRow("a restore") << u"restore"_s;
}

// The job is killed (SIGKILL) twenty times at different points, on a database of a few
// thousand rows. After each kill the working database and the safety copy are whole and hold
// the state before or after a round, and Arshivo archives at once.
void TstArchive::survivesKills()
{
    QFETCH(QString, job);
    QFile::remove(working());
    fixture::makeDatabase(working(), kKeys.current, u"working"_s, true, 3000);
    QStringList args{job, program()};
    if (job == u"restore"_s) {
        QDir().mkpath(archiveFolderPath(program()));
        for (const QString& mark : {u"A"_s, u"B"_s}) {
            fixture::makeDatabase(archived(mark + u".mdb"_s), kKeys.current, mark, true, 3000);
            args << archived(mark + u".mdb"_s);
        }
    }
    const QStringList marks{u"working"_s, u"A"_s, u"B"_s};
    int journals = 0;
    qsizetype leftParts = 0;
    for (int kill = 0; kill < 20; ++kill) {
        QProcess child;
        child.start(QStringLiteral(CRASH_CHILD), args);
        QVERIFY(child.waitForStarted());
        // Killed after a few finished rounds: each kill lands at another point of a round.
        const int rounds = kill % 4;
        int seen = 0;
        while (seen < rounds && child.state() == QProcess::Running) {
            if (!child.canReadLine() && !child.waitForReadyRead(10000))
                break;
            while (child.canReadLine() && seen < rounds)
                seen += child.readLine().startsWith("round") ? 1 : 0;
        }
        QCOMPARE(seen, rounds);
        child.kill();
        QVERIFY(child.waitForFinished());
        const bool crashedInCommit = hasJournal(working());
        journals += crashedInCommit ? 1 : 0;

        QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
        QVERIFY2(marks.contains(fixture::markOf(working(), kKeys.current)), qPrintable(fixture::markOf(working(), kKeys.current)));
        if (QFileInfo::exists(safetyCopyPath(program()))) {
            QCOMPARE(fixture::integrityOf(safetyCopyPath(program()), kKeys.current), u"ok"_s);
            QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"working"_s);
        }
        if (job == u"archive"_s && QFileInfo::exists(archived(u"loop.mdb"_s)))
            QCOMPARE(fixture::integrityOf(archived(u"loop.mdb"_s), kKeys.current), u"ok"_s);

        leftParts += partsIn(program()).size() + partsIn(archiveFolderPath(program())).size();
        // Arshivo archives without refusal, and the copy holds one whole state; nothing of a
        // copy cut off stays in the archive folder.
        archiveDatabase(program(), u"after.mdb"_s, kKeys);
        QCOMPARE(partsIn(archiveFolderPath(program())), QStringList());
        QCOMPARE(fixture::integrityOf(archived(u"after.mdb"_s), kKeys.current), u"ok"_s);
        QCOMPARE(fixture::markOf(archived(u"after.mdb"_s), kKeys.current), fixture::markOf(working(), kKeys.current));
        if (job == u"commit"_s)
            QCOMPARE(fixture::distinctStockLines(working(), kKeys.current), 1);

        // A restore right after a crash in the middle of a commit: the safety copy it makes
        // holds the last committed state, whole.
        if (crashedInCommit && !QFileInfo::exists(safetyCopyPath(program()))) {
            const QString chosen = archived(u"A.mdb"_s);
            fixture::makeDatabase(chosen, kKeys.current, u"A"_s, true, 3000);
            QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
            QCOMPARE(fixture::integrityOf(safetyCopyPath(program()), kKeys.current), u"ok"_s);
            QCOMPARE(fixture::distinctStockLines(safetyCopyPath(program()), kKeys.current), 1);
            QCOMPARE(fixture::markOf(working(), kKeys.current), u"A"_s);
        }
    }
    qInfo("%d of 20 kills left a journal beside the working database", journals);
    qInfo("%d temporary files of cut-off copies found after the kills", int(leftParts));
    // The next start clears what is left.
    sys::removeStaleCopies(program());
    QCOMPARE(partsIn(program()), QStringList());
    QCOMPARE(partsIn(archiveFolderPath(program())), QStringList());
    QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
}

void TstArchive::staleCopiesRemoved()
{
    // Left by copies cut off: an archive, a restore, a safety copy and their journals.
    const QString archive = archiveFolderPath(program());
    QDir().mkpath(archive);
    const QStringList stale{u".Ledgora.mdb.part"_s, u".Ledgora.mdb.part-journal"_s};
    const QStringList staleInArchive{u".fin 2024.mdb.part"_s, u".Ledgora_Actuelle.mdb.part-wal"_s,
                                     u".x.part-shm"_s};
    for (const QString& name : stale)
        fixture::writeBytes(QDir(program()).filePath(name), QByteArray(4096, 's'));
    for (const QString& name : staleInArchive)
        fixture::writeBytes(QDir(archive).filePath(name), QByteArray(4096, 's'));
    // Anything else stays: other names, a folder and a link of such a name, what a link
    // points to.
    makeArchive(u"fin.mdb"_s, u"fin"_s);
    const QString outside = QDir(program()).filePath(u"outside.mdb"_s);
    fixture::writeBytes(outside, "kept");
    for (const QString& name : {u"notes.part"_s, u".part"_s, u".hidden"_s, u".x.part.bak"_s, u"x.mdb.part"_s,
                                u".Ledgora.mdb.partial"_s})
        fixture::writeBytes(QDir(program()).filePath(name), "kept");
    QDir().mkpath(QDir(archive).filePath(u".folder.part"_s));
    QVERIFY(QFile::link(outside, QDir(archive).filePath(u".link.mdb.part"_s)));
    const QStringList keptHere = [&] {
        QStringList all = entries(program());
        for (const QString& name : stale)
            all.removeOne(name);
        return all;
    }();
    const QStringList keptThere{u".folder.part"_s, u".link.mdb.part"_s, u"fin.mdb"_s};
    const QByteArray working_ = fixture::bytesOf(working());

    QStringList removed = sys::removeStaleCopies(program());
    removed.sort();
    QStringList expected = stale + staleInArchive;
    expected.sort();
    QCOMPARE(removed, expected);
    QCOMPARE(entries(program()), keptHere);
    QCOMPARE(entries(archive), keptThere);
    QCOMPARE(fixture::bytesOf(outside), QByteArray("kept"));
    QCOMPARE(fixture::bytesOf(working()), working_);
    QCOMPARE(fixture::markOf(archived(u"fin.mdb"_s), kKeys.current), u"fin"_s);
    // Nothing to do the second time, nor without an archive folder.
    QCOMPARE(sys::removeStaleCopies(program()), QStringList());
    QVERIFY(QDir(archive).removeRecursively());
    QCOMPARE(sys::removeStaleCopies(program()), QStringList());
}

void TstArchive::noCleaningWhileACopyRuns()
{
    // The temporary file of a copy in progress (here, held as a copy holds its folder) is not
    // stale: neither a start nor another copy removes it.
    const QString archive = archiveFolderPath(program());
    QDir().mkpath(archive);
    const QString part = sys::partFileFor(archived(u"running.mdb"_s));
    {
        const sys::CopyFolderLock running(archive);
        fixture::writeBytes(part, "being written");
        QCOMPARE(sys::removeStaleCopies(program()), QStringList());
        archiveDatabase(program(), u"other.mdb"_s, kKeys);
        QCOMPARE(fixture::bytesOf(part), QByteArray("being written"));
        QCOMPARE(fixture::markOf(archived(u"other.mdb"_s), kKeys.current), u"working"_s);
    }
    // Once that copy is gone, what it left is.
    QCOMPARE(sys::removeStaleCopies(program()), QStringList{part.section(u'/', -1)});
}

void TstArchive::copiesClearTheirFolderFirst()
{
    const QString archive = archiveFolderPath(program());
    QDir().mkpath(archive);
    // An archive copy clears the archive folder.
    fixture::writeBytes(QDir(archive).filePath(u".old.mdb.part"_s), QByteArray(8192, 's'));
    archiveDatabase(program(), u"new.mdb"_s, kKeys);
    QCOMPARE(entries(archive), QStringList{u"new.mdb"_s});

    // A restore clears the program folder, where it writes, and the archive folder, where the
    // safety copy goes: a journal of an earlier temporary file is not left beside the new one.
    const QString chosen = makeArchive(u"chosen.mdb"_s, u"chosen"_s);
    fixture::writeBytes(sys::partFileFor(working()) + u"-journal"_s, QByteArray(4096, 'j'));
    fixture::writeBytes(sys::partFileFor(safetyCopyPath(program())), QByteArray(4096, 's'));
    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"chosen"_s);
    QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
    QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"working"_s);
    QCOMPARE(partsIn(program()), QStringList());
    QCOMPARE(partsIn(archive), QStringList());
}

// A restore killed at each change it makes on the disk in turn (each temporary file made and
// written, each rename, the folder made, each database write), then the next start: the
// working database is whole and is the one before or the one after; never is it replaced
// without the copy that keeps it, and every copy in the archive folder is whole.
void TstArchive::restoreKilledAtEveryChange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the first restore, with the safety copy") << u"first"_s;
    QTest::newRow("a later restore, with a dated copy") << u"later"_s;
    QTest::newRow("an archive on the former key") << u"former"_s;
}

void TstArchive::restoreKilledAtEveryChange()
{
    QFETCH(QString, kind);
    const QString chosen = QDir(program()).filePath(u"outside/A.mdb"_s);
    QDir().mkpath(QFileInfo(chosen).path());
    fixture::makeDatabase(chosen, kind == u"former"_s ? kKeys.former : kKeys.current, u"A"_s, true, 200);
    const QByteArray archive = fixture::bytesOf(chosen);
    const auto prepare = [&] {
        QDir(archiveFolderPath(program())).removeRecursively();
        QFile::remove(working());
        fixture::makeDatabase(working(), kKeys.current, u"working"_s, true, 200);
        if (kind == u"later"_s) {
            QDir().mkpath(archiveFolderPath(program()));
            fixture::makeDatabase(safetyCopyPath(program()), kKeys.current, u"older"_s);
        }
    };
    const auto counting = [](const std::function<void()>& change) {
        sys::setFileChangeHook([change](const QString&) { change(); });
    };
    int killed = 0;
    const int runs = killatwrite::atEveryWrite(
        prepare,
        [&] {
            if (restoreDatabase(program(), chosen, kKeys) != RestoreResult::Restored)
                throw text::Error(u"not restored"_s);
        },
        [&](int n, const killatwrite::Outcome& out) {
            killed += out.end == killatwrite::End::Killed ? 1 : 0;
            sys::removeStaleCopies(program()); // the next start
            QCOMPARE(partsIn(program()), QStringList());
            QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
            const QString mark = fixture::markOf(working(), kKeys.current);
            QVERIFY2(mark == u"working"_s || mark == u"A"_s, qPrintable(u"%1 at change %2"_s.arg(mark).arg(n)));
            if (out.end == killatwrite::End::Finished)
                QCOMPARE(mark, u"A"_s);
            QCOMPARE(fixture::bytesOf(chosen), archive);
            // Every copy the archive folder holds is whole; the one of the database replaced is
            // there whenever it was replaced.
            bool keptWorking = false;
            const QDir folder(archiveFolderPath(program()));
            QCOMPARE(partsIn(folder.path()), QStringList());
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
                QCOMPARE(fixture::integrityOf(folder.filePath(name), kKeys.current), u"ok"_s);
                keptWorking = keptWorking || fixture::markOf(folder.filePath(name), kKeys.current) == u"working"_s;
            }
            if (mark == u"A"_s)
                QVERIFY2(keptWorking, qPrintable(u"replaced without its copy at change %1"_s.arg(n)));
            if (kind == u"later"_s)
                QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"older"_s);
        },
        counting);
    QVERIFY(runs > 0);
    qInfo("%d kills, then the restore ran whole", killed);
    QVERIFY(killed >= 8);
}

void TstArchive::startQasrelWithoutShell()
{
    // A folder name that a shell would run as a command.
    const QString folder = QDir(program()).filePath(u"prog $(touch injected); x"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString double_ = QDir(folder).filePath(sys::qasrelProgram());
    fixture::writeBytes(double_, "#!/bin/sh\npwd > started\n");
    QFile::setPermissions(double_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(startQasrel(folder), StartResult::Started);
    const QString marker = QDir(folder).filePath(u"started"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::bytesOf(marker).isEmpty(), 10000);
    QCOMPARE(QString::fromUtf8(fixture::bytesOf(marker)).trimmed(), QDir(folder).absolutePath());
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(u"injected"_s)));
    QVERIFY(!QFileInfo::exists(QDir(program()).filePath(u"injected"_s)));
}

void TstArchive::startQasrelMissing()
{
    QCOMPARE(startQasrel(program()), StartResult::Missing);
    // A file that is there but cannot be run is a failure, not a silent success.
    fixture::writeBytes(QDir(program()).filePath(sys::qasrelProgram()), "not a program");
    QVERIFY_THROWS_EXCEPTION(text::Error, startQasrel(program()));
}

QTEST_GUILESS_MAIN(TstArchive)
#include "tst_archive.moc"
