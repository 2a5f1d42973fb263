// settings.ini as a person writes it, through every writer of the file (the start's one-time key
// change, the builder's new access code, the program's own settings writes): every value read as
// it is written, every line the writer does not change kept byte for byte, the databases still
// opening with the key the file names. A link is written where it leads; what is no file is
// refused at once with its cause.
#include "Fixture.h"

#include "tests/common/GivenTexts.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/Passwords.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/net/UpdateSettings.h"
#include "platform/sys/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace coredata;
using giventexts::given;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void rekey(const QString& path, const QString& from, const QString& to)
{
    db::Connection c;
    c.open(path, from);
    c.rekey(to);
}

// The key of a line "Key=value" (blanks and case aside); empty for any other line.
QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && !line.trimmed().startsWith('[') ? line.left(equals).trimmed().toLower() : QByteArray();
}

// Every line of `before` is in `after`, in its order and byte for byte (its line end included),
// but the lines of the keys written; `after` may hold lines of its own besides.
bool keptLineForLine(const QByteArray& before, const QByteArray& after, const QList<QByteArray>& written)
{
    const auto lines = [](const QByteArray& bytes) {
        QList<QByteArray> out;
        for (qsizetype from = 0; from < bytes.size();) {
            const qsizetype end = bytes.indexOf('\n', from);
            const qsizetype stop = end < 0 ? bytes.size() : end + 1;
            out << bytes.mid(from, stop - from);
            from = stop;
        }
        return out;
    };
    const QList<QByteArray> a = lines(after);
    qsizetype at = 0;
    for (const QByteArray& line : lines(before)) {
        if (written.contains(keyOf(line)))
            continue;
        // A last line without its end may gain one when a line is added after it.
        while (at < a.size() && a.at(at) != line && a.at(at) != line + '\n' && a.at(at) != line + "\r\n")
            ++at;
        if (at == a.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

class TstSettingsFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readAndWrittenAsWritten_data();
    void readAndWrittenAsWritten();
    void writtenWhereALinkLeads();
    void whatIsNoFileRefusedAtOnce_data();
    void whatIsNoFileRefusedAtOnce();
    void newSettingsKeepTheTemplateAsWritten();
    void readOnlyNeverRewritten_data();
    void readOnlyNeverRewritten();
};

void TstSettingsFile::readAndWrittenAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");   // settings.ini; the databases are on `key` (or on `former`)
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("former");
    QTest::addColumn<bool>("onFormer");      // the files on the former key, left by an earlier version
    QTest::addColumn<QString>("url");
    const QString current = u"Tov8425"_qs, old = u"morKel518263"_qs;
    const QByteArray keys = "[Database]\nPassword=Tov8425\nFormerPassword=morKel518263\n";
    QTest::newRow("a comma in the key and in the address")
        << QByteArray("[Database]\nPassword=Tov,8425\nFormerPassword=morKel518263\n[Update]\nUrl=http://example.org/a,b\n")
        << u"Tov,8425"_qs << old << false << u"http://example.org/a,b"_qs;
    QTest::newRow("a backslash, quotes and a semicolon in the key")
        << QByteArray("[Database]\nPassword=a\\b\"c;d\nFormerPassword=morKel518263\n") << u"a\\b\"c;d"_qs << old << false
        << QString();
    QTest::newRow("the key between quotes")
        << QByteArray("[Database]\nPassword=\"Tov8425\"\nFormerPassword=morKel518263\n") << current << old << false
        << QString();
    QTest::newRow("blanks around, other case, no last line end")
        << QByteArray("[database]\n  password = Tov8425 \nFORMERPASSWORD=morKel518263\n[Update]\nUrl = https://e.org/V.ini")
        << current << old << false << u"https://e.org/V.ini"_qs;
    QTest::newRow("Windows line ends, a byte-order mark, comments")
        << QByteArray("\xEF\xBB\xBF# bursar's office\r\n[Database]\r\n; the keys\r\nPassword=Tov8425\r\nFormerPassword=morKel518263\r\n")
        << current << old << false << QString();
    // The one-time key change waits for a flag read as every Boolean of the program is.
    for (const char* no : {"no", "false", "0", "off", "No"})
        QTest::newRow(qPrintable(u"Changed=%1, files on the former key"_qs.arg(QLatin1StringView(no))))
            << keys + "[PasswordUpdate]\nChanged=" + no + "\n" << current << old << true << QString();
    for (const char* yes : {"yes", "true", "1", "on", "TRUE"})
        QTest::newRow(qPrintable(u"Changed=%1, files on the current key"_qs.arg(QLatin1StringView(yes))))
            << keys + "[PasswordUpdate]\nChanged=" + yes + "\n" << current << old << false << QString();
}

void TstSettingsFile::readAndWrittenAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, former);
    QFETCH(bool, onFormer);
    QFETCH(QString, url);
    fixture::Program p;
    p.build();
    QTemporaryDir scratch;
    const QString data = fixture::minimalDataDir(scratch);
    const ProgramSettings s(p.folder());
    const DatabaseKeys built = s.databaseKeys();
    for (const QString& file : {u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs})
        rekey(p.folder() + u'/' + file, built.current, onFormer ? former : key);
    writeBytes(s.path(), bytes);

    QCOMPARE(s.databaseKeys().current, key);
    QCOMPARE(s.databaseKeys().former, former);
    QCOMPARE(net::readUpdateSettings(s.path()).url, url);

    // The start: the one-time key change writes its flag when it was not set.
    const bool changed = s.passwordChanged();
    QCOMPARE(changed, !onFormer && bytes.contains("Changed="));
    TDataModule1& m = p.start();
    QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
    QVERIFY(m.startCompleted());
    p.stop();
    QByteArray now = bytesOf(s.path());
    if (changed)
        QCOMPARE(now, bytes);
    QVERIFY2(keptLineForLine(bytes, now, {"changed"}), now.constData());
    QVERIFY(s.passwordChanged());
    QCOMPARE(s.databaseKeys().current, key);

    // The builder given a new access code.
    QByteArray before = now;
    BuildOptions o{p.folder(), data, u"qasrel"_qs, fixture::kFastIterations, QString()};
    o.accessCode = u"Ecole,2026"_qs;
    QVERIFY(buildProgramFiles(o).accessCodeChanged);
    now = bytesOf(s.path());
    QVERIFY2(keptLineForLine(before, now, {"accesscodehash"}), now.constData());
    QVERIFY(passwords::verify(u"Ecole,2026"_qs, s.accessCodeHash()));

    // A value of the program's own, with what a line can hold.
    before = now;
    sys::writeIniValues(s.path(), {{u"Support/Contact"_qs, u"  Bureau 3, 2e étage; \"porte\" \\ gauche"_qs}});
    now = bytesOf(s.path());
    QVERIFY2(keptLineForLine(before, now, {"contact"}), now.constData());
    sys::setSettingsPath(s.path());
    QCOMPARE(sys::readString(u"Support"_qs, u"Contact"_qs), u"  Bureau 3, 2e étage; \"porte\" \\ gauche"_qs);
    sys::setSettingsPath(QString());

    QCOMPARE(s.databaseKeys().current, key);
    QCOMPARE(net::readUpdateSettings(s.path()).url, url);
    QCOMPARE(QFile::permissions(s.path()) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(p.start().startCompleted());
}

