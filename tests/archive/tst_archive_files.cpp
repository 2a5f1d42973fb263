// What the archive jobs meet in the program folder besides the files they expect: a working
// database that no restore would take (never archived over a good archive), an Archive folder
// that is a link to a folder shared with others (left with its mode), and what stands beside the
// working database under the names the engine keeps for its files.
#include "ArchiveFixture.h"
#include "archive/ArchiveJobs.h"
#include "core/data/Schema.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Files.h"
#include "platform/text/Error.h"
#include "tests/common/FolderBytes.h"
#include "tests/common/GivenTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace arshivo;
using fixture::kKeys;

Q_DECLARE_METATYPE(arshivo::RestoreResult)

namespace {

using testfiles::everyFile;

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class TstArchiveFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString program() const { return dir->path(); }
    QString working() const { return workingDatabasePath(program()); }
    QString archived(const QString& name) const { return QDir(archiveFolderPath(program())).filePath(name); }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        fixture::makeDatabase(working(), kKeys.current, u"working"_s);
    }
    void cleanup() { dir.reset(); }

    void goodArchiveNeverReplacedByABrokenOne_data();
    void goodArchiveNeverReplacedByABrokenOne();
    void linkedArchiveFolderKeepsItsMode_data();
    void linkedArchiveFolderKeepsItsMode();
    void besideTheWorkingDatabase_data();
    void besideTheWorkingDatabase();
};

// An archive made, then the working database emptied or turned hostile, then archived again under
// the same name: refused with the cause, and the good archive keeps its bytes (a later restore
// of it still goes through).
void TstArchiveFiles::goodArchiveNeverReplacedByABrokenOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause"); // the line after the refusal; empty: the file does not open;
                                        // "damaged": the engine's words follow
    QString firstTable;
    for (const db::TableDef& t : coredata::schema::mainTables())
        if (firstTable.isEmpty() && !coredata::schema::madeAtStart(t.name))
            firstTable = t.name;
    QTest::newRow("emptied") << u"empty"_s << given(u"archiveMissingTable"_s, firstTable);
    QTest::newRow("a trigger") << u"trigger"_s << given(u"archiveTrigger"_s, u"wipe"_s);
    QTest::newRow("a view") << u"view"_s << given(u"archiveView"_s, u"totals"_s);
    QTest::newRow("a table missing") << u"missing-table"_s << given(u"archiveMissingTable"_s, u"IRG"_s);
    QTest::newRow("a database of something else") << u"foreign"_s << given(u"archiveExtraTable"_s, u"notes"_s);
    QTest::newRow("not a database") << u"text"_s << QString();
    QTest::newRow("noise in the middle") << u"noise"_s << u"damaged"_s;
}

void TstArchiveFiles::goodArchiveNeverReplacedByABrokenOne()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    fixture::runSql(working(), kKeys.current, u"INSERT INTO \"Stock\" (\"Désignation\") VALUES ('377 revenues')"_s);
    archiveDatabase(program(), u"backup.mdb"_s, kKeys);
    const QByteArray good = fixture::bytesOf(archived(u"backup.mdb"_s));

    if (kind == u"empty"_s) {
        fixture::writeBytes(working(), {});
    } else if (kind == u"trigger"_s) {
        fixture::runSql(working(), kKeys.current,
                        u"CREATE TRIGGER \"wipe\" AFTER INSERT ON \"Recette\" BEGIN DELETE FROM \"Dépense\"; END"_s);
    } else if (kind == u"view"_s) {
        fixture::runSql(working(), kKeys.current, u"CREATE VIEW \"totals\" AS SELECT 1"_s);
    } else if (kind == u"missing-table"_s) {
        fixture::dropTable(working(), kKeys.current, u"IRG"_s);
    } else if (kind == u"foreign"_s) {
        fixture::writeBytes(working(), {});
        fixture::runSql(working(), kKeys.current, u"CREATE TABLE \"notes\" (\"x\" TEXT)"_s);
    } else if (kind == u"noise"_s) {
        QVERIFY(QFile::remove(working()));
        fixture::makeDatabase(working(), kKeys.current, u"noise"_s, true, 3000);
        QByteArray bytes = fixture::bytesOf(working());
        bytes.replace(bytes.size() / 2, 16 * 1024, QByteArray(16 * 1024, '\x5a'));
        fixture::writeBytes(working(), bytes);
    } else {
        fixture::writeBytes(working(), "Ceci n'est pas une base de données.");
    }
    const QByteArray working_ = fixture::bytesOf(working());

    QString told;
    try {
        archiveDatabase(program(), u"backup.mdb"_s, kKeys);
    } catch (const text::Error& e) {
        told = e.message();
    }
    if (cause.isEmpty())
        QVERIFY2(!told.isEmpty(), "archived a file that no key opens");
    else if (cause == u"damaged"_s) // the engine's words follow the program's
        QVERIFY2(told.startsWith(given(u"archiveNotArchived"_s, working(), u"backup.mdb"_s) + u'\n'
                                 + given(u"archiveDamaged"_s, QString()).trimmed()),
                 qPrintable(told));
    else
        QCOMPARE(told, given(u"archiveNotArchived"_s, working(), u"backup.mdb"_s) + u'\n' + cause);
    QCOMPARE(fixture::bytesOf(archived(u"backup.mdb"_s)), good);
    QCOMPARE(QDir(archiveFolderPath(program())).entryList(QDir::Files | QDir::Hidden), QStringList{u"backup.mdb"_s});
    QCOMPARE(fixture::bytesOf(working()), working_);

    // The good archive restores still (but over a damaged working file, of which no copy that
    // opens can be kept: no copy, no restore).
    if (kind == u"noise"_s)
        return;
    QCOMPARE(restoreDatabase(program(), archived(u"backup.mdb"_s), kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
}

// Archive/ a link to a folder that others share (a group's folder, a sticky one): archives and the
// copies a restore keeps go there, owner-only, and the folder keeps its mode; a link that leads
// nowhere is refused, naming it.
void TstArchiveFiles::linkedArchiveFolderKeepsItsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("a group's folder") << 02775;
    QTest::newRow("a sticky folder for everyone") << 01777;
    QTest::newRow("a link that leads nowhere") << 0;
}

