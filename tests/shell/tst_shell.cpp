// The program's start: sign-in window (password, job-title refresh), main window (entries,
// quit question, archive button) and a start-up check of the real program.
#include "Fixture.h"

#include "tests/common/GivenTexts.h"

#include "shell/CreationOrder.h"
#include "shell/Entries.h"
#include "shell/Unit1.h"
#include "core/Unit22.h"
#include "shell/Unit23.h"
#include "core/Unit24.h"
#include "core/Unit30.h"
#include "core/Unit45.h"
#include "core/Unit46.h"
#include "core/Unit5.h"
#include "core/Unit6.h"
#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/Unit2.h"
#include "payroll/Unit4.h"
#include "payroll/Unit7.h"
#include "accounting/OperationNames.h"
#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Unit21.h"

#include "platform/db/Connection.h"
#include "platform/db/TableObject.h"
#include "platform/db/Schema.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/media/Animate.h"
#include "platform/media/Sounds.h"
#include "platform/report/Registry.h"
#include "platform/sys/Network.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Settings.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ScrollingNotice.h"

#include "tests/common/ModalWindows.h"
#include "tests/common/Typing.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

using ui::BoxHook;
using ui::BoxKind;

namespace {

// The only text the sign-in window shows for a refused password; signIn compares the hook's whole
// list against it, so any other box shown in a refused row fails that row.
const QString kWrongPassword = QStringLiteral("!كلمة المرور غير صحيحة");
// Both the sign-in window and the main window play this sound each time their activation step
// runs, so counting it tells how many activations happened: signIn expects two after an accepted
// password, and quitQuestion expects one after No.
const QString kOpenSound = QStringLiteral("REMINDER.WAV");

// Keeps only the boxes of kind Error, in the order the hook saw them, and drops questions and
// notices. jobTitleRefresh tests only whether the list is empty; undatedOperationRefusesTheClosing
// uses it to leave out the yes/no question the closing always asks first.
QStringList errorTexts(const BoxHook& boxes)
{
    QStringList texts;
    for (const ui::ShownBox& b : boxes.shown())
        if (b.kind == BoxKind::Error)
            texts << b.text;
    return texts;
}

} // namespace

// The windows are global and made once, in initTestCase. Each test builds its own program folder
// and data module, through startProgram or by hand, and cleanup hides the windows and drops both
// so the next test starts from a fresh folder. The slots run in the order declared here, and
// closingSignInEndsProgram has to stay last.
class TstCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs after each test: it hides what the test showed, destroys the data module and the
    // folder, and undoes the internet override.
    void cleanup();
    void cleanupTestCase();

    void creationSteps();
    void connectionIndicator_data();
    void connectionIndicator();

    void signIn_data();
    void signIn();
    void signInWithoutDatabase();
    void jobTitleRefresh_data();
    void jobTitleRefresh();

    void mainWindowEntries();
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void paySlipEntries_data();
    void paySlipEntries();
    void yearClosingEntries_data();
    void yearClosingEntries();
    void closingOpensOnTheSituationAtTheYearsEnd();
    void treasuryWorksAfterTheYearClosing();
    void closedAgainKeepsItsSurplus_data();
    void closedAgainKeepsItsSurplus();
    void undatedOperationRefusesTheClosing();
    void stockTransferEntries_data();
    void stockTransferEntries();
    void activationPutsSituationDatesOnToday();
    void quitQuestion_data();
    void quitQuestion();
    void archiveButton_data();
    void archiveButton();
    void scrollingNoticeWraps();
    void scrollingNoticeText();
    void reportDataSets();
    void destructiveQuestionsAnsweredByEnter();

    void startsToSignInWindow();
    // Last: it ends the test program's event loop for good.
    void closingSignInEndsProgram();

private:
    // A program folder and its data module (the global DataModule1).
    void startProgram();

    // The temporary program folder with its database files; tests write rows into them before the
    // data module opens them.
    std::unique_ptr<fixture::Program> program;
    // The data module built on the program folder; startProgram checks that it is the global
    // DataModule1, which the windows read through.
    std::unique_ptr<TDataModule1> module;
    // Collects what the data module's notify and showError hooks report during its start; cleanup
    // empties it.
    QStringList startMessages;
    // The texts of the boxes shown while the windows were being created, captured once so
    // creationSteps can check them later.
    QStringList creationBoxes;
    // Counts the calls to the main window's endProgram hook, which initTestCase points here:
    // quitQuestion and archiveButton read it to see that the program was told to end, and how
    // often.
    int endCalls = 0;
};

void TstCore::initTestCase()
{
    // Sets up the application before any window exists, because every Form below is made inside
    // it.
    ui::Application::setup();
    BoxHook boxes;
    media::SoundHook sounds(false);
    // Every window of the program, in its order; each test makes its own data module.
    shell::createWindows();
    ui::Application::finishCreation();
    creationBoxes = boxes.texts();
    // Replaces the main window's end-of-program step with a counter, so quitting or archiving
    // inside a test leaves the test process running and leaves a count to check.
    Form1->endProgram = [this] { ++endCalls; };
}

void TstCore::cleanup()
{
    // Hides only the program's own Form windows and leaves them alive, because they are made once
    // for the whole run; a window left visible would otherwise carry into the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Form*>(w))
            w->hide();
    // The module goes before the folder, because destroying it closes the database files (as
    // jobTitleRefresh relies on) and they must not still be open when the folder is removed.
    module.reset();
    program.reset();
    startMessages.clear();
    endCalls = 0;
    // Clears the forced connection state that connectionIndicator sets, so later tests see the
    // real state again.
    sys::setInternetOverride(std::nullopt);
}

void TstCore::cleanupTestCase()
{
    ui::Application::destroyAll();
}

// Builds a fresh folder and a data module on it, routes the module's messages into startMessages,
// and runs its start step, DataModuleCreate, which opens the databases.
void TstCore::startProgram()
{
    program = std::make_unique<fixture::Program>();
    module = std::make_unique<TDataModule1>(program->folder());
    module->notify = [this](const QString& m) { startMessages << m; };
    module->showError = [this](const text::Error& e) { startMessages << e.message(); };
    module->DataModuleCreate();
    QCOMPARE(DataModule1, module.get());
}

// Checks that the animation file is the only thing reported while the windows were created (a
// second box would add a line to the list), and that the version reaches both the sign-in title
// and its label.
void TstCore::creationSteps()
{
    // The test program's folder has no animation files: the main window says so once.
    QCOMPARE(creationBoxes, QStringList{QStringLiteral("ملف الفيديو غير موجود: vemta.avi")});
    QCOMPARE(Form23->windowTitle(), QStringLiteral("كلمة المرور (Vers 3.6.0)"));
    QCOMPARE(Form23->Label8->text(), QStringLiteral("3.6.0"));
    // The program folder is the current directory with a trailing slash; archiveButton and
    // startsToSignInWindow build their paths on that form.
    QCOMPARE(QDir::currentPath() + u'/', sys::programFolder());
}

void TstCore::connectionIndicator_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("animation");
    // The trailing blanks are part of the expected texts: QCOMPARE needs an exact match, so
    // padding changed in the program fails this row.
    QTest::newRow("on line") << true << QStringLiteral("متصــــل   ") << QColor(0, 157, 0)
                             << QStringLiteral("Wifi6.avi");
    QTest::newRow("off line") << false << QStringLiteral("غير متصل  ") << QColor(Qt::red)
                              << QStringLiteral("No_Wifi2.avi");
}

// The internet state is forced, then ShowConnectionState fills a bare label and animation object
// made just for this test; the text, the WindowText colour of the palette and the animation's file
// name all have to follow the forced state.
void TstCore::connectionIndicator()
{
    QFETCH(bool, connected);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, animation);
    sys::setInternetOverride(connected);
    QLabel panel;
    media::Animate animate;
    ShowConnectionState(&panel, &animate);
    QCOMPARE(panel.text(), text);
    QCOMPARE(panel.palette().color(QPalette::WindowText), colour);
    QCOMPARE(animate.fileName(), animation);
}

// Rows: the right password by button or by Enter; a wrong one; the right one in lower case, which
// has to fail because the check tells case apart; its first four characters, which has to fail
// because a prefix does not match; and an empty field.
void TstCore::signIn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right, button") << fixture::signInPassword() << false << true;
    QTest::newRow("right, Enter") << fixture::signInPassword() << true << true;
    QTest::newRow("wrong") << QStringLiteral("Sesame8") << false << false;
    QTest::newRow("other case") << fixture::signInPassword().toLower() << true << false;
    QTest::newRow("prefix") << fixture::signInPassword().left(4) << false << false;
    QTest::newRow("empty") << QString() << true << false;
}

