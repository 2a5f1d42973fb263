// The program's start as a user meets it: the sign-in window shown while the rest of the windows
// are still to be made, a sign-in at once, then every entry of the main window. The test
// functions run in their order on one start of the program, on an archive of an earlier version
// that Arshivo has just restored.
#include "Fixture.h"

#include "shell/CreationOrder.h"
#include "shell/Unit1.h"
#include "shell/Unit23.h"

#include "archive/ArchiveJobs.h"
#include "core/data/ProgramSettings.h"
#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The boxes shown, but the notice of the main window's animation, which the test program's
// folder lacks.
QStringList boxesShown(const ui::BoxHook& boxes)
{
    QStringList texts = boxes.texts();
    texts.removeAll(u"ملف الفيديو غير موجود: vemta.avi"_s);
    return texts;
}

// An archive of the folder's database as a version that kept no tariffs with its canteen days
// made it, restored by Arshivo: a day of 30 boarders at 3,000.00 a month and two guests at
// 50.00, whose tariff has been 60.00 since (credit 3,100.00).
void restoreEarlierArchive(const fixture::Program& program)
{
    const QString archive = QDir(arshivo::archiveFolderPath(program.folder())).filePath(u"2024.mdb"_s);
    QVERIFY(QDir().mkpath(arshivo::archiveFolderPath(program.folder())));
    QVERIFY(QFile::copy(program.path(u"Ledgora.mdb"_s), archive));
    const coredata::DatabaseKeys keys = coredata::ProgramSettings(program.folder()).databaseKeys();
    {
        db::Connection c;
        c.open(archive, keys.current);
        db::TableDef shape = coredata::schema::storedOnly(coredata::schema::table(u"Efective"_s));
        std::erase_if(shape.fields, [](const db::FieldDef& f) { return f.name.startsWith(u"Tarif_"_s); });
        shape.name = u"Efective_earlier"_s;
        for (const QString& sql : db::createTableSql(shape))
            c.exec(sql);
        c.exec(u"DROP TABLE \"Efective\""_s);
        c.exec(u"ALTER TABLE \"Efective_earlier\" RENAME TO \"Efective\""_s);
        c.exec(u"UPDATE prix_table_com SET Montant = 30000000 WHERE \"N°\" = 1"_s);
        c.exec(u"UPDATE prix_table_com SET Montant = 600000 WHERE \"N°\" = 8"_s);
        c.exec(u"INSERT INTO \"Efective\" (\"Date\", \"Nbr_elev\", \"Montant_ouv\", \"Montant_cons\", \"Pens\", "
               u"\"invit_educ\", \"Check\") VALUES ('2024-05-03 00:00:00', 32, 31000000, 20000000, 30, 2, 0)"_s);
        c.exec(u"INSERT INTO \"table_com_jour\" (\"Date\", \"Num\", \"Nom_prénom\", \"Montant\", \"Montant_G\", "
               u"\"Check\", \"Déjener\", \"Jour\") VALUES ('2024-05-03 00:00:00', 0, 'ضيـــوف القطاع', 500000, "
               u"1000000, 0, 1, 1)"_s);
    }
    QString why;
    QCOMPARE(arshivo::restoreDatabase(program.folder(), archive, keys, &why), arshivo::RestoreResult::Restored);
    QCOMPARE(why, QString());
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void signInWindowShownBeforeTheRest();
    void earlierArchivePriced();
    void passwordLimitSaid();
    void signInAtOnce();
    void creationOrderKept();
    void everyEntryWorks_data();
    void everyEntryWorks();

private:
    std::unique_ptr<fixture::Program> program;
    std::unique_ptr<ui::BoxHook> boxes;
    std::unique_ptr<media::SoundHook> sounds;
};