void TstArchiveFiles::linkedArchiveFolderKeepsItsMode()
{
    QFETCH(int, mode);
    QTemporaryDir shared;
    const QString folder = QDir(shared.path()).filePath(u"archives"_s);
    if (mode != 0) {
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
    }
    QVERIFY(QFile::link(folder, archiveFolderPath(program())));
    fixture::makeDatabase(QDir(program()).filePath(u"chosen.mdb"_s), kKeys.current, u"chosen"_s);

    if (mode == 0) {
        QString told;
        try {
            archiveDatabase(program(), u"x.mdb"_s, kKeys);
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, given(u"danglingLink"_s, archiveFolderPath(program()), folder));
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    archiveDatabase(program(), u"x.mdb"_s, kKeys);
    QCOMPARE(restoreDatabase(program(), QDir(program()).filePath(u"chosen.mdb"_s), kKeys), RestoreResult::Restored);
    QCOMPARE(int(modeOf(folder)), mode);
    QVERIFY(QFileInfo(archiveFolderPath(program())).isSymLink());
    for (const QString& name : {u"x.mdb"_s, safetyCopyName()}) {
        QCOMPARE(fixture::markOf(QDir(folder).filePath(name), kKeys.current), u"working"_s);
        QCOMPARE(int(modeOf(QDir(folder).filePath(name))), 0600);
    }
}

// Beside the working database, under the names the engine keeps for its files: what it never
// reads with the restored database (a shared-memory file, an empty journal) does not stop a
// restore; what is no file under a journal's or a write-ahead log's name does, naming it, with
// every file as it was.
void TstArchiveFiles::besideTheWorkingDatabase_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<RestoreResult>("result");
    QTest::newRow("an empty shared-memory file") << u"-shm"_s << u"empty"_s << RestoreResult::Restored;
    QTest::newRow("a shared-memory file with bytes") << u"-shm"_s << u"bytes"_s << RestoreResult::Restored;
    QTest::newRow("a folder under the shared-memory name") << u"-shm"_s << u"folder"_s << RestoreResult::Restored;
    QTest::newRow("an empty journal") << u"-journal"_s << u"empty"_s << RestoreResult::Restored;
    QTest::newRow("a folder under the write-ahead log's name") << u"-wal"_s << u"folder"_s << RestoreResult::NotDone;
    QTest::newRow("a folder under the journal's name") << u"-journal"_s << u"folder"_s << RestoreResult::NotDone;
}

void TstArchiveFiles::besideTheWorkingDatabase()
{
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    QFETCH(RestoreResult, result);
    QDir().mkpath(archiveFolderPath(program()));
    fixture::makeDatabase(archived(u"good.mdb"_s), kKeys.current, u"good"_s);
    const QString beside = working() + suffix;
    if (kind == u"empty"_s)
        fixture::writeBytes(beside, {});
    else if (kind == u"bytes"_s)
        fixture::writeBytes(beside, QByteArray(32768, '\x01'));
    else
        QVERIFY(QDir().mkpath(beside));
    const auto before = everyFile(program());

    QString why;
    QCOMPARE(restoreDatabase(program(), archived(u"good.mdb"_s), kKeys, &why), result);
    if (result == RestoreResult::Restored) {
        QCOMPARE(fixture::markOf(working(), kKeys.current), u"good"_s);
        QCOMPARE(fixture::integrityOf(working(), kKeys.current), u"ok"_s);
        return;
    }
    QCOMPARE(why, given(u"workingBesideNotAFile"_s, working(), workingDatabaseName() + suffix));
    QCOMPARE(everyFile(program()), before);
}

QTEST_GUILESS_MAIN(TstArchiveFiles)
#include "tst_archive_files.moc"