void TstCore::signIn()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(bool, accepted);
    startProgram();
    // Writes a known establishment name into the main database, and the next line requeries
    // ADOTable5 so the data module sees it; an accepted sign-in has to show it in the main
    // window's Panel6.
    program->exec(QStringLiteral("Ledgora.mdb"),
                  QStringLiteral("UPDATE \"Etablissement\" SET \"Nom\" = 'ثانوية الأمير عبد القادر'"));
    module->ADOTable5->Requery();
    BoxHook boxes;
    media::SoundHook sounds(true);
    Form23->show();
    // Showing the sign-in window runs its activation step once, and the step plays the opening
    // sound once.
    QCOMPARE(sounds.played, QStringList{kOpenSound});
    // The password field has focus, or no widget has focus at all when the platform gives the
    // window no active state.
    QVERIFY(Form23->Edit1->hasFocus() || QApplication::focusWidget() == nullptr);

    Form23->Edit1->setText(typed);
    if (byEnter)
        QTest::keyClick(Form23->Edit1, Qt::Key_Return);
    else
        Form23->BitBtn1->click();

    // The field is emptied in both outcomes, so a refused password is never left on screen for the
    // next try.
    QVERIFY(Form23->Edit1->text().isEmpty());
    if (accepted) {
        QVERIFY(boxes.shown().isEmpty());
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form23->isVisible());
        QCOMPARE(ui::Activation::active(), Form1);
        QCOMPARE(Form1->windowTitle(), QStringLiteral("الصفحة الرئيسية (Vers 3.6.0)"));
        QCOMPARE(Form1->Panel6->text(), QStringLiteral("ثانوية الأمير عبد القادر"));
        // The second sound is the main window's own activation after the sign-in hands over to it.
        QCOMPARE(sounds.played, (QStringList{kOpenSound, kOpenSound})); // the main window's
    } else {
        // A refusal is a single Notice box, and the sign-in window stays up without opening the
        // main window.
        QCOMPARE(boxes.texts(), QStringList{kWrongPassword});
        QCOMPARE(boxes.shown().first().kind, BoxKind::Notice);
        QVERIFY(Form23->isVisible());
        QVERIFY(!Form1->isVisible());
        // The message's close runs the activation step again: sound, empty field.
        QCOMPARE(sounds.played, (QStringList{kOpenSound, kOpenSound}));
    }
}

// Made on an empty temporary folder, so the main database file is missing when DataModuleCreate
// runs.
void TstCore::signInWithoutDatabase()
{
    // The data module could not open Ledgora.mdb: each step says why, once, and nothing opens.
    QTemporaryDir empty;
    module = std::make_unique<TDataModule1>(empty.path());
    module->notify = [this](const QString& m) { startMessages << m; };
    module->showError = [this](const text::Error& e) { startMessages << e.message(); };
    module->DataModuleCreate();
    QVERIFY(!module->startCompleted());
    // The start reports its failure exactly once; a second message from a later step would show up
    // here as a size of 2.
    QCOMPARE(startMessages.size(), 1); // the start's own refusal, naming the cause
    BoxHook boxes;
    Form23->show();
    // Nothing to refresh: the start has said why the database is not open.
    QCOMPARE(boxes.shown().size(), 0);
    Form23->Edit1->setText(fixture::signInPassword());
    Form23->BitBtn1->click();
    // The sign-in says in the program's words that the database is not open, and where the cause was told.
    QCOMPARE(boxes.texts(), QStringList{giventexts::given(QStringLiteral("signInWithoutDatabase"), module->mainDatabasePath())});
    QVERIFY(Form23->isVisible());
    QVERIFY(!Form1->isVisible());
}

// Each row changes the main job-title table and optionally the update file before the start, then
// says how many rows the main table must end with, whether it must then equal the update file's
// list, and whether an error box is shown on the sign-in.
void TstCore::jobTitleRefresh_data()
{
    QTest::addColumn<QString>("mainChange");   // SQL on Ledgora.mdb before the start
    QTest::addColumn<QString>("updateChange"); // SQL on Ledgora_Maj.mdb; "broken": not a database
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<bool>("equalsUpdate");
    QTest::addColumn<bool>("errorShown");

    // The rowid subqueries pick the last or the first row of the table, so each change touches
    // exactly one known row.
    const QString deleteOne =
        QStringLiteral("DELETE FROM \"Fonction\" WHERE rowid = (SELECT MAX(rowid) FROM \"Fonction\")");
    const QString addOne =
        QStringLiteral("INSERT INTO \"Fonction\" (\"Fonction\", \"Group\", \"Code\", \"Salaire1989\") "
                       "VALUES ('زائد', 'x', 99, 0)");
    const QString renameFirst = QStringLiteral("UPDATE \"Fonction\" SET \"Fonction\" = 'معدلة' WHERE rowid = "
                                               "(SELECT MIN(rowid) FROM \"Fonction\")");
    // With the reference update file holding 76 titles, a main table of 75, 77 or 0 rows is
    // rebuilt from it; the 76-row row just below leaves a renamed title in place, so the choice
    // rests on the row count and not on the contents.
    QTest::newRow("75 rows: rebuilt") << deleteOne << QString() << 76 << true << false;
    QTest::newRow("77 rows: rebuilt") << addOne << QString() << 76 << true << false;
    QTest::newRow("no row: rebuilt") << QStringLiteral("DELETE FROM \"Fonction\"") << QString() << 76 << true
                                     << false;
    QTest::newRow("76 rows: untouched") << renameFirst << QString() << 76 << false << false;
    // An update file cut to 74 rows is still copied whole: the main table ends at 74, not 76, so
    // the copy takes the update file's count and does not aim for a fixed one.
    QTest::newRow("short update list copied")
        << deleteOne
        << QStringLiteral("DELETE FROM \"Fonction\" WHERE rowid IN (SELECT rowid FROM \"Fonction\" ORDER BY rowid DESC LIMIT 2)")
        << 74 << true << false;
    // An empty update table leaves the 75-row main table as it was, and so does a missing one,
    // though only the missing table raises an error box.
    QTest::newRow("empty update table")
        << deleteOne << QStringLiteral("DELETE FROM \"Fonction\"") << 75 << false << false;
    QTest::newRow("update table missing")
        << deleteOne << QStringLiteral("DROP TABLE \"Fonction\"") << 75 << false << true;
    // The start refuses it, naming it: nothing is opened, so nothing is refreshed, and no more is said.
    QTest::newRow("update file broken") << deleteOne << QStringLiteral("broken") << 75 << false << false;
}

