// The data module's start on a fresh database, on an old-shape one, the one-time key change and
// the per-table open failure.
#include "Fixture.h"

#include "tests/common/FolderBytes.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/SmallDisk.h"

#include "core/data/Passwords.h"
#include "core/data/Schema.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <QTest>

using namespace coredata;

namespace {

const db::ColumnInfo* column(const std::vector<db::ColumnInfo>& cols, const QString& name)
{
    for (const db::ColumnInfo& c : cols)
        if (c.name == name)
            return &c;
    return nullptr;
}

QStringList closedObjects(TDataModule1& m)
{
    QStringList closed;
    for (db::TableObject* t : m.tableObjects())
        if (!t->Active() && t->connection() != m.ADOConnection3)
            closed << t->objectName();
    return closed;
}

void rekey(const QString& path, const QString& from, const QString& to)
{
    db::Connection c;
    c.open(path, from);
    c.rekey(to);
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshDatabaseOpensEverything()
    {
        fixture::Program p;
        p.build();
        TDataModule1& m = p.start();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY(p.errors.isEmpty());
        QVERIFY(m.startCompleted());
        QCOMPARE(m.tableObjects().size(), size_t(52));
        QCOMPARE(closedObjects(m), QStringList());
        // The archive objects wait for the restore window.
        QVERIFY(!m.Raproch_Arch->Active() && !m.Stock_Arch->Active() && !m.Employ_Arch->Active());
        QCOMPARE(m.ADOTable5->RecordCount(), 1);
        QCOMPARE(m.ATS->RecordCount(), 13);
        QVERIFY(m.ADOTable2->Filtered());
        QCOMPARE(m.ADOTable6->FindField(u"Salaire1989"_qs) != nullptr, true);
    }

    void staleCopiesGoAtStart()
    {
        // Arshivo killed in the middle of a restore and of an archive copy left their hidden
        // temporary files; Qasrel's start removes them and nothing else.
        fixture::Program p;
        p.build();
        const QDir folder(p.folder());
        QVERIFY(folder.mkpath(u"Archive"_qs));
        const QStringList stale{u".Ledgora.mdb.part"_qs, u"Archive/.fin_2024.mdb.part"_qs,
                                u"Archive/.fin_2024.mdb.part-journal"_qs};
        const QStringList kept{u"Archive/fin_2023.mdb"_qs, u"Archive/.fin_2024.mdb"_qs, u".Ledgora.mdb.bak"_qs};
        for (const QString& name : stale + kept) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        TDataModule1& m = p.start();
        QVERIFY(m.startCompleted());
        for (const QString& name : stale)
            QVERIFY2(!QFileInfo::exists(folder.filePath(name)), qPrintable(name));
        for (const QString& name : kept)
            QCOMPARE(QFileInfo(folder.filePath(name)).size(), 4096);
    }

    void componentsAndSources()
    {
        fixture::Program p;
        TDataModule1 m(p.folder());
        const QStringList order = {u"ADOTable2"_qs, u"ADOTable3"_qs, u"ADOTable4"_qs, u"ADOTable1"_qs};
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(m.tableObjects()[size_t(i)]->objectName(), order[i]);
        QCOMPARE(m.tableObjects()[46]->objectName(), u"Compt_F"_qs);
        QCOMPARE(m.tableObjects()[48]->objectName(), u"ADOTableHSP"_qs);
        // Data-source numbers that do not follow the component order.
        QCOMPARE(m.DataSource17->DataSet(), m.Stock);
        QCOMPARE(m.DataSource18->DataSet(), m.Bon_sort);
        QCOMPARE(m.DataSource19->DataSet(), m.Bon_sort_ligne);
        QCOMPARE(m.DataSource22->DataSet(), m.Efective);
        QCOMPARE(m.Bon_sort_ligne->MasterSource(), m.DataSource18);
        QCOMPARE(m.article->MasterFields(), u"Branche;N°_chap"_qs);
        QCOMPARE(m.Compt_F->TableName(), m.Facture->TableName());
        QCOMPARE(m.Compt_F->FindField(u"CCT"_qs) != nullptr, true);
        QCOMPARE(m.Facture->FindField(u"CCT"_qs), nullptr);
        QCOMPARE(m.Facture->MaxRecords(), 5);
    }

    // HSP, Code_Ord, Region, N°_Mond and the tables of later versions missing, Code_Ord as an
    // integer, a clear password.
    void oldShapeIsUpgraded()
    {
        fixture::Program p;
        p.build();
        {
            auto c = p.connect();
            c->exec(u"DROP TABLE \"HSP\""_qs);
            c->exec(u"DROP TABLE \"Etablissement\""_qs);
            c->exec(u"CREATE TABLE \"Etablissement\" (\"N°\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Nom\" "
                    u"VARCHAR(60), "
                    "\"Commune\" VARCHAR(60), \"Prime_Sud\" DOUBLE, \"Code_Ord\" INTEGER)"_qs);
            c->exec(
                u"INSERT INTO \"Etablissement\" (\"N°\", \"Nom\", \"Commune\", \"Prime_Sud\", \"Code_Ord\") "
                "VALUES (7, 'ثانوية', 'الجلفة', 31.5, 4512)"_qs);
            c->exec(u"DROP TABLE \"Dépense\""_qs);
            c->exec(
                u"CREATE TABLE \"Dépense\" (\"N°_id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Montant\" DOUBLE, "
                "\"Date_Cheq\" DATETIME, \"Type_Op\" VARCHAR(255), \"Nom\" VARCHAR(255), \"Chapit\" "
                "VARCHAR(255), "
                "\"Notif\" BOOLEAN, \"N°_Cheq\" VARCHAR(40))"_qs);
            c->exec(u"INSERT INTO \"Dépense\" (\"Montant\") VALUES (150.25)"_qs);
            c->exec(u"UPDATE \"mot_passe\" SET \"Encien_m_p\" = 'old8', \"Nouv_m_p\" = 'old8'"_qs);
            // The canteen's day rows without their counts by meal and class.
            c->exec(u"DROP TABLE \"Efective\""_qs);
            c->exec(
                u"CREATE TABLE \"Efective\" (\"__row\" INTEGER PRIMARY KEY, \"Date\" DATETIME, "
                "\"Nbr_elev\" INTEGER, \"Montant_ouv\" CURRENCY, \"Montant_cons\" CURRENCY, "
                "\"Petit_déj\" INTEGER, \"Déjener\" INTEGER, \"Diner\" INTEGER, \"Pens\" INTEGER, "
                "\"d_pens\" INTEGER, \"Surv_Pens\" INTEGER, \"Surv_d_pens\" INTEGER, \"maitre\" INTEGER, "
                "\"agent_1-6\" INTEGER, \"agent_7-10\" INTEGER, \"invit_educ\" INTEGER, \"invit\" INTEGER, "
                "\"autre\" INTEGER, \"Check\" BOOLEAN)"_qs);
            c->exec(u"INSERT INTO \"Efective\" (\"Date\", \"Nbr_elev\", \"Pens\") "
                    "VALUES ('2026-12-14 00:00:00', 360, 360)"_qs);
            // Nor what each canteen save posted, nor the transfers' ties to their decisions,
            // nor the transfer windows' own source tick on the articles.
            c->exec(u"DROP TABLE \"table_com_jour\""_qs);
            c->exec(u"DROP TABLE \"Transfert\""_qs);
            db::TableDef article = schema::storedOnly(schema::table(u"Article"_qs));
            std::erase_if(article.fields, [](const db::FieldDef& f) { return f.name == u"Source_Trf"_qs; });
            QStringList columns;
            for (const db::FieldDef& f : article.fields)
                columns << db::quoteIdentifier(f.name);
            article.name = u"Article_earlier"_qs;
            article.indexes.clear();
            for (const QString& sql : db::createTableSql(article))
                c->exec(sql);
            c->exec(u"INSERT INTO \"Article_earlier\" ("_qs + columns.join(u',') + u") SELECT "_qs +
                    columns.join(u',') + u" FROM \"Article\""_qs);
            c->exec(u"UPDATE \"Article_earlier\" SET \"check\" = 1 WHERE \"N°\" = 3"_qs);
            c->exec(u"DROP TABLE \"Article\""_qs);
            c->exec(u"ALTER TABLE \"Article_earlier\" RENAME TO \"Article\""_qs);
        }
        TDataModule1& m = p.start();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted());
        QVERIFY(m.ADOTableHSP->Active());

        const auto etab = m.ADOconnection1->columns(u"Etablissement"_qs);
        QVERIFY(column(etab, u"Code_Ord"_qs));
        QCOMPARE(column(etab, u"Code_Ord"_qs)->type, db::FieldType::Text);
        QCOMPARE(column(etab, u"Code_Ord"_qs)->size, 50);
        QVERIFY(column(etab, u"Region"_qs));
        // The integer's values survive as text; the other columns and the key come along.
        QCOMPARE(m.ADOTable5->RecordCount(), 1);
        QCOMPARE(m.ADOTable5->FieldByName(u"Code_Ord"_qs)->AsString(), u"4512"_qs);
        QCOMPARE(m.ADOTable5->FieldByName(u"N°"_qs)->AsInteger(), 7);
        QCOMPARE(m.ADOTable5->FieldByName(u"Commune"_qs)->AsString(), u"الجلفة"_qs);
        QCOMPARE(m.ADOTable5->FieldByName(u"Prime_Sud"_qs)->AsFloat(), 31.5);
        QVERIFY(column(m.ADOconnection1->columns(u"Dépense"_qs), u"N°_Mond"_qs));
        QCOMPARE(m.Depense->FieldByName(u"Montant"_qs)->AsFloat(), 150.25);
        QVERIFY(column(m.ADOconnection1->columns(u"table_com_jour"_qs), u"Jour"_qs));
        QVERIFY(column(m.ADOconnection1->columns(u"Transfert"_qs), u"Decision"_qs));
        // The source tick added unset, every article and its execution mark kept.
        QVERIFY(column(m.ADOconnection1->columns(u"Article"_qs), u"Source_Trf"_qs));
        QVERIFY(m.article->Active());
        QCOMPARE(db::countRows(*m.ADOconnection1, u"Article"_qs), 57);
        QCOMPARE(db::countRows(*m.ADOconnection1, u"Article"_qs, {{u"Source_Trf"_qs, true}}), 0);
        QCOMPARE(db::countRows(*m.ADOconnection1, u"Article"_qs, {{u"check"_qs, true}}), 1);
        const auto efective = m.ADOconnection1->columns(u"Efective"_qs);
        for (const QString& meal : {u"Petit_déj_"_qs, u"Déjener_"_qs, u"Diner_"_qs})
            for (int k = 1; k <= 10; ++k)
                QVERIFY2(column(efective, meal + QString::number(k)), qPrintable(meal + QString::number(k)));
        // The tariffs a day is saved at, as money, empty on the day saved before.
        for (int k = 1; k <= 10; ++k) {
            const db::ColumnInfo* tariff = column(efective, u"Tarif_"_qs + QString::number(k));
            QVERIFY2(tariff, qPrintable(QString::number(k)));
            QCOMPARE(tariff->type, db::FieldType::Currency);
        }
        QVERIFY(m.Efective->Active());
        QCOMPARE(m.Efective->FieldByName(u"Nbr_elev"_qs)->AsInteger(), 360);
        QVERIFY(m.Efective->FieldByName(u"Tarif_8"_qs)->IsNull());

        const QString stored = m.Mot_passe->FieldByName(u"Encien_m_p"_qs)->AsString();
        QVERIFY(passwords::verify(u"old8"_qs, stored));
        QCOMPARE(m.Mot_passe->FieldByName(u"Nouv_m_p"_qs)->AsString(), stored);

        // A second start finds nothing left to change.
        p.start();
        QVERIFY(p.messages.isEmpty() && p.errors.isEmpty());
        QCOMPARE(p.module->ADOTable5->FieldByName(u"Code_Ord"_qs)->AsString(), u"4512"_qs);
        QCOMPARE(p.module->Mot_passe->FieldByName(u"Encien_m_p"_qs)->AsString(), stored);
    }

