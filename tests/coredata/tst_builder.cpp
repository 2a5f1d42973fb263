// The database builder: creates what is missing, never overwrites, loads the data files.
#include "Fixture.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"
#include "tests/common/SmallDisk.h"

#include "core/data/Csv.h"
#include "core/data/Passwords.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

using namespace coredata;

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QString textOf(db::Connection& c, const QString& sql)
{
    db::Statement st(c, sql);
    return st.step() ? st.textValue(0) : QString();
}

} // namespace

class TstBuilder : public QObject
{
    Q_OBJECT
    QTemporaryDir scratch;
    QString data;

private Q_SLOTS:
    void initTestCase()
    {
        data = fixture::minimalDataDir(scratch);
        // A job-title file as the payroll data ships them: quotes, a comma, Arabic text.
        writeFile(data + u"/tables/Fonction.csv"_qs, "\xEF\xBB\xBF"
                                                     "Fonction,Group,Code,Salaire1989\r\n"
                                                     "\"أستاذ التعليم الثانوي\",\"أسلاك, خاصة\",3,0\r\n"
                                                     "\"عون \"\"أمن\"\"\",عمال,7,0\r\n");
    }

    void createsEverythingInAnEmptyFolder()
    {
        fixture::Program p;
        coredata::BuildOptions o{p.folder(), data, u"qasrel"_qs, fixture::kFastIterations};
        const BuildReport r = buildProgramFiles(o);
        QVERIFY(r.settingsCreated && r.mainCreated && r.updateCreated);

        // settings.ini: keys copied, access code only as a hash, files already on the current key.
        QFile raw(p.folder() + u"/settings.ini"_qs);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray ini = raw.readAll();
        QVERIFY(!ini.contains("AccessCode="));
        QVERIFY(ini.contains("Changed=1"));
        const ProgramSettings s(p.folder());
        QCOMPARE(s.databaseKeys().current, u"Tov8425"_qs);
        QCOMPARE(s.databaseKeys().former, u"morKel518263"_qs);
        QVERIFY(passwords::verify(u"Tov8425"_qs, s.accessCodeHash()));
        QVERIFY(s.passwordChanged());

        // Encrypted: not a plain SQLite file, and the former key does not open it.
        QFile mdb(p.folder() + u"/Ledgora.mdb"_qs);
        QVERIFY(mdb.open(QIODevice::ReadOnly));
        QVERIFY(!mdb.read(16).startsWith("SQLite format 3"));
        db::Connection wrong;
        QVERIFY_THROWS_EXCEPTION(text::Error, wrong.open(mdb.fileName(), s.databaseKeys().former));

        auto c = p.connect();
        QCOMPARE(db::countRows(*c, u"Etablissement"_qs), 1);
        QCOMPARE(db::countRows(*c, u"Solde_31_12"_qs), 1);
        QCOMPARE(db::countRows(*c, u"ATS"_qs), 13);
        QCOMPARE(db::countRows(*c, u"mot_passe"_qs), 1);
        QVERIFY(passwords::verify(u"qasrel"_qs, textOf(*c, u"SELECT \"Encien_m_p\" FROM \"mot_passe\""_qs)));
        QCOMPARE(textOf(*c, u"SELECT \"Group\" FROM \"Fonction\" WHERE \"Code\" = 3"_qs), u"أسلاك, خاصة"_qs);
        QCOMPARE(textOf(*c, u"SELECT \"Fonction\" FROM \"Fonction\" WHERE \"Code\" = 7"_qs),
                 u"عون \"أمن\""_qs);
        QCOMPARE(db::countRows(*c, u"HSP"_qs), 0);

        auto update = p.connect(u"Ledgora_Maj.mdb"_qs);
        QCOMPARE(db::countRows(*update, u"Fonction"_qs), 2);
        QVERIFY(!update->tableExists(u"Employé"_qs));
    }