// The folder is prepared first and the data module built afterwards, because the refresh works on
// the files the module opens; it is the showing of the sign-in window that triggers the check,
// which is why the error boxes are read right after show.
void TstCore::jobTitleRefresh()
{
    QFETCH(QString, mainChange);
    QFETCH(QString, updateChange);
    QFETCH(int, expectedRows);
    QFETCH(bool, equalsUpdate);
    QFETCH(bool, errorShown);
    program = std::make_unique<fixture::Program>();
    // The reference has to be 76 titles, or the counts in every row of the data would lose their
    // meaning.
    const QStringList reference = program->jobTitles(QStringLiteral("Ledgora_Maj.mdb"));
    QCOMPARE(reference.size(), 76);
    program->exec(QStringLiteral("Ledgora.mdb"), mainChange);
    const QStringList before = program->jobTitles();
    // Overwrites the update file with 4096 'x' bytes so that it is no longer a database, which the
    // start has to refuse.
    if (updateChange == QStringLiteral("broken")) {
        QFile f(program->path(QStringLiteral("Ledgora_Maj.mdb")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else if (!updateChange.isEmpty()) {
        program->exec(QStringLiteral("Ledgora_Maj.mdb"), updateChange);
    }
    // The update file's list is read after its change and before the start, so the comparison is
    // against exactly what the refresh could have copied.
    const QStringList update =
        equalsUpdate ? program->jobTitles(QStringLiteral("Ledgora_Maj.mdb")) : QStringList();
    module = std::make_unique<TDataModule1>(program->folder());
    module->notify = [this](const QString& m) { startMessages << m; };
    module->showError = [this](const text::Error& e) { startMessages << e.message(); };
    module->DataModuleCreate();

    BoxHook boxes;
    media::SoundHook sounds(true);
    Form23->show();
    QCOMPARE(!errorTexts(boxes).isEmpty(), errorShown);
    if (updateChange == QStringLiteral("broken"))
        QCOMPARE(startMessages.size(), 1); // the start's refusal
    // An error ends the activation step before its sound.
    QCOMPARE(sounds.played.size(), errorShown ? 0 : 1);

    module.reset(); // closes the files before they are read again
    const QStringList after = program->jobTitles();
    // Read back only after the module is destroyed; the row count is checked first and then the
    // exact list, either the update file's or the one read before the start.
    QCOMPARE(after.size(), expectedRows);
    if (equalsUpdate)
        QCOMPARE(after, update);
    else
        QCOMPARE(after, before);
}

// Checks, in order, the headings of the main menu, then that each tool button and each menu entry
// is enabled exactly when it appears in the working list.
void TstCore::mainWindowEntries()
{
    const QStringList heads{
        QStringLiteral("ملف الموظفين"),           QStringLiteral("ملف الرواتب"),
        QStringLiteral("ملف الضمان الإجتماعي"),   QStringLiteral("ملـــــف الجــــرد"),
        QStringLiteral("ملـــف الوضعية المالية"), QStringLiteral("ميزانيـــة التسييــــر"),
        QStringLiteral("الحســـــاب المـالـــي"), QStringLiteral("إعـــــــدادات")};
    QStringList shownHeads;
    for (QAction* a : Form1->MainMenu4->actions())
        shownHeads << a->text();
    QCOMPARE(shownHeads, heads);

    // Always working: exit, archive, the settings windows, the employee file and search, the pay
    // slips, the year closing; an entry that opens one window works when that window exists.
    QStringList working{
        QStringLiteral("ToolButton1"),  QStringLiteral("MenuItem42"),   QStringLiteral("ToolButton36"),
        QStringLiteral("N16"),          QStringLiteral("ToolButton5"),  QStringLiteral("MenuItem40"),
        QStringLiteral("ToolButton3"),  QStringLiteral("MenuItem52"),   QStringLiteral("ToolButton23"),
        QStringLiteral("MenuItem53"),   QStringLiteral("ToolButton20"), QStringLiteral("ToolButton25"),
        QStringLiteral("MenuItem38"),   QStringLiteral("ToolButton27"), QStringLiteral("MenuItem39"),
        QStringLiteral("ToolButton11"), QStringLiteral("MenuItem45"),   QStringLiteral("ToolButton7"),
        QStringLiteral("MenuItem46"),   QStringLiteral("ToolButton21"), QStringLiteral("N10"),
        QStringLiteral("ToolButton15"), QStringLiteral("N8")};
    // Every window that an entry opens is made at start-up, so no entry stays disabled.
    for (int i = 0; i < shell::kWindowEntryCount; ++i) {
        // Every table entry names its window, tool button and menu item; the window has to exist
        // after creation, and its button and item are added to the working list.
        const shell::WindowEntry& e = shell::kWindowEntries[i];
        QVERIFY2(ui::Application::window(QString::fromLatin1(e.window)), e.window);
        working << QString::fromLatin1(e.toolButton) << QString::fromLatin1(e.menuItem);
    }
    // An entry may have no tool button or no menu item; the empty names are removed so they never
    // match a real object.
    working.removeAll(QString());
    const QList<QToolButton*> buttons =
        Form1->ToolBar1->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^ToolButton")));
    // Only children whose names start with ToolButton are counted, and there must be 28; a tool
    // button added to the bar changes this number.
    QCOMPARE(buttons.size(), 28);
    for (QToolButton* b : buttons) {
        QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
        // The tool buttons never take focus, so clicking one leaves the focus where it was in the
        // window.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b->isEnabled(), working.contains(b->objectName()));
    }
    int items = 0;
    for (QAction* head : Form1->MainMenu4->actions()) {
        // A heading with no submenu counts as a single entry of its own; separators are skipped,
        // and the total across the menu must be 26.
        const QList<QAction*> entries = head->menu() ? head->menu()->actions() : QList<QAction*>{head};
        for (QAction* a : entries) {
            if (a->isSeparator())
                continue;
            ++items;
            QVERIFY2(!a->text().isEmpty(), qPrintable(a->objectName()));
            QCOMPARE(a->isEnabled(), working.contains(a->objectName()));
        }
    }
    QCOMPARE(items, 26);
    QCOMPARE(Form1->toolButton(QStringLiteral("ToolButton15"))->toolTip(),
             QStringLiteral("نقل المخزون لسنة المالية الجديدة"));
    QCOMPARE(Form1->toolButton(QStringLiteral("ToolButton34"))->toolTip(), QStringLiteral("التحويلات"));
    QCOMPARE(Form1->menuItem(QStringLiteral("MenuItem42"))->text(), QStringLiteral("خـــــــــــــــــروج"));
}

void TstCore::entriesOpenTheirWindows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("ToolButton5") << QStringLiteral("ToolButton5") << QStringLiteral("Form5");
    QTest::newRow("MenuItem40") << QStringLiteral("MenuItem40") << QStringLiteral("Form5");
    QTest::newRow("ToolButton3") << QStringLiteral("ToolButton3") << QStringLiteral("Form22");
    QTest::newRow("MenuItem52") << QStringLiteral("MenuItem52") << QStringLiteral("Form22");
    QTest::newRow("ToolButton23") << QStringLiteral("ToolButton23") << QStringLiteral("Form24");
    QTest::newRow("MenuItem53") << QStringLiteral("MenuItem53") << QStringLiteral("Form24");
    QTest::newRow("ToolButton20") << QStringLiteral("ToolButton20") << QStringLiteral("Form45");
    QTest::newRow("ToolButton25") << QStringLiteral("ToolButton25") << QStringLiteral("Form2");
    QTest::newRow("MenuItem38") << QStringLiteral("MenuItem38") << QStringLiteral("Form2");
    QTest::newRow("ToolButton27") << QStringLiteral("ToolButton27") << QStringLiteral("Form4");
    QTest::newRow("MenuItem39") << QStringLiteral("MenuItem39") << QStringLiteral("Form4");
    // Every entry of a window that exists opens it.
    for (int i = 0; i < shell::kWindowEntryCount; ++i) {
        const shell::WindowEntry& e = shell::kWindowEntries[i];
        const QString window = QString::fromLatin1(e.window);
        if (!ui::Application::window(window))
            continue;
        for (const char* entry : {e.toolButton, e.menuItem})
            if (*entry)
                QTest::newRow(entry) << QString::fromLatin1(entry) << window;
    }
}

// The entries are clicked in turn and the last one decides the window's look; the last row proves
// that the bonus mode does not carry over from an earlier opening once that window has been
// closed.
void TstCore::paySlipEntries_data()
{
    QTest::addColumn<QStringList>("entries"); // in turn
    QTest::addColumn<bool>("bonusShown");
    QTest::addColumn<QString>("title");
    const QString slips = QStringLiteral("كشــــــــــوف الرواتـــــــب");
    const QString bonus = QStringLiteral("كشــــــــف المردوديـــــــــة");
    QTest::newRow("ToolButton11") << QStringList{QStringLiteral("ToolButton11")} << false << slips;
    QTest::newRow("MenuItem45") << QStringList{QStringLiteral("MenuItem45")} << false << slips;
    QTest::newRow("ToolButton7") << QStringList{QStringLiteral("ToolButton7")} << true << bonus;
    QTest::newRow("MenuItem46") << QStringList{QStringLiteral("MenuItem46")} << true << bonus;
    QTest::newRow("bonus, then pay slip")
        << QStringList{QStringLiteral("ToolButton7"), QStringLiteral("MenuItem45")} << false << slips;
}

void TstCore::paySlipEntries()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, bonusShown);
    QFETCH(QString, title);
    startProgram();
    // The pay-slip window keeps its payroll engine on the data module it first met, which this
    // test's ends with it: a fresh window for the next one.
    const auto freshWindow = qScopeGuard([] {
        delete Form7;
        ui::Application::create(Form7);
    });
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    // Shows the main window next to the sign-in window, the way an accepted sign-in does, so the
    // entries act on a window that is shown.
    Form1->showBeside(Form23);
    // The bonus mode is a global flag that outlives a single test; it is cleared so each row
    // starts from the pay-slip mode.
    coredata::Modes.BonusStatementMode = false;
    for (const QString& entry : entries) {
        // toolButton returns null for a name that is a menu item, so that road triggers the menu
        // action instead; the same pattern recurs in the tests below.
        if (QToolButton* b = Form1->toolButton(entry))
            b->click();
        else
            Form1->menuItem(entry)->trigger();
        QCOMPARE(ui::Activation::active(), Form7);
        if (entry != entries.last())
            Form7->close(); // closing clears the window's modes
    }
    // isVisibleTo answers relative to Form7, so the group box check holds whether or not Form7
    // itself is still on screen at this point.
    QCOMPARE(Form7->GroupBox3->isVisibleTo(Form7), bonusShown);
    QCOMPARE(Form7->GroupBox2->isVisibleTo(Form7), !bonusShown);
    QCOMPARE(Form7->Panel36->text(), title);
    QCOMPARE(coredata::Modes.BonusStatementMode, bonusShown);
    Form7->close();
}

// Each row clicks one entry and expects the named window to become the active modal one; closing
// it has to hand activation back to the main window.
void TstCore::entriesOpenTheirWindows()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    startProgram();
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(true);
    Form1->showBeside(Form23);
    if (QToolButton* b = Form1->toolButton(entry))
        b->click();
    else
        Form1->menuItem(entry)->trigger();
    ui::Form* opened = ui::Activation::active();
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), window);
    QVERIFY(opened->isModal() || opened->windowModality() == Qt::ApplicationModal);

    // Closing the task window makes the main window active again: caption, opening sound.
    Form1->setWindowTitle(QString());
    sounds.played.clear();
    opened->hide();
    QCOMPARE(ui::Activation::active(), Form1);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("الصفحة الرئيسية (Vers 3.6.0)"));
    QCOMPARE(sounds.played, QStringList{kOpenSound});
}