    // Etablissement of the earliest files made anew: its indexes come from the program's
    // declaration, never from the statements the file keeps. An index whose stored statement
    // carries a second one (the file's schema written by hand) is not run.
    void earliestEtablissementRebuiltFromTheDeclaration()
    {
        fixture::Program p;
        p.build();
        {
            auto c = p.connect();
            c->exec(u"DROP TABLE \"Etablissement\""_qs);
            c->exec(u"CREATE TABLE \"Etablissement\" (\"N°\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                    u"\"Nom\" VARCHAR(60), \"Code_Ord\" INTEGER)"_qs);
            c->exec(u"INSERT INTO \"Etablissement\" (\"Nom\", \"Code_Ord\") VALUES ('ثانوية', 4512)"_qs);
            c->exec(u"CREATE INDEX \"by_name\" ON \"Etablissement\" (\"Nom\")"_qs);
            c->exec(u"PRAGMA writable_schema = ON"_qs);
            c->exec(u"UPDATE sqlite_master SET sql = 'CREATE INDEX \"by_name\" ON \"Etablissement\" (\"Nom\"); "
                    u"CREATE TABLE \"proof\" (\"x\")' WHERE name = 'by_name'"_qs);
            c->exec(u"PRAGMA writable_schema = OFF"_qs);
        }
        TDataModule1& m = p.start();
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted());
        QCOMPARE(column(m.ADOconnection1->columns(u"Etablissement"_qs), u"Code_Ord"_qs)->type, db::FieldType::Text);
        QCOMPARE(m.ADOTable5->FieldByName(u"Code_Ord"_qs)->AsString(), u"4512"_qs);
        QVERIFY(!m.ADOconnection1->tableExists(u"proof"_qs));
        QStringList indexes;
        db::Statement st(*m.ADOconnection1, u"SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                            u"tbl_name = 'Etablissement' AND sql IS NOT NULL ORDER BY name"_qs);
        while (st.step())
            indexes << st.textValue(0);
        QStringList declared;
        for (const db::IndexDef& i : schema::table(u"Etablissement"_qs).indexes)
            declared << i.name;
        declared.sort();
        QCOMPARE(indexes, declared);
        QCOMPARE(m.ADOconnection1->integrityCheck(), u"ok"_qs);
    }

