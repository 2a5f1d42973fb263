// Archives from outside through every road that opens one: Arshivo's restore, and Qasrel's
// restore window with the employee window beside it. A hostile or broken file is refused on
// each with its cause named, every file of the program folder is as it was byte for byte, the
// working database holds no trigger or view, and nothing of the file is run (a statement of the
// file that ran would leave a file of its own in the program folder).
#include "Windows.h"

#include "archive/ArchiveJobs.h"
#include "core/RestoreJobs.h"
#include "core/Unit45.h"
#include "core/Unit46.h"
#include "core/data/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderLock.h"
#include "tests/common/FolderBytes.h"
#include "tests/common/GivenTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

using testfiles::everyFile;

qint64 scalar(db::Connection& c, const QString& sql)
{
    db::Statement st(c, sql);
    return st.step() ? st.int64(0) : -1;
}

// The program's CREATE TABLE of a table, one column's declaration changed.
QString tableWith(const QString& table, const QString& from, const QString& to)
{
    QString ddl = db::createTableSql(coredata::schema::storedOnly(coredata::schema::table(table))).first();
    if (!ddl.contains(from))
        qFatal("no such declaration");
    return ddl.replace(from, to);
}

} // namespace

class TstOutsideFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileArchivesOnEveryRoad_data();
    void hostileArchivesOnEveryRoad();
    void archiveReadFromItsOwnCopy();
};

void TstOutsideFiles::hostileArchivesOnEveryRoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");  // under Archive/
    QTest::addColumn<QString>("cause"); // "Archive/<name>" stands for the file's path, "PROGRAM" for the folder
    QTest::addColumn<bool>("noKey");    // Qasrel's window then says its own words
    const QString chosen = u"Archive/chosen.mdb"_s;
    QTest::newRow("a trigger") << u"trigger"_s << u"chosen.mdb"_s << given(u"archiveTrigger"_s, u"wipe"_s) << false;
    QTest::newRow("a view") << u"view"_s << u"chosen.mdb"_s << given(u"archiveView"_s, u"totals"_s) << false;
    QTest::newRow("a table of its own") << u"extra-table"_s << u"chosen.mdb"_s
                                        << given(u"archiveExtraTable"_s, u"Notes"_s) << false;
    QTest::newRow("Recette without Montant") << u"missing-column"_s << u"chosen.mdb"_s
                                             << given(u"archiveMissingColumn"_s, u"Recette"_s, u"Montant"_s) << false;
    QTest::newRow("statements in a column's type")
        << u"injected"_s << u"chosen.mdb"_s
        << given(u"archiveColumnType"_s, u"Employé"_s, u"check"_s,
                 u"BOOLEAN); COMMIT; ATTACH DATABASE 'PROGRAM/proof.db' AS p; CREATE TABLE p.x(y); BEGIN; "
                 u"CREATE TEMP TABLE \"zz2\"(\"q\" BOOLEAN"_s)
        << false;
    QTest::newRow("amounts of another type, three tables")
        << u"three-tables"_s << u"chosen.mdb"_s
        << given(u"archiveColumnType"_s, u"Depense_T"_s, u"Montant_D"_s, u"CURRENCY"_s) << false;
    QTest::newRow("a whole copy under a journal's name")
        << u"whole"_s << u"old.mdb-journal"_s << given(u"archiveJournalNameChosen"_s, u"Archive/old.mdb-journal"_s)
        << false;
    QTest::newRow("a journal beside it") << u"journal"_s << u"chosen.mdb"_s
                                         << given(u"unfinishedCopy"_s, chosen, u"chosen.mdb-journal"_s) << false;
    QTest::newRow("a fifo") << u"fifo"_s << u"chosen.mdb"_s << given(u"failureNotAFile"_s) + u'\n' + chosen << false;
    QTest::newRow("a folder") << u"folder"_s << u"chosen.mdb"_s << given(u"failureNotAFile"_s) + u'\n' + chosen
                              << false;
    QTest::newRow("another key") << u"other-key"_s << u"chosen.mdb"_s << given(u"archiveNotOpenedByKey"_s) << true;
    QTest::newRow("not a database") << u"text"_s << u"chosen.mdb"_s << given(u"archiveNotOpenedByKey"_s) << true;
    // Chosen from elsewhere ("OUTSIDE/"), judged by their size and first bytes before a byte is copied.
    QTest::newRow("a 3 GB sparse file") << u"huge"_s << u"OUTSIDE/huge.mdb"_s
                                        << given(u"failureTooLarge"_s) + u"\nOUTSIDE/huge.mdb"_s << false;
    QTest::newRow("a 1 GB sparse file") << u"zeros"_s << u"OUTSIDE/zeros.mdb"_s
                                        << given(u"databaseFileZeros"_s, u"OUTSIDE/zeros.mdb"_s) << false;
    QTest::newRow("an empty file") << u"empty"_s << u"chosen.mdb"_s << given(u"databaseFileEmpty"_s, chosen) << false;
    QTest::newRow("a fifo elsewhere") << u"fifo"_s << u"OUTSIDE/chosen.mdb"_s
                                      << given(u"failureNotAFile"_s) + u"\nOUTSIDE/chosen.mdb"_s << false;
}

