// System services: program folder, settings.ini, starting programs without a shell,
// connection state override, file helpers.
#include "platform/sys/Files.h"
#include "platform/sys/Network.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/Settings.h"
#include "platform/text/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
    qputenv("QASREL_INTERNET", "0");
    QVERIFY(!sys::isInternetConnected());
    qputenv("QASREL_INTERNET", "1");
    QVERIFY(sys::isInternetConnected());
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

QTEST_GUILESS_MAIN(TstSys)
#include "tst_sys.moc"