    void neverOverwrites()
    {
        fixture::Program p;
        coredata::BuildOptions o{p.folder(), data, u"qasrel"_qs, fixture::kFastIterations};
        buildProgramFiles(o);
        {
            auto c = p.connect();
            c->exec(u"INSERT INTO \"Fourn\" (\"Fourn\") VALUES ('SARL Nour')"_qs);
        }
        o.signInPassword = u"another"_qs;
        BuildReport again = buildProgramFiles(o);
        QVERIFY(!again.settingsCreated && !again.mainCreated && !again.updateCreated);
        {
            auto c = p.connect();
            QCOMPARE(db::countRows(*c, u"Fourn"_qs), 1);
            QVERIFY(
                passwords::verify(u"qasrel"_qs, textOf(*c, u"SELECT \"Encien_m_p\" FROM \"mot_passe\""_qs)));
        }

        // Only the missing file is made again, with the key of the settings in place.
        QVERIFY(QFile::remove(p.folder() + u"/Ledgora_Maj.mdb"_qs));
        again = buildProgramFiles(o);
        QVERIFY(!again.settingsCreated && !again.mainCreated && again.updateCreated);
        QCOMPARE(db::countRows(*p.connect(u"Ledgora_Maj.mdb"_qs), u"Fonction"_qs), 2);
        QCOMPARE(db::countRows(*p.connect(), u"Fourn"_qs), 1);
    }

