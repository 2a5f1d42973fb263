// One program writes a program folder at a time, tried with real processes: a second Qasrel
// on the folder is held off and brings the first to the front, a start during a restore waits
// for it, Arshivo's restore is refused under a running Qasrel, and a kill -9 of the holder
// lets the folder go at once.
#include "archive/ArchiveJobs.h"
#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"
#include "shell/FolderHold.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/text/Error.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"
#include "tests/common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <future>
#include <map>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The box of a second Qasrel: the first is open, in process `pid`.
QString alreadyOpen(qint64 pid)
{
    return giventexts::given(u"programAlreadyOpen"_s, QString::number(pid));
}

QString userOf(uid_t uid)
{
    return QString::fromLocal8Bit(::getpwuid(uid)->pw_name);
}

// A program, its process and its user, as a refusal names them.
QString named(const QString& program, qint64 pid, uid_t uid = ::geteuid())
{
    return giventexts::given(u"folderHolderNamed"_s, program, QString::number(pid), userOf(uid));
}

// What a job of Arshivo says, refused while another program of its user holds the folder.
QString restoreRefused(const QString& holder)
{
    return giventexts::given(u"folderInUse"_s, u"الاسترجاع"_s, holder, u"قاعدة البيانات الحالية لم تتغير."_s);
}
QString archiveRefused(const QString& holder)
{
    return giventexts::given(u"folderInUse"_s, u"الأرشفة"_s, holder, u"لم يتغير شيء في مجلد Archive."_s);
}

// A holder of what another program could hold of the folder (tests/shell/lock_holder.cpp), as
// another user (`uid`) when asked, which needs root (setpriv).
struct Holder
{
    QProcess process;
    bool ready = false;

    Holder(const QString& what, const QString& path, std::optional<uid_t> uid = std::nullopt, const QStringList& more = {})
    {
        if (uid)
            process.start(u"setpriv"_s, QStringList{u"--reuid=%1"_s.arg(*uid), u"--regid=%1"_s.arg(*uid),
                                                    u"--clear-groups"_s, QStringLiteral(LOCK_HOLDER), what, path}
                                            + more);
        else
            process.start(QStringLiteral(LOCK_HOLDER), QStringList{what, path} + more);
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine() || process.state() == QProcess::NotRunning, 20000);
        ready = process.canReadLine() && process.readLine().trimmed() == "ready";
    }
    ~Holder()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(20000))
            process.kill();
    }
};

// A start of Qasrel's folder hold in its own process; as another user (`uid`) when asked, which
// needs root (setpriv).
struct Start
{
    QProcess process;
    QStringList lines;

    // `locksHidden`: in a world of its own where the system's list of locks (/proc/locks) is a
    // file this user may not read (run as another user, root's only file in its place).
    explicit Start(const QString& folder, std::optional<uid_t> uid = std::nullopt, const QString& locksHidden = {})
    {
        if (!locksHidden.isEmpty() && uid) {
            process.setProgram(u"unshare"_s);
            process.setArguments({u"--mount"_s, u"sh"_s, u"-c"_s,
                                  u"mount --bind \"$1\" /proc/locks && exec setpriv --reuid=$2 --regid=$2 --clear-groups "
                                  u"\"$3\" \"$4\""_s,
                                  u"sh"_s, locksHidden, QString::number(*uid), QStringLiteral(FOLDER_CHILD), folder});
        } else if (uid) {
            process.setProgram(u"setpriv"_s);
            process.setArguments({u"--reuid=%1"_s.arg(*uid), u"--regid=%1"_s.arg(*uid), u"--clear-groups"_s,
                                  QStringLiteral(FOLDER_CHILD), folder});
        } else {
            process.setProgram(QStringLiteral(FOLDER_CHILD));
            process.setArguments({folder});
        }
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
        });
        process.start();
    }
    ~Start()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    void killHard() // kill -9: nothing of the program runs on the way out
    {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
    }
};

QString stockMark(const QString& path, const QString& key)
{
    db::Connection c;
    c.open(path, key);
    db::Statement st(c, u"SELECT count(*) FROM \"Stock\""_s);
    st.step();
    return QString::number(st.int64(0));
}

} // namespace

class TstFolderHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartIsHeldOff();
    void secondStartBringsBackAMinimizedWindow_data();
    void secondStartBringsBackAMinimizedWindow();
    void startDuringARestoreWaitsForIt();
    void restoreRefusedUnderTheRealProgram();
    void restoreWaitsForAQasrelThatEnds();
    void startRefusedWhenTheLockCannotBeHeld_data();
    void startRefusedWhenTheLockCannotBeHeld();
    void lockFileChangedUnderARunningProgram_data();
    void lockFileChangedUnderARunningProgram();
    void heldByAnotherUserWhateverBecomesOfTheLockFile_data();
    void heldByAnotherUserWhateverBecomesOfTheLockFile();
    void readerOfAnotherUserHoldsNothing_data();
    void readerOfAnotherUserHoldsNothing();
    void secondArshivoIsToldWhoHoldsTheFolder();
    void readerMarkingAnotherFileHoldsNothing_data();
    void readerMarkingAnotherFileHoldsNothing();
    void readerHoldsNothingWhereTheSystemHidesItsLocks_data();
    void readerHoldsNothingWhereTheSystemHidesItsLocks();
    void builderStoppedAtEachChangeKeepsTheFolder();
};

void TstFolderHold::secondStartIsHeldOff()
{
    QTemporaryDir folder;
    Start first(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(first.lines.contains(u"holding"_s), 20000);

    Start second(folder.path());
    QVERIFY(second.process.waitForFinished(20000));
    QCOMPARE(second.process.exitCode(), 3);
    QCOMPARE(second.lines, QStringList{u"box: "_s + alreadyOpen(first.process.processId())});
    QTRY_VERIFY_WITH_TIMEOUT(first.lines.contains(u"front"_s), 20000); // brought to the front

    // A killed program leaves no lock behind: the next start takes the folder at once.
    first.killHard();
    Start third(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(third.lines.contains(u"holding"_s), 20000);
    QCOMPARE(sys::FolderLock::holderOf(folder.path()), u"Qasrel"_s);
}

// The run that holds the folder (this one) had its window minimized: a second start brings it
// back as it was before (a maximized window maximized), raised and active.
void TstFolderHold::secondStartBringsBackAMinimizedWindow_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("a window of its own size") << false;
    QTest::newRow("a maximized window") << true;
}

void TstFolderHold::secondStartBringsBackAMinimizedWindow()
{
    QFETCH(bool, maximized);
    QTemporaryDir folder;
    const auto hold = shell::FolderHold::take(folder.path());
    QVERIFY(hold);
    QWidget window;
    window.resize(400, 300);
    window.show();
    if (maximized)
        window.setWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget other; // another program's window had the user's attention
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    QVERIFY(window.isMinimized());
    bool front = false;
    connect(hold.get(), &shell::FolderHold::broughtToFront, this, [&] { front = true; });

    Start second(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(second.process.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.process.exitCode(), 3);
    QCOMPARE(second.lines, QStringList{u"box: "_s + alreadyOpen(::getpid())});
    QTRY_VERIFY_WITH_TIMEOUT(front, 20000);
    QVERIFY(!window.isMinimized());
    QCOMPARE(window.isMaximized(), maximized);
    QTRY_VERIFY(window.isActiveWindow());
}

void TstFolderHold::startDuringARestoreWaitsForIt()
{
    QTemporaryDir folder;
    {
        const auto restoring = sys::FolderLock::take(folder.path(), u"Arshivo"_s);
        QVERIFY(restoring);
        Start during(folder.path());
        QVERIFY(during.process.waitForFinished(20000));
        QCOMPARE(during.process.exitCode(), 3);
        QCOMPARE(during.lines, QStringList{u"box: "_s + giventexts::given(u"programFolderInUse"_s,
                                                                          named(u"Arshivo"_s, ::getpid()))});
    }
    Start after(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(after.lines.contains(u"holding"_s), 20000);
}

// A program folder with its files and an archive "copy.mdb" holding one stock article.
struct RestoreFolder
{
    QTemporaryDir dir;
    QString working;
    QString archive;
    arshivo::DatabaseKeys keys;

    RestoreFolder()
    {
        testdata::copyProgramFiles(dir.path());
        working = arshivo::workingDatabasePath(dir.path());
        const QSettings ini(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        keys = {ini.value(u"Database/Password"_s).toString(), ini.value(u"Database/FormerPassword"_s).toString()};
        QDir().mkpath(arshivo::archiveFolderPath(dir.path()));
        archive = QDir(arshivo::archiveFolderPath(dir.path())).filePath(u"copy.mdb"_s);
        QFile::copy(working, archive);
        db::Connection c;
        c.open(archive, keys.current);
        c.exec(u"DELETE FROM \"Stock\""_s);
        c.exec(u"INSERT INTO \"Stock\" (\"N°\", \"Désignation\") VALUES (1, 'archived')"_s);
    }
    QString path() const { return dir.path(); }
};

// The real program holds its folder from its start: Arshivo's restore is refused with the
// database untouched, and goes through once the program has been killed.
void TstFolderHold::restoreRefusedUnderTheRealProgram()
{
    RestoreFolder folder;
    const QString built = qEnvironmentVariable("QASREL_PROGRAM_DIR", QCoreApplication::applicationDirPath() + u"/../bin"_s);
    const QString program = folder.dir.filePath(u"Qasrel"_s);
    if (::link(QFile::encodeName(QDir(built).filePath(u"Qasrel"_s)).constData(), QFile::encodeName(program).constData()) != 0)
        QVERIFY(QFile::copy(QDir(built).filePath(u"Qasrel"_s), program));
    const QString before = stockMark(folder.working, folder.keys.current);

    QProcess qasrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    qasrel.setProcessEnvironment(env);
    qasrel.setWorkingDirectory(folder.path());
    qasrel.start(program, {});
    QVERIFY(qasrel.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(sys::FolderLock::holderOf(folder.path()), u"Qasrel"_s, 30000);

    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys), arshivo::RestoreResult::FolderInUse);
    QCOMPARE(stockMark(folder.working, folder.keys.current), before);

    ::kill(pid_t(qasrel.processId()), SIGKILL);
    QVERIFY(qasrel.waitForFinished());
    QCOMPARE(sys::FolderLock::holderOf(folder.path()), QString());
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys), arshivo::RestoreResult::Restored);
    QCOMPARE(stockMark(folder.working, folder.keys.current), u"1"_s);
}

// Qasrel's archive button starts Arshivo, then ends: a restore asked while that Qasrel is still
// on its way out waits for it and goes through.
void TstFolderHold::restoreWaitsForAQasrelThatEnds()
{
    RestoreFolder folder;
    Start ending(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(ending.lines.contains(u"holding"_s), 20000);

    std::future<arshivo::RestoreResult> restore = std::async(std::launch::async, [&folder] {
        return arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys);
    });
    ending.process.terminate();
    QVERIFY(ending.process.waitForFinished());
    QCOMPARE(restore.get(), arshivo::RestoreResult::Restored);
    QCOMPARE(stockMark(folder.working, folder.keys.current), u"1"_s);
}

// The bytes of every file of a folder, and each link's target.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> out;
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(e.filePath());
        out[e.fileName()] = e.isSymLink() ? QFile::encodeName(e.symLinkTarget())
                                          : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return out;
}

