// System services: program folder, settings.ini, starting programs without a shell,
// connection state override, file helpers.
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Network.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/Settings.h"
#include "platform/text/Error.h"

#include "tests/common/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

// What the file helpers ask of the system, in order: "sync <path>" and "rename <from> <to>".
// The test program stands between them and the C library.
namespace {
QStringList fileCalls;
bool recordCalls = false;

QString pathOfDescriptor(int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + QString::number(fd));
}
} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (recordCalls)
        fileCalls << QStringLiteral("sync ") + pathOfDescriptor(fd);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (recordCalls)
        fileCalls << QStringLiteral("rename ") + QFile::decodeName(from) + u' ' + QFile::decodeName(to);
    return real(from, to);
}

using Replace = std::function<void(const QString& target)>;
Q_DECLARE_METATYPE(Replace)

class TstSys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programFolder();
    void settings();
    void startRefusesWhatIsNotAProgram_data();
    void startRefusesWhatIsNotAProgram();
    void startPassesArgumentsLiterally();
    void internetOverride();
    void files();
    void folderLockHeldByOneProgram();
    void replacedFilesAreSyncedBeforeTheRename();
    void failedReplaceLeavesTheFormerFile_data();
    void failedReplaceLeavesTheFormerFile();

private:
    QTemporaryDir dir;
};

void TstSys::programFolder()
{
    const QString folder = sys::programFolder();
    QVERIFY(folder.endsWith(u'/'));
    QCOMPARE(QDir(folder).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QVERIFY(sys::enterProgramFolder());
    QCOMPARE(QDir(sys::currentDirectory()).canonicalPath(), QDir(folder).canonicalPath());
    QDir::setCurrent(before);
}

void TstSys::settings()
{
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    sys::setSettingsPath(ini);
    QCOMPARE(sys::settingsPath(), ini);
    QVERIFY(!sys::readBool(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), false));
    sys::writeValue(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), 1);
    QVERIFY(sys::readBool(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), false));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("[PasswordUpdate]\nChanged=1"));
    file.close();

    // Values written by hand: "true", numbers, text with blanks.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[A]\nFlag=true\nZero=0\nCount=12\n[Update]\nUrl=https://example.org/Version.ini\n");
    file.close();
    QVERIFY(sys::readBool(QStringLiteral("A"), QStringLiteral("Flag"), false));
    QVERIFY(!sys::readBool(QStringLiteral("A"), QStringLiteral("Zero"), true));
    QCOMPARE(sys::readInt(QStringLiteral("A"), QStringLiteral("Count"), 0), 12);
    QCOMPARE(sys::readInt(QStringLiteral("A"), QStringLiteral("Missing"), 7), 7);
    QCOMPARE(sys::readString(QStringLiteral("Update"), QStringLiteral("Url")),
             QStringLiteral("https://example.org/Version.ini"));
    QVERIFY(!sys::contains(QStringLiteral("Update"), QStringLiteral("Sha256")));
    sys::setSettingsPath(QString());
    QCOMPARE(sys::settingsPath(), sys::programFolder() + QStringLiteral("settings.ini"));
}

void TstSys::startRefusesWhatIsNotAProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("relative path") << QStringLiteral("sh");
    QTest::newRow("missing file") << dir.filePath(QStringLiteral("Arshivo"));
    QTest::newRow("not executable") << dir.filePath(QStringLiteral("plain.txt"));
    QTest::newRow("folder") << dir.path();
}

void TstSys::startRefusesWhatIsNotAProgram()
{
    QFETCH(QString, program);
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("echo never\n");
    plain.close();
    QVERIFY(!sys::startDetached(program, {}, dir.path()));
    QVERIFY(!sys::startFromProgramFolder(QStringLiteral("../sh")));
    QVERIFY(!sys::startFromProgramFolder(QStringLiteral("no-such-program")));
}