// The closing question is answered No or Yes; the Yes rows run through both the button and the
// menu item.
void TstCore::yearClosingEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("yes");
    QTest::newRow("ToolButton21, No") << QStringLiteral("ToolButton21") << false;
    QTest::newRow("ToolButton21, Yes") << QStringLiteral("ToolButton21") << true;
    QTest::newRow("N10, Yes") << QStringLiteral("N10") << true;
}

void TstCore::yearClosingEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, yes);
    program = std::make_unique<fixture::Program>();
    // A year with one cash receipt of 250 and one uncleared treasury payment of 40, paid from a
    // treasury opened at 100.
    program->exec(QStringLiteral("Ledgora.mdb"), QStringLiteral("UPDATE \"Solde_31_12\" SET \"CCT_31_12\" = 1000000"));
    program->exec(QStringLiteral("Ledgora.mdb"),
                  QStringLiteral("INSERT INTO \"Recette\" (\"Montant\",\"Type_Op\",\"Chapit\",\"Notif\",\"Date_Quit\") "
                                 "VALUES (250,'نـــــقــــــــدا','الباب 02',0,'2024-03-01 00:00:00')"));
    program->exec(QStringLiteral("Ledgora.mdb"),
                  QStringLiteral("INSERT INTO \"Dépense\" (\"Montant\",\"Type_Op\",\"Chapit\",\"Notif\",\"N°_Cheq\","
                                 "\"Date_Cheq\") VALUES (40,'حساب خزينة','ف1-ب1',0,'C-1','2024-03-02 00:00:00')"));
    const text::TodayOverride today(QDate(2025, 1, 6));
    module = std::make_unique<TDataModule1>(program->folder());
    module->DataModuleCreate();
    BoxHook boxes;
    media::SoundHook sounds(true);
    Form1->showBeside(Form23);
    sounds.played.clear();
    // The answer is set before the click, because the question box is answered by the hook at the
    // moment it appears.
    yes ? boxes.yes() : boxes.no();
    if (QToolButton* b = Form1->toolButton(entry))
        b->click();
    else
        Form1->menuItem(entry)->trigger();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(" حذاري ! سيتم حذف جميع ا لإيرادات و النفقات ")});
    QCOMPARE(boxes.shown().first().kind, BoxKind::Question);
    // The default button is Non, so pressing Enter on this question keeps the year as it is.
    QCOMPARE(boxes.shown().first().defaultButton, QStringLiteral("&Non")); // Enter keeps the year
    const auto c = program->connect();
    const auto count = [&c](const QString& table) {
        db::Statement st(*c, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        st.step();
        return st.int64(0);
    };
    // Yes empties both operation tables and carries the uncleared payment of 40 into
    // Etat_Rap_31_12; No leaves everything where it was.
    QCOMPARE(count(QStringLiteral("Recette")), yes ? 0 : 1);
    QCOMPARE(count(QStringLiteral("Dépense")), yes ? 0 : 1);
    QCOMPARE(count(QStringLiteral("Etat_Rap_31_12")), yes ? 1 : 0);
    db::Statement cash(*c, QStringLiteral("SELECT \"ESP_31_12\" FROM \"Solde_31_12\""));
    QVERIFY(cash.step());
    // 2500000 is the cash receipt of 250.00; with No, the cash opening keeps its stored 0.
    QCOMPARE(cash.int64(0), yes ? 2500000 : 0);
    // The closing ends without a message and without a sound.
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY(!sounds.played.contains(QStringLiteral("finished.wav")));
}

namespace {

// setCurrentIndex does not emit activated, which Qt emits only on a user's choice, so the signal
// is emitted by hand to run the window's reaction to a pick.
void pickItem(QComboBox* box, const QString& item)
{
    const int i = box->findText(item);
    QVERIFY2(i >= 0, qPrintable(item));
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

// The situation date typed day first, as the bursar types it into the picker.
void typeSituationDate(const QString& ddmmyyyy)
{
    // The key presses go to the focus widget of the active window, so the situation window is
    // activated first if some other window holds activation.
    if (!Form18->isActiveWindow()) {
        Form18->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form18));
    }
    Form18->DateTimePicker1->setFocus();
    testui::Keyboard keys;
    keys.type(ddmmyyyy);
    // Proves the picker read the day-first digits as that date; a date typed into the wrong
    // section would fail here rather than later in the balances.
    QCOMPARE(Form18->situationDate(), QDate::fromString(ddmmyyyy, QStringLiteral("ddMMyyyy")));
}

// Fills the amount, the type and the chapter, in that order, then clicks BitBtn3 to store the
// receipt.
void typeRevenue(const QString& amount, const QString& type, const QString& chapter)
{
    Form18->Edit1->setFocus();
    testui::type(Form18->Edit1, amount);
    pickItem(Form18->ComboBox1, type);
    pickItem(Form18->ComboBox4, chapter);
    QTest::mouseClick(Form18->BitBtn3, Qt::LeftButton);
}

// The expense's cheque field is cleared before typing, because the window can keep the previous
// cheque number (BitBtn10 discards it in the next test); otherwise the typed digits would join the
// kept ones.
void typeExpense(const QString& amount, const QString& cheque, const QString& type, const QString& chapter)
{
    Form18->Edit8->clear();
    Form18->Edit8->setFocus();
    testui::type(Form18->Edit8, cheque);
    Form18->Edit7->setFocus();
    testui::type(Form18->Edit7, amount);
    pickItem(Form18->ComboBox2, type);
    pickItem(Form18->ComboBox3, chapter);
    QTest::mouseClick(Form18->BitBtn1, Qt::LeftButton);
}

// Returns the raw stored value of the one balance row, or -1 when the table has no row.
qint64 storedOpening(fixture::Program& program, const char* column)
{
    const auto c = program.connect();
    db::Statement st(*c, QStringLiteral("SELECT \"%1\" FROM \"Solde_31_12\"").arg(QLatin1String(column)));
    return st.step() ? st.int64(0) : -1;
}

} // namespace

