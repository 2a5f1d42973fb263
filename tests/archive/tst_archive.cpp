// The archive jobs on disk: names, archive copies, restore with its safety copy, restart.
#include "ArchiveFixture.h"
#include "archive/ArchiveJobs.h"
#include "archive/DatabaseCheck.h"
#include "archive/QasrelStart.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Paths.h"
#include "platform/text/Error.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace arshivo;
using fixture::kKeys;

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

    void restoreKeepsFirstSafetyCopy();
    void restoreAcceptsFormerKey();
    void restoreRefusals_data();
    void restoreRefusals();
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
              refused = int(NameStatus::Refused), reserved = int(NameStatus::Reserved);
    QTest::newRow("no extension") << u"fin_2024"_s << ok << u"fin_2024.mdb"_s;
    QTest::newRow("other extension") << u"fin.2024"_s << ok << u"fin.2024"_s;
    QTest::newRow("default") << u"Ledgora.mdb"_s << ok << u"Ledgora.mdb"_s;
    QTest::newRow("blanks kept") << u" أرشيف 2024 "_s << ok << u" أرشيف 2024 .mdb"_s;
    QTest::newRow("dots inside") << u"a..b"_s << ok << u"a..b"_s;
    QTest::newRow("empty") << QString() << empty << QString();
    QTest::newRow("blanks only") << u"   "_s << empty << QString();
    QTest::newRow("slash") << u"sub/x.mdb"_s << refused << QString();
    QTest::newRow("backslash") << u"sub\\x.mdb"_s << refused << QString();
    QTest::newRow("parent") << u"../Ledgora.mdb"_s << refused << QString();
    QTest::newRow("dot dot") << u".."_s << refused << QString();
    QTest::newRow("absolute") << u"/tmp/x.mdb"_s << refused << QString();
    QTest::newRow("control") << u"a\tb.mdb"_s << refused << QString();
    QTest::newRow("a copy's temporary name") << u".fin.mdb.part"_s << refused << QString();
    QTest::newRow("hidden, not temporary") << u".fin.mdb"_s << ok << u".fin.mdb"_s;
    QTest::newRow("safety copy") << u"Ledgora_Actuelle.mdb"_s << reserved << u"Ledgora_Actuelle.mdb"_s;
    QTest::newRow("safety copy bare") << u"Ledgora_Actuelle"_s << reserved << u"Ledgora_Actuelle.mdb"_s;
    QTest::newRow("safety copy case") << u"ledgora_actuelle.MDB"_s << reserved << u"ledgora_actuelle.MDB"_s;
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
    const QByteArray before = fixture::bytesOf(working());

    QVERIFY_THROWS_EXCEPTION(text::Error, archiveDatabase(program(), name, kKeys));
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