// A lock that cannot be held stops the start with the cause, and nothing of the folder is
// written: not the database the lock file leads to, not the lock file of a run by root.
void TstFolderHold::startRefusedWhenTheLockCannotBeHeld_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to the database") << u"link"_s;
    QTest::newRow("a lock file left by another user") << u"other user"_s;
}

void TstFolderHold::startRefusedWhenTheLockCannotBeHeld()
{
    QFETCH(QString, kind);
    RestoreFolder folder;
    const QString lock = folder.dir.filePath(sys::FolderLock::fileName());
    QString refusal;
    if (kind == u"link"_s) {
        QVERIFY(QFile::link(folder.working, lock));
        refusal = giventexts::given(u"lockLink"_s, lock);
    } else {
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Qasrel\n");
        f.close();
        if (::chown(QFile::encodeName(lock).constData(), 4242, 4242) != 0)
            QSKIP("giving a file to another user needs root here");
        refusal = giventexts::given(u"lockOwner"_s, lock, u"4242"_s, u"root"_s);
    }
    const auto before = filesOf(folder.path());

    Start start(folder.path());
    QVERIFY(start.process.waitForFinished(20000));
    QCOMPARE(start.process.exitCode(), 3);
    QCOMPARE(start.lines, QStringList{u"box: "_s + refusal});
    QCOMPARE(filesOf(folder.path()), before);
    // Arshivo's restore is refused the same way, the database untouched.
    QString why;
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys, &why), arshivo::RestoreResult::NotDone);
    QCOMPARE(why, refusal);
    QCOMPARE(filesOf(folder.path()), before);
}