// settings.ini a link to a file elsewhere: every writer writes that file, in its own folder, and
// the link stays.
void TstSettingsFile::writtenWhereALinkLeads()
{
    fixture::Program p;
    p.build();
    QTemporaryDir scratch, elsewhere;
    const QString data = fixture::minimalDataDir(scratch);
    const ProgramSettings s(p.folder());
    const DatabaseKeys keys = s.databaseKeys();
    const QString real = elsewhere.filePath(u"shared.ini"_qs);
    QByteArray bytes = bytesOf(s.path());
    bytes.replace("Changed=1", "Changed=0");
    writeBytes(real, bytes);
    QVERIFY(QFile::remove(s.path()));
    QVERIFY(QFile::link(real, s.path()));

    QVERIFY(p.start().startCompleted());
    p.stop();
    BuildOptions o{p.folder(), data, u"qasrel"_qs, fixture::kFastIterations, QString()};
    o.accessCode = u"Autre-42"_qs;
    QVERIFY(buildProgramFiles(o).accessCodeChanged);
    sys::writeIniValues(s.path(), {{u"Support/Contact"_qs, u"0550 00 00 00"_qs}});

    QVERIFY(QFileInfo(s.path()).isSymLink());
    QCOMPARE(QFileInfo(s.path()).symLinkTarget(), real);
    QVERIFY(s.passwordChanged());
    QVERIFY(passwords::verify(u"Autre-42"_qs, s.accessCodeHash()));
    QCOMPARE(s.databaseKeys().current, keys.current);
    QCOMPARE(sys::readIni(real).value(u"Support"_qs, u"Contact"_qs).value_or(QString()), u"0550 00 00 00"_qs);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"shared.ini"_qs});
    QCOMPARE(QDir(p.folder()).entryList({u"*settings*"_qs}, QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{u"settings.ini"_qs});
}