void TstArchive::restoreKeepsFirstSafetyCopy()
{
    const QString first = makeArchive(u"first.mdb"_s, u"first"_s);
    const QString second = makeArchive(u"second.mdb"_s, u"second"_s);

    QCOMPARE(restoreDatabase(program(), first, kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"first"_s);
    QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"working"_s);
    const QByteArray safety = fixture::bytesOf(safetyCopyPath(program()));

    QCOMPARE(restoreDatabase(program(), second, kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"second"_s);
    QCOMPARE(fixture::bytesOf(safetyCopyPath(program())), safety);

    // Restoring the safety copy itself puts back the database from before the first restore.
    QCOMPARE(restoreDatabase(program(), safetyCopyPath(program()), kKeys), RestoreResult::Restored);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
    QCOMPARE(fixture::bytesOf(safetyCopyPath(program())), safety);
    for (const QString& f : {working(), safetyCopyPath(program())})
        QCOMPARE(fixture::integrityOf(f, kKeys.current), u"ok"_s);
    // No temporary file is left behind in the program folder.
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

void TstArchive::restoreRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    const int failed = int(RestoreResult::Failed);
    QTest::newRow("missing file") << u"missing"_s << int(RestoreResult::Missing);
    QTest::newRow("not a database") << u"text"_s << failed;
    QTest::newRow("empty file") << u"empty"_s << failed;
    QTest::newRow("unprotected database") << u"plain"_s << failed;
    QTest::newRow("another key") << u"other-key"_s << failed;
    QTest::newRow("not the program's tables") << u"no-table"_s << failed;
    QTest::newRow("one table missing") << u"missing-table"_s << failed;
    QTest::newRow("noise in the middle") << u"noise"_s << failed;
    QTest::newRow("truncated") << u"truncated"_s << failed;
    QTest::newRow("archive with its journal") << u"journal"_s << failed;
    QTest::newRow("the working file itself") << u"working"_s << failed;
    QTest::newRow("the working file by a link") << u"link"_s << failed;
}

void TstArchive::restoreRefusals()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    QDir().mkpath(archiveFolderPath(program()));
    QString chosen = archived(u"chosen.mdb"_s);
    if (kind == u"text"_s)
        fixture::writeBytes(chosen, "Ceci n'est pas une base de données.");
    else if (kind == u"empty"_s)
        fixture::writeBytes(chosen, {});
    else if (kind == u"plain"_s)
        fixture::makeDatabase(chosen, QString(), u"plain"_s);
    else if (kind == u"other-key"_s)
        fixture::makeDatabase(chosen, u"someone-else"_s, u"other"_s);
    else if (kind == u"no-table"_s)
        fixture::makeDatabase(chosen, kKeys.current, u"x"_s, false);
    else if (kind == u"missing-table"_s) {
        fixture::makeDatabase(chosen, kKeys.current, u"x"_s);
        fixture::dropTable(chosen, kKeys.current, u"IRG"_s);
    } else if (kind == u"noise"_s || kind == u"truncated"_s) {
        fixture::makeDatabase(chosen, kKeys.current, u"x"_s, true, 3000);
        QByteArray bytes = fixture::bytesOf(chosen);
        QVERIFY(bytes.size() > 64 * 1024);
        if (kind == u"noise"_s)
            bytes.replace(bytes.size() / 2, 16 * 1024, QByteArray(16 * 1024, '\x5a'));
        else
            bytes.truncate(bytes.size() * 2 / 3);
        fixture::writeBytes(chosen, bytes);
    }
    else if (kind == u"journal"_s) {
        fixture::makeDatabase(chosen, kKeys.current, u"x"_s);
        fixture::writeBytes(chosen + u"-journal"_s, "hot");
    } else if (kind == u"working"_s)
        chosen = working();
    else if (kind == u"link"_s)
        QVERIFY(QFile::link(working(), chosen));
    const QByteArray before = fixture::bytesOf(working());

    QCOMPARE(int(restoreDatabase(program(), chosen, kKeys)), result);
    QCOMPARE(fixture::bytesOf(working()), before);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
    QVERIFY(!QFileInfo::exists(safetyCopyPath(program())));
    QCOMPARE(filesIn(program()), QStringList{workingDatabaseName()});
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
    const RestoreResult result = restoreDatabase(program(), chosen, kKeys);
    QProcess::execute(u"chattr"_s, {u"-i"_s, journal});
    QCOMPARE(result, RestoreResult::Failed);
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
    QTest::newRow("less than one database") << 0.6 << RestoreResult::Failed;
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
    if (result == RestoreResult::NoSafetyCopy)
        QCOMPARE(why.section(u'\n', 0, 0), u"القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة."_s);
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
    RestoreResult result;
    {
        fixture::ReadOnlyFolder readOnly(program());
        if (!readOnly.effective())
            QSKIP("this machine cannot make a folder read-only");
        result = restoreDatabase(program(), chosen, kKeys);
    }
    QCOMPARE(result, RestoreResult::Failed);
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
    archiveDatabase(program(), u"copy.mdb"_s, kKeys);
    QVERIFY(ownerOnly(archived(u"copy.mdb"_s)));
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    QCOMPARE(restoreDatabase(program(), chosen, kKeys), RestoreResult::Restored);
    QVERIFY(ownerOnly(working()));
    QVERIFY(ownerOnly(safetyCopyPath(program())));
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