// A year of the bursar's typed in the situation window opened from the main window: a cash
// opening of 24,200.00, cash and treasury receipts and payments (a cash payment of 26,196.07
// above the year's cash receipts among them), a transfer from the treasury into the cash box,
// an off-budget payment on 31 December. The window at 31 December shows the cash box and the
// treasury; the closing from the main window's button opens the new year on those figures,
// read back from the file and shown by the window of the new year.
void TstCore::closingOpensOnTheSituationAtTheYearsEnd()
{
    program = std::make_unique<fixture::Program>();
    // In raw units: 24,200.00 cash, 5,000.00 treasury, 1,000.00 off-budget under 511, and 700.00
    // of surplus.
    program->exec(QStringLiteral("Ledgora.mdb"),
                  QStringLiteral("UPDATE \"Solde_31_12\" SET \"ESP_31_12\" = 242000000, \"CCT_31_12\" = 50000000, "
                                 "\"HSB_31_12_511\" = 10000000, \"Recet_31_12\" = 7000000"));
    module = std::make_unique<TDataModule1>(program->folder());
    module->DataModuleCreate();
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    const text::TodayOverride today(QDate(2026, 1, 5));
    Form1->showBeside(Form23);
    // ToolButton6 opens the situation window, which is expected to become the active one.
    Form1->toolButton(QStringLiteral("ToolButton6"))->click();
    QCOMPARE(ui::Activation::active(), Form18);
    const QString cash = accounting::names::cash(), treasury = accounting::names::treasury();
    typeSituationDate(QStringLiteral("10012025"));
    typeRevenue(QStringLiteral("26096.07"), cash, QStringLiteral("الباب 02"));
    typeSituationDate(QStringLiteral("03022025"));
    typeExpense(QStringLiteral("26196.07"), QStringLiteral("C-1"), cash, QStringLiteral("ف1-ب5"));
    // 24,200.00 + 26,096.07 - 26,196.07 = 24,100.00: the payment that is above the year's cash
    // receipts is stored, since the opening covers it.
    QCOMPARE(Form18->cashBalance(), QStringLiteral("24100.00"));
    typeSituationDate(QStringLiteral("01032025"));
    typeRevenue(QStringLiteral("1500000"), treasury, QStringLiteral("الباب 01-01"));
    typeSituationDate(QStringLiteral("02042025"));
    typeExpense(QStringLiteral("390596.07"), QStringLiteral("C-2"), treasury, QStringLiteral("ف1-ب1"));
    typeSituationDate(QStringLiteral("09092025"));
    // BitBtn2 opens the transfer window, Form19; RadioButton2 sets the direction, BitBtn4 stores
    // it and closes the window.
    QTest::mouseClick(Form18->BitBtn2, Qt::LeftButton);
    QVERIFY(Form19->isVisible());
    QTest::mouseClick(Form19->RadioButton2, Qt::LeftButton); // from the treasury into the cash box
    Form19->Edit1->clear();
    Form19->Edit1->setFocus();
    testui::type(Form19->Edit1, QStringLiteral("8000"));
    QTest::mouseClick(Form19->BitBtn4, Qt::LeftButton);
    QVERIFY(!Form19->isVisible());
    // The balances are recomputed after the transfer window has closed and before the next date is
    // typed, so the 8,000 shows up in both balances.
    Form18->refreshBalances();
    typeSituationDate(QStringLiteral("31122025"));
    typeExpense(QStringLiteral("2500.50"), QStringLiteral("C-3"), cash, QStringLiteral("الباب 511"));
    // January recorded before December is closed: a cash receipt and a treasury payment.
    typeSituationDate(QStringLiteral("05012026"));
    typeRevenue(QStringLiteral("5000"), cash, QStringLiteral("الباب 02"));
    typeSituationDate(QStringLiteral("06012026"));
    typeExpense(QStringLiteral("700"), QStringLiteral("C-4"), treasury, QStringLiteral("ف1-ب2"));
    // Back to the last day of the year so the balances read next are the year-end ones, with
    // January's operations left out.
    typeSituationDate(QStringLiteral("31122025"));
    QCOMPARE(boxes.texts(), QStringList());

    // 31 December as the window shows it.
    const QString cashAtTheEnd = Form18->cashBalance(), treasuryAtTheEnd = Form18->treasuryBalance();
    // Cash: 24,100.00 + 8,000 transferred - 2,500.50 off-budget = 29,599.50; treasury: 5,000.00 +
    // 1,500,000 - 390,596.07 - 8,000 = 1,106,403.93.
    QCOMPARE(cashAtTheEnd, QStringLiteral("29599.50"));
    QCOMPARE(treasuryAtTheEnd, QStringLiteral("1106403.93"));
    QTest::mouseClick(Form18->BitBtn10, Qt::LeftButton); // the cheque number kept for the next expense goes
    QTest::mouseClick(Form18->BitBtn4, Qt::LeftButton);
    QVERIFY(!Form18->isVisible());
    QCOMPARE(boxes.texts(), QStringList());

    boxes.clear();
    boxes.yes();
    Form1->toolButton(QStringLiteral("ToolButton21"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(" حذاري ! سيتم حذف جميع ا لإيرادات و النفقات ")});
    // The shown texts are converted to raw amounts, so the stored openings must equal the window's
    // year-end figures to the last digit.
    QCOMPARE(storedOpening(*program, "ESP_31_12"), text::strToCurr(cashAtTheEnd).raw());
    QCOMPARE(storedOpening(*program, "CCT_31_12"), text::strToCurr(treasuryAtTheEnd).raw());
    QCOMPARE(storedOpening(*program, "HSB_31_12_511"), qint64(-15005000)); // 1,000.00 - 2,500.50
    // The budget's surplus: 700.00 opened, 1,526,096.07 received, 416,792.14 paid.
    QCOMPARE(storedOpening(*program, "Recet_31_12"), qint64(11100039300));
    {
        // The year's operations are gone; January's stay, the new year's own.
        const auto c = program->connect();
        QCOMPARE(db::countRows(*c, QStringLiteral("Recette")), 1);
        QCOMPARE(db::countRows(*c, QStringLiteral("Dépense")), 1);
        db::Statement kept(*c, QStringLiteral("SELECT (SELECT \"Montant\" FROM \"Recette\") || '/' || "
                                              "(SELECT \"Montant\" FROM \"Dépense\")"));
        QVERIFY(kept.step());
        // SQLite prints the stored REAL amounts with one decimal, which is what this joined text
        // shows for the two January rows.
        QCOMPARE(kept.textValue(0), QStringLiteral("5000.0/700.0"));
    }

    // The new year opens on them and counts January once.
    Form1->toolButton(QStringLiteral("ToolButton6"))->click();
    QCOMPARE(ui::Activation::active(), Form18);
    // The new year's window opens on the overridden today, in January.
    QCOMPARE(Form18->situationDate(), QDate(2026, 1, 5));
    // The data-aware fields show the stored openings with thousands separators, unlike the plain
    // balance texts.
    QCOMPARE(Form18->DBEdit4->text(), QStringLiteral("29,599.50"));
    QCOMPARE(Form18->DBEdit3->text(), QStringLiteral("1,106,403.93"));
    // 29,599.50 + 5,000 January receipt = 34,599.50; the treasury is still unchanged because its
    // January payment falls on the next day.
    QCOMPARE(Form18->cashBalance(), QStringLiteral("34599.50"));
    QCOMPARE(Form18->treasuryBalance(), treasuryAtTheEnd);
    typeSituationDate(QStringLiteral("06012026"));
    QCOMPARE(Form18->cashBalance(), QStringLiteral("34599.50"));
    // The day after that: 1,106,403.93 - 700 = 1,105,703.93, while cash stays the same.
    QCOMPARE(Form18->treasuryBalance(), QStringLiteral("1105703.93"));
    typeSituationDate(QStringLiteral("31122025"));
    QCOMPARE(Form18->cashBalance(), cashAtTheEnd);
    // Going back to the closed year's end gives its figures again, so the January rows kept in the
    // tables are left out there.
    QCOMPARE(Form18->treasuryBalance(), treasuryAtTheEnd);
    // The January payment is listed once among the uncleared items, beside none of the closed year.
    typeSituationDate(QStringLiteral("06012026"));
    // RadioButton2 switches the window to the list of uncleared items.
    Form18->RadioButton2->click();
    // Carried: C-2, the treasury's side of the transfer, the treasury receipt; January's C-4.
    QCOMPARE(module->Depense_T->RecordCount(), 4);
    // 390,596.07 + 8,000 + 700 - 1,500,000 = -1,100,703.93, the payments less the receipt among
    // the four carried items.
    QCOMPARE(Form18->Edit9->text(), QStringLiteral("-1100703.93"));
}

// A year whose cash receipts (91,596.07) exceed the off-budget balances (1,000.00): the closing,
// run from the main window, opens the cash box on those receipts and the treasury at zero (an
// earlier closing opened it at -90,596.07, their difference). In the new year, typed in the
// situation window opened from the main window, a treasury receipt is stored, a payment above
// it refused with the day it would take below zero, and the payment of the receipt stored.
void TstCore::treasuryWorksAfterTheYearClosing()
{
    program = std::make_unique<fixture::Program>();
    // The balance row is replaced by a single row holding 1,000.00 off-budget under 511 and
    // nothing else, and one dated cash receipt of 91,596.07 is added.
    for (const QString& sql :
         {QStringLiteral("DELETE FROM \"Solde_31_12\""),
          QStringLiteral("INSERT INTO \"Solde_31_12\" (\"HSB_31_12_511\",\"HSB_31_12_512\",\"HSB_31_12_513\","
                         "\"ESP_31_12\",\"CCT_31_12\",\"Recet_31_12\") VALUES (10000000,0,0,0,0,0)"),
          QStringLiteral("INSERT INTO \"Recette\" (\"Montant\",\"Type_Op\",\"Chapit\",\"Notif\",\"Date_Quit\") "
                         "VALUES (91596.07,'نـــــقــــــــدا','الباب 02',0,'2025-06-01 00:00:00')")})
        program->exec(QStringLiteral("Ledgora.mdb"), sql);
    module = std::make_unique<TDataModule1>(program->folder());
    module->DataModuleCreate();
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    const text::TodayOverride today(QDate(2026, 1, 5));
    Form1->showBeside(Form23);
    boxes.yes();
    Form1->toolButton(QStringLiteral("ToolButton21"))->click();
    // 915960700 raw is 91,596.07, and the treasury opens at 0 rather than at 1,000.00 - 91,596.07.
    QCOMPARE(storedOpening(*program, "ESP_31_12"), qint64(915960700));
    QCOMPARE(storedOpening(*program, "CCT_31_12"), qint64(0));

    Form1->toolButton(QStringLiteral("ToolButton6"))->click();
    QCOMPARE(ui::Activation::active(), Form18);
    QCOMPARE(Form18->treasuryBalance(), QStringLiteral("0.00"));
    QCOMPARE(Form18->cashBalance(), QStringLiteral("91596.07"));
    boxes.clear();
    typeRevenue(QStringLiteral("1000"), accounting::names::treasury(), QStringLiteral("الباب 02"));
    // The cheque is left empty; the payment of 1,500 against a treasury of 0 + 1,000 received
    // would leave -500.00, so it is refused with the day named.
    typeExpense(QStringLiteral("1500"), QString(), accounting::names::treasury(), QStringLiteral("ف1-ب5"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("لا تسجل هذه العملية : يصبح رصيد حساب الخزينة أقل من الصفر يوم "
                                                       "05-01-2026 : -500.00")});
    // Only the amount is typed again; the type and the chapter picked for the refused payment stay
    // selected, and BitBtn1 stores it this time.
    Form18->Edit7->clear();
    Form18->Edit7->setFocus();
    testui::type(Form18->Edit7, QStringLiteral("1000"));
    QTest::mouseClick(Form18->BitBtn1, Qt::LeftButton);
    const auto c = program->connect();
    const auto count = [&c](const QString& table) {
        db::Statement st(*c, QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Type_Op\" = ?").arg(table));
        st.bind(1, accounting::names::treasury());
        st.step();
        return st.int64(0);
    };
    QCOMPARE(count(QStringLiteral("Recette")), 1);
    QCOMPARE(count(QStringLiteral("Dépense")), 1);
    // 0 + 1,000 - 1,000 = 0.00, and one receipt and one payment are counted in the treasury.
    QCOMPARE(Form18->treasuryBalance(), QStringLiteral("0.00"));
}