// What becomes of a lock file under a running program: deleted, renamed, or replaced by a link.
void changeLockFile(const QString& folder, const QString& change)
{
    const QString lock = QDir(folder).filePath(sys::FolderLock::fileName());
    if (change == u"renamed"_s) {
        QVERIFY(QFile::rename(lock, QDir(folder).filePath(u"lock.old"_s)));
        return;
    }
    if (change != u"kept"_s)
        QVERIFY(QFile::remove(lock));
    if (change == u"link"_s)
        QVERIFY(QFile::link(QDir(folder).filePath(u"Ledgora.mdb"_s), lock));
}

// Whatever becomes of the lock file under a running Qasrel, a second one is not let in, nor
// Arshivo's restore or archive; once the first has been killed, the folder is taken at once
// (or, where a link stands at the lock's name, that is what is told: nobody holds it now).
void TstFolderHold::lockFileChangedUnderARunningProgram_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("deleted") << u"deleted"_s;
    QTest::newRow("renamed") << u"renamed"_s;
    QTest::newRow("replaced by a link to the database") << u"link"_s;
}

void TstFolderHold::lockFileChangedUnderARunningProgram()
{
    QFETCH(QString, change);
    RestoreFolder folder;
    Start first(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(first.lines.contains(u"holding"_s), 20000);
    changeLockFile(folder.path(), change);
    const auto before = filesOf(folder.path());

    Start second(folder.path());
    QVERIFY(second.process.waitForFinished(20000));
    QCOMPARE(second.process.exitCode(), 3);
    QCOMPARE(second.lines, QStringList{u"box: "_s + alreadyOpen(first.process.processId())});
    QString why;
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys, &why), arshivo::RestoreResult::FolderInUse);
    QCOMPARE(why, restoreRefused(named(u"Qasrel"_s, first.process.processId())));
    QString told;
    try {
        arshivo::archiveDatabase(folder.path(), u"during.mdb"_s, folder.keys);
    } catch (const text::Error& e) {
        told = e.message();
    }
    QCOMPARE(told, archiveRefused(named(u"Qasrel"_s, first.process.processId())));
    QCOMPARE(filesOf(folder.path()), before);

    first.killHard();
    Start third(folder.path());
    if (change == u"link"_s) {
        QVERIFY(third.process.waitForFinished(20000));
        QCOMPARE(third.lines, QStringList{u"box: "_s + giventexts::given(u"lockLink"_s, folder.dir.filePath(sys::FolderLock::fileName()))});
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(third.lines.contains(u"holding"_s), 20000);
    }
}

// Two users on one folder (the test runs one of the programs as the user nobody): while the
// first runs, the second start is refused at once, naming the running program, its process and
// its user, never advising to delete a lock file, whatever became of the first's lock file; so
// are Arshivo's archive and restore, and nothing of the folder is written. Once the first has
// been killed, the folder is taken at once, unless a file of the first user (or a link) still
// stands at the lock's name: then that, which no program holds any more, is what is told.
void TstFolderHold::heldByAnotherUserWhateverBecomesOfTheLockFile_data()
{
    QTest::addColumn<bool>("nobodyFirst");
    QTest::addColumn<QString>("change");
    for (const bool nobodyFirst : {true, false})
        for (const QString& change : {u"kept"_s, u"deleted"_s, u"renamed"_s, u"link"_s})
            QTest::addRow("%s first, its lock file %s", nobodyFirst ? "nobody" : "root", qPrintable(change))
                << nobodyFirst << change;
}