void TstSys::startPassesArgumentsLiterally()
{
    // The started program records its working directory and arguments.
    const QString script = dir.filePath(QStringLiteral("record.sh"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$(dirname \"$0\")/out.tmp\"\n"
            "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out.txt\"\n");
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    QTemporaryDir work;
    const QString tricky = QStringLiteral("a b; touch \"%1/pwned\" $(id)").arg(dir.path());
    QVERIFY(sys::startDetached(script, {tricky, QStringLiteral("setup.exe")}, work.path()));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(result.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(QDir(lines.at(0)).canonicalPath(), QDir(work.path()).canonicalPath());
    QCOMPARE(lines.at(1), u'[' + tricky + u']');
    QCOMPARE(lines.at(2), QStringLiteral("[setup.exe]"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TstSys::internetOverride()
{
    sys::setInternetOverride(true);
    QVERIFY(sys::isInternetConnected());
    sys::setInternetOverride(false);
    QVERIFY(!sys::isInternetConnected());
    sys::setInternetOverride(std::nullopt);
    // What a user's environment holds does not change the system's answer (the variable forced
    // it once).
    const bool system = sys::isInternetConnected();
    for (const char* forced : {"0", "1"}) {
        qputenv("QASREL_INTERNET", forced);
        QCOMPARE(sys::isInternetConnected(), system);
    }
    qunsetenv("QASREL_INTERNET");
}

void TstSys::files()
{
    const QString folder = dir.filePath(QStringLiteral("Mis a jour/sub"));
    QVERIFY(sys::makePath(folder));
    QVERIFY(QFileInfo(folder).isDir());
    const QString a = dir.filePath(QStringLiteral("Ledgora.mdb"));
    const QString b = dir.filePath(QStringLiteral("Archive copy.mdb"));
    sys::writeFile(a, QByteArray("new content"));
    sys::writeTextFile(b, QStringLiteral("old content that is longer"));
    QVERIFY(sys::fileExists(a));
    QVERIFY(!sys::fileExists(folder));
    sys::copyReplace(a, b);
    QFile copied(b);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("new content"));
    QVERIFY_THROWS_EXCEPTION(text::Error, sys::copyReplace(dir.filePath(QStringLiteral("absent")), b));
    QVERIFY_THROWS_EXCEPTION(text::Error, sys::writeFile(dir.filePath(QStringLiteral("no/such/folder/x")), "x"));
}

// One holder at a time, who says its name; the folder is free again when it lets go.
void TstSys::folderLockHeldByOneProgram()
{
    QTemporaryDir folder;
    QCOMPARE(sys::FolderLock::holderOf(folder.path()), QString());
    auto qasrel = sys::FolderLock::take(folder.path(), QStringLiteral("Qasrel"));
    QVERIFY(qasrel);
    QCOMPARE(sys::FolderLock::holderOf(folder.path()), QStringLiteral("Qasrel"));
    QString holder;
    QVERIFY(!sys::FolderLock::take(folder.path(), QStringLiteral("Arshivo"), 0, &holder));
    QCOMPARE(holder, QStringLiteral("Qasrel"));
    qasrel.reset();
    auto arshivo = sys::FolderLock::take(folder.path(), QStringLiteral("Arshivo"), 0, &holder);
    QVERIFY(arshivo);
    QCOMPARE(sys::FolderLock::holderOf(folder.path()), QStringLiteral("Arshivo"));
}

// A file that replaces another is on the disk before its name is: its bytes are synced, then it
// is renamed over the target, then the folder (which holds the name) is synced.
void TstSys::replacedFilesAreSyncedBeforeTheRename()
{
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).canonicalPath() + QStringLiteral("/settings.ini");
    const QString part = QDir(folder.path()).canonicalPath() + QStringLiteral("/.settings.ini.part");
    sys::writeFile(target, "[Database]\nPassword=a\n");
    const QStringList expected{QStringLiteral("sync ") + part, QStringLiteral("rename ") + part + u' ' + target,
                               QStringLiteral("sync ") + QDir(folder.path()).canonicalPath()};
    for (const auto& [name, replace] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"write", [&] { sys::writeFile(target, "[Database]\nPassword=b\n"); }},
             {"copy", [&] { sys::copyReplace(folder.filePath(QStringLiteral("settings.ini")), target); }}}) {
        fileCalls.clear();
        recordCalls = true;
        replace();
        recordCalls = false;
        QVERIFY2(fileCalls.size() >= 3, name);
        QCOMPARE(fileCalls.mid(fileCalls.size() - 3), expected);
    }
}

// A full disk or a read-only folder in the middle of a replace: the error names the cause with
// what to do, the former file is whole and no temporary file is left.
void TstSys::failedReplaceLeavesTheFormerFile_data()
{
    QTest::addColumn<Replace>("replace");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("cause");
    const QString diskFull = QStringLiteral("القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة.");
    const QString readOnly = QStringLiteral(
        "مجلد البرنامج أو الملف للقراءة فقط: لم يتم الحفظ. اجعل المجلد قابلا للكتابة ثم أعد تشغيل البرنامج.");
    const Replace write = [](const QString& target) { sys::writeFile(target, QByteArray(64 * 1024, 'n')); };
    const Replace copy = [](const QString& target) {
        sys::copyReplace(QCoreApplication::applicationFilePath(), target);
    };
    const Replace settings = [](const QString& target) {
        sys::writeIniValues(target, {{QStringLiteral("PasswordUpdate/Changed"), 1},
                                     {QStringLiteral("Support/Note"), QString(64 * 1024, u'n')}});
    };
    QTest::newRow("write, disk full") << write << false << diskFull;
    QTest::newRow("copy, disk full") << copy << false << diskFull;
    QTest::newRow("settings, disk full") << settings << false << diskFull;
    QTest::newRow("write, read-only") << write << true << readOnly;
    QTest::newRow("copy, read-only") << copy << true << readOnly;
    QTest::newRow("settings, read-only") << settings << true << readOnly;
}

void TstSys::failedReplaceLeavesTheFormerFile()
{
    QFETCH(Replace, replace);
    QFETCH(bool, readOnly);
    QFETCH(QString, cause);
    smalldisk::SmallDisk disk(256 * 1024);
    if (!disk.ready())
        QSKIP("a small disk needs root here");
    const QString target = disk.filePath(QStringLiteral("settings.ini"));
    const QByteArray former = "[Database]\nPassword=current\nFormerPassword=former\n";
    sys::writeFile(target, former);
    if (readOnly)
        QVERIFY(disk.setReadOnly(true));
    else
        disk.leaveFree(8 * 1024);

    QString message;
    try {
        replace(target);
    } catch (const text::Error& e) {
        message = e.message();
    }
    QCOMPARE(message.section(u'\n', 0, 0), cause);
    QVERIFY2(message.section(u'\n', 1).contains(target), qPrintable(message)); // the detail line
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), former);
    disk.release();
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
    if (readOnly)
        disk.setReadOnly(false);
}

QTEST_GUILESS_MAIN(TstSys)
#include "tst_sys.moc"