namespace {

// The one balance row as stored: ESP, CCT, surplus, 511, 512, 513, in dinars.
QString storedOpenings(fixture::Program& program)
{
    QStringList out;
    for (const char* column : {"ESP_31_12", "CCT_31_12", "Recet_31_12", "HSB_31_12_511", "HSB_31_12_512", "HSB_31_12_513"})
        out << text::formatCurrency(QStringLiteral("#,##0.00"), text::Currency::fromRaw(storedOpening(program, column)));
    return out.join(u' ');
}

} // namespace

// The between column is the amount of a treasury receipt typed between the two closings, or empty
// for none; again is the overridden today for the second closing.
void TstCore::closedAgainKeepsItsSurplus_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QDate>("again"); // the day of the second closing
    QTest::addColumn<QString>("openings");
    // Openings: 1,000,000.00 treasury, 6,000,000.00 surplus and 10, 20 and 30 off-budget, plus the
    // 18,612.69 receipt, give 1,018,612.69 and 6,018,612.69; the receipt between adds 1,000 to
    // both.
    QTest::newRow("nothing recorded between, closed again in January")
        << QString() << QDate(2027, 1, 5) << QStringLiteral("0.00 1,018,612.69 6,018,612.69 10.00 20.00 30.00");
    QTest::newRow("a receipt of 30 December recorded between, closed again in January")
        << QStringLiteral("1000") << QDate(2027, 1, 5)
        << QStringLiteral("0.00 1,019,612.69 6,019,612.69 10.00 20.00 30.00");
    QTest::newRow("nothing recorded between, closed again in November")
        << QString() << QDate(2027, 11, 20) << QStringLiteral("0.00 1,018,612.69 6,018,612.69 10.00 20.00 30.00");
}

// 2026 closed from the main window in December, then again in January (or November) of 2027,
// closing 2026 again: every balance of the row, the budget's surplus of 6,018,612.69 among them,
// is what the books hold at 31 December 2026, the receipt of 1,000.00 typed for 30 December in
// the situation window between the two closings counted once.
void TstCore::closedAgainKeepsItsSurplus()
{
    QFETCH(QString, between);
    QFETCH(QDate, again);
    QFETCH(QString, openings);
    program = std::make_unique<fixture::Program>();
    for (const QString& sql :
         {QStringLiteral("DELETE FROM \"Solde_31_12\""),
          QStringLiteral("INSERT INTO \"Solde_31_12\" (\"HSB_31_12_511\",\"HSB_31_12_512\",\"HSB_31_12_513\","
                         "\"ESP_31_12\",\"CCT_31_12\",\"Recet_31_12\") VALUES (100000,200000,300000,0,10000000000,"
                         "60000000000)"),
          QStringLiteral("INSERT INTO \"Recette\" (\"Montant\",\"Type_Op\",\"Chapit\",\"Notif\",\"Date_Quit\",\"N°_Quit\") "
                         "VALUES (18612.69,'حساب خزينة','الباب 01-01',0,'2026-03-01 00:00:00','Q-1')")})
        program->exec(QStringLiteral("Ledgora.mdb"), sql);
    module = std::make_unique<TDataModule1>(program->folder());
    module->DataModuleCreate();
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    const QString closed = QStringLiteral("0.00 1,018,612.69 6,018,612.69 10.00 20.00 30.00");
    {
        const text::TodayOverride december(QDate(2026, 12, 30));
        Form1->showBeside(Form23);
        boxes.yes();
        Form1->toolButton(QStringLiteral("ToolButton21"))->click();
        QCOMPARE(storedOpenings(*program), closed);
        if (!between.isEmpty()) {
            Form1->toolButton(QStringLiteral("ToolButton6"))->click();
            QCOMPARE(ui::Activation::active(), Form18);
            // The situation window opens on the overridden day, so the receipt is dated inside the
            // year that was just closed.
            QCOMPARE(Form18->situationDate(), QDate(2026, 12, 30));
            typeRevenue(between, accounting::names::treasury(), QStringLiteral("الباب 02"));
            QTest::mouseClick(Form18->BitBtn4, Qt::LeftButton);
            QVERIFY(!Form18->isVisible());
        }
    }
    const text::TodayOverride later(again);
    boxes.clear();
    boxes.yes();
    Form1->toolButton(QStringLiteral("ToolButton21"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(" حذاري ! سيتم حذف جميع ا لإيرادات و النفقات ")});
    QCOMPARE(storedOpenings(*program), openings);
    const auto c = program->connect();
    // The second closing empties the receipts again, the one typed between included.
    QCOMPARE(db::countRows(*c, QStringLiteral("Recette")), 0);
}

// A treasury payment without a date (a file from outside): the situation counts it on no day,
// and the closing from the main window is refused naming it, nothing changed. Dated in the
// correction window, it is counted by both, and the closing then carries it into the new year.
void TstCore::undatedOperationRefusesTheClosing()
{
    program = std::make_unique<fixture::Program>();
    // A treasury of 10,000.00, a treasury payment of 2,500 with no cheque date, and a dated cash
    // receipt of 5,000.
    for (const QString& sql :
         {QStringLiteral("UPDATE \"Solde_31_12\" SET \"CCT_31_12\" = 100000000, \"ESP_31_12\" = 0, \"Recet_31_12\" = 0"),
          QStringLiteral("INSERT INTO \"Dépense\" (\"Montant\",\"Type_Op\",\"Chapit\",\"Notif\",\"N°_Cheq\",\"Nom\") "
                         "VALUES (2500,'حساب خزينة','ف1-ب1',0,'9401','أمين الخزينة')"),
          QStringLiteral("INSERT INTO \"Recette\" (\"Montant\",\"Type_Op\",\"Chapit\",\"Notif\",\"Date_Quit\",\"N°_Quit\") "
                         "VALUES (5000,'نـــــقــــــــدا','الباب 02',0,'2026-03-01 00:00:00','Q-1')")})
        program->exec(QStringLiteral("Ledgora.mdb"), sql);
    module = std::make_unique<TDataModule1>(program->folder());
    module->DataModuleCreate();
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    const text::TodayOverride today(QDate(2027, 1, 5));
    Form1->showBeside(Form23);
    const QString before = storedOpenings(*program);
    boxes.yes();
    Form1->toolButton(QStringLiteral("ToolButton21"))->click();
    using giventexts::given;
    // The expected refusal is built from the program's given texts, nested: the cheque number, the
    // name and the amount formatted as 2,500.00.
    const QString refusal = given(
        QStringLiteral("closingRefused"),
        given(QStringLiteral("undatedOperations"),
              given(QStringLiteral("undatedExpense"), QStringLiteral("9401")) +
                  given(QStringLiteral("undatedName"), QStringLiteral("أمين الخزينة")) +
                  given(QStringLiteral("undatedAmount"), QStringLiteral("2,500.00"))));
    // Only the refusal counts as an error; the question asked before it is left out by errorTexts.
    QCOMPARE(errorTexts(boxes), QStringList{refusal});
    QCOMPARE(storedOpenings(*program), before);
    {
        const auto c = program->connect();
        QCOMPARE(db::countRows(*c, QStringLiteral("Recette")), 1);
        QCOMPARE(db::countRows(*c, QStringLiteral("Dépense")), 1);
        QCOMPARE(db::countRows(*c, QStringLiteral("Etat_Rap_31_12")), 0);
    }

    // The situation of today counts it on no day.
    Form1->toolButton(QStringLiteral("ToolButton6"))->click();
    QCOMPARE(ui::Activation::active(), Form18);
    // The undated payment leaves the treasury at its opening of 10,000.00.
    QCOMPARE(Form18->treasuryBalance(), QStringLiteral("10000.00"));
    // Sought by its cheque number in the correction window and dated 30 December 2026.
    Form18->RadioButton4->click(); // returns at once in tests
    QVERIFY(Form21->isVisible());
    // CheckBox1 turns on the search by cheque number, and the number is typed into Edit2; the data
    // module's expense table then has to hold the single matching row.
    QTest::mouseClick(Form21->CheckBox1, Qt::LeftButton);
    testui::type(Form21->Edit2, QStringLiteral("9401"));
    TForm21::Side& e = Form21->expenses;
    QCOMPARE(module->Depense->RecordCount(), 1);
    // Clicks the centre of the first row's second column in the grid to select that row before
    // modifying it.
    QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, {}, e.grid->visualRect(e.grid->model()->index(0, 1)).center());
    QTest::mouseClick(e.modify, Qt::LeftButton);
    // The date is set on the picker directly, then saved, and BitBtn4 closes the correction
    // window.
    e.date->setDate(QDate(2026, 12, 30));
    QTest::mouseClick(e.save, Qt::LeftButton);
    QTest::mouseClick(Form21->BitBtn4, Qt::LeftButton);
    QVERIFY(!Form21->isVisible());
    {
        const auto c = program->connect();
        // SQLite's date() drops the time part, so the stored cheque date compares as a plain day.
        db::Statement dated(*c, QStringLiteral("SELECT date(\"Date_Cheq\") FROM \"Dépense\""));
        QVERIFY(dated.step());
        QCOMPARE(dated.textValue(0), QStringLiteral("2026-12-30"));
    }
    QCOMPARE(ui::Activation::active(), Form18);
    // 10,000.00 - 2,500.00 once the payment has a day.
    QCOMPARE(Form18->treasuryBalance(), QStringLiteral("7500.00"));
    QTest::mouseClick(Form18->BitBtn4, Qt::LeftButton);

    boxes.clear();
    boxes.yes();
    Form1->toolButton(QStringLiteral("ToolButton21"))->click();
    QCOMPARE(errorTexts(boxes), QStringList());
    // Cash 5,000.00 from the receipt, treasury 7,500.00, and a surplus of 0 + 5,000.00 - 2,500.00
    // = 2,500.00; the dated payment is carried as one uncleared item.
    QCOMPARE(storedOpenings(*program), QStringLiteral("5,000.00 7,500.00 2,500.00 0.00 0.00 0.00"));
    const auto c = program->connect();
    QCOMPARE(db::countRows(*c, QStringLiteral("Dépense")), 0);
    QCOMPARE(db::countRows(*c, QStringLiteral("Etat_Rap_31_12")), 1);
}