void TstFolderHold::heldByAnotherUserWhateverBecomesOfTheLockFile()
{
    QFETCH(bool, nobodyFirst);
    QFETCH(QString, change);
    const uid_t nobody = 65534;
    if (::geteuid() != 0)
        QSKIP("running a program as another user needs root here");
    RestoreFolder folder;
    // A folder both users write (the database stays root's own).
    QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7777)));
    const auto user = [](uid_t uid) { return QString::fromLocal8Bit(::getpwuid(uid)->pw_name); };
    const std::optional<uid_t> firstUid = nobodyFirst ? std::optional<uid_t>(nobody) : std::nullopt;
    const std::optional<uid_t> secondUid = nobodyFirst ? std::nullopt : std::optional<uid_t>(nobody);

    Start first(folder.path(), firstUid);
    QTRY_VERIFY_WITH_TIMEOUT(first.lines.contains(u"holding"_s) || first.process.state() == QProcess::NotRunning, 20000);
    if (!first.lines.contains(u"holding"_s))
        QSKIP("this machine cannot run a program as another user");
    changeLockFile(folder.path(), change);
    const auto before = filesOf(folder.path());
    const QString refusal = giventexts::given(
        u"lockHeldByAnotherUsersProgram"_s, QDir(folder.path()).absolutePath(),
        QFileInfo(QStringLiteral(FOLDER_CHILD)).fileName().left(15), QString::number(first.process.processId()),
        user(firstUid.value_or(0)), user(secondUid.value_or(0)));

    Start second(folder.path(), secondUid);
    QVERIFY(second.process.waitForFinished(20000));
    QCOMPARE(second.process.exitCode(), 3);
    QCOMPARE(second.lines, QStringList{u"box: "_s + refusal});
    if (!secondUid) { // Arshivo's jobs, run here as root
        QString why;
        QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys, &why),
                 arshivo::RestoreResult::NotDone);
        QCOMPARE(why, refusal);
        QString told;
        try {
            arshivo::archiveDatabase(folder.path(), u"during.mdb"_s, folder.keys);
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, refusal);
    }
    QCOMPARE(filesOf(folder.path()), before);

    first.killHard();
    Start third(folder.path(), secondUid);
    const QString lock = folder.dir.filePath(sys::FolderLock::fileName());
    if (change == u"kept"_s) {
        QVERIFY(third.process.waitForFinished(20000));
        QCOMPARE(third.lines, QStringList{u"box: "_s + giventexts::given(u"lockOwner"_s, lock, user(firstUid.value_or(0)),
                                                                        user(secondUid.value_or(0)))});
    } else if (change == u"link"_s) {
        QVERIFY(third.process.waitForFinished(20000));
        QCOMPARE(third.lines, QStringList{u"box: "_s + giventexts::given(u"lockLink"_s, lock)});
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(third.lines.contains(u"holding"_s), 20000);
    }
}

// A user who can only read the program folder (mode 0755, as an unpacked archive or the usual
// umask leaves it; the test runs that user as nobody) locks what it can: the folder itself,
// with each kind of lock the system has, or a lock file of an earlier run that let others read
// it. None of it holds the folder: the owner's Qasrel starts and holds it (the lock file it
// finds held is replaced by one only its owner can open), and once it has ended, Arshivo
// archives and restores beside the reader.
void TstFolderHold::readerOfAnotherUserHoldsNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a process lock on the folder") << u"folder-posix"_s;
    QTest::newRow("an open-file lock on the folder") << u"folder-ofd"_s;
    QTest::newRow("an operating-system lock on the folder") << u"folder-flock"_s;
    QTest::newRow("the lock of a lock file that let others read it") << u"file"_s;
}

