// System services: program folder, settings.ini, starting programs without a shell,
// connection state override, file helpers.
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Network.h"
#include "platform/text/Failure.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/Settings.h"
#include "platform/text/Error.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using giventexts::given;

// What the file helpers ask of the system, in order: "sync <path>" and "rename <from> <to>".
// The test program stands between them and the C library.
namespace {
QStringList fileCalls;
bool recordCalls = false;
bool failFolderSync = false; // a folder's sync fails as on some disks: an input/output error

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
    struct stat st;
    if (failFolderSync && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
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
    void folderNotSyncedIsAWarning();
    void settingsWrittenWhole_data();
    void settingsWrittenWhole();
    void settingsNotReadAreNotWritten();
    void onlyRegularFilesAreRead();
    void replaceableFile_data();
    void replaceableFile();
    void ownerOnlyFolderWhateverTheUmask();
    void lockFileKinds_data();
    void lockFileKinds();
    void lockRefusedOnAReadOnlyFolder();
    void lockFileChangedWhileHeld_data();
    void lockFileChangedWhileHeld();
    void readOnlySettingsNeverRewritten_data();
    void readOnlySettingsNeverRewritten();
    void filesBeyondTheirSizeAreRefused();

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
    sys::FolderHolder holder;
    QVERIFY(!sys::FolderLock::take(folder.path(), QStringLiteral("Arshivo"), 0, &holder));
    QCOMPARE(holder.program, QStringLiteral("Qasrel"));
    QCOMPARE(holder.pid, qint64(::getpid()));
    QVERIFY(holder.ofThisUser);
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

// Once the new file has its name, it counts: a folder that cannot be synced afterwards is told
// as a warning, the file is there and nothing is thrown.
void TstSys::folderNotSyncedIsAWarning()
{
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    sys::writeFile(target, "[Database]\nPassword=a\n");
    QStringList warnings;
    sys::setWarningHandler([&warnings](const QString& text) { warnings << text; });
    failFolderSync = true;
    sys::writeFile(target, "[Database]\nPassword=b\n");
    sys::writeIniValues(target, {{QStringLiteral("PasswordUpdate/Changed"), 1}});
    failFolderSync = false;
    sys::setWarningHandler({});
    const QString warning = given(QStringLiteral("folderNotSynced"), target, text::systemReason(EIO));
    QCOMPARE(warnings, (QStringList{warning, warning}));
    QSettings written(target, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("Database/Password")).toString(), QStringLiteral("b"));
    QCOMPARE(written.value(QStringLiteral("PasswordUpdate/Changed")).toInt(), 1);
}

// A settings.ini written by hand: a line commented with "#", a byte-order mark that a text
// editor put first. It is read, its settings are kept, and a write of it is done whole.
void TstSys::settingsWrittenWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("comment line") << QByteArray("# keys of the databases\n[Database]\nPassword=current\n"
                                                "FormerPassword=former\n  # the support line\n[Support]\nContact=Bureau 3\n");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Database]\nPassword=current\nFormerPassword=former\n"
                                                   "[Support]\nContact=Bureau 3\n");
    QTest::newRow("both, Windows line ends")
        << QByteArray("\xEF\xBB\xBF# made by hand\r\n[Database]\r\nPassword=current\r\nFormerPassword=former\r\n"
                      "[Support]\r\nContact=Bureau 3\r\n");
}