// Enter takes the default answer Non, so nothing changes; Yes transfers the stock, and only the
// tool button also empties the month book.
void TstCore::stockTransferEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("monthBookEmptied");
    QTest::newRow("ToolButton15, Enter") << QStringLiteral("ToolButton15") << QStringLiteral("enter") << false;
    QTest::newRow("ToolButton15, Yes") << QStringLiteral("ToolButton15") << QStringLiteral("yes") << true;
    QTest::newRow("N8, Yes") << QStringLiteral("N8") << QStringLiteral("yes") << false;
}

void TstCore::stockTransferEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, answer);
    QFETCH(bool, monthBookEmptied);
    program = std::make_unique<fixture::Program>();
    // A voucher with a line, an article in stock and a day of the month book.
    for (const QString& sql :
         {QStringLiteral("INSERT INTO \"Bon_L\" (\"N°_BL\",\"Fourn\") VALUES (1,'مؤسسة')"),
          QStringLiteral("INSERT INTO \"Bon_Ligne\" (\"N°_BL\",\"Désignation\",\"Quantite\") VALUES (1,'خبز',5)"),
          QStringLiteral("INSERT INTO \"Stock\" (\"N°\",\"Désignation\",\"Quantite\",\"Prix\") VALUES (1,'خبز',5,150000)"),
          QStringLiteral("INSERT INTO \"table_com1\" (\"Nom_Prénom\") VALUES ('أحمد')")})
        program->exec(QStringLiteral("Ledgora.mdb"), sql);
    module = std::make_unique<TDataModule1>(program->folder());
    module->DataModuleCreate();
    BoxHook boxes;
    media::SoundHook sounds(true);
    Form1->showBeside(Form23);
    sounds.played.clear();
    // The answer is set before the click, because the hook answers the question when it appears.
    answer == QStringLiteral("yes") ? boxes.yes() : boxes.enter();
    if (QToolButton* b = Form1->toolButton(entry))
        b->click();
    else
        Form1->menuItem(entry)->trigger();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("حذاري ! سيتم حذف جميع وصولات الدخول و الخروج ")});
    QCOMPARE(boxes.shown().first().defaultButton, QStringLiteral("&Non"));
    const bool done = answer == QStringLiteral("yes");
    const auto c = program->connect();
    QCOMPARE(db::countRows(*c, QStringLiteral("Bon_L")), done ? 0 : 1);
    QCOMPARE(db::countRows(*c, QStringLiteral("Bon_Ligne")), done ? 0 : 1);
    // A Yes copies the stock into Stock 31-12 and empties the vouchers and their lines, while the
    // Stock table keeps its row.
    QCOMPARE(db::countRows(*c, QStringLiteral("Stock 31-12")), done ? 1 : 0);
    QCOMPARE(db::countRows(*c, QStringLiteral("Stock")), 1);
    QCOMPARE(db::countRows(*c, QStringLiteral("table_com1")), monthBookEmptied ? 0 : 1);
    // No message and no sound of its own after the job (the main window's activation may play).
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY2(!sounds.played.contains(QStringLiteral("Windows Shutdown.wav")) &&
                 !sounds.played.contains(QStringLiteral("finished.wav")),
             qPrintable(sounds.played.join(u',')));
}

// The situation window's three pickers are set to an old day, then the main window's activation
// has to put all three on the overridden today.
void TstCore::activationPutsSituationDatesOnToday()
{
    startProgram();
    media::SoundHook sounds(false);
    Form18->setDates(QDate(2024, 1, 2));
    const text::TodayOverride today(QDate(2025, 6, 15));
    Form1->runActivation();
    QCOMPARE(Form18->DateTimePicker1->date(), QDate(2025, 6, 15));
    QCOMPARE(Form18->DateTimePicker2->date(), QDate(2025, 6, 15));
    QCOMPARE(Form18->DateTimePicker3->date(), QDate(2025, 6, 15));
}

// An empty entry means the window's own close box, run through close().
void TstCore::quitQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("entry");
    QTest::newRow("close box, Yes") << true << QString();
    QTest::newRow("exit button, No") << false << QStringLiteral("ToolButton1");
    QTest::newRow("exit menu item, Yes") << true << QStringLiteral("MenuItem42");
}

void TstCore::quitQuestion()
{
    QFETCH(bool, yes);
    QFETCH(QString, entry);
    startProgram();
    BoxHook boxes;
    media::SoundHook sounds(true);
    Form1->showBeside(Form23);
    sounds.played.clear();
    yes ? boxes.yes() : boxes.no();

    if (entry.isEmpty())
        Form1->close();
    else if (QToolButton* b = Form1->toolButton(entry))
        b->click();
    else
        Form1->menuItem(entry)->trigger();

    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Voulez Vous Quitter Le Programme?")});
    QCOMPARE(boxes.shown().first().kind, BoxKind::Question);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Confirmer"));
    // Yes hides the main window and calls the end hook once; No keeps the window and never calls
    // it.
    QCOMPARE(Form1->isVisible(), !yes);
    QCOMPARE(endCalls, yes ? 1 : 0);
    // Yes: the farewell sound only; No: the activation step runs again with its opening sound.
    QCOMPARE(sounds.played, QStringList{yes ? QStringLiteral("aurevoir.wav") : kOpenSound});
}

void TstCore::archiveButton_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("Arshivo missing") << false;
    QTest::newRow("Arshivo present") << true;
}

void TstCore::archiveButton()
{
    QFETCH(bool, present);
    // The archive program is looked for by this name in the program folder, and the marker is the
    // file the script below writes.
    const QString arshivo = sys::programFolder() + QStringLiteral("Arshivo");
    const QString marker = sys::programFolder() + QStringLiteral("arshivo-started");
    // An old marker is removed first, so it cannot pass as proof that the script ran; the guard
    // removes both files on every way out.
    QFile::remove(marker);
    auto removeFiles = qScopeGuard([&] {
        QFile::remove(arshivo);
        QFile::remove(marker);
    });
    if (present) {
        // Stands in for the archive program: notes its working folder and that the database
        // was closed before it started.
        QFile script(arshivo);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its working folder into the marker, a name relative to that folder, so
        // the marker appears in the program folder only when the script was started there.
        script.write("#!/bin/sh\npwd > arshivo-started\n");
        script.close();
        // The owner's execute bit is added so the script can be started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    } else {
        QFile::remove(arshivo);
    }
    startProgram();
    BoxHook boxes;
    Form1->showBeside(Form23);
    Form1->toolButton(QStringLiteral("ToolButton36"))->click();

    // Both connections are closed and the end hook is called once, whether the archive program
    // exists or not.
    QVERIFY(!module->ADOconnection1->isOpen());
    QVERIFY(!module->ADOconnection2->isOpen());
    QCOMPARE(endCalls, 1);
    if (present) {
        QVERIFY(boxes.shown().isEmpty());
        const auto startedIn = [&] {
            QFile started(marker);
            return started.open(QIODevice::ReadOnly) ? QString::fromUtf8(started.readAll()).trimmed()
                                                     : QString();
        };
        // The script runs in its own process, so the marker is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!startedIn().isEmpty(), 10000);
        // pwd prints no trailing slash, while programFolder ends with one.
        QCOMPARE(startedIn() + u'/', sys::programFolder());
    } else {
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("الملف Arshivo غير موجود في مجلد البرنامج.")});
    }
}