void TstFolderHold::readerOfAnotherUserHoldsNothing()
{
    QFETCH(QString, what);
    const uid_t nobody = 65534;
    if (::geteuid() != 0)
        QSKIP("running a holder as another user needs root here");
    RestoreFolder folder;
    QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7755)));
    const QString lock = folder.dir.filePath(sys::FolderLock::fileName());
    if (what == u"file"_s) {
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Qasrel\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::Permissions(0x6644)));
    }
    Holder reader(what, what == u"file"_s ? lock : folder.path(), nobody);
    if (!reader.ready)
        QSKIP("this machine cannot run a program as another user");

    {
        Start start(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(start.lines.contains(u"holding"_s) || start.process.state() == QProcess::NotRunning,
                                 20000);
        QCOMPARE(start.lines, QStringList{u"holding"_s});
        QCOMPARE(sys::FolderLock::holderOf(folder.path()), u"Qasrel"_s);
        // Only its owner may open the lock file.
        QCOMPARE(QFileInfo(lock).ownerId(), ::geteuid());
        QCOMPARE(QFile::permissions(lock) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        // A second start of the owner is still held off, naming the first.
        Start second(folder.path());
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.lines, QStringList{u"box: "_s + alreadyOpen(start.process.processId())});
        start.killHard();
    }
    QString why;
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys, &why), arshivo::RestoreResult::Restored);
    QCOMPARE(stockMark(folder.working, folder.keys.current), u"1"_s);
    arshivo::archiveDatabase(folder.path(), u"beside the reader.mdb"_s, folder.keys);
    QVERIFY(QFileInfo::exists(QDir(arshivo::archiveFolderPath(folder.path())).filePath(u"beside the reader.mdb"_s)));
    QCOMPARE(reader.process.state(), QProcess::Running); // it held its lock all along
}

// While one Arshivo archives or restores (the holder program here), a second Arshivo of the same
// user is refused, naming that Arshivo, its process and its user, never Qasrel; nothing of the
// folder is written. Once the first has ended, it goes through.
void TstFolderHold::secondArshivoIsToldWhoHoldsTheFolder()
{
    RestoreFolder folder;
    std::optional<Holder> first;
    first.emplace(u"arshivo"_s, folder.path());
    QVERIFY(first->ready);
    const auto before = filesOf(folder.path());
    const QString holder = named(u"Arshivo"_s, first->process.processId());

    QString why;
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys, &why), arshivo::RestoreResult::FolderInUse);
    QCOMPARE(why, restoreRefused(holder));
    QString told;
    try {
        arshivo::archiveDatabase(folder.path(), u"second.mdb"_s, folder.keys);
    } catch (const text::Error& e) {
        told = e.message();
    }
    QCOMPARE(told, archiveRefused(holder));
    QCOMPARE(filesOf(folder.path()), before);
    // Qasrel's start names it the same way.
    Start start(folder.path());
    QVERIFY(start.process.waitForFinished(20000));
    QCOMPARE(start.lines, QStringList{u"box: "_s + giventexts::given(u"programFolderInUse"_s, holder)});

    first.reset();
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys), arshivo::RestoreResult::Restored);
}

// The byte of the folder whose place names a file, as a holder marks the folder with its lock
// file's.
qint64 byteNaming(const QString& file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return -1;
    return qint64((quint64(st.st_ino) & ((quint64(1) << 62) - 1)) + 1);
}

// A user who may only read the program folder (mode 0755; the test runs that user as uid 4243)
// takes a read lock over the byte of the folder that names a file another process holds
// exclusively, as the system's list of locks shows to everyone: the bursar's own Qasrel on
// another folder, or a daemon of root's (its pid file, which anyone may read). Whatever lock it
// takes there (a process lock or an open-file lock, over that byte or from it to the end), it
// holds nothing: Arshivo restores and archives, and the bursar's Qasrel starts and holds the
// folder.
void TstFolderHold::readerMarkingAnotherFileHoldsNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("length");
    for (const QString& file : {u"the bursar's Qasrel on another folder"_s, u"a daemon's pid file"_s})
        for (const QString& kind : {u"folder-posix"_s, u"folder-ofd"_s})
            for (const QString& length : {u"1"_s, u"0"_s})
                QTest::addRow("%s, %s %s", qPrintable(file), qPrintable(kind), length == u"1"_s ? "over its byte" : "from its byte on")
                    << file << kind << length;
}