// A fifo under the name would hold whoever reads it for ever, with the folder held: the start
// says at once what is there instead of the file, the builder and the writers refuse at once,
// and the readers that can go on without settings (the support line, the update server) do.
void TstSettingsFile::whatIsNoFileRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a fifo") << u"fifo"_qs;
    QTest::newRow("a folder") << u"folder"_qs;
}

void TstSettingsFile::whatIsNoFileRefusedAtOnce()
{
    QFETCH(QString, kind);
    fixture::Program p;
    p.build();
    QTemporaryDir scratch;
    const QString data = fixture::minimalDataDir(scratch);
    const ProgramSettings s(p.folder());
    QVERIFY(QFile::remove(s.path()));
    if (kind == u"fifo"_qs)
        QCOMPARE(::mkfifo(QFile::encodeName(s.path()).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(s.path()));
    const QByteArray database = bytesOf(p.folder() + u"/Ledgora.mdb"_qs);
    const QString refusal = given(u"failureNotAFile"_qs) + u'\n' + s.path();

    TDataModule1& m = p.start();
    QCOMPARE(p.errors, QStringList{refusal});
    QVERIFY(!m.startCompleted());
    p.stop();
    BuildOptions o{p.folder(), data, u"qasrel"_qs, fixture::kFastIterations, QString()};
    o.accessCode = u"Autre-42"_qs;
    QString told;
    try {
        buildProgramFiles(o);
    } catch (const text::Error& e) {
        told = e.message();
    }
    QCOMPARE(told, refusal);
    QVERIFY_THROWS_EXCEPTION(text::Error, sys::writeIniValues(s.path(), {{u"Support/Contact"_qs, u"x"_qs}}));
    sys::setSettingsPath(s.path());
    QCOMPARE(sys::readString(u"Support"_qs, u"Contact"_qs, u"none"_qs), u"none"_qs);
    sys::setSettingsPath(QString());
    QCOMPARE(net::readUpdateSettings(s.path()).url, QString());

    QCOMPARE(bytesOf(p.folder() + u"/Ledgora.mdb"_qs), database);
    QCOMPARE(QDir(p.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs, u"settings.ini"_qs}));
}