void TstStartup::initTestCase()
{
    ui::Application::setup();
    program = std::make_unique<fixture::Program>();
    restoreEarlierArchive(*program);
    boxes = std::make_unique<ui::BoxHook>();
    sounds = std::make_unique<media::SoundHook>(true);
    // As the program starts: the first three made, the sign-in window shown (Application::exec).
    shell::createWindows([this] { shell::createDataModule(program->folder()); });
    Form1->endProgram = [] {};
    Form23->show();
}

void TstStartup::cleanupTestCase()
{
    ui::Application::destroyAll();
}

void TstStartup::signInWindowShownBeforeTheRest()
{
    QCOMPARE(ui::Application::instanceNames(), (QStringList{u"Form23"_s, u"Form1"_s, u"DataModule1"_s}));
    QVERIFY(ui::Application::creationPending());
    QVERIFY(Form23->isVisible());
    QCOMPARE(ui::Activation::active(), Form23);
    // Its activation step ran on the open connections: job titles checked, sound, empty field.
    QCOMPARE(sounds->played, QStringList{u"REMINDER.WAV"_s});
    QVERIFY(DataModule1->ADOconnection1->isOpen() && DataModule1->ADOconnection2->isOpen());
    QCOMPARE(boxesShown(*boxes), QStringList());
}

// The start gave the restored archive's canteen day the prices it was saved at, worked out from
// what it stored: the boarders' from its credit, the guests' from their posting.
void TstStartup::earlierArchivePriced()
{
    db::Statement st(*DataModule1->ADOconnection1,
                     u"SELECT \"Tarif_1\", \"Tarif_8\", \"Montant_ouv\" FROM \"Efective\""_s);
    QVERIFY(st.step());
    QCOMPARE(st.value(0).toLongLong(), 30000000);
    QCOMPARE(st.value(1).toLongLong(), 500000);
    QCOMPARE(st.value(2).toLongLong(), 31000000);
    QVERIFY(!st.step());
}

// A password typed past its limit is cut where it is typed, with a word said there; the
// sign-in that follows starts from an empty field.
void TstStartup::passwordLimitSaid()
{
    QTest::keyClicks(Form23->Edit1, u"motdepasse"_s);
    QCOMPARE(Form23->Edit1->text(), u"motdepas"_s);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"كلمة المرور لا تتعدى 8 أحرف"_s);
    QToolTip::hideText();
    Form23->Edit1->clear();
}

void TstStartup::signInAtOnce()
{
    // One turn of the event loop makes a little of the rest; the user signs in before the
    // rest is made.
    QCoreApplication::processEvents();
    QVERIFY(ui::Application::creationPending());
    QTest::keyClicks(Form23->Edit1, fixture::signInPassword());
    QTest::keyClick(Form23->Edit1, Qt::Key_Return);

    QVERIFY(!ui::Application::creationPending());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form23->isVisible());
    QCOMPARE(ui::Activation::active(), Form1);
    QCOMPARE(Form1->windowTitle(), u"الصفحة الرئيسية (Vers 3.6.0)"_s);
    QVERIFY(DataModule1->startCompleted());
    QCOMPARE(boxesShown(*boxes), QStringList());
}

void TstStartup::creationOrderKept()
{
    // Made partly by the event loop and partly by the sign-in, the instances came into being in
    // the program's creation order (the download progress window, 42nd, is made for each
    // transfer by the update road).
    const QStringList order{
        u"Form23"_s, u"Form1"_s,  u"DataModule1"_s, u"Form42"_s, u"Form5"_s,  u"Form27"_s, u"Form12"_s,
        u"Form25"_s, u"Form13"_s, u"Form3"_s,       u"Form2"_s,  u"Form39"_s, u"Form36"_s, u"Form29"_s,
        u"Form32"_s, u"Form37"_s, u"Form38"_s,      u"Form30"_s, u"Form28"_s, u"Form24"_s, u"Form34"_s,
        u"Form33"_s, u"Form31"_s, u"Form17"_s,      u"Form16"_s, u"Form6"_s,  u"Form21"_s, u"Form11"_s,
        u"Form22"_s, u"Form18"_s, u"Form7"_s,       u"Form15"_s, u"Form14"_s, u"Form4"_s,  u"Form8"_s,
        u"Form9"_s,  u"Form10"_s, u"Form19"_s,      u"Form20"_s, u"Form35"_s, u"Form41"_s, u"Form43"_s,
        u"Form45"_s, u"Form46"_s, u"Form44"_s};
    QCOMPARE(ui::Application::instanceNames(), order);
}

