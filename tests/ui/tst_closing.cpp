// Closing a window with an entry typed and not saved: the window layer asks, for every window,
// whether to save it (through the window's own save), drop it or stay with it.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Domain.h"
#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/text/Error.h"
#include "tests/common/RealBoxes.h"
#include "tests/common/Typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using ui::BoxHook;
using namespace Qt::StringLiterals;

namespace {

const QString kUnsaved = u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;

// A table of names on a fresh database, its table object and data source.
struct Names
{
    QTemporaryDir dir;
    db::Connection conn;
    db::TableObject table;
    db::DataSource source;
    db::TableDef def;

    Names()
    {
        def.name = u"Noms"_s;
        def.hiddenKey = true;
        db::FieldDef nom;
        nom.name = u"Nom"_s;
        nom.type = db::FieldType::Text;
        nom.size = 30;
        // A rate of 0 to 100, refused outside.
        db::FieldDef rate;
        rate.name = u"Taux"_s;
        rate.type = db::FieldType::Int32;
        rate.domain.kind = db::Domain::Kind::Number;
        rate.domain.least = text::Currency::fromUnits(0);
        rate.domain.most = text::Currency::fromUnits(100);
        rate.domain.label = u"النسبة"_s;
        def.fields = {nom, rate};
        conn.open(dir.filePath(u"Ledgora.mdb"_s), u"k3y"_s, db::Connection::Mode::Create);
        for (const QString& sql : db::createTableSql(def))
            conn.exec(sql);
        db::Statement st(conn, u"INSERT INTO \"Noms\" (\"Nom\") VALUES (?)"_s);
        st.bindAll({u"سعدي"_s});
        st.exec();
        table.setConnection(&conn);
        table.setTableDef(def);
        table.Open();
        source.setDataSet(&table);
    }

    QStringList stored()
    {
        QStringList out;
        db::Statement st(conn, u"SELECT \"Nom\" FROM \"Noms\" ORDER BY 1"_s);
        while (st.step())
            out << st.textValue(0);
        return out;
    }
};

// A window with a box bound to the names, a grid over them, a box of its own and its exit
// button, which closes it as every exit button does.
struct Window : ui::Form
{
    ui::DBEdit* bound;
    ui::DBGrid* grid;
    QLineEdit* own;
    QComboBox* choice;
    QPushButton* exit;
    QStringList savedOwn;   // what the window's own save stored
    bool refuseSave = false;
    int closeQueries = 0;

    explicit Window(Names& n)
    {
        auto* layout = new QVBoxLayout(this);
        bound = new ui::DBEdit(this);
        grid = new ui::DBGrid(this);
        own = new QLineEdit(this);
        choice = new QComboBox(this);
        choice->addItems({u"أ"_s, u"ب"_s});
        exit = new QPushButton(u"خروج"_s, this);
        for (QWidget* w : std::initializer_list<QWidget*>{bound, grid, own, choice, exit})
            layout->addWidget(w);
        resize(400, 320);
        bound->setDataSource(&n.source);
        bound->setDataField(u"Nom"_s);
        grid->setDataSource(&n.source);
        grid->addColumn(u"Nom"_s, u"الاسم"_s, 120);
        grid->setEditing(true);
        ui::on(exit, &QPushButton::clicked, this, [this] { close(); });
    }
    // The window's own boxes and their save, as a window with unbound boxes declares them.
    void withOwnBoxes()
    {
        setEntryBoxes({own, choice});
        setEntrySave([this] {
            if (refuseSave) {
                ui::showWarning(u"يجب ملأ الخانات"_s);
                return false;
            }
            savedOwn = {own->text(), choice->currentText()};
            return true;
        });
    }
    bool FormCloseQuery() override
    {
        ++closeQueries;
        return true;
    }
    using ui::Form::startEntry;
};

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QVERIFY(box->hasFocus());
    testui::Keyboard().type(text);
}

} // namespace

class TstClosing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedEntryAskedOnClosing_data();
    void typedEntryAskedOnClosing();
    void nothingTypedNoQuestion_data();
    void nothingTypedNoQuestion();
    void refusedSaveKeepsTheWindowOpen();
    void cellNeedingEnterSavedByTheWindowsEnter();
    void yesOfTheShownBoxStoresTheTypedCell_data();
    void yesOfTheShownBoxStoresTheTypedCell();
    void typingRefusedByTheWindowsRuleWaitsInItsCell_data();
    void typingRefusedByTheWindowsRuleWaitsInItsCell();
    void failingCheckKeepsTheWindowOpen();
    void refusedBoxTypingAskedOnClosing_data();
    void refusedBoxTypingAskedOnClosing();
    void companionsCloseWithTheirOpener();
};