void TstSys::settingsWrittenWhole()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString ini = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    sys::setSettingsPath(ini);
    QCOMPARE(sys::readString(QStringLiteral("Database"), QStringLiteral("Password")), QStringLiteral("current"));
    sys::writeValue(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), 1);
    sys::writeValue(QStringLiteral("Support"), QStringLiteral("Contact"), QStringLiteral("Bureau 4"));
    QVERIFY(sys::readBool(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), false));
    QCOMPARE(sys::readString(QStringLiteral("Database"), QStringLiteral("Password")), QStringLiteral("current"));
    QCOMPARE(sys::readString(QStringLiteral("Database"), QStringLiteral("FormerPassword")), QStringLiteral("former"));
    QCOMPARE(sys::readString(QStringLiteral("Support"), QStringLiteral("Contact")), QStringLiteral("Bureau 4"));
    sys::setSettingsPath(QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
    QCOMPARE(QFile::permissions(ini) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
}

// A line the INI reader cannot take, even once cleaned, would be lost from the file written:
// nothing is written, and the cause told is the file's form, not a failed write.
void TstSys::settingsNotReadAreNotWritten()
{
    QTemporaryDir folder;
    const QString ini = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    const QByteArray bytes = "[Database]\nPassword=current\n[Support\nContact=x\n";
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString message;
    try {
        sys::writeIniValues(ini, {{QStringLiteral("PasswordUpdate/Changed"), 1}});
    } catch (const text::Error& e) {
        message = e.message();
    }
    QCOMPARE(message, given(QStringLiteral("settingsUnreadable"), ini));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
}

// A fifo where a file is read would hold the program for ever: it is refused at once, like a
// folder.
void TstSys::onlyRegularFilesAreRead()
{
    QTemporaryDir folder;
    const QString fifo = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString target = QDir(folder.path()).filePath(QStringLiteral("copy"));
    for (const QString& source : {fifo, folder.path()}) {
        const QString refusal = given(QStringLiteral("failureNotAFile")) + u'\n' + source;
        QString told;
        try {
            sys::copyReplace(source, target);
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, refusal);
        try {
            sys::readFile(source);
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, refusal);
        QVERIFY_THROWS_EXCEPTION(text::Error, sys::writeIniValues(fifo, {{QStringLiteral("A/B"), 1}}));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("settings.ini")});
}

void TstSys::replaceableFile_data()
{
    QTest::addColumn<QString>("at");     // what stands at "Ledgora.mdb"
    QTest::addColumn<QString>("result"); // the file replaced, or the refusal's name
    QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("Ledgora.mdb");
    QTest::newRow("nothing") << QString() << QStringLiteral("Ledgora.mdb");
    QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("elsewhere/real.mdb");
    QTest::newRow("a link to a link") << QStringLiteral("link to link") << QStringLiteral("elsewhere/real.mdb");
    QTest::newRow("a dangling link") << QStringLiteral("dangling") << QStringLiteral("danglingLink");
    QTest::newRow("a fifo") << QStringLiteral("fifo") << QStringLiteral("failureNotAFile");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("failureNotAFile");
    QTest::newRow("a link to a fifo") << QStringLiteral("link to fifo") << QStringLiteral("failureNotAFile");
}

