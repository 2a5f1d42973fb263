// The update client against HTTPS servers that the test starts on 127.0.0.1 with
// certificates made for the run: version file, checks, download, digest and hand-over.
#include "Fakes.h"
#include "TestServer.h"
#include "platform/net/Downloader.h"
#include "platform/net/Installer.h"
#include "platform/net/Progress.h"
#include "platform/net/UpdateSettings.h"
#include "platform/net/VersionFile.h"
#include "tests/common/GivenTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// Returns the SHA-256 digest as lower-case hex, the form written into the version file's SHA256
// key. The launcher test passes it upper-cased, and its "right" row still expects the installer to
// start, so the digest check ignores letter case.
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Builds the exact text that the recorded boxes are compared with for a notice, so every expected
// list is written through this one prefix.
QString notice(const QString& t)
{
    return u"notice: "_s + t;
}

// A fake installer: a shell script that writes the path it was started as into a marker file
// of its working folder, padded so that its transfer comes in several pieces.
QByteArray fakeInstaller()
{
    // The padding comes after a '#', so the shell treats it as a comment and the script still
    // runs. `$0` is the path the script was started as, which the tests compare with
    // `net::installerPath`.
    return "#!/bin/sh\nprintf '%s' \"$0\" > installer-ran\n#" + QByteArray(300000, 'x') + "\n";
}

// Writes an INI-style text with an [Update] section and CR LF line ends. A null `sha` leaves the
// SHA256 line out entirely, which is how the "digest missing" rows are made. An empty but non-null
// string would still write "SHA256=".
QByteArray versionText(const QString& version, const QString& url, const QString& sha)
{
    QByteArray text = "[Update]\r\nVersion=" + version.toUtf8() + "\r\nURL=" + url.toUtf8() + "\r\n";
    if (!sha.isNull())
        text += "SHA256=" + sha.toUtf8() + "\r\n";
    return text;
}

// The aggregate fills the fields in declaration order. `announcedLength` and `dripMs` keep their
// defaults of -1 and 1000. A `headStatus` of 0 makes HEAD get the same 200.
Answer ok(const QByteArray& body)
{
    return {Answer::Kind::Respond, 200, "OK", body, {}, 0};
}
// The short body "no" keeps the answer non-empty, so these rows do not rely on the client handling
// an empty body.
Answer status(int code, const QByteArray& reason)
{
    return {Answer::Kind::Respond, code, reason, "no", {}, 0};
}
// The server takes the request and never answers. Only a read time-out or the start-up limit can
// end a transfer against it.
Answer silent()
{
    return {Answer::Kind::Silent, 200, "OK", {}, {}, 0};
}
// A 302 with a Location header. The tests that use it also check that the target path is never
// requested, which shows the client does not follow redirects.
Answer redirect(const QByteArray& to)
{
    return {Answer::Kind::Respond, 302, "Found", {}, {{"Location", to}}, 0};
}

// Compares the texts by prefix, because rows about certificate failures can only know the start of
// the message. The sizes are compared first, so a missing or extra box fails even when every
// prefix matches.
void verifyShown(const QStringList& shown, const QStringList& expected)
{
    // Rows give the exact texts, or their beginning where the text ends with the TLS
    // library's own error description.
    QCOMPARE(shown.size(), expected.size());
    // The failure message shows both texts side by side, since a prefix mismatch is otherwise hard
    // to read in the log.
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(shown[i].startsWith(expected[i]), qPrintable(shown[i] + u"  <>  "_s + expected[i]));
}

} // namespace

// A single certificate set is made for the whole run, and each test function or data row gets a
// fresh temporary program folder from init(). Servers are started per test and listen on
// 127.0.0.1.
class TstNet : public QObject
{
    Q_OBJECT

private:
    // Any name other than "untrusted" or "wrong host" gives the trusted identity. This includes
    // the pseudo-identities "mute" and "no address", although callers map those to "trusted"
    // themselves.
    const TestCertificates::Identity& identity(const QString& name) const
    {
        return name == u"untrusted"_s    ? certs->untrusted
               : name == u"wrong host"_s ? certs->wrongHost
                                         : certs->trusted;
    }
    // `qFatal` aborts the whole run, because no row can do anything meaningful without a listening
    // server.
    std::unique_ptr<TestServer> startServer(const QString& name = u"trusted"_s)
    {
        auto s = std::make_unique<TestServer>(identity(name));
        if (!s->listen())
            qFatal("cannot listen on 127.0.0.1");
        return s;
    }
    // Builds the environment the way the program does: it writes settings.ini into the program
    // folder and reads it back. `versionFileUrl` is therefore overwritten by the URL as read from
    // the file. The CA certificates come from the file named there rather than from the test's own
    // list.
    net::UpdateEnvironment environment(const QString& versionUrl, bool online = true)
    {
        net::UpdateEnvironment e;
        e.versionFileUrl = versionUrl;
        e.currentVersion = u"3.6.0"_s;
        e.programDir = programDir;
        // Trusted the way the program does it: through the CA-file setting.
        const QString ini = QDir(programDir).filePath(u"settings.ini"_s);
        {
            // The inner scope destroys the QSettings before `readUpdateSettings` runs. That
            // destruction is what writes the values to the file, so without the braces the reader
            // could find an empty or missing file.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(u"Update/Url"_s, versionUrl);
            s.setValue(u"Update/CaFile"_s, certs->caFile());
        }
        const net::UpdateSettings settings = net::readUpdateSettings(ini);
        e.versionFileUrl = settings.url;
        e.caCertificates = net::loadCaCertificates(settings.caFile);
        // `online` is captured by value, so the answer is fixed for the life of this environment.
        e.isInternetConnected = [online] { return online; };
        // The client's request to end the program only increments a counter here. Tests then check
        // that the program was asked to end exactly once, or never.
        e.endProgram = [this] { ++programEnds; };
        // Time-outs far above what a loaded machine needs; rows about a time-out shorten theirs.
        e.timing = {10000, 10000, 50, 10000, 10000, 50, 10000};
        return e;
    }
    // Takes a pointer to a member function, so the same helper can drive either the start-up check
    // or the on-demand check.
    void runToEnd(net::UpdateClient& client, void (net::UpdateClient::*flow)())
    {
        // The spy is connected before the flow starts, so a `finished` emitted at once (offline,
        // no address, refused certificates) is still counted.
        QSignalSpy done(&client, &net::UpdateClient::finished);
        (client.*flow)();
        // This waits for exactly one `finished` within 20 s. A second emission, or none at all,
        // fails the row.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QVERIFY(!client.isBusy());
    }