void TstClosing::typedEntryAskedOnClosing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("answer");
    for (const QString& entry : {u"bound box"_s, u"grid cell"_s, u"own box"_s, u"own list"_s})
        for (const QString& closing : {u"exit"_s, u"close box"_s})
            for (const QString& answer : {u"yes"_s, u"no"_s, u"cancel"_s})
                QTest::newRow(qPrintable(entry + u", "_s + closing + u", "_s + answer)) << entry << closing << answer;
}

// Typed through the controls, then closed by the exit button or the title bar's close box:
// one question; Yes saves through the window's save (posted row, the window's own save for its
// boxes), No drops, Cancel stays open with the typing.
void TstClosing::typedEntryAskedOnClosing()
{
    QFETCH(QString, entry);
    QFETCH(QString, closing);
    QFETCH(QString, answer);
    Names n;
    BoxHook boxes;
    Window w(n);
    const bool own = entry.startsWith(u"own"_s);
    if (own)
        w.withOwnBoxes();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QString typed;
    if (entry == u"bound box"_s) {
        typeInto(w.bound, u"مراد"_s);
        typed = w.bound->text();
    } else if (entry == u"grid cell"_s) {
        w.grid->setFocus();
        w.grid->setSelectedField(u"Nom"_s);
        testui::Keyboard().type(u"مراد"_s);
        QVERIFY(w.grid->editorOpen());
        typed = w.grid->findChild<QLineEdit*>()->text();
    } else if (entry == u"own box"_s) {
        typeInto(w.own, u"مراد"_s);
        typed = w.own->text();
    } else {
        w.choice->setFocus();
        testui::Keyboard().press(Qt::Key_Down);
        typed = w.choice->currentText();
        QCOMPARE(typed, u"ب"_s);
    }

    if (answer == u"yes"_s)
        boxes.yes();
    else if (answer == u"no"_s)
        boxes.no();
    else
        boxes.cancel();
    if (closing == u"exit"_s)
        QTest::mouseClick(w.exit, Qt::LeftButton);
    else
        w.close();

    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QCOMPARE(boxes.pending(), 0);
    const bool stays = answer == u"cancel"_s;
    QCOMPARE(w.isVisible(), stays);
    QCOMPARE(w.closeQueries, stays ? 0 : 1);
    if (own) {
        const QStringList saved = entry == u"own box"_s ? QStringList{typed, u"أ"_s} : QStringList{QString(), typed};
        QCOMPARE(w.savedOwn, answer == u"yes"_s ? saved : QStringList());
        QCOMPARE(n.stored(), QStringList{u"سعدي"_s});
    } else {
        QCOMPARE(n.stored(), QStringList{answer == u"yes"_s ? typed : u"سعدي"_s});
        if (!stays)
            QCOMPARE(n.table.State(), db::TableObject::DataSetState::Browse);
    }
    if (!stays)
        return;
    // Still there as typed; closed again, it is asked about again.
    if (entry == u"bound box"_s)
        QCOMPARE(w.bound->text(), typed);
    else if (entry == u"grid cell"_s)
        QCOMPARE(w.grid->editorOpen() ? w.grid->findChild<QLineEdit*>()->text() : QString(), typed);
    else if (entry == u"own box"_s)
        QCOMPARE(w.own->text(), typed);
    else
        QCOMPARE(w.choice->currentText(), typed);
    boxes.clear();
    boxes.no();
    w.close();
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QVERIFY(!w.isVisible());
    QCOMPARE(n.stored(), QStringList{u"سعدي"_s});
}

void TstClosing::nothingTypedNoQuestion_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("nothing touched") << u"nothing"_s;
    QTest::newRow("a row begun by the program") << u"program row"_s;
    QTest::newRow("own boxes filled by the program") << u"program boxes"_s;
    QTest::newRow("typed, then put back as it was") << u"typed back"_s;
    QTest::newRow("a cell opened, nothing typed") << u"cell opened"_s;
    QTest::newRow("own box typed, then saved by the window") << u"saved"_s;
}