// A new settings.ini is the template as written, its comments and a comma in a value kept; only
// the access code becomes its hash and the key change is marked done.
void TstSettingsFile::newSettingsKeepTheTemplateAsWritten()
{
    QTemporaryDir scratch, folder;
    const QString data = fixture::minimalDataDir(scratch);
    const QString templatePath = data + u"/settings/settings.ini.in"_qs;
    QByteArray bytes = bytesOf(templatePath);
    QVERIFY(bytes.contains("Url=\n"));
    bytes.replace("Url=\n", "Url=https://example.org/a,b/Version.ini\n");
    writeBytes(templatePath, bytes);

    QVERIFY(buildProgramFiles({folder.path(), data, u"qasrel"_qs, fixture::kFastIterations, QString()}).settingsCreated);
    const ProgramSettings s(folder.path());
    const QByteArray written = bytesOf(s.path());
    QVERIFY2(keptLineForLine(bytes, written, {"accesscode", "changed"}), written.constData());
    QVERIFY(!written.contains("AccessCode="));
    QVERIFY(passwords::verify(u"Tov8425"_qs, s.accessCodeHash()));
    QVERIFY(s.passwordChanged());
    QCOMPARE(net::readUpdateSettings(s.path()).url, u"https://example.org/a,b/Version.ini"_qs);
}

// A settings.ini made read-only (0400, in a writable folder) is never rewritten by any writer of
// it: not by the start's one-time key change (the start goes on, on files it could re-key), not
// by the builder's new access code (nothing at all is written), not by a settings write; each
// refuses naming the file, whose bytes and mode stay.
void TstSettingsFile::readOnlyNeverRewritten_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("the start's key change") << u"start"_qs;
    QTest::newRow("the builder's access code") << u"builder"_qs;
    QTest::newRow("a settings write") << u"write"_qs;
}

void TstSettingsFile::readOnlyNeverRewritten()
{
    QFETCH(QString, writer);
    fixture::Program p;
    p.build();
    QTemporaryDir scratch;
    const QString data = fixture::minimalDataDir(scratch);
    const ProgramSettings s(p.folder());
    const DatabaseKeys keys = s.databaseKeys();
    if (writer == u"start"_qs) {
        // As an earlier version left them: the files on the former key, no flag.
        for (const QString& file : {u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs})
            rekey(p.folder() + u'/' + file, keys.current, keys.former);
        writeBytes(s.path(), "[Database]\nPassword=" + keys.current.toUtf8() + "\nFormerPassword=" + keys.former.toUtf8()
                                 + "\n[Institution]\nAccessCodeHash=" + s.accessCodeHash().toUtf8() + "\n");
    }
    QCOMPARE(::chmod(QFile::encodeName(s.path()).constData(), 0400), 0);
    const QByteArray before = bytesOf(s.path());
    const QStringList files = QDir(p.folder()).entryList(QDir::Files | QDir::Hidden);
    const auto databases = [&] { return bytesOf(p.folder() + u"/Ledgora.mdb"_qs) + bytesOf(p.folder() + u"/Ledgora_Maj.mdb"_qs); };
    const QByteArray databasesBefore = databases();

    if (writer == u"start"_qs) {
        TDataModule1& m = p.start();
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted()); // the files took the current key; only the flag is not written
        p.stop();
        QVERIFY(!s.passwordChanged());
    } else {
        QString told;
        try {
            if (writer == u"builder"_qs)
                buildProgramFiles({p.folder(), data, u"qasrel"_qs, fixture::kFastIterations, u"Ecole2026"_qs});
            else
                sys::writeIniValues(s.path(), {{u"Support/Contact"_qs, u"Bureau 4"_qs}});
        } catch (const text::Error& e) {
            told = e.message();
        }
        QCOMPARE(told, given(u"settingsReadOnly"_qs, s.path()));
        QCOMPARE(databases(), databasesBefore);
    }
    QCOMPARE(bytesOf(s.path()), before);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(s.path()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0400);
    QCOMPARE(QDir(p.folder()).entryList(QDir::Files | QDir::Hidden), files);
}

std::unique_ptr<QObject> makeTstSettingsFile()
{
    return std::make_unique<TstSettingsFile>();
}

#include "tst_settings_file.moc"