    // Made once in initTestCase and shared by every test, because generating certificates with the
    // openssl tool is slow.
    std::unique_ptr<TestCertificates> certs;
    // Replaced in init(). Assigning a new pointer destroys the previous QTemporaryDir, which
    // removes that folder and everything left in it.
    std::unique_ptr<QTemporaryDir> tmp;
    // Contains a space so that paths with blanks are exercised. The launcher test replaces it with
    // a name full of shell syntax.
    QString programDir;
    int programEnds = 0;

private Q_SLOTS:
    // Stops the whole run when Qt has no TLS backend or when the certificates could not be made.
    // `error()` carries the tool's failure text into the log.
    void initTestCase()
    {
        QVERIFY(QSslSocket::supportsSsl());
        certs = std::make_unique<TestCertificates>();
        QVERIFY2(certs->error().isEmpty(), qPrintable(certs->error()));
    }
    // Runs before every test function and every data row, so no installer, settings file or
    // counter carries over from one row to the next.
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        // The folder name contains a space, so any place that splits the path on blanks would
        // break the rows.
        programDir = tmp->filePath(u"Qasrel program"_s);
        QVERIFY(QDir().mkpath(programDir));
        programEnds = 0;
    }

    // `announced` is stricter than `newer`: the rows expect that a version longer than 32
    // characters, or one with a text part or non-ASCII digits, still compares as newer but is not
    // offered. For example, 3. plus 30 digits is 32 characters and offered, while 31 digits is 33
    // characters and not offered.
    void versionComparison_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");     // by comparison with 3.6.0
        QTest::addColumn<bool>("announced"); // offered as an update: a version text, and newer
        QTest::newRow("same") << u"3.6.0"_s << false << false;
        QTest::newRow("patch") << u"3.6.1"_s << true << true;
        QTest::newRow("minor") << u"3.7.0"_s << true << true;
        QTest::newRow("major, fewer parts") << u"4.0"_s << true << true;
        QTest::newRow("extra part") << u"3.6.0.1"_s << true << true;
        QTest::newRow("two-digit minor") << u"3.10.0"_s << true << true;
        QTest::newRow("older") << u"3.5.9"_s << false << false;
        QTest::newRow("older major, longer text") << u"2.99.99"_s << false << false;
        // "3.6" equals "3.6.0" because a missing part counts as zero. "3.06.00" is also equal,
        // since leading zeros do not change a number.
        QTest::newRow("missing part is zero") << u"3.6"_s << false << false;
        QTest::newRow("leading zeros") << u"3.06.00"_s << false << false;
        QTest::newRow("huge number, 32 characters") << u"3.123456789012345678901234567890"_s << true << true;
        QTest::newRow("33 characters") << u"3.1234567890123456789012345678901"_s << true << false;
        QTest::newRow("ten thousand digits") << u"9"_s.repeated(10000) << true << false;
        // The numbers 3.7.0 already beat 3.6.0, so the "-beta" suffix never has to be compared.
        QTest::newRow("text part, numbers decide first") << u"3.7.0-beta"_s << true << false;
        QTest::newRow("text part, older numbers") << u"3.5.x"_s << false << false;
        // With equal numbers, the "b" suffix decides by character codes and makes 3.6.0b newer
        // than 3.6.0.
        QTest::newRow("text part compared by codes") << u"3.6.0b"_s << true << false;
        QTest::newRow("Arabic-Indic digits") << u"٣.٧.٠"_s << true << false;
        // A null string: it is not announced, and the comparison step below is skipped for it.
        QTest::newRow("empty") << QString() << false << false;
    }
    void versionComparison()
    {
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        QFETCH(bool, announced);
        // The three members are version, installer URL and digest. An empty digest does not block
        // the announcement; only the version and the URL decide it.
        QCOMPARE(net::announcesNewer({offered, u"https://x/setup.run"_s, {}}, u"3.6.0"), announced);
        if (!offered.isEmpty()) // the comparison is antisymmetric
            QCOMPARE(net::compareVersions(u"3.6.0", offered) < 0, newer);
        // A missing installer URL blocks the announcement for every row, even one whose version is
        // newer.
        QVERIFY(!net::announcesNewer({offered, QString(), {}}, u"3.6.0")); // no installer address
    }

    // The rows describe how the parser reads a file. Any of CR LF, LF or a lone CR ends a line,
    // and no [Update] header is needed. Keys match regardless of case, and the first occurrence
    // wins. The value is everything after the first '=', kept untrimmed. A blank before '=' makes
    // an unknown key, and a UTF-8 byte-order mark is dropped.
    void versionFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("sha");
        QTest::newRow("CR LF") << QByteArray("Version=3.7.0\r\nURL=https://h/s\r\nSHA256=ab\r\n")
                               << u"3.7.0"_s << u"https://h/s"_s << u"ab"_s;
        QTest::newRow("LF and CR") << QByteArray("Version=3.7.0\nURL=https://h/s\rSHA256=ab") << u"3.7.0"_s
                                   << u"https://h/s"_s << u"ab"_s;
        QTest::newRow("key case, first wins")
            << QByteArray("vErSiOn=1\nVERSION=2\nurl=u\nsha256=c\n") << u"1"_s << u"u"_s << u"c"_s;
        QTest::newRow("value untrimmed, after first =") << QByteArray("Version= 3.7 \nURL=https://h/s?a=b\n")
                                                        << u" 3.7 "_s << u"https://h/s?a=b"_s << QString();
        QTest::newRow("blank before = is part of the key")
            << QByteArray("Version =3.7\n") << QString() << QString() << QString();
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBFVersion=3.7\n") << u"3.7"_s << QString() << QString();
        QTest::newRow("malformed: a web page")
            << QByteArray("<html><body>Not here</body></html>") << QString() << QString() << QString();
        QTest::newRow("empty") << QByteArray() << QString() << QString() << QString();
    }
    void versionFile()
    {
        QFETCH(QByteArray, bytes);
        // Decoding and parsing are separate steps, so the byte-order mark row tests both of them
        // together.
        const net::VersionInfo info = net::parseVersionFile(net::decodeUtf8(bytes));
        QTEST(info.version, "version");
        QTEST(info.url, "url");
        QTEST(info.sha256, "sha");
    }

    // The rounding is half to even. 1/8 is 12.5% and gives 12, 3/8 is 37.5% and gives 38, and
    // 5/200 is 2.5% and gives 2. 2/3 is 66.7% and rounds to 67.
    void percentText_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << qint64(1000) << u"0%"_s;
        QTest::newRow("half down to even") << qint64(1) << qint64(8) << u"12%"_s;
        QTest::newRow("half up to even") << qint64(3) << qint64(8) << u"38%"_s;
        QTest::newRow("2.5 to 2") << qint64(5) << qint64(200) << u"2%"_s;
        QTest::newRow("above half") << qint64(2) << qint64(3) << u"67%"_s;
        QTest::newRow("done") << qint64(300000) << qint64(300000) << u"100%"_s;
        // A total of 2^62 sits near the top of qint64. A single byte of it must still come out as
        // 0%.
        QTest::newRow("very large") << qint64(1) << (qint64(1) << 62) << u"0%"_s;
    }
    void percentText()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QTEST(net::percentText(received, total), "text");
    }

    // `gets` counts the GET requests the server saw. Rows whose `limitMs` is below the generous
    // value allow fewer, because the request may not have arrived before the limit.
    void startupCheck_data()
    {
        QTest::addColumn<bool>("hasAddress");
        QTest::addColumn<bool>("online");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("gets");
        QTest::addColumn<int>("limitMs"); // the start-up limit; generous unless the row is about it
        // Equals the threshold tested in startupCheck: only rows below 60000 ms are treated as
        // time-limit rows.
        const int generous = 60000;
        const Answer newer = ok(versionText(u"3.10.0"_s, u"https://h/setup.run"_s, u"ab"_s));
        QTest::newRow("no update address: silent, no request")
            << false << false << newer << QStringList() << 0 << generous;
        QTest::newRow("offline") << true << false << newer << QStringList{notice(given(u"updateOffline"_s))} << 0 << generous;
        QTest::newRow("newer version")
            << true << true << newer << QStringList{notice(given(u"updateNewerAtStart"_s))} << 1 << generous;
        QTest::newRow("same version: silent")
            << true << true << ok(versionText(u"3.6.0"_s, u"https://h/s"_s, u"ab"_s)) << QStringList() << 1
            << generous;
        QTest::newRow("newer but no installer address: silent")
            << true << true << ok(versionText(u"3.7.0"_s, QString(), u"ab"_s)) << QStringList() << 1 << generous;
        QTest::newRow("malformed version file: silent")
            << true << true << ok("<html>oops</html>") << QStringList() << 1 << generous;
        // Three GETs is one per try, matching the three tries that the failure notices name
        // elsewhere.
        QTest::newRow("missing version file: silent after the tries")
            << true << true << status(404, "Not Found") << QStringList() << 3 << generous;
        // `announcedLength` of -2 sends no Content-Length, so only the client's own size cap can
        // end each of the three tries.
        QTest::newRow("endless version file: silent after the tries")
            << true << true << Answer{Answer::Kind::Endless, 200, "OK", versionText(u"9.9"_s, u"https://h/s"_s, {}),
                                      {}, 0, -2, 0}
            << QStringList() << 3 << generous;
        // No answer ever comes. The 1500 ms start-up limit ends the check silently, with no box
        // shown.
        QTest::newRow("silent server: given up at the time limit")
            << true << true << silent() << QStringList() << 1 << 1500;
        // Every byte keeps the read time-out away: only the limit ends the check.
        QTest::newRow("dripping server: given up at the time limit")
            << true << true << Answer{Answer::Kind::Drip, 200, "OK", {}, {}, 0, -2, 50} << QStringList() << 1
            << 1500;
    }
    void startupCheck()
    {
        QFETCH(bool, hasAddress);
        QFETCH(bool, online);
        QFETCH(Answer, answer);
        QFETCH(int, limitMs);
        auto server = startServer();
        server->setAnswer("/Version.ini", answer);
        // Without an address, an empty URL is written to settings.ini. The row then expects no
        // request and no box.
        net::UpdateEnvironment env =
            environment(hasAddress ? server->url(u"/Version.ini"_s).toString() : QString(), online);
        // A read time-out far beyond the start-up limit: only the limit can end the silent rows.
        env.timing.readTimeoutMs = 60000;
        // `limitMs` takes effect only here. The read time-out set just above is kept larger than
        // every limit used.
        env.timing.startupLimitMs = limitMs;
        // The boxes get no scripted answers, since the start-up check only shows notices in these
        // rows.
        ScriptedBoxes boxes;
        RecordingProgress progress;
        net::UpdateClient client(env, boxes, &progress);
        runToEnd(client, &net::UpdateClient::checkVersionAtStart);
        QTEST(boxes.shown, "shown");
        QFETCH(int, gets);
        // At the time limit the request may not even have reached a slow machine's server.
        if (limitMs < 60000)
            QVERIFY(server->hits("GET", "/Version.ini") <= gets);
        else
            QCOMPARE(server->hits("GET", "/Version.ini"), gets);
        QCOMPARE(progress.open, 0); // the progress window never outlives the check
        QCOMPARE(programEnds, 0);
    }

    // The certificate file of the update's settings is read as every file from outside: a fifo
    // (or a link to one), a folder, a file far larger than a certificate file are refused at once,
    // never waited on, and told naming the file and the cause instead of any check, at start and
    // on the button; nothing is asked of the server. A name alone is taken in the program folder.
    void certificateFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("cause");
        const QString notAFile = given(u"failureNotAFile"_s);
        QTest::newRow("a fifo") << u"fifo"_s << notAFile;
        QTest::newRow("a link to a fifo") << u"link to fifo"_s << notAFile;
        QTest::newRow("a folder") << u"folder"_s << notAFile;
        QTest::newRow("a 2 MB file") << u"large"_s << given(u"failureTooLarge"_s);
        QTest::newRow("the certificates, by their name") << u"certificates"_s << QString();
    }
    // Every variant is placed at ca.pem in the program folder, and then only the bare name is
    // passed, with the program folder to resolve it against.
    void certificateFileThatIsNoFile()
    {
        QFETCH(QString, what);
        QFETCH(QString, cause);
        auto server = startServer();
        server->setAnswer("/Version.ini", ok(versionText(u"3.10.0"_s, u"https://h/setup.run"_s, u"ab"_s)));
        const QString path = QDir(programDir).filePath(u"ca.pem"_s);
        const QByteArray native = QFile::encodeName(path);
        if (what == u"fifo"_s) {
            // A fifo would block any reader that opens it and waits for a writer. The row expects
            // a refusal that returns at once.
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (what == u"link to fifo"_s) {
            const QString fifo = tmp->filePath(u"ca.fifo"_s);
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, path));
        } else if (what == u"folder"_s) {
            QVERIFY(QDir().mkpath(path));
        } else if (what == u"large"_s) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 2 << 20 is 2,097,152 bytes of zeros, far above any certificate file. It is expected
            // to be refused with the size cause.
            QVERIFY(f.resize(2 << 20));
        } else {
            // The real CA file under the same name. This is the control row, which must load
            // certificates and set no refusal text.
            QVERIFY(QFile::copy(certs->caFile(), path));
        }
        net::UpdateEnvironment env = environment(server->url(u"/Version.ini"_s).toString());
        // Replaces the certificates from `environment()` with this load, and `refusal` receives
        // the text the client later shows instead of any check.
        env.caCertificates = net::loadCaCertificates(u"ca.pem"_s, programDir, &env.refusal);
        // The expected notice is the refusal text naming the path, then the cause, a line break,
        // and the path again.
        const QStringList refused{notice(given(u"updateCertificatesRefused"_s, path) + cause + u'\n' + path)};
        if (cause.isEmpty()) {
            QVERIFY(!env.caCertificates.isEmpty());
            QCOMPARE(env.refusal, QString());
        }
        // Both flows run with the same environment, each with its own boxes. This shows the
        // refusal at start-up and on the button alike.
        for (const auto flow : {&net::UpdateClient::checkVersionAtStart, &net::UpdateClient::checkForUpdates}) {
            ScriptedBoxes boxes;
            net::UpdateClient client(env, boxes);
            runToEnd(client, flow);
            if (cause.isEmpty())
                QVERIFY(!boxes.shown.isEmpty() && !boxes.shown.first().contains(given(u"updateCertificatesRefused"_s, path)));
            else
                QCOMPARE(boxes.shown, refused);
        }
        // When the certificates load, the start-up check makes one GET and the button check a HEAD
        // and a GET, so 1 + 2 gives 3 requests. A refused file gives 0.
        QCOMPARE(server->hits("GET", "/Version.ini") + server->hits("HEAD", "/Version.ini"), cause.isEmpty() ? 3 : 0);
    }

    // A transfer's own limits, whatever the server sends: the size of a version file, the
    // deadline of a transfer that never stops sending.
    void transferLimits_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("error");
        // No Content-Length and an endless body. Only the 65536-byte cap on a text ends it.
        QTest::newRow("endless body") << Answer{Answer::Kind::Endless, 200, "OK", {}, {}, 0, -2, 0} << 0
                                      << u"The answer is larger than 65536 bytes."_s;
        // A Content-Length of 10^12 is refused from the header alone, before any body byte is
        // read.
        QTest::newRow("announced too large")
            << Answer{Answer::Kind::Respond, 200, "OK", "Version=3.7", {}, 0, 1000000000000, 0} << 0
            << u"The answer is larger than 65536 bytes."_s;
        // Exactly 65536 bytes passes and one byte more fails, so the cap is inclusive.
        QTest::newRow("just at the limit") << ok(QByteArray(65536, 'v')) << 0 << QString();
        QTest::newRow("one byte above") << ok(QByteArray(65537, 'v')) << 0
                                        << u"The answer is larger than 65536 bytes."_s;
        // One byte every 50 ms keeps the read time-out away. Only the 800 ms deadline ends it,
        // reported as 0.8 s.
        QTest::newRow("drip past the deadline") << Answer{Answer::Kind::Drip, 200, "OK", {}, {}, 0, -2, 50} << 800
                                                << u"The transfer took longer than 0.8 s."_s;
    }
    void transferLimits()
    {
        QFETCH(Answer, answer);
        QFETCH(int, deadlineMs);
        QFETCH(QString, error);
        auto server = startServer();
        server->setAnswer("/Version.ini", answer);
        net::TransferOptions options = net::Downloader::defaultOptions();
        // The read time-out is kept far above every limit, so only the limit under test can end
        // each row.
        options.readTimeoutMs = 60000;
        options.caCertificates = net::loadCaCertificates(certs->caFile());
        net::Downloader downloader(options, 20);
        net::Downloader::Limits limits;
        limits.textDeadlineMs = deadlineMs;
        downloader.setLimits(limits);
        bool finished = false;
        QString text, failure;
        // The success flag is ignored here. The rows are judged by the error text alone, which is
        // empty for the accepted row.
        downloader.getText(server->url(u"/Version.ini"_s), [&](bool, const QString& t, const QString& e) {
            finished = true;
            text = t;
            failure = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        QCOMPARE(failure, error);
        // What the client kept is bounded by the limit, whatever was sent.
        QVERIFY(text.size() <= 65536);
        QVERIFY(!downloader.isBusy());
    }

    // The on-demand check probes with HEAD before it fetches with GET. `heads` and `gets` count
    // each kind separately at the server.
    void onDemandCheck_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("online");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("heads");
        QTest::addColumn<int>("gets");
        const QString unreachable = notice(given(u"updateUnreachable"_s));
        const Answer newer = ok(versionText(u"3.10.0"_s, u"https://h/setup.run"_s, u"ab"_s));
        // The probe gets 500 while GET would still answer 200. The row expects two HEADs, no GET,
        // and the "unreachable" notice.
        Answer probeFails = newer;
        probeFails.headStatus = 500;
        QTest::newRow("up to date") << u"trusted"_s << true
                                    << ok(versionText(u"3.6.0"_s, u"https://h/s"_s, {}))
                                    << QStringList{notice(given(u"updateUpToDate"_s))} << 1 << 1;
        // Text without any keys parses to an empty version, which is never newer, so it reads as
        // up to date.
        QTest::newRow("malformed version file reads as up to date")
            << u"trusted"_s << true << ok("garbage without keys") << QStringList{notice(given(u"updateUpToDate"_s))}
            << 1 << 1;
        // The boxes get no scripted answers, and the row expects the offer to be declined with the
        // "cancelled" notice.
        QTest::newRow("newer offered and declined")
            << u"trusted"_s << true << newer
            << QStringList{u"info: "_s + given(u"updateOffer"_s, u"3.6.0"_s, u"3.10.0"_s), notice(given(u"updateCancelled"_s))}
            << 1 << 1;
        QTest::newRow("every probe fails while on line")
            << u"trusted"_s << true << probeFails << QStringList{unreachable} << 2 << 0;
        QTest::newRow("offline: no probe")
            << u"trusted"_s << false << newer << QStringList{unreachable} << 0 << 0;
        // `headStatus` 200 lets the probe pass while GET gets 404. The three GETs are the tries,
        // and the notice quotes the status line.
        QTest::newRow("version file missing after the probe")
            << u"trusted"_s << true << Answer{Answer::Kind::Respond, 404, "Not Found", {}, {}, 200}
            << QStringList{notice(given(u"updateCheckFailed"_s, u"HTTP/1.1 404 Not Found"_s))} << 1 << 3;
        // The TLS handshake fails before any HTTP request reaches the server, so both counts stay
        // 0.
        QTest::newRow("untrusted certificate")
            << u"untrusted"_s << true << newer << QStringList{unreachable} << 0 << 0;
        QTest::newRow("certificate of another host")
            << u"wrong host"_s << true << newer << QStringList{unreachable} << 0 << 0;
        QTest::newRow("version file above 64 KiB")
            << u"trusted"_s << true << ok(QByteArray(65537, '#'))
            << QStringList{notice(given(u"updateCheckFailed"_s, u"The answer is larger than 65536 bytes."_s))} << 1 << 3;
        // The file is about 60,025 bytes, under the 64 KiB cap, but its version exceeds the length
        // allowed for an offer. It therefore reads as up to date rather than failed.
        QTest::newRow("a version of 60,000 digits reads as up to date")
            << u"trusted"_s << true << ok("Version=" + QByteArray(60000, '9') + "\r\nURL=https://h/s\r\n")
            << QStringList{notice(given(u"updateUpToDate"_s))} << 1 << 1;
        // "no address" still starts a trusted server, so that the zero counts show nothing was
        // asked of it.
        QTest::newRow("no update server set: said so, nothing asked")
            << u"no address"_s << true << newer << QStringList{notice(given(u"updateNoServer"_s))} << 0 << 0;
    }
    void onDemandCheck()
    {
        QFETCH(QString, identity);
        QFETCH(bool, online);
        QFETCH(Answer, answer);
        const bool noAddress = identity == u"no address"_s;
        auto server = startServer(noAddress ? u"trusted"_s : identity);
        server->setAnswer("/Version.ini", answer);
        ScriptedBoxes boxes;
        net::UpdateClient client(
            environment(noAddress ? QString() : server->url(u"/Version.ini"_s).toString(), online), boxes);
        runToEnd(client, &net::UpdateClient::checkForUpdates);
        QTEST(boxes.shown, "shown");
        QTEST(server->hits("HEAD", "/Version.ini"), "heads");
        QTEST(server->hits("GET", "/Version.ini"), "gets");
        // No row here goes as far as a download, so the installer path must never appear.
        QVERIFY(!QFile::exists(net::installerPath(programDir)));
        // The two request kinds send different User-Agent strings. Each one is checked only when a
        // request of that kind actually reached the server.
        if (server->hits("HEAD", "/Version.ini") > 0)
            QCOMPARE(server->userAgent("HEAD"), QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64)"));
        if (server->hits("GET", "/Version.ini") > 0)
            QCOMPARE(server->userAgent("GET"),
                     QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36"));
    }

    void downloadCompleted_data()
    {
        QTest::addColumn<bool>("install");
        QTest::newRow("installed now") << true;
        QTest::newRow("kept for later") << false;
    }
    // The first scripted answer accepts the offer. The second answers the install-now question
    // shown below.
    void downloadCompleted()
    {
        QFETCH(bool, install);
        const QByteArray installer = fakeInstaller();
        auto server = startServer();
        server->setAnswer("/setup.run", ok(installer));
        const QByteArray version =
            versionText(u"3.7.0"_s, server->url(u"/setup.run"_s).toString(), sha256Of(installer));
        server->setAnswer("/Version.ini", ok(version));
        // A stale executable file from an earlier run must not survive as it was.
        const QString path = net::installerPath(programDir);
        // The stale file is made executable first. The "kept for later" row then shows that the
        // download replaced both its bytes and its permission bits.
        QVERIFY(QDir().mkpath(net::updateFolderPath(programDir)));
        {
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("#!/bin/sh\necho stale > installer-ran\n");
        }
        QVERIFY(net::makeExecutable(path));

        ScriptedBoxes boxes;
        boxes.answers = {true, install};
        RecordingProgress progress;
        net::UpdateClient client(environment(server->url(u"/Version.ini"_s).toString()), boxes, &progress);
        runToEnd(client, &net::UpdateClient::checkForUpdates);

        QCOMPARE(boxes.shown,
                 (QStringList{u"info: "_s + given(u"updateOffer"_s, u"3.6.0"_s, u"3.7.0"_s),
                              u"confirm: "_s + given(u"updateInstallNow"_s, QDir::toNativeSeparators(path))}));
        // Progress of both transfers, the version file's and the installer's.
        QCOMPARE(progress.begins, (QList<qint64>{version.size(), installer.size()}));
        QCOMPARE(progress.ends, 2);
        QVERIFY(progress.works.size() >= 2);
        QCOMPARE(progress.works.last(), qint64(installer.size()));
        // The first `works` entry is left out of the order check. From the second on, the reported
        // progress must never go backwards.
        QVERIFY(std::is_sorted(progress.works.begin() + 1, progress.works.end()));
        QCOMPARE(server->hits("GET", "/setup.run"), 1);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), installer);
        // The installer becomes executable only when it is started now. A kept file stays
        // non-executable.
        QCOMPARE(bool(file.permissions() & QFileDevice::ExeOwner), install);
        QCOMPARE(QFile::exists(net::launcherPath(programDir)), install);
        QCOMPARE(programEnds, install ? 1 : 0);
        const QString marker = QDir(programDir).filePath(u"installer-ran"_s);
        if (!install) {
            // Nothing can start it: no launcher was written and the file is not executable.
            QVERIFY(!QFile::exists(marker));
            return;
        }
        // The marker is written by the fake installer once the launcher has started it. Its
        // content being the installer path shows it was run by that path.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 15000);
        QFile ran(marker);
        QVERIFY(ran.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(ran.readAll()), path);
    }

    // Notices are built with an empty error argument, and the row's error is appended.
    // `verifyShown` then compares by prefix, so rows whose error comes from the TLS library pass
    // `{}` and match only the start.
    void downloadRefused_data()
    {
        QTest::addColumn<QString>("installerServer"); // identity of the server holding the installer
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("sha"); // "right", "wrong", or the literal value (null: no key)
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("gets");
        const QString failed1 = notice(given(u"updateTryFailed"_s, u"1"_s, u"3"_s, QString()));
        const QString failed2 = notice(given(u"updateTryFailed"_s, u"2"_s, u"3"_s, QString()));
        const QString failedAll = notice(given(u"updateDownloadFailed"_s, u"3"_s, QString()));
        auto tries = [&](const QString& error) {
            return QStringList{failed1 + error, failed2 + error, failedAll + error};
        };
        const Answer installer = ok(fakeInstaller());
        // The file is downloaded once and then rejected on its digest, with no further tries.
        QTest::newRow("digest mismatch") << u"trusted"_s << u"https"_s << installer << u"wrong"_s
                                         << QStringList{notice(given(u"updateDigestMismatch"_s, QString()))} << 1;
        // Without a digest, or with "abc123" that is too short to be a SHA-256, nothing is fetched
        // at all.
        QTest::newRow("digest missing") << u"trusted"_s << u"https"_s << installer << QString()
                                        << QStringList{notice(given(u"updateDigestMissing"_s))} << 0;
        QTest::newRow("digest malformed") << u"trusted"_s << u"https"_s << installer << u"abc123"_s
                                          << QStringList{notice(given(u"updateDigestMissing"_s))} << 0;
        QTest::newRow("plain http address")
            << u"trusted"_s << u"http"_s << installer << u"right"_s
            << QStringList{notice(given(u"updateDownloadFailed"_s, u"3"_s, given(u"updateNotHttps"_s, QString())))} << 0;
        QTest::newRow("not found") << u"trusted"_s << u"https"_s << status(404, "Not Found") << u"right"_s
                                   << tries(u"HTTP/1.1 404 Not Found"_s) << 3;
        QTest::newRow("redirect not followed") << u"trusted"_s << u"https"_s << redirect("/elsewhere")
                                               << u"right"_s << tries(u"HTTP/1.1 302 Found"_s) << 3;
        // This relies on the read time-out being set to 1000 ms in `downloadRefused` for silent
        // answers.
        QTest::newRow("read time-out")
            << u"trusted"_s << u"https"_s << silent() << u"right"_s << tries(u"Read timed out."_s) << 3;
        QTest::newRow("untrusted certificate")
            << u"untrusted"_s << u"https"_s << installer << u"right"_s << tries({}) << 0;
        QTest::newRow("certificate of another host")
            << u"wrong host"_s << u"https"_s << installer << u"right"_s << tries({}) << 0;
    }
    // The version file always comes from a trusted server. A second server is started only when
    // the installer must sit behind another certificate.
    void downloadRefused()
    {
        QFETCH(QString, installerServer);
        QFETCH(QString, scheme);
        QFETCH(Answer, answer);
        QFETCH(QString, sha);
        auto server = startServer();
        auto other = installerServer == u"trusted"_s ? nullptr : startServer(installerServer);
        TestServer& holder = other ? *other : *server;
        holder.setAnswer("/setup.run", answer);
        QUrl installerUrl = holder.url(u"/setup.run"_s);
        installerUrl.setScheme(scheme);
        // "right" and "wrong" are turned into digests, and any other value is used as written.
        const QString digest = sha == u"right"_s   ? sha256Of(fakeInstaller())
                               : sha == u"wrong"_s ? sha256Of("something else")
                                                   : sha;
        server->setAnswer("/Version.ini", ok(versionText(u"3.7.0"_s, installerUrl.toString(), digest)));

        ScriptedBoxes boxes;
        boxes.answers = {true, true};
        // Each failure is told with nothing of the installer left on disk.
        const QString installer = net::installerPath(programDir);
        QStringList leftAtNotice;
        // Runs at each notice and records it if the installer file still exists at that moment.
        // The check below expects no such notice.
        boxes.onNotice = [&] {
            if (QFile::exists(installer))
                leftAtNotice << boxes.shown.last();
        };
        RecordingProgress progress;
        net::UpdateEnvironment env = environment(server->url(u"/Version.ini"_s).toString());
        if (answer.kind == Answer::Kind::Silent)
            env.timing.readTimeoutMs = 1000; // the row about the read time-out
        net::UpdateClient client(env, boxes, &progress);
        runToEnd(client, &net::UpdateClient::checkForUpdates);

        QFETCH(QStringList, shown);
        shown.prepend(u"info: "_s + given(u"updateOffer"_s, u"3.6.0"_s, u"3.7.0"_s));
        verifyShown(boxes.shown, shown);
        QTEST(holder.hits("GET", "/setup.run"), "gets");
        // Shows that the 302 row never followed its Location.
        QCOMPARE(holder.hits("GET", "/elsewhere"), 0);
        QCOMPARE(leftAtNotice, QStringList());
        QVERIFY(!QFile::exists(installer));
        // The update folder must be empty, hidden entries included, so no partial file may remain
        // under another name.
        QCOMPARE(QDir(net::updateFolderPath(programDir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(!QFile::exists(net::launcherPath(programDir)));
        QCOMPARE(programEnds, 0);
        QCOMPARE(progress.open, 0);
    }

    // The installer's limits, each refused at every try with the usual failure notices and
    // nothing left executable: an announced size above the cap (refused before its body), an
    // endless body (cut at the cap), a transfer past its deadline, a server too slow.
    void downloadLimits_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<qint64>("minRate");
        QTest::addColumn<QString>("error");
        // 2^30 is 1,073,741,824, the figure quoted in the first row's error.
        const qint64 gib = qint64(1) << 30;
        // 30 minutes, or 1,800,000 ms: long enough that the deadline never ends the other rows.
        const int long_ = 30 * 60 * 1000;
        QTest::newRow("announced 10^12 bytes")
            << Answer{Answer::Kind::Respond, 200, "OK", fakeInstaller(), {}, 0, 1000000000000, 0} << gib << long_
            << qint64(1024) << u"The answer is larger than 1073741824 bytes."_s;
        // 2 << 20 is 2,097,152, a cap small enough for an endless body to reach it quickly.
        QTest::newRow("endless body cut at the cap")
            << Answer{Answer::Kind::Endless, 200, "OK", {}, {}, 0, -2, 0} << qint64(2 << 20) << long_ << qint64(1024)
            << u"The answer is larger than 2097152 bytes."_s;
        // A minimum rate of 0 is met by any transfer, so only the 600 ms deadline can end this
        // row.
        QTest::newRow("past the deadline") << Answer{Answer::Kind::Drip, 200, "OK", {}, {}, 0, -2, 20} << gib << 600
                                           << qint64(0) << u"The transfer took longer than 0.6 s."_s;
        // One byte every 20 ms is about 50 bytes per second, far below 1024. After the 300 ms
        // grace set below, the rate check ends each try.
        QTest::newRow("slower than the minimum rate")
            << Answer{Answer::Kind::Drip, 200, "OK", {}, {}, 0, -2, 20} << gib << long_ << qint64(1024)
            << u"The transfer is slower than 1024 bytes per second."_s;
    }
    void downloadLimits()
    {
        QFETCH(Answer, answer);
        QFETCH(qint64, maxBytes);
        QFETCH(int, deadlineMs);
        QFETCH(qint64, minRate);
        QFETCH(QString, error);
        auto server = startServer();
        server->setAnswer("/setup.run", answer);
        server->setAnswer("/Version.ini", ok(versionText(u"3.7.0"_s, server->url(u"/setup.run"_s).toString(),
                                                         sha256Of(fakeInstaller()))));
        ScriptedBoxes boxes;
        boxes.answers = {true, true};
        const QString installer = net::installerPath(programDir);
        QStringList leftAtNotice;
        boxes.onNotice = [&] {
            if (QFile::exists(installer))
                leftAtNotice << boxes.shown.last();
        };
        net::UpdateEnvironment env = environment(server->url(u"/Version.ini"_s).toString());
        env.timing.readTimeoutMs = 60000;
        env.timing.installerMaxBytes = maxBytes;
        env.timing.installerDeadlineMs = deadlineMs;
        env.timing.installerMinBytesPerSecond = minRate;
        env.timing.installerRateGraceMs = 300;
        net::UpdateClient client(env, boxes);
        runToEnd(client, &net::UpdateClient::checkForUpdates);
        QStringList expected{u"info: "_s + given(u"updateOffer"_s, u"3.6.0"_s, u"3.7.0"_s)};
        // Builds a per-try notice for every try but the last. With kTries at 3 that is tries 1 and
        // 2, and then the final notice.
        for (int n = 1; n < net::Downloader::kTries; ++n)
            expected << notice(given(u"updateTryFailed"_s, QString::number(n), u"3"_s, error));
        expected << notice(given(u"updateDownloadFailed"_s, u"3"_s, error));
        QCOMPARE(boxes.shown, expected);
        QCOMPARE(server->hits("GET", "/setup.run"), 3);
        // Every try removed what it wrote before its failure was told.
        QCOMPARE(leftAtNotice, QStringList());
        QVERIFY(!QFile::exists(installer));
        QVERIFY(!QFile::exists(net::launcherPath(programDir)));
        QCOMPARE(programEnds, 0);
    }

    // A download stopped half-way (the sign-in window closed, the program ending) leaves no
    // piece of an installer behind.
    void cancelledDownloadLeavesNothing()
    {
        auto server = startServer();
        // At 20 ms per byte, the 300,000-byte installer would take about 100 minutes. It is
        // therefore certainly still downloading when cancelled.
        server->setAnswer("/setup.run", Answer{Answer::Kind::Drip, 200, "OK", fakeInstaller(), {}, 0, -2, 20});
        server->setAnswer("/Version.ini", ok(versionText(u"3.7.0"_s, server->url(u"/setup.run"_s).toString(),
                                                         sha256Of(fakeInstaller()))));
        ScriptedBoxes boxes;
        boxes.answers = {true, true};
        RecordingProgress progress;
        net::UpdateClient client(environment(server->url(u"/Version.ini"_s).toString()), boxes, &progress);
        // Called directly rather than through `runToEnd`, because the test has to act while the
        // flow is still running.
        client.checkForUpdates();
        const QString installer = net::installerPath(programDir);
        QTRY_VERIFY_WITH_TIMEOUT(!progress.works.isEmpty(), 15000); // bytes are being written
        QVERIFY(QFile::exists(installer));
        // The checks right after it expect the cancel to take effect at once: the partial file is
        // gone and the progress window is closed.
        client.cancel();
        QVERIFY(!QFile::exists(installer));
        QCOMPARE(progress.open, 0);
        // Nothing comes back after the cancel, until the server has seen the client go.
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, 15000);
        QVERIFY(!client.isBusy());
        QVERIFY(!QFile::exists(installer));
        // Only the offer is ever shown. A cancel produces no failure notice, not even later.
        QCOMPARE(boxes.shown, QStringList{u"info: "_s + given(u"updateOffer"_s, u"3.6.0"_s, u"3.7.0"_s)});
    }

    void transportRefused_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("gets");
        // UTF-8 Arabic text, to check that the body is decoded as UTF-8 rather than Latin-1.
        const Answer text = ok(u"Version=٣.٧ نسخة\n"_s.toUtf8());
        QTest::newRow("trusted server") << u"trusted"_s << u"https"_s << text << true << QString() << 1;
        QTest::newRow("untrusted certificate")
            << u"untrusted"_s << u"https"_s << text << false << QString() << 0;
        QTest::newRow("certificate of another host")
            << u"wrong host"_s << u"https"_s << text << false << QString() << 0;
        QTest::newRow("plain http") << u"trusted"_s << u"http"_s << text << false << u"Only https://"_s << 0;
        // Each of the three tries receives the 302 and none follows it, so the server counts 3
        // GETs.
        QTest::newRow("redirect") << u"trusted"_s << u"https"_s << redirect("/elsewhere") << false
                                  << u"HTTP/1.1 302 Found"_s << 3;
        // The TCP connect succeeds but the TLS handshake never ends. The row expects this to be
        // reported as a connect time-out.
        QTest::newRow("no TLS handshake")
            << u"mute"_s << u"https"_s << text << false << u"Connect timed out."_s << 0;
    }
    void transportRefused()
    {
        QFETCH(QString, identity);
        QFETCH(QString, scheme);
        QFETCH(Answer, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, error);
        // The mute row still starts a trusted TestServer, so that its zero GET count can be
        // checked like every other row's.
        auto server = startServer(identity == u"mute"_s ? u"trusted"_s : identity);
        server->setAnswer("/file", answer);
        // Always listening, but used only by the "mute" row.
        MuteServer mute;
        QVERIFY(mute.listen());
        QUrl url = identity == u"mute"_s ? mute.url(u"/file"_s) : server->url(u"/file"_s);
        url.setScheme(scheme);

        net::TransferOptions options = net::Downloader::defaultOptions();
        // Short only for the row about the connect time-out; generous for a loaded machine.
        const bool handshakeRow = identity == u"mute"_s;
        // 400 ms ends the handshake row quickly. The read time-out is set above it, so the connect
        // time-out is what reports.
        options.connectTimeoutMs = handshakeRow ? 400 : 10000;
        options.readTimeoutMs = handshakeRow ? 600 : 10000;
        options.caCertificates = net::loadCaCertificates(certs->caFile());
        net::Downloader downloader(options, 20);
        bool finished = false, succeeded = false;
        QString text, failure;
        downloader.getText(url, [&](bool ok, const QString& t, const QString& e) {
            finished = true;
            succeeded = ok;
            text = t;
            failure = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 15000);
        QCOMPARE(succeeded, accepted);
        if (accepted) {
            QCOMPARE(text, u"Version=٣.٧ نسخة\n"_s);
        } else {
            QVERIFY(!failure.isEmpty());
            QVERIFY2(failure.startsWith(error), qPrintable(failure));
        }
        QTEST(server->hits("GET", "/file"), "gets");
        QCOMPARE(server->hits("GET", "/elsewhere"), 0);
    }

    void launcher_data()
    {
        QTest::addColumn<QString>("installer"); // "right", "tampered" or "missing"
        QTest::newRow("started with the checked installer") << u"right"_s;
        QTest::newRow("tampered installer refused") << u"tampered"_s;
        QTest::newRow("missing installer") << u"missing"_s;
        // Refused at once, never waited on; a link's target is never made executable.
        QTest::newRow("a fifo under the installer's name") << u"fifo"_s;
        QTest::newRow("a link to the right installer") << u"link"_s;
    }
    void launcher()
    {
        // "right", "tampered", "missing", "fifo" or "link" decides what is placed at the installer
        // path before the launch.
        QFETCH(QString, installer);
        // A folder name that a shell would run pieces of, if the path were ever shell text.
        programDir = tmp->filePath(u"it's \"$(touch injected)\"; `touch injected` $HOME"_s);
        // The folder name mixes quotes, `$(...)`, backquotes and $HOME. If any of it reached a
        // shell as text, an "injected" file would be created, and the final checks look for one.
        QVERIFY(QDir().mkpath(net::updateFolderPath(programDir)));
        const QByteArray bytes = fakeInstaller();
        const QString path = net::installerPath(programDir);
        const QString elsewhere = tmp->filePath(u"setup elsewhere"_s);
        if (installer == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (installer == u"link"_s) {
            QFile f(elsewhere);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            QVERIFY(QFile::link(elsewhere, path));
        } else if (installer != u"missing"_s) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A tampered installer is the right bytes plus one extra shell line, so its digest no
            // longer matches.
            f.write(installer == u"tampered"_s ? bytes + "echo tampered\n" : bytes);
        }
        ScriptedBoxes boxes;
        // No update address is set, because `runUpdateInstaller` is called directly with the
        // expected digest.
        net::UpdateClient client(environment(QString()), boxes);
        // The digest is passed in upper case, so the "right" row also shows that letter case is
        // ignored.
        const bool started = client.runUpdateInstaller(sha256Of(bytes).toUpper());

        const QString marker = QDir(programDir).filePath(u"installer-ran"_s);
        if (installer == u"right"_s) {
            QVERIFY(started);
            QCOMPARE(boxes.shown, QStringList());
            QCOMPARE(programEnds, 1);
            QFile script(net::launcherPath(programDir));
            QVERIFY(script.open(QIODevice::ReadOnly));
            // The launcher file holds exactly the fixed `kLauncherScript` bytes, so no path is
            // ever written into the script text.
            QCOMPARE(script.readAll(), QByteArray(net::kLauncherScript));
            QVERIFY(QFile::permissions(path) & QFileDevice::ExeOwner);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 15000);
            QFile ran(marker);
            QVERIFY(ran.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(ran.readAll()), path);
        } else {
            QVERIFY(!started);
            QCOMPARE(programEnds, 0);
            const QString shown = QDir::toNativeSeparators(path);
            QCOMPARE(boxes.shown,
                     QStringList{notice(installer == u"missing"_s ? given(u"updateInstallerMissing"_s, shown)
                                                                  : given(u"updateDigestMismatch"_s, shown))});
            // `isSymLink` also covers a dangling link, which `exists()` alone would report as
            // absent.
            QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()); // a tampered file is deleted
            QVERIFY(!QFile::exists(net::launcherPath(programDir))); // so nothing was started
            // The link's target must not have been made executable, although its bytes are exactly
            // the right installer.
            if (installer == u"link"_s)
                QVERIFY(!(QFile::permissions(elsewhere) & QFileDevice::ExeOwner));
        }
        // Neither the program folder nor the temporary root may hold the file that the shell
        // syntax in the folder name would have created.
        QVERIFY(!QFile::exists(QDir(programDir).filePath(u"injected"_s)));
        QVERIFY(!QFile::exists(tmp->filePath(u"injected"_s)));
    }
};

// Runs the tests under a QCoreApplication, whose event loop the QTRY macros and the servers'
// sockets depend on.
QTEST_GUILESS_MAIN(TstNet)
#include "tst_net.moc"