void TstStartup::everyEntryWorks_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window"); // the window it opens; empty: a job with its question
    // The main window's entries and what each opens.
    const QList<std::pair<QStringList, QString>> entries{
        {{u"ToolButton25"_s, u"MenuItem38"_s}, u"Form2"_s},  {{u"ToolButton27"_s, u"MenuItem39"_s}, u"Form4"_s},
        {{u"ToolButton5"_s, u"MenuItem40"_s}, u"Form5"_s},   {{u"ToolButton11"_s, u"MenuItem45"_s}, u"Form7"_s},
        {{u"ToolButton7"_s, u"MenuItem46"_s}, u"Form7"_s},   {{u"ToolButton9"_s, u"N2"_s}, u"Form8"_s},
        {{u"ToolButton17"_s, u"MenuItem49"_s}, u"Form11"_s}, {{u"ToolButton10"_s, u"MenuItem50"_s}, u"Form25"_s},
        {{u"ToolButton26"_s, u"N5"_s}, u"Form27"_s},         {{u"ToolButton4"_s, u"Help2"_s}, u"Form13"_s},
        {{u"ToolButton13"_s, u"N1"_s}, u"Form14"_s},         {{u"ToolButton14"_s, u"N4"_s}, u"Form15"_s},
        {{u"ToolButton19"_s, u"N6"_s}, u"Form16"_s},         {{u"ToolButton16"_s, u"N7"_s}, u"Form17"_s},
        {{u"ToolButton29"_s}, u"Form36"_s},                   {{u"ToolButton15"_s, u"N8"_s}, QString()},
        {{u"ToolButton6"_s, u"N9"_s}, u"Form18"_s},          {{u"ToolButton21"_s, u"N10"_s}, QString()},
        {{u"ToolButton28"_s, u"N11"_s}, u"Form28"_s},        {{u"ToolButton31"_s, u"N13"_s}, u"Form29"_s},
        {{u"ToolButton32"_s, u"N14"_s}, u"Form34"_s},        {{u"ToolButton34"_s, u"N15"_s}, u"Form33"_s},
        {{u"ToolButton30"_s, u"N18"_s}, u"Form12"_s},        {{u"ToolButton3"_s, u"MenuItem52"_s}, u"Form22"_s},
        {{u"ToolButton23"_s, u"MenuItem53"_s}, u"Form24"_s}, {{u"ToolButton20"_s}, u"Form45"_s},
    };
    for (const auto& [names, window] : entries)
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name << window;
}

void TstStartup::everyEntryWorks()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    boxes->clear();
    testui::ModalWindowsReturnAtOnce modalWindows;
    if (window.isEmpty())
        boxes->no(); // the stock transfer and the year closing ask first; No does nothing
    QToolButton* button = Form1->toolButton(entry);
    QAction* item = Form1->menuItem(entry);
    QVERIFY(button || item);
    QVERIFY((button ? button->isEnabled() : item->isEnabled()));
    button ? button->click() : item->trigger();

    if (window.isEmpty()) {
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().first().kind, ui::BoxKind::Question);
        QCOMPARE(ui::Activation::active(), Form1);
        return;
    }
    // The window is open over the main window, its activation step went through.
    ui::Form* opened = ui::Activation::active();
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), window);
    QVERIFY(opened->isVisible());
    QCOMPARE(boxes->texts(), QStringList());
    opened->close();
    QCOMPARE(ui::Activation::active(), Form1);
    QCOMPARE(boxes->texts(), QStringList());
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