void TstCore::scrollingNoticeWraps()
{
    // One pixel left each tick; once at -3180 the label starts again at the right (614).
    ui::ScrollingNotice* notice = Form1->Timer2;
    // The timer is stopped so that only the manual ticks below move the label.
    notice->stop();
    notice->setPosition(-3179);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        notice->tick();
        seen << Form1->Label20->x();
    }
    QCOMPARE(seen, (QList<int>{-3180, 614, 613}));
}

void TstCore::scrollingNoticeText()
{
    // The notice states the program's own formats and names no other system; the support
    // sentence comes only with a contact in the settings.
    const QString plain = Form1->Label20->text();
    QVERIFY(plain.contains(QStringLiteral("jj-mm-aaaa")));
    QVERIFY(!plain.contains(QStringLiteral("WINDOWS"), Qt::CaseInsensitive));
    QVERIFY(!plain.contains(QStringLiteral("contacter")));

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    // Points the settings at a temporary file holding a contact, builds a new main window that
    // reads it, and resets the path at once so no later window reads the temporary file.
    sys::setSettingsPath(ini);
    sys::writeValue(QStringLiteral("Support"), QStringLiteral("Contact"), QStringLiteral("0550 00 00 00"));
    // The hook catches any box the new window shows while it is being constructed.
    BoxHook boxes;
    TForm1 withContact;
    sys::setSettingsPath(QString());
    // The text with a contact is the plain text with the support sentence added at its end.
    QVERIFY(withContact.Label20->text().startsWith(plain));
    QVERIFY(withContact.Label20->text().endsWith(
        QStringLiteral("pour plus d'information, veuillez contacter le: 0550 00 00 00")));
}

void TstCore::reportDataSets()
{
    // Every wrapper finds its table object in the data module, and reports reach them.
    startProgram();
    // Binds the report wrappers to this test's data module; the registry is shared, and it must be
    // the one the main window reports.
    Form1->bindReportDataSets(*module);
    report::DataSetRegistry* registry = report::DataSetRegistry::shared();
    QCOMPARE(registry, Form1->reportDataSets());
    // Wrappers frxDBDataset1 to frxDBDataset45 each need a data set; a null pointer in any of them
    // fails with its name.
    for (int i = 1; i <= 45; ++i) {
        const QString name = QStringLiteral("frxDBDataset") + QString::number(i);
        QVERIFY2(registry->component(name) && registry->component(name)->dataSet, qPrintable(name));
    }
    // The wrapper over the job titles walks the live table object.
    QString component;
    // Finds which wrapper is bound to ADOTable2, by its table name, rather than assuming a number.
    for (const auto& w : report::DataSetRegistry::standardWrappers())
        if (w.tableObject == QStringLiteral("ADOTable2"))
            component = w.component;
    QVERIFY(!component.isEmpty());
    QCOMPARE(registry->component(component)->dataSet->rowCount(), module->ADOTable2->RecordCount());
    // The job titles hold 76 rows, as the reference file checked in jobTitleRefresh does.
    QCOMPARE(registry->component(component)->dataSet->rowCount(), 76);
}

void TstCore::destructiveQuestionsAnsweredByEnter()
{
    startProgram();
    TDataModule1& dm = *DataModule1;
    // One row with default values is added to each table and the table object reopened, so any
    // wipe that ran would show up as a lower row count.
    const QList<db::TableObject*> tables{dm.ADOTable1, dm.Stock,   dm.Stock31_12,    dm.Bon_L,
                                        dm.Bon_sort,  dm.Recette, dm.Depense,       dm.Mondat,
                                        dm.Fourn,     dm.Efective, dm.Table_com_an};
    std::unique_ptr<db::Connection> c = program->connect();
    QMap<QString, qint64> before;
    for (db::TableObject* t : tables) {
        program->exec(QStringLiteral("Ledgora.mdb"),
                      QStringLiteral("INSERT INTO ") + db::quoteIdentifier(t->TableName()) +
                          QStringLiteral(" DEFAULT VALUES"));
        t->Close();
        t->Open();
        // The counts are read through a separate connection, so they reflect what is stored in the
        // file and not what the table objects hold.
        before.insert(t->TableName(), db::countRows(*c, t->TableName()));
    }

    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    Form1->showBeside(Form23);
    // Every wipe, the deletion of an employee and of a grid row, the year closing, each answered by
    // Enter.
    const QList<QPushButton*> wipes{Form24->BitBtn1, Form24->BitBtn2, Form24->BitBtn3, Form24->BitBtn4,
                                    Form24->BitBtn6, Form24->BitBtn7, Form24->BitBtn8, Form24->BitBtn9,
                                    Form24->BitBtn10, Form24->BitBtn11};
    // Opens the wipe window, Form24; each button asks its own question, and Enter is set for each
    // answer before the click.
    showDataWipe();
    for (QPushButton* b : wipes) {
        boxes.enter();
        b->click();
    }
    Form24->close();
    showEmployeeFile();
    boxes.enter();
    Form2->ToolButton11->click();
    Form2->close();
    boxes.enter();
    // Pressing Enter on the question about deleting a grid row has to refuse the deletion.
    QVERIFY(!ui::confirmDeleteRow());
    // The year closing empties the revenues and expenses.
    boxes.enter();
    Form1->toolButton(QStringLiteral("ToolButton21"))->click();

    // Ten wipes, the employee deletion, the grid row and the year closing make thirteen questions,
    // every one defaulting to Non and answered Non.
    QCOMPARE(boxes.shown().size(), wipes.size() + 3);
    for (const ui::ShownBox& b : boxes.shown()) {
        QCOMPARE(b.kind, BoxKind::Question);
        QCOMPARE(b.defaultButton, QStringLiteral("&Non"));
        QCOMPARE(b.result, QStringLiteral("Non"));
    }
    for (db::TableObject* t : tables)
        QCOMPARE(db::countRows(*c, t->TableName()), before.value(t->TableName()));
}

void TstCore::startsToSignInWindow()
{
    // The folder of the real program comes from the environment; without it, or without the probe
    // built there, the test is skipped.
    const QString folder = qEnvironmentVariable("QASREL_PROGRAM_DIR");
    // The program's own start, with the probe's boxes printed instead of shown.
    const QString binary = QDir(folder).filePath(QStringLiteral("qasrel-startup-probe"));
    if (folder.isEmpty() || !QFile::exists(binary))
        QSKIP("the start-up probe is not built");
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("Ledgora.mdb"))));
    QProcess qasrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the probe start its windows with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    qasrel.setProcessEnvironment(env);
    qasrel.start(binary, {});
    // Waits up to a minute for the probe to finish, then requires a normal exit with code 0.
    QVERIFY(qasrel.waitForFinished(60000));
    QCOMPARE(qasrel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qasrel.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(qasrel.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(QStringLiteral("sign-in window: كلمة المرور (Vers 3.6.0)")),
             qPrintable(lines.join(u'\n')));
    // The rest of the windows are made behind the sign-in window, every one of them, with no error.
    const qsizetype shown = lines.indexOf(QStringLiteral("sign-in window: كلمة المرور (Vers 3.6.0)"));
    QVERIFY2(shown + 1 < lines.size() && lines.at(shown + 1).startsWith(QStringLiteral("created: ")),
             qPrintable(lines.join(u'\n')));
    // The line after the sign-in line lists the created windows after the nine-character prefix
    // "created: ": 45 names, beginning in the fixed order Form23, Form1, DataModule1, Form42 and
    // ending with Form44.
    const QStringList created = lines.at(shown + 1).mid(9).split(u' ');
    QCOMPARE(created.size(), 45);
    QCOMPARE(created.mid(0, 4), (QStringList{QStringLiteral("Form23"), QStringLiteral("Form1"),
                                             QStringLiteral("DataModule1"), QStringLiteral("Form42")}));
    QCOMPARE(created.last(), QStringLiteral("Form44"));
    // The probe prints each box it would have shown, so no line may report an error box during the
    // start.
    for (const QString& line : lines)
        QVERIFY2(!line.startsWith(QStringLiteral("box error:")), qPrintable(line));
}

void TstCore::closingSignInEndsProgram()
{
    startProgram();
    BoxHook boxes;
    media::SoundHook sounds(true);
    Form23->show();
    sounds.played.clear();
    QVERIFY(!ui::Application::terminating());
    // BitBtn3 on the sign-in window hides it and leaves the application terminating, with no
    // question and no sound; nothing can run after it, which is why this slot is declared last.
    Form23->BitBtn3->click();
    QVERIFY(!Form23->isVisible());
    QVERIFY(ui::Application::terminating());
    // No question and no farewell sound on this road.
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(sounds.played.isEmpty());
}

QTEST_MAIN(TstCore)
#include "tst_shell.moc"