// What the user did not type, or typed and saved or put back, is no entry: no question.
void TstClosing::nothingTypedNoQuestion()
{
    QFETCH(QString, what);
    Names n;
    BoxHook boxes;
    Window w(n);
    w.withOwnBoxes();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (what == u"program row"_s) {
        n.table.Append();
        n.table.FieldByName(u"Nom"_s)->setAsString(u"افتراضي"_s);
    } else if (what == u"program boxes"_s) {
        // A record shown in the window's boxes starts its entry again.
        w.own->setText(u"سجل"_s);
        w.choice->setCurrentIndex(1);
        w.startEntry();
    } else if (what == u"typed back"_s) {
        typeInto(w.own, u"x"_s);
        testui::Keyboard().press(Qt::Key_Backspace);
    } else if (what == u"cell opened"_s) {
        w.grid->setFocus();
        w.grid->setSelectedField(u"Nom"_s);
        w.grid->editCurrentCell();
        QVERIFY(w.grid->editorOpen());
    } else if (what == u"saved"_s) {
        typeInto(w.own, u"مراد"_s);
        w.startEntry(); // as the window's save button does once it saved
    }
    QTest::mouseClick(w.exit, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!w.isVisible());
    QCOMPARE(n.stored(), QStringList{u"سعدي"_s});
}

// Yes with a save that its rules refuse: the refusal is shown and the window stays open with
// the typing; nothing is stored.
void TstClosing::refusedSaveKeepsTheWindowOpen()
{
    Names n;
    BoxHook boxes;
    Window w(n);
    w.withOwnBoxes();
    w.refuseSave = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeInto(w.own, u"مراد"_s);
    boxes.yes();
    QTest::mouseClick(w.exit, Qt::LeftButton);
    QCOMPARE(boxes.texts(), (QStringList{kUnsaved, u"يجب ملأ الخانات"_s}));
    QVERIFY(w.isVisible());
    QCOMPARE(w.closeQueries, 0);
    QCOMPARE(w.own->text(), u"مراد"_s);
    QCOMPARE(w.savedOwn, QStringList());
    // Mended, the next Yes saves and closes.
    w.refuseSave = false;
    boxes.clear();
    boxes.yes();
    w.close();
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QVERIFY(!w.isVisible());
    QCOMPARE(w.savedOwn, (QStringList{u"مراد"_s, u"أ"_s}));
}