void TstFolderHold::readerMarkingAnotherFileHoldsNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, length);
    const uid_t reader = 4243;
    if (::geteuid() != 0)
        QSKIP("running a holder as another user needs root here");
    RestoreFolder folder;
    QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7755)));
    QTemporaryDir elsewhere;
    QVERIFY(QFile::setPermissions(elsewhere.path(), QFile::Permissions(0x7755)));
    std::optional<Start> otherQasrel;
    std::optional<Holder> daemon;
    QString held;
    if (file.startsWith(u"the bursar"_s)) {
        otherQasrel.emplace(elsewhere.path());
        QTRY_VERIFY_WITH_TIMEOUT(otherQasrel->lines.contains(u"holding"_s), 20000);
        held = QDir(elsewhere.path()).filePath(sys::FolderLock::fileName());
    } else {
        held = QDir(elsewhere.path()).filePath(u"daemon.pid"_s);
        QFile pid(held);
        QVERIFY(pid.open(QIODevice::WriteOnly) && pid.write("4321\n") == 5);
        pid.close();
        QVERIFY(pid.setPermissions(QFile::Permissions(0x6644)));
        daemon.emplace(u"file"_s, held);
        QVERIFY(daemon->ready);
    }
    Holder marking(kind, folder.path(), reader, {QString::number(byteNaming(held)), length});
    if (!marking.ready)
        QSKIP("this machine cannot run a program as another user");

    QString why;
    QCOMPARE(arshivo::restoreDatabase(folder.path(), folder.archive, folder.keys, &why), arshivo::RestoreResult::Restored);
    QCOMPARE(stockMark(folder.working, folder.keys.current), u"1"_s);
    arshivo::archiveDatabase(folder.path(), u"beside the reader.mdb"_s, folder.keys);
    QVERIFY(QFileInfo::exists(QDir(arshivo::archiveFolderPath(folder.path())).filePath(u"beside the reader.mdb"_s)));
    Start start(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(start.lines.contains(u"holding"_s) || start.process.state() == QProcess::NotRunning, 20000);
    QCOMPARE(start.lines, QStringList{u"holding"_s});
    QCOMPARE(marking.process.state(), QProcess::Running); // it held its lock all along
    // The other folder's Qasrel still holds its own folder.
    if (otherQasrel)
        QCOMPARE(sys::FolderLock::holderOf(elsewhere.path()), u"Qasrel"_s);
}

// Where the system keeps its list of locks from the bursar (/proc/locks unreadable to him), a
// reader's lock on his folder (the whole folder, or a byte naming his own lock file) holds
// nothing: his Qasrel starts and holds the folder, and a second start of his is still held off,
// by the lock file itself.
void TstFolderHold::readerHoldsNothingWhereTheSystemHidesItsLocks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("overTheLockFile");
    for (const QString& kind : {u"folder-posix"_s, u"folder-ofd"_s}) {
        QTest::addRow("%s over the whole folder", qPrintable(kind)) << kind << false;
        QTest::addRow("%s over the byte naming the lock file", qPrintable(kind)) << kind << true;
    }
}

void TstFolderHold::readerHoldsNothingWhereTheSystemHidesItsLocks()
{
    QFETCH(QString, kind);
    QFETCH(bool, overTheLockFile);
    const uid_t bursar = 65534, reader = 4243;
    if (::geteuid() != 0)
        QSKIP("running programs as other users needs root here");
    QTemporaryDir folder;
    QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7755)));
    QCOMPARE(::chown(QFile::encodeName(folder.path()).constData(), bursar, bursar), 0);
    const QString lock = QDir(folder.path()).filePath(sys::FolderLock::fileName());
    {
        QFile made(lock);
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::chown(QFile::encodeName(lock).constData(), bursar, bursar), 0);
    QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner));
    QTemporaryDir scratch;
    const QString hidden = scratch.filePath(u"locks"_s);
    {
        QFile none(hidden);
        QVERIFY(none.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(hidden, QFile::ReadOwner | QFile::WriteOwner));
    Holder marking(kind, folder.path(), reader,
                   overTheLockFile ? QStringList{QString::number(byteNaming(lock)), u"1"_s} : QStringList());
    if (!marking.ready)
        QSKIP("this machine cannot run a program as another user");

    Start start(folder.path(), bursar, hidden);
    QTRY_VERIFY_WITH_TIMEOUT(start.lines.contains(u"holding"_s) || start.process.state() == QProcess::NotRunning, 20000);
    if (start.process.state() == QProcess::NotRunning && start.lines.isEmpty())
        QSKIP("this machine cannot hide the system's list of locks");
    QCOMPARE(start.lines, QStringList{u"holding"_s});
    Start second(folder.path(), bursar, hidden);
    QVERIFY(second.process.waitForFinished(20000));
    QCOMPARE(second.process.exitCode(), 3);
    QCOMPARE(second.lines, QStringList{u"box: "_s + giventexts::given(u"lockHeldByAnUnnamedProgram"_s,
                                                                     QDir(folder.path()).absolutePath(),
                                                                     sys::FolderLock::fileName())});
    QCOMPARE(marking.process.state(), QProcess::Running);
}