void TstOutsideFiles::hostileArchivesOnEveryRoad()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, cause);
    QFETCH(bool, noKey);
    fixture::Windows w;
    fixture::Program& p = w.program;
    db::Connection& working = p.main();
    fixture::insert(working, u"Employé"_s, {{u"N°"_s, 1}, {u"Nom"_s, u"حالي"_s}});
    QDir(p.folder()).mkpath(u"Archive"_s);
    QTemporaryDir outside;
    const QString path = name.startsWith(u"OUTSIDE/"_s) ? outside.filePath(name.mid(8)) : p.path(u"Archive/"_s + name);
    cause.replace(u"Archive/"_s, p.path(u"Archive/"_s));
    cause.replace(u"OUTSIDE/"_s, outside.path() + u'/');
    // Where a statement of the file that ran would leave a database of its own.
    const QString proof = p.path(u"proof.db"_s);
    cause.replace(u"PROGRAM/proof.db"_s, proof);

    const auto archiveOfThisProgram = [&] {
        QVERIFY(QFile::copy(p.path(u"Ledgora.mdb"_s), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    };
    const auto run = [&](const QStringList& statements) {
        db::Connection c;
        c.open(path, p.currentKey());
        for (const QString& sql : statements)
            c.exec(sql);
    };
    if (kind == u"trigger"_s) {
        archiveOfThisProgram();
        // It would empty the stock at the employee window's first tick.
        run({u"CREATE TRIGGER \"wipe\" AFTER UPDATE ON \"Employé\" BEGIN DELETE FROM \"Stock\"; END"_s});
    } else if (kind == u"view"_s) {
        archiveOfThisProgram();
        run({u"CREATE VIEW \"totals\" AS SELECT sum(\"Montant\") FROM \"Recette\""_s});
    } else if (kind == u"extra-table"_s) {
        archiveOfThisProgram();
        run({u"CREATE TABLE \"Notes\" (\"x\" TEXT)"_s});
    } else if (kind == u"missing-column"_s) {
        archiveOfThisProgram();
        run({u"DROP TABLE \"Recette\""_s, tableWith(u"Recette"_s, u"\"Montant\" DOUBLE, "_s, QString())});
    } else if (kind == u"injected"_s) {
        // The column's type is a quoted text, which the engine reads back without its quotes.
        archiveOfThisProgram();
        run({u"DROP TABLE \"Employé\""_s,
             tableWith(u"Employé"_s, u"\"check\" BOOLEAN"_s,
                       u"\"check\" 'BOOLEAN); COMMIT; ATTACH DATABASE ''"_s + proof
                           + u"'' AS p; CREATE TABLE p.x(y); BEGIN; CREATE TEMP TABLE \"zz2\"(\"q\" BOOLEAN'"_s),
             u"INSERT INTO \"Employé\" (\"N°\", \"Nom\") VALUES (7, 'أرشيف')"_s});
    } else if (kind == u"three-tables"_s) {
        db::Connection c;
        c.open(path, p.currentKey(), db::Connection::Mode::Create);
        c.exec(u"CREATE TABLE \"Depense_T\" (\"N°_id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Check\" BOOLEAN, "
               "\"Date\" DATETIME, \"N°_Quit\" VARCHAR(40), \"N°_Cheq\" VARCHAR(40), \"Nom\" VARCHAR(255), "
               "\"Montant_D\" CURRENCY, \"Montant_R\" CURRENCY, \"N°\" INTEGER)"_s);
        c.exec(u"CREATE TABLE \"Stock\" (\"N°\" INTEGER, \"Ref\" VARCHAR(30), \"Désignation\" VARCHAR(150), "
               "\"Categ\" VARCHAR(100), \"Quantite\" DOUBLE, \"Prix\" DOUBLE)"_s);
        c.exec(u"CREATE TABLE \"Employé\" (\"N°\" SMALLINT, \"Nom\" VARCHAR(40), \"check\" BOOLEAN)"_s);
    } else if (kind == u"whole"_s) {
        archiveOfThisProgram();
    } else if (kind == u"journal"_s) {
        archiveOfThisProgram();
        QFile j(path + u"-journal"_s);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("changes not yet written");
    } else if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"other-key"_s) {
        archiveOfThisProgram();
        db::Connection c;
        c.open(path, p.currentKey());
        c.rekey(u"another key"_s);
    } else if (kind == u"huge"_s || kind == u"zeros"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(kind == u"huge"_s ? qint64(3) << 30 : qint64(1) << 30)); // nothing of it on the disk
    } else if (kind == u"empty"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == u"text"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Ceci n'est pas une base de données.");
    }
    const auto before = everyFile(p.folder());
    const qint64 employees = fixture::count(working, u"Employé"_s);
    const auto unchanged = [&] {
        QVERIFY(!QFileInfo::exists(proof));
        QCOMPARE(everyFile(p.folder()), before);
        QCOMPARE(scalar(working, u"SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')"_s), 0);
        QCOMPARE(fixture::count(working, u"Employé"_s), employees);
        QCOMPARE(fixture::count(working, u"Etat_Rap_31_12"_s), 0);
        QCOMPARE(fixture::count(working, u"Stock 31-12"_s), 0);
    };

    // Nothing is copied of a file judged before: no change is made on the disk.
    QStringList changes;
    const bool judgedBefore = name.startsWith(u"OUTSIDE/"_s) || kind == u"empty"_s;
    if (judgedBefore)
        sys::setFileChangeHook([&changes](const QString& change) { changes << change; });

    // Arshivo's restore.
    QString why;
    QCOMPARE(arshivo::restoreDatabase(p.folder(), path, {p.currentKey(), p.formerKey()}, &why),
             arshivo::RestoreResult::Refused);
    QCOMPARE(why, cause);
    unchanged();

    // Qasrel's restore window, every step ticked, the employee window among them.
    showArchiveRestore();
    for (QCheckBox* box : {Form45->CheckBox1, Form45->CheckBox2, Form45->CheckBox3})
        box->setChecked(true);
    w.boxes.file(path);
    Form45->BitBtn1->click();
    QCOMPARE(w.boxes.texts().mid(1), QStringList{noKey ? given(u"archiveNotOpened"_s)
                                                        : given(u"archiveRestoreFailed"_s) + u'\n' + cause});
    QVERIFY(!Form46->isVisible());
    QVERIFY(!p.data().ADOConnection3->isOpen());
    Form45->BitBtn3->click();
    unchanged();
    sys::setFileChangeHook({});
    QCOMPARE(changes, QStringList());
}