void TstSys::replaceableFile()
{
    QFETCH(QString, at);
    QFETCH(QString, result);
    QTemporaryDir folder;
    const QDir d(QDir(folder.path()).canonicalPath());
    d.mkpath(QStringLiteral("elsewhere"));
    const QString path = d.filePath(QStringLiteral("Ledgora.mdb"));
    const QString real = d.filePath(QStringLiteral("elsewhere/real.mdb"));
    const QString fifo = d.filePath(QStringLiteral("elsewhere/pipe"));
    sys::writeFile(real, "db");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (at == u"file")
        sys::writeFile(path, "db");
    else if (at == u"link")
        QVERIFY(QFile::link(real, path));
    else if (at == u"link to link") {
        QVERIFY(QFile::link(real, d.filePath(QStringLiteral("middle"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("middle")), path));
    } else if (at == u"dangling")
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gone.mdb")), path));
    else if (at == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (at == u"folder")
        QVERIFY(d.mkdir(QStringLiteral("Ledgora.mdb")));
    else if (at == u"link to fifo")
        QVERIFY(QFile::link(fifo, path));

    QString found, told;
    try {
        found = sys::replaceableFile(path);
    } catch (const text::Error& e) {
        told = e.message();
    }
    if (result == u"danglingLink")
        QCOMPARE(told, given(result, path, d.filePath(QStringLiteral("gone.mdb"))));
    else if (result == u"failureNotAFile")
        QCOMPARE(told, given(result) + u'\n' + (at == u"link to fifo" ? fifo : path));
    else
        QCOMPARE(found, d.filePath(result));
}

void TstSys::ownerOnlyFolderWhateverTheUmask()
{
    QTemporaryDir folder;
    const QString made = QDir(folder.path()).filePath(QStringLiteral("Archive"));
    const QString earlier = QDir(folder.path()).filePath(QStringLiteral("Earlier"));
    QVERIFY(QDir().mkdir(earlier));
    QVERIFY(QFile::setPermissions(earlier, QFile::Permissions(0x7777)));
    const mode_t umask = ::umask(0);
    sys::makeOwnerOnlyFolder(made);
    sys::makeOwnerOnlyFolder(earlier);
    ::umask(umask);
    for (const QString& f : {made, earlier}) {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(f).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
    sys::writeFile(made + QStringLiteral("-file"), "x");
    QVERIFY_THROWS_EXCEPTION(text::Error, sys::makeOwnerOnlyFolder(made + QStringLiteral("-file")));
}

namespace {

// What a folder holds, entry by entry: the kind of each and its bytes or its link's target,
// for a test to see that nothing at all changed.
std::map<QString, QByteArray> contentsOf(const QString& folder)
{
    std::map<QString, QByteArray> out;
    const QDir d(folder);
    for (const QFileInfo& e : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st;
        ::lstat(QFile::encodeName(e.filePath()).constData(), &st);
        QByteArray what = "mode " + QByteArray::number(st.st_mode, 8) + " owner " + QByteArray::number(st.st_uid)
                          + " links " + QByteArray::number(quint64(st.st_nlink)) + ": ";
        if (S_ISLNK(st.st_mode))
            what += QFile::encodeName(e.symLinkTarget());
        else if (S_ISREG(st.st_mode)) {
            QFile f(e.filePath());
            if (f.open(QIODevice::ReadOnly))
                what += f.readAll();
        }
        out[e.fileName()] = what;
    }
    return out;
}

} // namespace

// Whatever a hostile hand leaves under the lock's name, the lock neither follows it nor writes
// into it: the folder is refused with a message naming the file (and its owner where that is
// the cause), and every file, in the folder and out of it, is as it was.
void TstSys::lockFileKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("link to the database") << QStringLiteral("link db") << QStringLiteral("lockLink");
    QTest::newRow("link to settings.ini") << QStringLiteral("link ini") << QStringLiteral("lockLink");
    QTest::newRow("link out of the folder") << QStringLiteral("link out") << QStringLiteral("lockLink");
    QTest::newRow("dangling link") << QStringLiteral("dangling") << QStringLiteral("lockLink");
    QTest::newRow("hard link to the database") << QStringLiteral("hard") << QStringLiteral("lockHardLink");
    QTest::newRow("fifo") << QStringLiteral("fifo") << QStringLiteral("lockNotAFile");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("lockNotAFile");
    QTest::newRow("another user's") << QStringLiteral("other user") << QStringLiteral("lockOwner");
    QTest::newRow("left by an earlier run") << QStringLiteral("earlier") << QString();
}

void TstSys::lockFileKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir folder, outside;
    const QDir d(folder.path());
    const QString lock = d.filePath(sys::FolderLock::fileName());
    const QString database = d.filePath(QStringLiteral("Ledgora.mdb"));
    const QString elsewhere = QDir(outside.path()).filePath(QStringLiteral("notes.txt"));
    sys::writeFile(database, QByteArray(4096, 'd'));
    sys::writeFile(d.filePath(QStringLiteral("settings.ini")), "[Database]\nPassword=current\n");
    sys::writeFile(elsewhere, "outside");
    const QByteArray earlier = "Arshivo\n" + QByteArray(100, 'x');
    if (kind == u"link db")
        QVERIFY(QFile::link(database, lock));
    else if (kind == u"link ini")
        QVERIFY(QFile::link(d.filePath(QStringLiteral("settings.ini")), lock));
    else if (kind == u"link out")
        QVERIFY(QFile::link(elsewhere, lock));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(QDir(outside.path()).filePath(QStringLiteral("made.lock")), lock));
    else if (kind == u"hard")
        QCOMPARE(::link(QFile::encodeName(database).constData(), QFile::encodeName(lock).constData()), 0);
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(d.mkdir(sys::FolderLock::fileName()));
    else if (kind == u"other user" || kind == u"earlier")
        sys::writeFile(lock, earlier);
    if (kind == u"other user" && ::chown(QFile::encodeName(lock).constData(), 4242, 4242) != 0)
        QSKIP("giving a file to another user needs root here");
    const auto before = contentsOf(folder.path());
    const auto beforeOutside = contentsOf(outside.path());

    sys::FolderHolder holder;
    QString told;
    auto taken = sys::FolderLock::take(folder.path(), QStringLiteral("Qasrel"), 0, &holder, &told);
    if (refusal.isEmpty()) {
        QVERIFY(taken);
        QVERIFY(told.isEmpty());
        // Written over its start, never cut: the first line names the holder.
        QFile f(lock);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        QCOMPARE(now.size(), earlier.size());
        QVERIFY(now.startsWith("Qasrel\n"));
        QCOMPARE(sys::FolderLock::holderOf(folder.path()), QStringLiteral("Qasrel"));
        return;
    }
    QVERIFY(!taken);
    QCOMPARE(told, refusal == u"lockOwner" ? given(refusal, lock, QStringLiteral("4242"), QStringLiteral("root"))
                                           : given(refusal, lock));
    QCOMPARE(contentsOf(folder.path()), before);
    QCOMPARE(contentsOf(outside.path()), beforeOutside);
    QCOMPARE(sys::FolderLock::holderOf(folder.path()), QString());
}