// A grid whose typed values need Enter (the window's key rule stores and posts the row): Yes
// confirms the cell as Enter does, so the row goes through the window's rule.
void TstClosing::cellNeedingEnterSavedByTheWindowsEnter()
{
    Names n;
    BoxHook boxes;
    Window w(n);
    w.grid->confirmWithEnter = true;
    int rulesRun = 0;
    ui::on(w.grid, &ui::DBGrid::KeyDown, &w, [&](QKeyEvent* key) {
        if (key->key() != Qt::Key_Return)
            return;
        ++rulesRun;
        db::Field* f = n.table.FieldByName(u"Nom"_s);
        f->setAsString(f->AsString() + u" (مراجع)"_s);
        n.table.Post();
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.grid->setFocus();
    w.grid->setSelectedField(u"Nom"_s);
    testui::Keyboard().type(u"مراد"_s);
    QVERIFY(w.grid->editorOpen());
    const QString typed = w.grid->findChild<QLineEdit*>()->text();
    boxes.yes();
    QTest::mouseClick(w.exit, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QVERIFY(!w.isVisible());
    QCOMPARE(rulesRun, 1);
    QCOMPARE(n.stored(), QStringList{typed + u" (مراجع)"_s});
}

void TstClosing::yesOfTheShownBoxStoresTheTypedCell_data()
{
    QTest::addColumn<bool>("needsEnter");
    QTest::addColumn<QString>("closing");
    for (bool needsEnter : {false, true})
        for (const QString& closing : {u"exit"_s, u"close box"_s})
            QTest::newRow(qPrintable((needsEnter ? u"value stored by Enter, "_s : u"plain cell, "_s) + closing))
                << needsEnter << closing;
}

// The closing question shown as the real box, in its own loop: it takes the focus from the cell
// being typed, and its Yes, clicked, stores what Enter stores (through the window's Enter rule
// where the grid needs Enter).
void TstClosing::yesOfTheShownBoxStoresTheTypedCell()
{
    QFETCH(bool, needsEnter);
    QFETCH(QString, closing);
    Names n;
    Window w(n);
    w.grid->confirmWithEnter = needsEnter;
    int rulesRun = 0;
    ui::on(w.grid, &ui::DBGrid::KeyDown, &w, [&](QKeyEvent* key) {
        if (key->key() != Qt::Key_Return)
            return;
        ++rulesRun;
        n.table.Post();
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.grid->setFocus();
    w.grid->setSelectedField(u"Nom"_s);
    testui::Keyboard().type(u"مراد"_s);
    QVERIFY(w.grid->editorOpen());
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && w.grid->isAncestorOf(editor));
    const QString typed = w.grid->editorText();

    testui::RealBoxes boxes;
    boxes.answer(u"&Oui"_s);
    if (closing == u"exit"_s)
        QTest::mouseClick(w.exit, Qt::LeftButton);
    else
        w.close();
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QCOMPARE(boxes.focusBefore.data(), editor);
    QVERIFY(boxes.tookFocus);
    QVERIFY(!w.isVisible());
    QCOMPARE(rulesRun, 1);
    QCOMPARE(n.stored(), QStringList{typed});
    QCOMPARE(n.table.State(), db::TableObject::DataSetState::Browse);
}

void TstClosing::typingRefusedByTheWindowsRuleWaitsInItsCell_data()
{
    QTest::addColumn<bool>("raises");
    QTest::newRow("the rule's own message") << false;
    QTest::newRow("an error in the rule") << true;
}

// A name the window's Enter rule refuses (a digit in it): Enter shows the refusal. Typed again
// and closed, Yes to the closing question (the real box) shows it again and the window stays
// open with the typing in its cell, nothing stored. Mended, Enter stores it; No drops it.
void TstClosing::typingRefusedByTheWindowsRuleWaitsInItsCell()
{
    QFETCH(bool, raises);
    const QString refusal = u"لا يقبل الإسم أرقاما"_s;
    Names n;
    Window w(n);
    w.grid->confirmWithEnter = true;
    ui::on(w.grid, &ui::DBGrid::KeyDown, &w, [&](QKeyEvent* key) {
        if (key->key() != Qt::Key_Return)
            return;
        if (n.table.FieldByName(u"Nom"_s)->AsString().contains(QRegularExpression(u"[0-9]"_s))) {
            n.table.Cancel();
            if (raises)
                throw text::Error(refusal);
            ui::showMessage(refusal);
            w.grid->refuseTyped();
            return;
        }
        n.table.Post();
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.grid->setFocus();
    w.grid->setSelectedField(u"Nom"_s);
    testui::Keyboard keys;
    keys.type(u"مراد2"_s);
    const QString typed = w.grid->editorText();

    testui::RealBoxes boxes;
    // (Sent to the cell's editor: the key's release comes once the box has closed.)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList{refusal});
    QCOMPARE(n.stored(), QStringList{u"سعدي"_s});
    // The typing waits in its cell, selected, on its row, the row as stored.
    QVERIFY(w.grid->editorOpen());
    QCOMPARE(w.grid->editorText(), typed);
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(n.table.State(), db::TableObject::DataSetState::Browse);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.grid->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(), typed);
    boxes.clear();
    boxes.answer(u"&Oui"_s);
    QTest::mouseClick(w.exit, Qt::LeftButton);
    QCOMPARE(boxes.texts(), (QStringList{kUnsaved, refusal}));
    QVERIFY(w.isVisible());
    QCOMPARE(w.closeQueries, 0);
    QVERIFY(w.grid->editorOpen());
    QCOMPARE(w.grid->editorText(), typed);
    QCOMPARE(n.stored(), QStringList{u"سعدي"_s});

    // Back in the window, the typing has the focus: mended (the digit taken away), Enter stores it.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.grid->isAncestorOf(QApplication::focusWidget()));
    keys.press(Qt::Key_End);
    keys.press(Qt::Key_Backspace);
    keys.press(Qt::Key_Return);
    QCOMPARE(n.stored(), QStringList{u"مراد"_s});
    QVERIFY(!w.grid->editorOpen());

    // Typed and refused again, then dropped by No.
    boxes.clear();
    keys.type(u"سليم3"_s);
    boxes.answer(u"&Non"_s);
    w.close();
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QVERIFY(!w.isVisible());
    QCOMPARE(n.stored(), QStringList{u"مراد"_s});
    QCOMPARE(boxes.unscripted(), 0);
}

// A window whose check of its entry fails: the error is shown and the window stays open, with
// what it holds; nothing is asked.
void TstClosing::failingCheckKeepsTheWindowOpen()
{
    struct Failing : Window
    {
        using Window::Window;
        bool failing = true;
        bool EntryUnsaved() override
        {
            if (failing)
                throw text::Error(u"تعذرت قراءة الجدول"_s);
            return Window::EntryUnsaved();
        }
    };
    Names n;
    BoxHook boxes;
    Failing w(n);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeInto(w.bound, u"مراد"_s);
    const QString typed = w.bound->text();
    QTest::mouseClick(w.exit, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{u"تعذرت قراءة الجدول"_s});
    QVERIFY(w.isVisible());
    QCOMPARE(w.closeQueries, 0);
    QCOMPARE(w.bound->text(), typed);
    // Once the check works, the entry is asked about as usual.
    w.failing = false;
    boxes.clear();
    boxes.no();
    w.close();
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QVERIFY(!w.isVisible());
    QCOMPARE(n.stored(), QStringList{u"سعدي"_s});
}

void TstClosing::refusedBoxTypingAskedOnClosing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Oui") << u"&Oui"_s;
    QTest::newRow("Non") << u"&Non"_s;
}

// A rate typed outside what its field takes, never taken by the field, and the window closed
// (its close steps leave the box): the closing question comes first. Yes meets the refusal and
// keeps the window open with the typing in its box, selected, the focus in it; No drops it and
// closes, no refusal shown. Nothing is stored either way.
void TstClosing::refusedBoxTypingAskedOnClosing()
{
    QFETCH(QString, answer);
    Names n;
    Window w(n);
    auto* rate = new ui::DBEdit(&w);
    w.layout()->addWidget(rate);
    rate->setDataSource(&n.source);
    rate->setDataField(u"Taux"_s);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    n.table.Edit();
    typeInto(rate, u"-19"_s);
    QCOMPARE(rate->text(), u"-19"_s);
    testui::RealBoxes boxes;
    boxes.answer(answer);
    QTest::mouseClick(w.exit, Qt::LeftButton);
    QVERIFY(!boxes.texts().isEmpty());
    QCOMPARE(boxes.texts().first(), kUnsaved);
    if (answer == u"&Oui"_s) {
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().at(1).contains(u"-19"_s), qPrintable(boxes.texts().at(1)));
        QVERIFY(w.isVisible());
        QCOMPARE(rate->text(), u"-19"_s);
        // The window manager gives the window back its activation once the box has gone.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(rate->hasFocus());
        QCOMPARE(rate->selectedText(), u"-19"_s);
        boxes.clear();
        boxes.answer(u"&Non"_s);
        w.close();
        QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    } else {
        QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    }
    QVERIFY(!w.isVisible());
    QCOMPARE(n.stored(), QStringList{u"سعدي"_s});
    db::Statement st(n.conn, u"SELECT COUNT(*) FROM \"Noms\" WHERE \"Taux\" IS NOT NULL"_s);
    QVERIFY(st.step());
    QCOMPARE(st.textValue(0), u"0"_s);
}

// A companion shown beside its opener closes with it, asking about its own entry first; kept
// open by its user (Annuler), it keeps the opener open too. An opener hidden without closing
// (the sign-in window once the main window shows) keeps its companion open.
void TstClosing::companionsCloseWithTheirOpener()
{
    Names n, m;
    Window opener(n), companion(m);
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    companion.showBeside(&opener);
    QVERIFY(companion.isVisible());
    opener.close();
    QVERIFY(!opener.isVisible());
    QVERIFY(!companion.isVisible());

    // An entry in the companion: Annuler keeps both, Non closes both.
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    companion.showBeside(&opener);
    companion.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&companion));
    typeInto(companion.bound, u"مراد"_s);
    {
        BoxHook boxes;
        boxes.cancel();
        opener.close();
        QCOMPARE(boxes.texts(), QStringList{kUnsaved});
        QVERIFY(opener.isVisible());
        QVERIFY(companion.isVisible());
        boxes.clear();
        boxes.no();
        QTest::mouseClick(opener.exit, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    }
    QVERIFY(!opener.isVisible());
    QVERIFY(!companion.isVisible());
    QCOMPARE(m.stored(), QStringList{u"سعدي"_s});

    // Hidden, not closed: the companion stays.
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    companion.showBeside(&opener);
    opener.hide();
    QVERIFY(companion.isVisible());
    opener.show();
    opener.close();
    QVERIFY(companion.isVisible());
    companion.close();
}

int runClosingTests(int argc, char** argv)
{
    TstClosing tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_closing.moc"