// An archive of this program is read from a copy of its own, owner-only: the employee window's
// ticks are written there, the archive keeps its bytes, and the copy goes when another archive
// is chosen, refused or not, and with the data module.
void TstOutsideFiles::archiveReadFromItsOwnCopy()
{
    fixture::Windows w;
    fixture::Program& p = w.program;
    fixture::insert(p.main(), u"Employé"_s, {{u"N°"_s, 1}, {u"Nom"_s, u"أرشيف"_s}, {u"check"_s, true}});
    QDir(p.folder()).mkpath(u"Archive"_s);
    const QString archive = p.path(u"Archive/2025.mdb"_s);
    QVERIFY(QFile::copy(p.path(u"Ledgora.mdb"_s), archive));
    const QByteArray bytes = [&] {
        QFile f(archive);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QStringList before = QDir(p.folder()).entryList(QDir::Files | QDir::Hidden);

    showArchiveRestore();
    Form45->CheckBox3->setChecked(true);
    w.boxes.file(archive);
    Form45->BitBtn1->click();
    QVERIFY(Form46->isVisible());
    db::Connection& copy = *p.data().ADOConnection3;
    QVERIFY(copy.isOpen());
    const QFileInfo read(copy.path());
    QCOMPARE(read.absolutePath(), QFileInfo(p.folder()).absoluteFilePath());
    QVERIFY2(read.fileName().startsWith(u'.') && !before.contains(read.fileName()), qPrintable(read.fileName()));
    QCOMPARE(read.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    // Ticked in the archive, unticked in the window; the archive never sees either.
    QCOMPARE(scalar(copy, u"SELECT count(*) FROM \"Employé\" WHERE \"check\" <> 0"_s), 0);
    {
        QFile f(archive);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // Another archive chosen, refused: the copy goes, the connection is closed.
    const QString notes = p.path(u"Archive/notes.mdb"_s);
    {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("pas une base");
    }
    Form46->close();
    w.boxes.file(notes);
    Form45->BitBtn1->click();
    QVERIFY(!copy.isOpen());
    QVERIFY(!QFileInfo::exists(read.filePath()));

    // Chosen again, then the program ends: no copy stays behind.
    w.boxes.file(archive);
    Form45->BitBtn1->click();
    QVERIFY(copy.isOpen());
    QVERIFY(QFileInfo::exists(read.filePath()));
    Form46->close();
    Form45->BitBtn3->click();
    p.module.reset();
    QVERIFY(!QFileInfo::exists(read.filePath()));
    QCOMPARE(QDir(p.folder()).entryList(QDir::Files | QDir::Hidden), before);
}

std::unique_ptr<QObject> makeTstOutsideFiles()
{
    return std::make_unique<TstOutsideFiles>();
}

#include "tst_outside_files.moc"