// A build of the program's files stopped (as Ctrl-Z in its terminal does) at each change it
// makes on the disk holds the folder all that time: a second build is refused at once, naming
// it, and writes nothing; Qasrel's start is refused, naming it. Once it is let go on, it
// completes the folder, whole, and the start holds it.
void TstFolderHold::builderStoppedAtEachChangeKeepsTheFolder()
{
    QTemporaryDir scratch;
    const QString data = testdata::copyDataDir(scratch.path(), {u"Fonction"_s});
    const auto build = [&data](const QString& folder) {
        coredata::BuildOptions o;
        o.folder = folder;
        o.dataDir = data;
        o.signInPassword = u"qasrel"_s;
        o.iterations = 1000;
        return coredata::buildProgramFiles(o);
    };
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    for (int n = 1;; ++n) {
        QTemporaryDir folder;
        killatwrite::endPooledThreads();
        std::fflush(nullptr);
        const pid_t first = ::fork();
        QVERIFY(first >= 0);
        if (first == 0) {
            int made = 0;
            sys::setFileChangeHook([n, &made](const QString&) {
                if (++made == n)
                    ::raise(SIGSTOP);
            });
            int code = 0;
            try {
                build(folder.path());
            } catch (...) {
                code = 2;
            }
            ::_exit(code);
        }
        int status = 0;
        QCOMPARE(::waitpid(first, &status, WUNTRACED), first);
        if (WIFEXITED(status)) {
            QCOMPARE(WEXITSTATUS(status), 0);
            QVERIFY(n > 3); // it was stopped at its changes before it ended
            break;
        }
        QVERIFY(WIFSTOPPED(status));
        const auto during = entries(folder.path());
        const QString holder = named(u"qasrel-dbbuilder"_s, first);

        QString told;
        try {
            build(folder.path());
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, giventexts::given(u"builderFolderInUse"_s, QDir(folder.path()).absolutePath(), holder));
        QCOMPARE(entries(folder.path()), during);
        {
            Start start(folder.path());
            QVERIFY(start.process.waitForFinished(20000));
            QCOMPARE(start.lines, QStringList{u"box: "_s + giventexts::given(u"programFolderInUse"_s, holder)});
        }
        QCOMPARE(entries(folder.path()), during);

        ::kill(first, SIGCONT);
        QCOMPARE(::waitpid(first, &status, 0), first);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(QString::number(n)));
        QCOMPARE(entries(folder.path()), (QStringList{u"Ledgora.mdb"_s, u"Ledgora_Maj.mdb"_s, u"settings.ini"_s}));
        const QString key = coredata::ProgramSettings(folder.path()).databaseKeys().current;
        for (const QString& name : {u"Ledgora.mdb"_s, u"Ledgora_Maj.mdb"_s}) {
            db::Connection c;
            c.open(QDir(folder.path()).filePath(name), key);
            QCOMPARE(c.integrityCheck(), u"ok"_s);
        }
        Start after(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(after.lines.contains(u"holding"_s), 20000);
    }
}

QTEST_MAIN(TstFolderHold)
#include "tst_folder_hold.moc"