// A folder where the lock file cannot be made is not taken (no program may write it
// unlocked): the refusal says why, in the program's words for a read-only folder.
void TstSys::lockRefusedOnAReadOnlyFolder()
{
    smalldisk::SmallDisk disk(256 * 1024);
    if (!disk.ready())
        QSKIP("a small disk needs root here");
    QVERIFY(disk.setReadOnly(true));
    sys::FolderHolder holder;
    QString told;
    const auto taken = sys::FolderLock::take(disk.path(), QStringLiteral("Qasrel"), 0, &holder, &told);
    disk.setReadOnly(false);
    QVERIFY(!taken);
    const QString lock = disk.filePath(sys::FolderLock::fileName());
    QCOMPARE(told.section(u'\n', 0, 1), given(QStringLiteral("lockNotMade"), lock) + given(QStringLiteral("failureReadOnly")));
    QVERIFY(QDir(disk.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// Whatever becomes of the lock file while a program holds the folder (deleted, renamed, replaced
// by a link, a fifo, a folder or another user's file), the next program does not take the folder
// beside it: it is told the folder is held, by the program named in the file it still holds,
// never that a lock file is to be removed. Once the first lets go, the folder is taken at once,
// or, where something else stands at the lock's name, that is what the refusal names.
void TstSys::lockFileChangedWhileHeld_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("afterwards"); // the refusal once nobody holds the folder; empty: taken
    QTest::newRow("deleted") << QStringLiteral("deleted") << QString();
    QTest::newRow("renamed") << QStringLiteral("renamed") << QString();
    QTest::newRow("replaced by a link to the database") << QStringLiteral("link") << QStringLiteral("lockLink");
    QTest::newRow("replaced by a fifo") << QStringLiteral("fifo") << QStringLiteral("lockNotAFile");
    QTest::newRow("replaced by a folder") << QStringLiteral("folder") << QStringLiteral("lockNotAFile");
    QTest::newRow("replaced by another user's file") << QStringLiteral("other user") << QStringLiteral("lockOwner");
}

void TstSys::lockFileChangedWhileHeld()
{
    QFETCH(QString, change);
    QFETCH(QString, afterwards);
    QTemporaryDir folder;
    const QDir d(folder.path());
    const QString lock = d.filePath(sys::FolderLock::fileName());
    const QByteArray path = QFile::encodeName(lock);
    sys::writeFile(d.filePath(QStringLiteral("Ledgora.mdb")), QByteArray(4096, 'd'));
    auto first = sys::FolderLock::take(folder.path(), QStringLiteral("Qasrel"));
    QVERIFY(first);
    if (change == u"renamed")
        QVERIFY(QFile::rename(lock, d.filePath(QStringLiteral("old.lock"))));
    else
        QVERIFY(QFile::remove(lock));
    if (change == u"link")
        QVERIFY(QFile::link(d.filePath(QStringLiteral("Ledgora.mdb")), lock));
    else if (change == u"fifo")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (change == u"folder")
        QVERIFY(d.mkdir(sys::FolderLock::fileName()));
    else if (change == u"other user") {
        sys::writeFile(lock, "Qasrel\n");
        if (::chown(path.constData(), 4242, 4242) != 0)
            QSKIP("giving a file to another user needs root here");
    }
    const auto before = contentsOf(folder.path());

    for (const QString& program : {QStringLiteral("Qasrel"), QStringLiteral("Arshivo")}) {
        sys::FolderHolder holder;
        QString told = QStringLiteral("?");
        QVERIFY(!sys::FolderLock::take(folder.path(), program, 0, &holder, &told));
        QCOMPARE(told, QString());
        // Named by its own word, read through the file it still holds.
        QCOMPARE(holder.program, QStringLiteral("Qasrel"));
        QCOMPARE(holder.pid, qint64(::getpid()));
    }
    QCOMPARE(contentsOf(folder.path()), before);

    first.reset();
    sys::FolderHolder holder;
    QString told;
    const auto next = sys::FolderLock::take(folder.path(), QStringLiteral("Arshivo"), 0, &holder, &told);
    if (afterwards.isEmpty()) {
        QVERIFY(next);
        QCOMPARE(sys::FolderLock::holderOf(folder.path()), QStringLiteral("Arshivo"));
    } else {
        QVERIFY(!next);
        QCOMPARE(told, afterwards == u"lockOwner" ? given(afterwards, lock, QStringLiteral("4242"), QStringLiteral("root"))
                                                  : given(afterwards, lock));
    }
}

// A settings.ini made read-only is never rewritten, by any writer of it (they all write through
// writeIniValues): the write is refused naming the file, whose bytes and mode stay; so is one
// that a link leads to. Whoever runs the program: the administrator too.
void TstSys::readOnlySettingsNeverRewritten_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("0400") << 0400 << false;
    QTest::newRow("0444") << 0444 << false;
    QTest::newRow("0400, settings.ini a link to it") << 0400 << true;
}

void TstSys::readOnlySettingsNeverRewritten()
{
    QFETCH(int, mode);
    QFETCH(bool, throughALink);
    QTemporaryDir folder, elsewhere;
    const QString ini = QDir(folder.path()).filePath(QStringLiteral("settings.ini"));
    const QString file = throughALink ? QDir(elsewhere.path()).filePath(QStringLiteral("kept.ini")) : ini;
    const QByteArray bytes = "[Database]\nPassword=current\n";
    sys::writeFile(file, bytes);
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    if (throughALink)
        QVERIFY(QFile::link(file, ini));
    const auto before = contentsOf(folder.path());

    sys::setSettingsPath(ini);
    for (const auto& write : std::initializer_list<std::function<void()>>{
             [] { sys::writeValue(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed"), 1); },
             [&] { sys::writeIniValues(ini, {{QStringLiteral("Institution/AccessCodeHash"), QStringLiteral("x")}}); }}) {
        QString told;
        try {
            write();
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, given(QStringLiteral("settingsReadOnly"), ini));
    }
    sys::setSettingsPath(QString());
    QCOMPARE(contentsOf(folder.path()), before);
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), mode);
    // Made writable again, it takes the write.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    sys::writeIniValues(ini, {{QStringLiteral("PasswordUpdate/Changed"), 1}});
    QVERIFY(sys::readIni(ini).value(QStringLiteral("PasswordUpdate"), QStringLiteral("Changed")).has_value());
}

// A file larger than any of its kind (a huge sparse file chosen where a small one belongs) is
// refused before a byte of it is read or copied, naming it and the cause; so is one that grows
// past that size while it is read.
void TstSys::filesBeyondTheirSizeAreRefused()
{
    QTemporaryDir folder;
    const QString huge = QDir(folder.path()).filePath(QStringLiteral("huge.mdb"));
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(3) << 30)); // 3 GB, of which nothing is on the disk
    }
    const QString target = QDir(folder.path()).filePath(QStringLiteral("copy"));
    const QString refusal = given(QStringLiteral("failureTooLarge")) + u'\n' + huge;
    QStringList changes;
    sys::setFileChangeHook([&changes](const QString& change) { changes << change; });
    const std::initializer_list<std::function<void()>> reads{
        [&] { sys::readFile(huge, 1 << 20); },
        [&] { sys::copyReplace(huge, target, sys::Access::OwnerOnly, qint64(2) << 30); },
        [&] { qint64 size = 0; sys::readHead(huge, 16, qint64(2) << 30, &size); }};
    for (const auto& read : reads) {
        QString told;
        try {
            read();
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, refusal);
    }
    sys::setFileChangeHook({});
    QCOMPARE(changes, QStringList()); // nothing was copied
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("huge.mdb")});

    // Within its bound it is read whole.
    sys::writeFile(target, QByteArray(1000, 'x'));
    QCOMPARE(sys::readFile(target, 1000).size(), 1000);
    QVERIFY_THROWS_EXCEPTION(text::Error, sys::readFile(target, 999));
}

QTEST_GUILESS_MAIN(TstSys)
#include "tst_sys.moc"