    // The access code is given at the build and changed later from the command line: only its
    // hash changes, the keys and the databases stay.
    void accessCodeGivenAndChanged()
    {
        fixture::Program p;
        coredata::BuildOptions o{p.folder(), data, u"qasrel"_qs, fixture::kFastIterations};
        o.accessCode = u"Ecole2026"_qs;
        buildProgramFiles(o);
        const ProgramSettings first(p.folder());
        QVERIFY(passwords::verify(u"Ecole2026"_qs, first.accessCodeHash()));
        QVERIFY(!passwords::verify(u"Tov8425"_qs, first.accessCodeHash()));
        {
            auto c = p.connect();
            c->exec(u"INSERT INTO \"Fourn\" (\"Fourn\") VALUES ('SARL Nour')"_qs);
        }

        o.accessCode = u"Autre-42"_qs;
        const BuildReport again = buildProgramFiles(o);
        QVERIFY(again.accessCodeChanged && !again.settingsCreated && !again.mainCreated);
        const ProgramSettings second(p.folder());
        QVERIFY(passwords::verify(u"Autre-42"_qs, second.accessCodeHash()));
        QVERIFY(!passwords::verify(u"Ecole2026"_qs, second.accessCodeHash()));
        QCOMPARE(second.databaseKeys().current, first.databaseKeys().current);
        QCOMPARE(db::countRows(*p.connect(), u"Fourn"_qs), 1);
        QCOMPARE(QFile::permissions(second.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // Without the option an existing file is left as it is.
        o.accessCode.clear();
        QVERIFY(!buildProgramFiles(o).accessCodeChanged);
        QVERIFY(passwords::verify(u"Autre-42"_qs, ProgramSettings(p.folder()).accessCodeHash()));
    }

    // A bad data file stops the build and leaves no database behind, so the next run starts over.
    void badDataLeavesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("mentioned");
        QTest::newRow("unknown table") << u"Nothing.csv"_qs << QByteArray("a\n1\n") << u"Nothing.csv"_qs;
        QTest::newRow("unknown column") << u"IRG.csv"_qs << QByteArray("Montant,Taux\n1,2\n") << u"Taux"_qs;
        QTest::newRow("not a number")
            << u"IRG.csv"_qs << QByteArray("Montant,IRG\n10,abc\n") << u"IRG.csv: السطر 2، العمود IRG: "_qs;
        QTest::newRow("missing cell") << u"IRG.csv"_qs << QByteArray("Montant,IRG\n10\n") << u"IRG.csv: في السطر 2 عدد القيم 1 وعدد الأعمدة 2."_qs;
        QTest::newRow("calculated column") << u"Mondat.csv"_qs << QByteArray("N°_Mond\n1\n") << u"N°_Mond"_qs;
    }
    void badDataLeavesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, mentioned);
        QTemporaryDir dataCopy;
        const QString d = fixture::minimalDataDir(dataCopy);
        writeFile(d + u"/seed/"_qs + file, content);
        fixture::Program p;
        try {
            buildProgramFiles({p.folder(), d, u"qasrel"_qs, fixture::kFastIterations});
            QFAIL("the build should fail");
        } catch (const text::Error& e) {
            QVERIFY2(e.message().contains(mentioned), qPrintable(e.message()));
        }
        const QStringList left = QDir(p.folder()).entryList({u"*.mdb*"_qs});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    // A build that reports a failure has changed nothing: not settings.ini (an access code given
    // is not written), not a database, whichever comes first.
    void failedBuildChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause"); // the start of the message; "settings.ini" stands for its path
        QTest::newRow("no key in settings.ini") << u"no key"_qs << giventexts::given(u"databaseKeyMissing"_qs, u"settings.ini"_qs);
        QTest::newRow("no key, the databases missing")
            << u"no key, no database"_qs << giventexts::given(u"databaseKeyMissing"_qs, u"settings.ini"_qs);
        QTest::newRow("a line not understood") << u"not understood"_qs
                                               << giventexts::given(u"settingsUnreadable"_qs, u"settings.ini"_qs);
        QTest::newRow("a data file that does not load") << u"bad data"_qs << u"IRG.csv"_qs;
    }
    void failedBuildChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QTemporaryDir dataCopy;
        const QString d = fixture::minimalDataDir(dataCopy);
        fixture::Program p;
        buildProgramFiles({p.folder(), d, u"qasrel"_qs, fixture::kFastIterations, QString()});
        const QString ini = p.folder() + u"/settings.ini"_qs;
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray settings = f.readAll();
        f.close();
        if (kind.startsWith(u"no key"_qs))
            settings.replace("Password=Tov8425\n", "");
        else if (kind == u"not understood"_qs)
            settings.replace("[Support]", "[Support");
        writeFile(ini, settings);
        if (kind == u"no key, no database"_qs || kind == u"bad data"_qs)
            for (const QString& file : {u"/Ledgora.mdb"_qs, u"/Ledgora_Maj.mdb"_qs})
                QVERIFY(QFile::remove(p.folder() + file));
        if (kind == u"bad data"_qs)
            writeFile(d + u"/seed/IRG.csv"_qs, "Montant,IRG\n10,abc\n");
        const auto before = [&p] {
            QStringList out;
            for (const QFileInfo& e : QDir(p.folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                QFile file(e.filePath());
                out << e.fileName() + u' ' + QString::fromLatin1((file.open(QIODevice::ReadOnly) ? file.readAll() : "?").toHex());
            }
            return out;
        };
        const QStringList files = before();

        coredata::BuildOptions o{p.folder(), d, u"qasrel"_qs, fixture::kFastIterations, u"Ecole2026"_qs};
        QString told;
        try {
            buildProgramFiles(o);
        } catch (const text::Error& e) {
            told = e.message();
        }
        QVERIFY2(told.startsWith(cause.replace(u"settings.ini"_qs, ini)), qPrintable(told));
        QCOMPARE(before(), files);
    }

    // A build that runs out of disk, at whatever point, leaves the folder as it found it: no
    // database alone (which settings.ini would then not open), no settings.ini alone, nothing
    // hidden, and no folder of its own; with the space back, it builds.
    void fullDiskAtEveryLevelLeavesNothing()
    {
        smalldisk::SmallDisk disk(8 * 1024 * 1024);
        if (!disk.ready())
            QSKIP("a small disk needs root here");
        QTemporaryDir dataCopy;
        const QString d = fixture::minimalDataDir(dataCopy);
        qint64 needed = 0;
        {
            fixture::Program measure;
            buildProgramFiles({measure.folder(), d, u"qasrel"_qs, fixture::kFastIterations});
            for (const QFileInfo& e : QDir(measure.folder()).entryInfoList(QDir::Files))
                needed += e.size();
        }
        const auto entries = [](const QString& folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const qint64 step = 4096; // a page of the disk: every level there is
        int failed = 0;
        bool lastBuilt = false;
        for (qint64 free = 0; free <= needed + 64 * 1024; free += step) {
            // The folder stands empty, or is to be made (then it goes again).
            const bool folderThere = (free / step) % 2 == 0;
            const QString folder = disk.filePath(u"program"_qs);
            if (folderThere)
                QVERIFY(QDir().mkpath(folder));
            disk.leaveFree(free);
            QString told;
            try {
                buildProgramFiles({folder, d, u"qasrel"_qs, fixture::kFastIterations});
            } catch (const text::Error& e) {
                told = e.message();
            }
            disk.release();
            lastBuilt = told.isEmpty();
            if (told.isEmpty()) {
                QCOMPARE(entries(folder), (QStringList{u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs, u"settings.ini"_qs}));
                db::Connection c;
                c.open(QDir(folder).filePath(u"Ledgora.mdb"_qs), ProgramSettings(folder).databaseKeys().current);
                QCOMPARE(c.integrityCheck(), u"ok"_qs);
            } else {
                ++failed;
                QVERIFY2(told.contains(giventexts::given(u"failureDiskFull"_qs)), qPrintable(told));
                QCOMPARE(giventexts::latinWords(told), QStringList());
                if (folderThere)
                    QCOMPARE(entries(folder), QStringList());
                else
                    QVERIFY2(!QFileInfo::exists(folder), qPrintable(entries(folder).join(u' ')));
            }
            QCOMPARE(entries(disk.path()), folderThere || told.isEmpty() ? QStringList{u"program"_qs} : QStringList());
            QVERIFY(QDir(folder).removeRecursively());
        }
        QVERIFY(failed > 3); // the levels did reach into the build
        QVERIFY(lastBuilt);
    }


    // A build killed (kill -9, a power cut) at any change it makes on the disk (a write of a
    // database, a folder or file made, a rename), a new build or one changing the access code,
    // leaves nothing that the next build, or Qasrel's start, does not take away: afterwards the
    // folder holds the program's files only, whole. What another hand left there stays.
    void killedAtEveryChangeLeavesOnlyTheProgramsFiles_data()
    {
        QTest::addColumn<bool>("accessCode");
        QTest::newRow("a new folder") << false;
        QTest::newRow("a new access code") << true;
    }
    void killedAtEveryChangeLeavesOnlyTheProgramsFiles()
    {
        QFETCH(bool, accessCode);
        QTemporaryDir dataCopy;
        const QString d = fixture::minimalDataDir(dataCopy);
        // The folder's lock file that a build killed while it held the folder leaves is one of the
        // program folder's files, as Qasrel's own is.
        const auto entries = [](const QString& folder) {
            QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            names.removeOne(sys::FolderLock::fileName());
            return names;
        };
        const QStringList programFiles{u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs, u"notes"_qs, u"settings.ini"_qs};
        const auto counting = [](const std::function<void()>& change) {
            sys::setFileChangeHook([change](const QString&) { change(); });
        };
        int leftSomething = 0;
        for (int n = 1;; ++n) {
            QTemporaryDir folder;
            // Not the builder's: a hidden folder of a name like its own, holding another file.
            QVERIFY(QDir(folder.path()).mkpath(u"notes/.qasrel-dbbuilder-abc123"_qs));
            writeFile(folder.filePath(u"notes/.qasrel-dbbuilder-abc123/mine.txt"_qs), "mine");
            if (accessCode)
                buildProgramFiles({folder.path(), d, u"qasrel"_qs, fixture::kFastIterations});
            const killatwrite::Outcome out = killatwrite::run(n, [&] {
                buildProgramFiles({folder.path(), d, u"qasrel"_qs, fixture::kFastIterations,
                                   accessCode ? u"Autre-42"_qs : QString()});
            }, counting);
            QVERIFY2(out.end != killatwrite::End::Failed, qPrintable(QString::number(n)));
            if (entries(folder.path()) != programFiles)
                ++leftSomething;
            if (n % 2 == 0) {
                // Qasrel's start, first: it takes away what the build left, whatever else it finds.
                TDataModule1 start(folder.path());
                start.showError = [](const text::Error&) {};
                start.DataModuleCreate();
                for (const QString& name : entries(folder.path()))
                    QVERIFY2(programFiles.contains(name), qPrintable(QString::number(n) + u' ' + name));
            }
            buildProgramFiles({folder.path(), d, u"qasrel"_qs, fixture::kFastIterations});
            QCOMPARE(entries(folder.path()), programFiles);
            QCOMPARE(QDir(folder.filePath(u"notes/.qasrel-dbbuilder-abc123"_qs)).entryList(QDir::Files), QStringList{u"mine.txt"_qs});
            db::Connection c;
            c.open(folder.filePath(u"Ledgora.mdb"_qs), ProgramSettings(folder.path()).databaseKeys().current);
            QCOMPARE(c.integrityCheck(), u"ok"_qs);
            if (accessCode && out.end == killatwrite::End::Finished)
                QVERIFY(passwords::verify(u"Autre-42"_qs, ProgramSettings(folder.path()).accessCodeHash()));
            if (out.end == killatwrite::End::Finished)
                break;
        }
        QVERIFY(leftSomething > 0); // the kills did leave something to take away
    }

    // A build place of another build running now is not taken away; once that build has ended,
    // what it left is.
    void runningBuildKeepsItsPlace()
    {
        fixture::Program p;
        const QString place = p.folder() + u"/.qasrel-dbbuilder-Xy12Z9"_qs;
        QVERIFY(QDir().mkpath(place));
        writeFile(place + u"/.qasrel-dbbuilder"_qs, "qasrel-dbbuilder\n");
        writeFile(place + u"/Ledgora.mdb.building"_qs, "half");
        int fd = ::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        QCOMPARE(removeBuilderLeftovers(p.folder()), QStringList());
        QVERIFY(QFileInfo::exists(place + u"/Ledgora.mdb.building"_qs));
        ::close(fd);
        // Nor a place holding anything a build does not make, nor a link to a folder.
        writeFile(place + u"/letter.txt"_qs, "kept");
        QVERIFY(QFile::link(place, p.folder() + u"/.qasrel-dbbuilder-link00"_qs));
        QCOMPARE(removeBuilderLeftovers(p.folder()), QStringList());
        QVERIFY(QFile::remove(place + u"/letter.txt"_qs));
        QCOMPARE(removeBuilderLeftovers(p.folder()), QStringList{u".qasrel-dbbuilder-Xy12Z9"_qs});
        QVERIFY(QFileInfo(p.folder() + u"/.qasrel-dbbuilder-link00"_qs).isSymLink());
    }

    // What stands beside a build place, or looks like one, is taken away by the next build and by
    // Qasrel's start only when it is a place a build made: its whole name (the prefix and six
    // ASCII letters or digits, nothing after them, not even a line break), of this user, marked
    // by the build that made it (or left empty by one cut off at once), holding nothing else but
    // what a build makes. A user's folder named like one keeps every file.
    void onlyABuildsOwnPlaceIsTakenAway_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files"); // "*" stands for the mark a build writes first
        QTest::addColumn<bool>("removed");
        const QString mark = u"*"_qs;
        for (const bool byStart : {false, true}) {
            const char* road = byStart ? "Qasrel's start" : "the builder";
            QTest::addRow("%s: a near-miss name ending in a line break, with a user's file", road)
                << u".qasrel-dbbuilder-abc123\n"_qs << QStringList{u"mine.txt"_qs} << false;
            QTest::addRow("%s: a near-miss name ending in a line break, as a build leaves its place", road)
                << u".qasrel-dbbuilder-abc123\n"_qs << QStringList{mark, u"Ledgora.mdb.building"_qs} << false;
            QTest::addRow("%s: a user's copies in a folder of six letters", road)
                << u".qasrel-dbbuilder-backup"_qs << QStringList{u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs, u"settings.ini"_qs}
                << false;
            QTest::addRow("%s: seven letters", road)
                << u".qasrel-dbbuilder-abc1234"_qs << QStringList{mark, u"Ledgora.mdb.building"_qs} << false;
            QTest::addRow("%s: a letter beyond ASCII", road)
                << u".qasrel-dbbuilder-abc12\u00e9"_qs << QStringList{mark, u"Ledgora.mdb.building"_qs} << false;
            QTest::addRow("%s: a marked place holding a user's file too", road)
                << u".qasrel-dbbuilder-Xy12Z9"_qs << QStringList{mark, u"Ledgora.mdb"_qs, u"mine.txt"_qs} << false;
            QTest::addRow("%s: a place a build marked, its databases built", road)
                << u".qasrel-dbbuilder-Xy12Z9"_qs
                << QStringList{mark, u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb.building"_qs, u"Ledgora_Maj.mdb.building-journal"_qs}
                << true;
            QTest::addRow("%s: a place left empty", road) << u".qasrel-dbbuilder-Q1w2E3"_qs << QStringList() << true;
        }
    }
    void onlyABuildsOwnPlaceIsTakenAway()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(bool, removed);
        const bool byStart = QByteArray(QTest::currentDataTag()).startsWith("Qasrel");
        fixture::Program p;
        p.build();
        const QString place = p.folder() + u'/' + name;
        QVERIFY(QDir().mkpath(place));
        for (const QString& file : files)
            writeFile(place + u'/' + (file == u"*"_qs ? u".qasrel-dbbuilder"_qs : file), "qasrel-dbbuilder\n");
        const auto entries = [&] {
            return QDir(p.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        const QStringList inside = QDir(place).entryList(QDir::Files | QDir::Hidden);

        if (byStart) {
            p.start();
        } else {
            QVERIFY(!buildProgramFiles({p.folder(), data, u"qasrel"_qs, fixture::kFastIterations}).mainCreated);
        }
        if (removed) {
            QStringList left = before;
            left.removeOne(name);
            QCOMPARE(entries(), left);
        } else {
            QCOMPARE(entries(), before);
            QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), inside);
        }
    }

    // A build that fails after it moved a database into the folder (another hand made the next
    // file there meanwhile) takes away what it moved in only while it is still the very file it
    // moved, unwritten: a database the school has since written in (Qasrel's revenues, say), or
    // another file put under its name, stays.
    void undoTakesAwayOnlyItsOwnUnwrittenFiles_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("the database left as moved") << u"nothing"_qs;
        QTest::newRow("the database written since") << u"written"_qs;
        QTest::newRow("another file under its name") << u"replaced"_qs;
    }
    void undoTakesAwayOnlyItsOwnUnwrittenFiles()
    {
        QFETCH(QString, meanwhile);
        fixture::Program p;
        const QString mainPath = p.folder() + u"/Ledgora.mdb"_qs;
        const QString updatePath = p.folder() + u"/Ledgora_Maj.mdb"_qs;
        QString key;
        {
            // The key the build makes the databases with: the template's.
            QFile ini(data + u"/settings/settings.ini.in"_qs);
            QVERIFY(ini.open(QIODevice::ReadOnly));
            key = QSettings(ini.fileName(), QSettings::IniFormat).value(u"Database/Password"_qs).toString();
        }
        sys::setFileChangeHook([&](const QString& change) {
            if (!change.startsWith(u"rename "_qs) || !change.endsWith(u" to "_qs + updatePath))
                return;
            if (meanwhile == u"written"_qs) {
                db::Connection school;
                school.open(mainPath, key);
                school.exec(u"INSERT INTO \"Fourn\" (\"Fourn\") VALUES ('SARL Nour')"_qs);
            } else if (meanwhile == u"replaced"_qs) {
                QVERIFY(QFile::remove(mainPath));
                writeFile(mainPath, "another");
            }
            writeFile(updatePath, "another hand's");
        });
        QString told;
        try {
            buildProgramFiles({p.folder(), data, u"qasrel"_qs, fixture::kFastIterations});
        } catch (const text::Error& e) {
            told = e.message();
        }
        sys::setFileChangeHook({});
        QVERIFY2(told.contains(updatePath), qPrintable(told));
        const QStringList left = QDir(p.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (meanwhile == u"nothing"_qs) {
            QCOMPARE(left, QStringList{u"Ledgora_Maj.mdb"_qs});
        } else {
            QCOMPARE(left, (QStringList{u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs}));
            if (meanwhile == u"written"_qs) {
                db::Connection school;
                school.open(mainPath, key);
                QCOMPARE(db::countRows(school, u"Fourn"_qs), 1);
            } else {
                QFile other(mainPath);
                QVERIFY(other.open(QIODevice::ReadOnly));
                QCOMPARE(other.readAll(), QByteArray("another"));
            }
        }
    }

    // The builder says what it did, in the program's words, a line for each file of the folder
    // (made, kept, its access code changed), then one for each data file loaded. While another
    // program holds the folder, a build that has something to write is refused at once, naming
    // that program, its process and its user, and writes nothing.
    void builderSaysWhatItDid()
    {
        fixture::Program p;
        const auto run = [&](const QStringList& more, QString* err = nullptr) {
            QProcess builder;
            builder.start(QStringLiteral(DBBUILDER), QStringList{p.folder(), u"--data"_qs, data} + more);
            if (!builder.waitForFinished(120000))
                return QStringList{u"(still running)"_qs};
            if (err)
                *err = QString::fromUtf8(builder.readAllStandardError());
            QStringList lines = QString::fromUtf8(builder.readAllStandardOutput()).split(u'\n');
            lines.removeAll(QString());
            return builder.exitCode() == 0 ? lines : QStringList{u"(exit %1)"_qs.arg(builder.exitCode())} + lines;
        };
        const QString settings = u"settings.ini"_qs, main = u"Ledgora.mdb"_qs, update = u"Ledgora_Maj.mdb"_qs;
        using giventexts::given;

        const QStringList made = run({});
        const qsizetype dataFiles = QDir(data + u"/seed"_qs).entryList({u"*.csv"_qs}).size() + 1;
        QCOMPARE(made.size(), 3 + dataFiles);
        QCOMPARE(made.mid(0, 3), (QStringList{given(u"builderCreated"_qs, settings), given(u"builderCreated"_qs, main),
                                              given(u"builderCreated"_qs, update)}));
        QVERIFY2(made.contains(given(u"builderLoaded"_qs, u"Fonction.csv"_qs, u"2"_qs)), qPrintable(made.join(u'\n')));
        QVERIFY2(made.contains(given(u"builderLoaded"_qs, u"ATS.csv"_qs, u"13"_qs)), qPrintable(made.join(u'\n')));

        QCOMPARE(run({}), (QStringList{given(u"builderKept"_qs, settings), given(u"builderKept"_qs, main),
                                       given(u"builderKept"_qs, update)}));
        QCOMPARE(run({u"--access-code"_qs, u"Autre-42"_qs}),
                 (QStringList{given(u"builderAccessCodeChanged"_qs, settings), given(u"builderKept"_qs, main),
                              given(u"builderKept"_qs, update)}));

        // Refused while Qasrel holds the folder (this test stands for it), the missing file not made.
        QVERIFY(QFile::remove(p.folder() + u'/' + update));
        const auto files = [&] {
            return QDir(p.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        {
            const auto qasrel = sys::FolderLock::take(p.folder(), u"Qasrel"_qs);
            QVERIFY(qasrel);
            const QStringList before = files();
            QString err;
            QCOMPARE(run({}, &err), QStringList{u"(exit 1)"_qs});
            const QString holder = given(u"folderHolderNamed"_qs, u"Qasrel"_qs, QString::number(::getpid()),
                                         QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
            QCOMPARE(err, u"qasrel-dbbuilder: "_qs + given(u"builderFolderInUse"_qs, QDir(p.folder()).absolutePath(), holder)
                              + u'\n');
            QCOMPARE(files(), before);
        }
        QCOMPARE(run({}).mid(0, 3), (QStringList{given(u"builderKept"_qs, settings), given(u"builderKept"_qs, main),
                                                 given(u"builderCreated"_qs, update)}));
    }

    void refusesEmptySignInPassword()
    {
        fixture::Program p;
        QVERIFY_THROWS_EXCEPTION(text::Error, buildProgramFiles({p.folder(), data, QString(), 1000}));
    }

    void csvForms_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("plain LF") << u"a,b\n1,2\n"_qs
                                  << QList<QStringList>{{u"a"_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}};
        QTest::newRow("CRLF, no final break")
            << u"a,b\r\n1,2"_qs << QList<QStringList>{{u"a"_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}};
        QTest::newRow("empty cells") << u"a,b,c\n,,\n"_qs
                                     << QList<QStringList>{{u"a"_qs, u"b"_qs, u"c"_qs},
                                                           {QString(), QString(), QString()}};
        QTest::newRow("quoted comma, quote, break")
            << u"a\n\"x, \"\"y\"\"\nz\"\n"_qs << QList<QStringList>{{u"a"_qs}, {u"x, \"y\"\nz"_qs}};
        QTest::newRow("blank lines skipped") << u"a\n\n1\n\n"_qs << QList<QStringList>{{u"a"_qs}, {u"1"_qs}};
        QTest::newRow("byte-order mark") << u"\uFEFFN°\n1\n"_qs << QList<QStringList>{{u"N°"_qs}, {u"1"_qs}};
    }
    void csvForms()
    {
        QFETCH(QString, content);
        QFETCH(QList<QStringList>, rows);
        const std::vector<QStringList> got = parseCsv(content);
        QCOMPARE(QList<QStringList>(got.begin(), got.end()), rows);
    }

    void unclosedQuoteRefused() { QVERIFY_THROWS_EXCEPTION(text::Error, parseCsv(u"a\n\"open\n"_qs)); }

    // Everything under data/ (the shipped reference tables included) loads, and the program
    // starts on it without a single message.
    void shippedDataStarts()
    {
        fixture::Program p;
        p.build(fixture::sourceDir() + u"/data"_qs);
        TDataModule1& m = p.start();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted());
        QCOMPARE(m.ADOTable6->RecordCount(), m.ADOTable2->RecordCount());
    }
};

std::unique_ptr<QObject> makeTstBuilder()
{
    return std::make_unique<TstBuilder>();
}

#include "tst_builder.moc"