    // A text Code_Ord is left as it is.
    void textCodeOrdUntouched()
    {
        fixture::Program p;
        p.build();
        p.connect()->exec(u"UPDATE \"Etablissement\" SET \"Code_Ord\" = '0012'"_qs);
        TDataModule1& m = p.start();
        QVERIFY(m.startCompleted());
        QCOMPARE(m.ADOTable5->FieldByName(u"Code_Ord"_qs)->AsString(), u"0012"_qs);
    }

    void keyChangedOnce()
    {
        fixture::Program p;
        p.build();
        const ProgramSettings s(p.folder());
        const DatabaseKeys keys = s.databaseKeys();
        const QString mainPath = p.folder() + u"/Ledgora.mdb"_qs;
        const QString updatePath = p.folder() + u"/Ledgora_Maj.mdb"_qs;
        // Files as an earlier version left them: former key, no flag.
        rekey(mainPath, keys.current, keys.former);
        rekey(updatePath, keys.current, keys.former);
        QFile::remove(s.path());
        QFile::copy(fixture::sourceDir() + u"/data/settings/settings.ini.in"_qs, s.path());
        QVERIFY(!s.passwordChanged());

        TDataModule1& m = p.start();
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted());
        QVERIFY(s.passwordChanged());
        QFile ini(s.path());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("[PasswordUpdate]\nChanged=1\n"));
        p.stop();
        QVERIFY(p.connect(u"Ledgora_Maj.mdb"_qs)->isOpen());

        // With the flag set nothing is tried again: a file on the former key stays so and the
        // start ends at the connections.
        rekey(mainPath, keys.current, keys.former);
        p.start();
        QVERIFY(!p.module->startCompleted());
        QCOMPARE(p.errors.size(), 1);
        // Told as settings.ini not opening this database, the database named on the detail line.
        QCOMPARE(p.errors.first().section(u'\n', 0, 0),
                 QString::fromUtf8("ملف settings.ini لا يفتح قاعدة البيانات هذه (أو أن الملف ليس قاعدة بيانات البرنامج). "
                                   "ضع في مجلد البرنامج ملف settings.ini الخاص بهذه القاعدة، أو استرجع نسخة من الأرشيف."));
        QCOMPARE(p.errors.first().section(u'\n', 1), mainPath);
        QVERIFY(!p.module->Recette->Active());
        p.stop();
        db::Connection former;
        former.open(mainPath, keys.former);
        QVERIFY(former.isOpen());
    }

    // The one-time key change on a Ledgora.mdb that is a link to a file on another disk, with a
    // settings.ini that a hand commented with "#" and saved with a byte-order mark: the file the
    // link leads to is changed in its own folder and the link stays; settings.ini keeps its
    // settings and gains the flag.
    void keyChangeThroughALinkAndAHandWrittenSettings()
    {
        fixture::Program p;
        p.build();
        const ProgramSettings s(p.folder());
        const DatabaseKeys keys = s.databaseKeys();
        const QString mainPath = p.folder() + u"/Ledgora.mdb"_qs;
        const QString real = p.folder() + u"/disk/real.mdb"_qs;
        QVERIFY(QDir().mkpath(p.folder() + u"/disk"_qs));
        QVERIFY(QFile::rename(mainPath, real));
        QVERIFY(QFile::link(real, mainPath));
        rekey(real, keys.current, keys.former);
        rekey(p.folder() + u"/Ledgora_Maj.mdb"_qs, keys.current, keys.former);
        // Settings as an earlier version left them (no flag), edited by hand.
        QFile source(fixture::sourceDir() + u"/data/settings/settings.ini.in"_qs);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray settings = source.readAll();
        QFile ini(s.path());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("\xEF\xBB\xBF# settings of the bursar's office\n" + settings);
        ini.close();
        QVERIFY(!s.passwordChanged());

        TDataModule1& m = p.start();
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted());
        QVERIFY(s.passwordChanged());
        QCOMPARE(s.databaseKeys().current, keys.current);
        QCOMPARE(s.databaseKeys().former, keys.former);
        p.stop();
        QVERIFY(QFileInfo(mainPath).isSymLink());
        QCOMPARE(QFileInfo(mainPath).symLinkTarget(), real);
        db::Connection c;
        c.open(real, keys.current);
        QVERIFY(c.tableExists(u"Etablissement"_qs));
        QCOMPARE(QDir(p.folder() + u"/disk"_qs).entryList(QDir::Files | QDir::Hidden), QStringList{u"real.mdb"_qs});
    }

    // The key change on a disk too full for it, wherever the write fails: the start says the disk is full, the files stay whole on the former
    // key that settings.ini then names (no flag), and once space is freed the next start makes
    // the change.
    void keyChangeOnAFullDisk_data()
    {
        QTest::addColumn<double>("freeTimesMain"); // free space, in sizes of the main file
        QTest::newRow("a few kilobytes") << 0.0;
        QTest::newRow("half the main file") << 0.5;
        QTest::newRow("nearly room for the copy") << 0.95;
    }

    void keyChangeOnAFullDisk()
    {
        QFETCH(double, freeTimesMain);
        fixture::Program built;
        built.build();
        const DatabaseKeys keys = ProgramSettings(built.folder()).databaseKeys();
        smalldisk::SmallDisk disk(8 * 1024 * 1024);
        if (!disk.ready())
            QSKIP("a small disk needs root here");
        const QString folder = disk.filePath(u"program"_qs);
        QVERIFY(QDir().mkpath(folder));
        const QString mainPath = folder + u"/Ledgora.mdb"_qs;
        for (const QString& name : {u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs})
            QVERIFY(QFile::copy(built.folder() + u'/' + name, folder + u'/' + name));
        QFile::copy(fixture::sourceDir() + u"/data/settings/settings.ini.in"_qs, folder + u"/settings.ini"_qs);
        QFile::setPermissions(folder + u"/settings.ini"_qs, QFile::ReadOwner | QFile::WriteOwner);
        rekey(mainPath, keys.current, keys.former);
        rekey(folder + u"/Ledgora_Maj.mdb"_qs, keys.current, keys.former);
        QFile ini(folder + u"/settings.ini"_qs);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray settingsBefore = ini.readAll();
        ini.close();
        disk.leaveFree(4096 + qint64(freeTimesMain * double(QFileInfo(mainPath).size())));

        QStringList errors;
        auto start = [&] {
            TDataModule1 m(folder);
            m.notify = [](const QString&) {};
            m.showError = [&](const text::Error& e) { errors << e.message(); };
            m.DataModuleCreate();
            return m.startCompleted();
        };
        QVERIFY(!start());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().section(u'\n', 0, 0),
                 QString::fromUtf8("القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة."));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), settingsBefore);
        ini.close();
        QVERIFY(!ProgramSettings(folder).passwordChanged());
        {
            db::Connection former;
            former.open(mainPath, keys.former);
            QCOMPARE(former.integrityCheck(), u"ok"_qs);
            db::Statement st(former, u"SELECT count(*) FROM \"mot_passe\""_qs);
            QVERIFY(st.step());
            QCOMPARE(st.int64(0), 1);
        }
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.startsWith(u'.'), qPrintable(name));

        disk.release();
        errors.clear();
        QVERIFY2(start(), qPrintable(errors.join(u'\n')));
        QVERIFY(ProgramSettings(folder).passwordChanged());
        QCOMPARE(ProgramSettings(folder).databaseKeys().current, keys.current);
    }

    // The main file changed and the update file not: the next start completes the change.
    void halfDoneChangeCompletes()
    {
        fixture::Program p;
        p.build();
        const ProgramSettings s(p.folder());
        const DatabaseKeys keys = s.databaseKeys();
        rekey(p.folder() + u"/Ledgora_Maj.mdb"_qs, keys.current, keys.former);
        QFile::remove(s.path());
        QFile::copy(fixture::sourceDir() + u"/data/settings/settings.ini.in"_qs, s.path());

        TDataModule1& m = p.start();
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join(u'\n')));
        QVERIFY(m.startCompleted() && m.ADOTable6->Active());
        QVERIFY(s.passwordChanged());
    }

    void missingTableGivesOneMessage()
    {
        fixture::Program p;
        p.build();
        p.connect()->exec(u"DROP TABLE \"IRG\""_qs);
        TDataModule1& m = p.start();
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages.front(),
                 giventexts::given(u"tableNotOpened"_qs, u"Irg"_qs, giventexts::given(u"tableMissing"_qs, u"IRG"_qs)));
        QCOMPARE(closedObjects(m), QStringList{u"Irg"_qs});
        QVERIFY(m.startCompleted());
    }

    // A malformed date or a number stored as text does not close its table: every table opens,
    // the values read as empty, one notice per table names the row's key and the column, and
    // the rows can be worked on.
    void badValuesDoNotCloseATable()
    {
        fixture::Program p;
        p.build();
        qint64 employee = 0;
        {
            auto c = p.connect();
            c->exec(u"INSERT INTO \"Dépense\" (\"N°_id\", \"Montant\", \"Date_Cheq\", \"Nom\", \"Notif\") "
                    u"VALUES (28, '12,5,0', '2025-13-45', 'Sonelgaz', 0)"_qs);
            c->exec(u"INSERT INTO \"Employé\" (\"N°\", \"Nom\", \"Categ\") VALUES (7, 'Ali', 'douze')"_qs);
            employee = c->lastInsertRowId();
        }
        TDataModule1& m = p.start();
        QCOMPARE(closedObjects(m), QStringList());
        QVERIFY(m.startCompleted());
        QCOMPARE(p.messages,
                 (QStringList{u"قيمة غير مقروءة، قرئت فارغة: الجدول \"Employé\"، السطر %1، العمود \"Categ\"."_qs
                                  .arg(employee),
                              u"قيم غير مقروءة، قرئت فارغة: الجدول \"Dépense\"، N°_id 28، العمود "
                              u"\"Montant\"؛ N°_id 28، العمود \"Date_Cheq\"."_qs}));
        db::TableObject& expenses = *m.Depense;
        QVERIFY(expenses.Locate(u"N°_id"_qs, 28));
        QVERIFY(expenses.FieldByName(u"Montant"_qs)->IsNull());
        expenses.Edit();
        expenses.FieldByName(u"Montant"_qs)->setAsFloat(125);
        expenses.Post();
        // Reopened, as every window does at its activation: nothing more is told.
        for (db::TableObject* t : {m.Depense, m.ADOTable1}) {
            t->Close();
            t->Open();
        }
        QCOMPARE(p.messages.size(), 2);
        QVERIFY(m.ADOTable1->Locate(u"N°"_qs, 7));
        QVERIFY(m.ADOTable1->FieldByName(u"Categ"_qs)->IsNull());
        QVERIFY(expenses.Locate(u"N°_id"_qs, 28));
        QCOMPARE(expenses.FieldByName(u"Montant"_qs)->AsFloat(), 125.0);
    }

    // The start in two parts, as the program runs it behind the sign-in window: the table
    // objects wait for their steps, each reports its own failure, the last completes the start;
    // a start that failed gives no step.
    void startInTwoParts()
    {
        fixture::Program p;
        p.build();
        p.connect()->exec(u"DROP TABLE \"IRG\""_qs);
        TDataModule1 m(p.folder());
        QStringList messages;
        m.notify = [&messages](const QString& text) { messages << text; };
        QVERIFY(m.startBeforeTables());
        QVERIFY(m.ADOconnection1->isOpen() && m.ADOconnection2->isOpen());
        QCOMPARE(closedObjects(m).size(), 49);
        std::vector<std::function<void()>> steps = m.tableOpeningSteps();
        QCOMPARE(steps.size(), size_t(49 + 1));
        QVERIFY(m.tableOpeningSteps().empty()); // handed out once
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            steps[i]();
            QVERIFY(!m.startCompleted());
            // Irg, the 7th table object, says so when its own step runs.
            QCOMPARE(messages.size(), i >= 6 ? 1 : 0);
        }
        steps.back()();
        QVERIFY(m.startCompleted());
        QCOMPARE(closedObjects(m), QStringList{u"Irg"_qs});
        QVERIFY(m.ADOTable6->Active());

        QVERIFY(QFile::remove(p.folder() + u"/Ledgora_Maj.mdb"_qs));
        TDataModule1 failed(p.folder());
        failed.showError = [](const text::Error&) {};
        QVERIFY(!failed.startBeforeTables());
        QVERIFY(failed.tableOpeningSteps().empty());
        QVERIFY(!failed.startCompleted());
    }

    // HSP that cannot be created is reported with its text, and the start goes on.
    void hspCreationFailureReported()
    {
        fixture::Program p;
        p.build();
        {
            auto c = p.connect();
            c->exec(u"DROP TABLE \"HSP\""_qs);
            c->exec(u"CREATE VIEW \"HSP\" AS SELECT 1 AS x"_qs); // takes the name, is no table
        }
        TDataModule1& m = p.start();
        QVERIFY(!p.messages.isEmpty());
        const QString prefix = u"❌ خطأ أثناء إنشاء جدول HSP: "_qs;
        QVERIFY2(p.messages.front().startsWith(prefix) && p.messages.front().size() > prefix.size(),
                 qPrintable(p.messages.front()));
        QVERIFY(m.startCompleted());
        QVERIFY(m.Recette->Active() && m.ADOTable6->Active());
    }

    void tableExistsTakesNamesLiterally_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("accents and blanks") << u"Stock 31-12"_qs << true;
        QTest::newRow("accented") << u"Dépense"_qs << true;
        QTest::newRow("missing") << u"Depense"_qs << false;
        QTest::newRow("quote injection") << u"IRG' OR '1'='1"_qs << false;
        QTest::newRow("bracketed") << u"[IRG]"_qs << false;
    }
    void tableExistsTakesNamesLiterally()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        fixture::Program p;
        p.build();
        TDataModule1& m = p.start();
        QCOMPARE(m.TableExists(*m.ADOconnection1, name), exists);
    }

    void signInPassword()
    {
        fixture::Program p;
        p.build();
        TDataModule1& m = p.start();
        QVERIFY(m.SignInPasswordMatches(u"qasrel"_qs));
        QVERIFY(!m.SignInPasswordMatches(u"Qasrel"_qs));
        QVERIFY(!m.SignInPasswordMatches(QString()));

        m.SetSignInPassword(u"n3w-pass"_qs);
        QVERIFY(m.SignInPasswordMatches(u"n3w-pass"_qs));
        QVERIFY(!m.SignInPasswordMatches(u"qasrel"_qs));
        QCOMPARE(m.Mot_passe->RecordCount(), 1);
        const QString stored = m.Mot_passe->FieldByName(u"Encien_m_p"_qs)->AsString();
        QVERIFY(passwords::isHash(stored));
        QCOMPARE(m.Mot_passe->FieldByName(u"Nouv_m_p"_qs)->AsString(), stored);
        QVERIFY_THROWS_EXCEPTION(text::Error, m.SetSignInPassword(QString()));

        // Stored in the file, not only in the table object.
        p.start();
        QVERIFY(p.module->SignInPasswordMatches(u"n3w-pass"_qs));
    }

    // A database file that is no database of this program is reported, naming it and the cause,
    // and never written: an empty file stays empty, a keyed database without the program's
    // tables stays as it was. A fifo (or a link to one) and a folder under either name are
    // refused at once, never waited on: the start ends there, nothing opened.
    void foreignDatabaseFileNeverWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what");
        for (const QString& file : {u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs})
            for (const QString& what : {u"empty"_qs, u"fifo"_qs, u"link to a fifo"_qs, u"folder"_qs, u"zeros"_qs})
                QTest::addRow("%s: %s", qPrintable(file), qPrintable(what)) << file << what;
        QTest::newRow("Ledgora.mdb: database of something else") << u"Ledgora.mdb"_qs << u"other"_qs;
    }
    void foreignDatabaseFileNeverWritten()
    {
        QFETCH(QString, file);
        QFETCH(QString, what);
        fixture::Program p;
        p.build();
        const QString path = p.folder() + u'/' + file;
        const QString fifo = p.folder() + u"/elsewhere.fifo"_qs;
        QVERIFY(QFile::remove(path));
        QString cause;
        if (what == u"empty"_qs || what == u"zeros"_qs) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (what == u"zeros"_qs)
                QVERIFY(f.resize(64 * 1024));
            cause = giventexts::given(what == u"empty"_qs ? u"databaseFileEmpty"_qs : u"databaseFileZeros"_qs, path);
        } else if (what == u"fifo"_qs) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            cause = giventexts::given(u"failureNotAFile"_qs) + u'\n' + path;
        } else if (what == u"link to a fifo"_qs) {
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, path));
            cause = giventexts::given(u"failureNotAFile"_qs) + u'\n' + path;
        } else if (what == u"folder"_qs) {
            QVERIFY(QDir().mkpath(path));
            cause = giventexts::given(u"failureNotAFile"_qs) + u'\n' + path;
        } else {
            db::Connection c;
            c.open(path, ProgramSettings(p.folder()).databaseKeys().current, db::Connection::Mode::Create);
            c.exec(u"CREATE TABLE notes (x)"_qs);
            c.close();
            cause = giventexts::given(u"notTheProgramsDatabase"_qs, path, u"Etablissement"_qs);
        }
        const auto bytes = [&] {
            QFile f(path);
            return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("not a file");
        };
        const QByteArray before = bytes();
        const QByteArray settingsBefore = [&] {
            QFile f(ProgramSettings(p.folder()).path());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        TDataModule1& m = p.start();
        QCOMPARE(p.errors, QStringList{cause});
        QVERIFY(!m.startCompleted());
        QVERIFY(!m.ADOconnection1->isOpen());
        QVERIFY(!m.ADOconnection2->isOpen());
        p.stop();
        QCOMPARE(bytes(), before);
        QVERIFY(!QFile::exists(path + u"-journal"_qs));
        QFile settings(ProgramSettings(p.folder()).path());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), settingsBefore);
    }

    // Beside a database, under the name of a file the engine keeps there (its journal, its
    // write-ahead log), stands what is no file: a folder holding a user's file, a link, a fifo.
    // The engine could not open the database with it there: the start stops with a box that
    // names the database, what stands beside it and what it is, and what to do, in the
    // program's words; nothing of the folder is written. Once it is moved away, the start goes
    // through.
    void somethingBesideADatabaseStopsTheStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("kind");
        for (const QString& file : {u"Ledgora.mdb"_qs, u"Ledgora_Maj.mdb"_qs})
            for (const QString& end : {u"-journal"_qs, u"-wal"_qs})
                for (const QString& kind : {u"entryFolder"_qs, u"entryLink"_qs, u"entryFifo"_qs})
                    QTest::addRow("%s%s: %s", qPrintable(file), qPrintable(end), qPrintable(kind)) << file << end << kind;
    }
    void somethingBesideADatabaseStopsTheStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, end);
        QFETCH(QString, kind);
        fixture::Program p;
        p.build();
        const QString database = p.folder() + u'/' + file;
        const QString beside = database + end;
        if (kind == u"entryFolder"_qs) {
            QVERIFY(QDir().mkpath(beside));
            QFile mine(beside + u"/mine.txt"_qs);
            QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        } else if (kind == u"entryLink"_qs) {
            QFile target(p.folder() + u"/notes.txt"_qs);
            QVERIFY(target.open(QIODevice::WriteOnly) && target.write("notes") == 5);
            QVERIFY(QFile::link(target.fileName(), beside));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(beside).constData(), 0600), 0);
        }
        const auto before = testfiles::everyFile(p.folder());

        TDataModule1& m = p.start();
        QCOMPARE(p.errors, QStringList{giventexts::given(u"databaseBesideNotAFile"_qs, database, giventexts::given(kind),
                                                         QFileInfo(beside).fileName())});
        QVERIFY(!m.startCompleted());
        QVERIFY(!m.ADOconnection1->isOpen() && !m.ADOconnection2->isOpen());
        p.stop();
        QCOMPARE(testfiles::everyFile(p.folder()), before);

        QVERIFY(QFile::rename(beside, p.folder() + u"/moved away"_qs));
        p.errors.clear();
        QVERIFY2(p.start().startCompleted(), qPrintable(p.errors.join(u'\n')));
    }

    // The update file is only read: opened so that nothing of it runs or is written, and only
    // with the shape the program gives it (its job titles, nothing else). One of another shape is
    // refused naming it and the cause; a key change pending leaves both files on the former key,
    // byte for byte, rather than re-key a file that is not the program's.
    void updateFileOfAnotherShape_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("keyChangePending");
        const QString trigger =
            u"CREATE TRIGGER \"t\" AFTER DELETE ON \"Fonction\" BEGIN INSERT INTO \"Fonction\" (\"Code\") VALUES (1); END"_qs;
        for (const bool pending : {false, true}) {
            const char* when = pending ? ", key change pending" : "";
            QTest::addRow("a trigger%s", when) << trigger << giventexts::given(u"archiveTrigger"_qs, u"t"_qs) << pending;
            QTest::addRow("a table of its own%s", when) << u"CREATE TABLE \"Employé\" (\"N°\" INTEGER)"_qs
                                                       << giventexts::given(u"archiveExtraTable"_qs, u"Employé"_qs) << pending;
            QTest::addRow("a view%s", when) << u"CREATE VIEW \"v\" AS SELECT 1"_qs
                                            << giventexts::given(u"archiveView"_qs, u"v"_qs) << pending;
        }
    }
    void updateFileOfAnotherShape()
    {
        QFETCH(QString, sql);
        QFETCH(QString, cause);
        QFETCH(bool, keyChangePending);
        fixture::Program p;
        p.build();
        const ProgramSettings s(p.folder());
        const DatabaseKeys keys = s.databaseKeys();
        const QString mainPath = p.folder() + u"/Ledgora.mdb"_qs;
        const QString updatePath = p.folder() + u"/Ledgora_Maj.mdb"_qs;
        p.connect(u"Ledgora_Maj.mdb"_qs)->exec(sql);
        if (keyChangePending) {
            rekey(mainPath, keys.current, keys.former);
            rekey(updatePath, keys.current, keys.former);
            QFile::remove(s.path());
            QFile::copy(fixture::sourceDir() + u"/data/settings/settings.ini.in"_qs, s.path());
        }
        const auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray mainBefore = bytes(mainPath), updateBefore = bytes(updatePath), settingsBefore = bytes(s.path());

        TDataModule1& m = p.start();
        QCOMPARE(p.errors, QStringList{giventexts::given(u"updateFileNotOurs"_qs, updatePath, cause)});
        QVERIFY(!m.startCompleted());
        p.stop();
        QCOMPARE(bytes(updatePath), updateBefore);
        QCOMPARE(bytes(s.path()), settingsBefore);
        if (keyChangePending)
            QCOMPARE(bytes(mainPath), mainBefore);
    }

    // The update file is opened read-only: nothing can be written into it.
    void updateFileOpenedReadOnly()
    {
        fixture::Program p;
        p.build();
        TDataModule1& m = p.start();
        QVERIFY(m.startCompleted());
        QVERIFY(m.ADOconnection2->isReadOnly());
        QVERIFY_THROWS_EXCEPTION(text::Error, m.ADOconnection2->exec(u"DELETE FROM \"Fonction\""_qs));
        QCOMPARE(m.ADOTable6->RecordCount(), m.ADOTable2->RecordCount());
    }

    // A missing update file ends the start at the connections: no HSP, no upgrade, no table.
    void missingUpdateFileEndsStart()
    {
        fixture::Program p;
        p.build();
        p.connect()->exec(u"DROP TABLE \"HSP\""_qs);
        QVERIFY(QFile::remove(p.folder() + u"/Ledgora_Maj.mdb"_qs));
        TDataModule1& m = p.start();
        QCOMPARE(p.errors.size(), 1);
        QVERIFY(p.messages.isEmpty());
        QVERIFY(!m.startCompleted());
        QCOMPARE(closedObjects(m).size(), 49);
        p.stop();
        QVERIFY(!p.connect()->tableExists(u"HSP"_qs));
    }
};

std::unique_ptr<QObject> makeTstStartup()
{
    return std::make_unique<TstStartup>();
}

#include "tst_startup.moc"
