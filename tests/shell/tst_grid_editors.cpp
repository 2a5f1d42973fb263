// Every grid of the program, opened as the user opens its window on a realistic school's year:
// a cell opened on its stored value, by Enter, F2 or a typed key, holds the value
// selected, so that what is typed replaces it (a typed key opening it holds that key alone), also
// while the window's own key steps run. In every grid whose cells the window lets the user type
// into: a key typed after Enter and Down opens the cell's editor wherever a click would; a value
// typed and closed with Yes to the closing question (the real box, answered by a click) is
// stored as Enter stores it, read back with SQL, and one that Enter or its field refuses keeps
// the window open with the typing. A click on a read-only tick column changes nothing. The
// windows are those of the creation order: a grid added anywhere is checked with no change here.
#include "Fixture.h"
#include "School.h"

#include "budget/Unit29.h"
#include "payroll/Unit2.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include "tests/common/ModalWindows.h"
#include "tests/common/RealBoxes.h"
#include "tests/common/Typing.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMap>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kQuestion = u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;

fixture::Program* program = nullptr;

// A row's value as the file holds it, read through its column's type.
QString storedText(const QString& table, const QString& field, qint64 key)
{
    const auto c = program->connect();
    db::TableReader r(*c, table, [key](const db::TableReader& row) { return row.key() == key; });
    return r.next() ? db::toText(r.value(field)) : u"(no row)"_s;
}

// Each case opens its window on the school's year, whatever window the walk opened before: the
// reconciliation's work table as the school leaves it. (The reconciliation window writes that
// table from the books as it comes up; the balance-update dates window, which shows it, keeps a
// typed date in its row until the row is left, as its rule goes, not on Enter: its cells are
// walked over rows by tst_domain_walk.)
void showOnTheSchoolsYear(const QString& name, QWidget* window)
{
    program->exec(u"Ledgora.mdb"_s, u"DELETE FROM \"Depense_T\""_s);
    if (DataModule1 && DataModule1->Depense_T->Active()) {
        DataModule1->Depense_T->Close();
        DataModule1->Depense_T->Open();
    }
    fixture::showAsOpened(name, window);
}

void clickCell(ui::DBGrid* grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

bool typeable(ui::DBGrid* grid, int row, int column)
{
    return grid->editing() && (grid->model()->flags(grid->model()->index(row, column)) & Qt::ItemIsEditable);
}

QPushButton* exitButton(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window && b->isVisible() && QString(b->text()).remove(u'&').trimmed() == u"خروج"_s)
            return b;
    return nullptr;
}

// The window's own steps before the cells to type show: the estimates window opens on the
// revenue, whose articles take no typing in place; the employee file shows the children of the
// employee chosen (the second one is married, with children).
void beginEntry(const QString& name)
{
    if (name == u"Form29"_s) {
        QTest::mouseClick(Form29->RadioButton5, Qt::LeftButton);
        QTest::mouseClick(Form29->RadioButton1, Qt::LeftButton);
    } else if (name == u"Form2"_s) {
        clickCell(Form2->DBGrid1, 1, 1);
    }
}

// The first cell of the first row that a click lets the user type into, if any.
struct TypedCell
{
    QPointer<ui::DBGrid> grid;
    int column = -1;
};

TypedCell firstTypedCell(QWidget* window, const QString& name)
{
    QList<ui::DBGrid*> grids = window->findChildren<ui::DBGrid*>();
    if (name == u"Form2"_s)
        grids = {Form2->DBGrid2}; // a click in the employees would choose another one
    for (ui::DBGrid* grid : grids) {
        if (!grid->isVisible() || !grid->table() || grid->model()->rowCount() == 0)
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            // Ticks and check boxes are clicked, never typed.
            if (grid->isColumnHidden(c) || grid->model()->index(0, c).data(Qt::CheckStateRole).isValid())
                continue;
            clickCell(grid, 0, c);
            if (typeable(grid, 0, c))
                return {grid, c};
        }
    }
    return {};
}

// Another value for the cell, of the kind its field holds.
QString anotherValue(ui::DBGrid* grid, int column, const QString& shown)
{
    const db::Field* f = grid->table()->FindField(grid->column(column).fieldName);
    const QString form = grid->column(column).dateFormat;
    if (!form.isEmpty()) {
        const QDate d = QDate::fromString(shown, form);
        return (d.isValid() ? d.addDays(1) : QDate(2025, 3, 15)).toString(form);
    }
    switch (f->DataType()) {
    case db::FieldType::Text:
    case db::FieldType::Memo: {
        QString text = shown + u"س"_s;
        return f->Size() > 0 && text.size() > f->Size() ? shown.left(f->Size() - 1) + u"س"_s : text;
    }
    default:
        return QString::number(std::floor(QString(shown).remove(u',').toDouble()) + 1, 'f', 0);
    }
}

bool numeric(ui::DBGrid* grid, int column)
{
    if (!grid->column(column).dateFormat.isEmpty())
        return false;
    const db::FieldType type = grid->table()->FindField(grid->column(column).fieldName)->DataType();
    return type != db::FieldType::Text && type != db::FieldType::Memo && type != db::FieldType::DateTime;
}

// A column of figures that may carry decimals: a quantity, a price, an amount.
bool decimalFigures(ui::DBGrid* grid, int column)
{
    if (!numeric(grid, column))
        return false;
    const db::FieldType type = grid->table()->FindField(grid->column(column).fieldName)->DataType();
    return type == db::FieldType::Double || type == db::FieldType::Currency ||
           type == db::FieldType::Quantity;
}

void typeText(const QString& text)
{
    testui::Keyboard().type(text);
}

// What the test left open is closed, what it typed dropped.
void putAway()
{
    ui::BoxHook boxes;
    for (int n = 0; n < 8; ++n)
        boxes.no();
    for (int round = 0; round < 2; ++round)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<ui::Form*>(w); f && f->isVisible())
                f->close();
}

} // namespace

class TstGridEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cellsOpenOnTheirValueSelected_data();
    void cellsOpenOnTheirValueSelected();
    void typedCellsOnEnterAndClosing_data();
    void typedCellsOnEnterAndClosing();
    void readOnlyTicksNeverChange_data();
    void readOnlyTicksNeverChange();
    void pastedAsTyped_data();
    void pastedAsTyped();

private:
    std::unique_ptr<fixture::AllWindows> windows;
    QStringList opened;   // windows whose cells were opened
    QStringList typedIn;  // windows whose cells were typed into and closed
    int ticksClicked = 0; // read-only tick cells clicked
    QStringList pastedInto; // grid columns a paste was tried in, as Window.Grid.Field
};

void TstGridEditors::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) {
        school::load(*p.connect());
        // A per-meal row of the month book in the month it opens on: its flat-rate tick is
        // read-only, clicked by the walk.
        QString days;
        for (int d = 1; d <= 31; ++d)
            days += u", "_s + (d <= 2 ? u"1"_s : u"0"_s);
        QString columns;
        for (int d = 1; d <= 31; ++d)
            columns += u", \""_s + QString::number(d) + u'"';
        p.exec(u"Ledgora.mdb"_s,
               u"INSERT INTO table_com1 (\"Date\", \"Nom_Prénom\", \"Num\", \"Fonction\", \"Montant\", \"Check\", "
               u"\"Mois\", \"Montant_G\", \"Vers\", \"Reste\""_s + columns + u") VALUES ('"_s +
                   text::today().toString(u"yyyy-MM-dd 00:00:00"_s) + u"', 'ضيف الإطعام', 0, 'مساعد تربوي', 400000, 0, "_s +
                   QString::number(text::today().month()) + u", 0, 0, 0"_s + days + u')');
    });
    program = &windows->program;
}

void TstGridEditors::cleanupTestCase()
{
    program = nullptr;
    windows.reset();
    QVERIFY2(ticksClicked > 0, "no read-only tick column reached");
    // The walks reach the grids typed in place: the employee's children, the estimates' articles,
    // the meals and the revenue sub-lines.
    for (const QString& name : {u"Form2"_s, u"Form29"_s, u"Form37"_s, u"Form38"_s})
        QVERIFY2(typedIn.contains(name), qPrintable(typedIn.join(u", "_s)));
    // The walk reaches editable cells (the month book's payments, on rows of their own month,
    // are typed over in its own tests).
    for (const QString& name : {u"Form2"_s, u"Form13"_s, u"Form37"_s, u"Form38"_s})
        QVERIFY2(opened.contains(name), qPrintable(opened.join(u", "_s)));
    // The paste walk reaches the cells pastes were lost in: the children's names, the stock
    // view's price and quantity (and those of the 31-12 stock), the month book's payment.
    for (const QString& cell : {u"Form2.DBGrid2.Nom_prénom_Enf"_s, u"Form15.DBGrid1.Prix"_s, u"Form15.DBGrid1.Quantite"_s,
                                u"Form36.DBGrid1.Vers"_s, u"Form37.DBGrid5.Montant"_s, u"Form38.DBGrid5.Montant"_s})
        QVERIFY2(pastedInto.contains(cell), qPrintable(cell + u" not in "_s + pastedInto.join(u", "_s)));
    qInfo().noquote() << pastedInto.size() << "grid columns pasted into";
}

void TstGridEditors::cellsOpenOnTheirValueSelected_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names =
        fixture::programWindowNames([](QWidget* w) { return !w->findChildren<ui::DBGrid*>().isEmpty(); });
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TstGridEditors::cellsOpenOnTheirValueSelected()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    showOnTheSchoolsYear(name, window);
    QVERIFY(QTest::qWaitForWindowActive(window));

    QStringList wrong;
    int checked = 0;
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>()) {
        db::TableObject* t = grid->table();
        if (!grid->isVisible() || !t || grid->model()->rowCount() == 0)
            continue;
        const bool editing = grid->editing();
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString field = grid->column(c).fieldName;
            // (A double click is left out: many windows answer it with a step of their own; the
            // grid's tests open cells by it.)
            for (const QString& how : {u"Enter"_s, u"F2"_s, u"typed key"_s}) {
                const int row = qMax(0, t->currentViewRow());
                grid->setEditing(true);
                const QModelIndex cell = grid->model()->index(row, c);
                if (!(grid->model()->flags(cell) & Qt::ItemIsEditable))
                    break;
                grid->setFocus();
                grid->setCurrentIndex(cell);
                const QString stored = cell.data(Qt::EditRole).toString();
                if (how == u"Enter"_s)
                    QTest::keyClick(grid, Qt::Key_Return);
                else if (how == u"F2"_s)
                    QTest::keyClick(grid, Qt::Key_F2);
                else
                    QTest::keyClick(grid, Qt::Key_7, Qt::NoModifier);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (grid->editorOpen() && editor && grid->isAncestorOf(editor)) {
                    ++checked;
                    const QString where = grid->objectName() + u'.' + field + u" by "_s + how + u": "_s;
                    if (how == u"typed key"_s) {
                        // A date cell's mask keeps its separators after the key.
                        const bool masked = !editor->inputMask().isEmpty();
                        if (masked ? !editor->text().startsWith(u'7') : editor->text() != u"7"_s)
                            wrong << where + u"holds "_s + editor->text() + u" (stored "_s + stored + u')';
                    } else if (!editor->text().isEmpty() && editor->selectedText() != editor->text()) {
                        wrong << where + u"\""_s + editor->selectedText() + u"\" of \""_s + editor->text() +
                                     u"\" selected"_s;
                    }
                }
                grid->discardEditor();
                if (t->Editing())
                    t->Cancel();
            }
        }
        grid->setEditing(editing);
    }
    window->close();
    if (checked > 0)
        opened << name;
    QVERIFY2(wrong.isEmpty(), qPrintable(name + u" ("_s + QString::number(checked) + u" cells): "_s +
                                         wrong.join(u"\n  "_s)));
}

void TstGridEditors::typedCellsOnEnterAndClosing_data()
{
    cellsOpenOnTheirValueSelected_data();
}

// The first cell of the window that a click lets the user type into: a value typed and Enter,
// then Down and a key: the editor opens where a click would have let it. The value typed again
// and the window closed by its exit button (or its close box), Yes clicked in the real box: the
// file holds what Enter stored, or, where Enter refused it, the window stays open with the
// typing (No then closes it, nothing stored). In a number cell, a text that is no number is
// refused on Yes the same way.
void TstGridEditors::typedCellsOnEnterAndClosing()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    bool cameUp = true;
    const auto open = [&] {
        ui::BoxHook boxes; // whatever the window says as it opens
        showOnTheSchoolsYear(name, window);
        if (!QTest::qWaitForWindowActive(window)) {
            cameUp = false;
            return TypedCell{};
        }
        beginEntry(name);
        return firstTypedCell(window, name);
    };
    const TypedCell found = open();
    QVERIFY2(cameUp, "the window did not come up");
    if (!found.grid)
        return; // no cell of this window takes typing as it opens
    ui::DBGrid* grid = found.grid;
    const int c = found.column;
    db::TableObject* t = grid->table();
    const QString table = t->TableName(), field = grid->column(c).fieldName;
    const QString where = grid->objectName() + u'.' + field + u": "_s;
    const bool number = numeric(grid, c);
    const int rows = grid->model()->rowCount();
    const bool belowTypeable = rows > 1 && (clickCell(grid, 1, c), typeable(grid, 1, c));
    clickCell(grid, 0, c);
    const qint64 key = t->currentKey();
    const QString original = storedText(table, field, key);
    const QString shown = grid->model()->index(0, c).data(Qt::EditRole).toString();
    const QString value = anotherValue(grid, c, shown);
    QVERIFY2(value != shown, qPrintable(where + value));

    testui::RealBoxes boxes;
    // Enter, then Down and a key.
    typeText(value);
    QVERIFY2(grid->editorOpen(), qPrintable(where + u"no editor for the typed key"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString byEnter = storedText(table, field, key);
    // Refused by its field (the typing waits in its editor) or by the window's rule.
    const bool enterRefused = grid->editorOpen() || byEnter == original;
    QVERIFY2(!grid->editorOpen() || byEnter == original, qPrintable(where + u"refused, yet stored"_s));
    if (enterRefused) {
        grid->discardEditor();
        if (t->Editing())
            t->Cancel();
    }
    if (rows > 1) {
        // (A window whose Enter moves on to its next box: back to the cell first.)
        if (!grid->hasFocus())
            clickCell(grid, 0, c);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QVERIFY2(grid->editorOpen() == belowTypeable,
                 qPrintable(where + u"a key after Down "_s + (belowTypeable ? u"opens no editor"_s : u"opens an editor"_s)));
        if (grid->editorOpen())
            QVERIFY2(grid->editorText().startsWith(u'7'), qPrintable(where + grid->editorText()));
        // QASREL_SCREENSHOTS=<folder> keeps the window as the key after Down left it, to look at.
        if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty())
            window->grab().save(dir + u'/' + name + u"-key-after-down.png"_s);
        grid->discardEditor();
        if (t->Editing())
            t->Cancel();
    }
    // Put back as it was, by Enter.
    if (byEnter != original) {
        clickCell(grid, 0, c);
        typeText(shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(storedText(table, field, key), original);
    }

    // Typed again and closed: Yes stores what Enter stored.
    QPushButton* exit = exitButton(window);
    const auto closeWindow = [&] {
        if (exit)
            QTest::mouseClick(exit, Qt::LeftButton);
        else
            window->close();
    };
    clickCell(grid, 0, c);
    QCOMPARE(t->currentKey(), key);
    typeText(value);
    QVERIFY2(grid->editorOpen(), qPrintable(where + u"no editor before closing"_s));
    boxes.clear();
    boxes.answer(u"&Oui"_s);
    closeWindow();
    QVERIFY2(!boxes.texts().isEmpty() && boxes.texts().first() == kQuestion, qPrintable(boxes.texts().join(u" | "_s)));
    QVERIFY(boxes.tookFocus);
    if (!enterRefused) {
        QVERIFY2(!window->isVisible(), qPrintable(where + boxes.texts().join(u" | "_s)));
        QCOMPARE(storedText(table, field, key), byEnter);
    } else {
        QVERIFY2(window->isVisible(), qPrintable(where + u"closed on a refused value"_s));
        QVERIFY(grid->editorOpen());
        QCOMPARE(grid->editorText(), value);
        QCOMPARE(storedText(table, field, key), original);
        boxes.clear();
        boxes.answer(u"&Non"_s);
        closeWindow();
        QCOMPARE(boxes.texts(), QStringList{kQuestion});
        QVERIFY(!window->isVisible());
        QCOMPARE(storedText(table, field, key), original);
    }
    typedIn << name;

    // A text that is no number, in a number cell: refused on Yes, the window kept with it.
    if (!number)
        return;
    const QString before = storedText(table, field, key);
    const TypedCell again = open();
    QVERIFY2(again.grid == grid && again.column == c, qPrintable(where + u"not found again"_s));
    clickCell(grid, 0, c);
    typeText(u"12x"_s);
    boxes.clear();
    boxes.answer(u"&Oui"_s);
    closeWindow();
    QVERIFY2(boxes.texts().size() == 2 && boxes.texts().first() == kQuestion, qPrintable(boxes.texts().join(u" | "_s)));
    QVERIFY2(window->isVisible(), qPrintable(where + u"closed on a refused value"_s));
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), u"12x"_s);
    boxes.clear();
    boxes.answer(u"&Non"_s);
    closeWindow();
    QVERIFY(!window->isVisible());
    QCOMPARE(storedText(table, field, key), before);
}

void TstGridEditors::readOnlyTicksNeverChange_data()
{
    cellsOpenOnTheirValueSelected_data();
}

// A click on each row of a read-only tick column that the grid itself would tick (the windows
// that tick by their own click rule decide there): the file keeps the tick as it was.
void TstGridEditors::readOnlyTicksNeverChange()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    showOnTheSchoolsYear(name, window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QStringList changed;
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>()) {
        db::TableObject* t = grid->table();
        if (!grid->isVisible() || !t || !grid->tickToggles)
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const ui::GridColumn& column = grid->column(c);
            const db::Field* f = t->FindField(column.fieldName);
            if (grid->isColumnHidden(c) || !column.readOnly || !f || f->DataType() != db::FieldType::Boolean ||
                column.fieldName.compare(u"check"_s, Qt::CaseInsensitive) != 0)
                continue;
            for (int row = 0; row < qMin(3, grid->model()->rowCount()); ++row) {
                t->MoveBy(row - t->currentViewRow());
                const qint64 key = t->currentKey();
                const QString before = storedText(t->TableName(), column.fieldName, key);
                clickCell(grid, row, c);
                ++ticksClicked;
                if (storedText(t->TableName(), column.fieldName, key) != before || t->Editing())
                    changed << grid->objectName() + u'.' + column.fieldName + u" row "_s + QString::number(row);
            }
        }
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u", "_s)));
}

namespace {

// The columns of a grid that a click lets the user type into, on the grid's first row.
QList<int> typedColumns(ui::DBGrid* grid)
{
    QList<int> out;
    if (!grid->isVisible() || !grid->table() || grid->model()->rowCount() == 0)
        return out;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->model()->index(0, c).data(Qt::CheckStateRole).isValid())
            continue;
        clickCell(grid, 0, c);
        if (typeable(grid, 0, c))
            out << c;
        grid->discardEditor();
    }
    return out;
}

// The windows' own steps that open their cells to typing besides those of the other walks: the
// stock view's articles (a price and a quantity are mended in place), the month book's payments.
void beginPasteEntry(const QString& name, QWidget* window)
{
    beginEntry(name);
    static const QMap<QString, QString> change = {{u"Form12"_s, u"ToolButton1"_s}, {u"Form36"_s, u"ToolButton11"_s}};
    if (change.contains(name))
        QTest::mouseClick(window->findChild<QAbstractButton*>(change[name]), Qt::LeftButton);
}

} // namespace

void TstGridEditors::pastedAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("view"); // a radio button the window shows its grid's rows by
    const QStringList names =
        fixture::programWindowNames([](QWidget* w) { return !w->findChildren<ui::DBGrid*>().isEmpty(); });
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name << QString();
    // The stock view's own views: the stock and the stock at 31-12 take a price and a quantity.
    QTest::newRow("Form15, stock") << u"Form15"_s << u"RadioButton1"_s;
    QTest::newRow("Form15, stock at 31-12") << u"Form15"_s << u"RadioButton4"_s;
}

// Every grid column a click lets the user type into, on a clicked cell not yet being typed: the
// text pasted by Ctrl+V and by Shift+Insert (also as copied from an Arabic document's table, with
// its direction marks and the cell's line end, which the editor leaves out) opens the cell's
// editor holding it, whole, as typing it would; Enter then stores what Enter stores for the same
// text typed (read back with SQL), or shows the same refusal and leaves the same stored value. A figure with
// three, four or five decimals is stored as typed or refused naming it as typed, never rounded first.
void TstGridEditors::pastedAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, view);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    const auto open = [&] {
        ui::BoxHook boxes; // whatever the window says as it opens
        showOnTheSchoolsYear(name, window);
        if (!QTest::qWaitForWindowActive(window))
            return false;
        if (!view.isEmpty()) {
            // The stock view: a view chosen, an article clicked, then its change button.
            QTest::mouseClick(window->findChild<QRadioButton*>(view), Qt::LeftButton);
            auto* articles = window->findChild<ui::DBGrid*>(u"DBGrid1"_s);
            clickCell(articles, 0, 0);
            // (Shown pressed from an earlier change, it is released first, as a person would.)
            auto* change = window->findChild<QAbstractButton*>(u"ToolButton6"_s);
            if (change->isChecked())
                QTest::mouseClick(change, Qt::LeftButton);
            clickCell(articles, 0, 0);
            QTest::mouseClick(change, Qt::LeftButton);
        }
        beginPasteEntry(name, window);
        return true;
    };
    QVERIFY2(open(), "the window did not come up");
    struct Column
    {
        QString grid;
        int column;
    };
    QList<Column> columns;
    QList<ui::DBGrid*> grids = window->findChildren<ui::DBGrid*>();
    if (name == u"Form2"_s)
        grids = {Form2->DBGrid2}; // a click in the employees chooses another one
    for (ui::DBGrid* grid : grids)
        for (int c : typedColumns(grid))
            columns << Column{grid->objectName(), c};
    putAway();

    QStringList wrong;
    for (const Column& col : columns) {
        QVERIFY(open());
        auto* grid = window->findChild<ui::DBGrid*>(col.grid);
        db::TableObject* t = grid->table();
        const int c = col.column;
        const QString table = t->TableName(), field = grid->column(c).fieldName;
        const QString where = name + u'.' + col.grid + u'.' + field + u": "_s;
        const bool masked = !grid->column(c).dateFormat.isEmpty();
        clickCell(grid, 0, c);
        const qint64 key = t->currentKey();
        const QString original = storedText(table, field, key);
        const QString shown = grid->model()->index(0, c).data(Qt::EditRole).toString();
        // Another value of the cell's kind; in a cell of decimal figures (a quantity, a price, an
        // amount) also with three, four and five decimals.
        QStringList values{anotherValue(grid, c, shown)};
        if (decimalFigures(grid, c))
            for (const QString& decimals : {u".125"_s, u".1255"_s, u".12555"_s})
                values << values.first() + decimals;
        putAway();
        for (const QString& value : values) {
            // What Enter makes of the text typed, then of it pasted by each road; each from the
            // window opened afresh on the stored row, put back by typing its value again.
            struct Outcome
            {
                QString stored;
                QStringList said;
            };
            const auto attempt = [&](const QString& road, Outcome& out) {
                if (!open())
                    return u"the window did not come up"_s;
                auto* g = window->findChild<ui::DBGrid*>(col.grid);
                clickCell(g, 0, c);
                if (!typeable(g, 0, c))
                    return u"the cell no longer takes typing"_s;
                if (g->table()->currentKey() != key)
                    return u"the first row is another one: "_s + QString::number(g->table()->currentKey());
                ui::BoxHook boxes;
                if (road.isEmpty()) {
                    typeText(masked ? QString(value).remove(u'-') : value);
                } else {
                    // (Copied from an Arabic document's table: its direction marks and the cell's
                    // line end around it.)
                    const bool copied = road.endsWith(u"copied"_s);
                    QApplication::clipboard()->setText(copied ? u"\u200F"_s + value + u"\u2069\r\n"_s
                                                              : value);
                    if (road.startsWith(u"Ctrl+V"_s))
                        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
                    else
                        QTest::keyClick(g, Qt::Key_Insert, Qt::ShiftModifier);
                    if (!g->editorOpen())
                        return road + u" opens no editor"_s;
                    if (g->editorText() != value)
                        return road + u" leaves "_s + g->editorText() + u" in the editor"_s;
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // A figure Enter neither stored nor refused is judged where the grid posts its row:
                // when the row is left for the next one, as a person leaves it.
                if (value != values.first() && storedText(table, field, key) == original &&
                    boxes.texts().isEmpty() && g->model()->rowCount() > 1)
                    clickCell(g, 1, c);
                out = {storedText(table, field, key), boxes.texts()};
                putAway();
                // Put back as it was.
                if (out.stored != original && open()) {
                    auto* again = window->findChild<ui::DBGrid*>(col.grid);
                    clickCell(again, 0, c);
                    typeText(masked ? QString(shown).remove(u'-') : shown);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    putAway();
                    if (storedText(table, field, key) != original)
                        return u"not put back: "_s + storedText(table, field, key);
                }
                return QString();
            };
            Outcome typed, pasted;
            if (const QString failed = attempt({}, typed); !failed.isEmpty()) {
                wrong << where + value + u" typed: "_s + failed;
                continue;
            }
            // A figure is stored as typed, or refused naming it as typed and the cell left as stored:
            // never rounded to what the column keeps first.
            if (value != values.first() && typed.stored != value &&
                (typed.stored != original ||
                 std::none_of(typed.said.begin(), typed.said.end(),
                              [&](const QString& s) { return s.contains(value); })))
                wrong << where + value + u" typed: stored "_s + typed.stored + u" ("_s +
                             typed.said.join(u" | "_s) + u')';
            for (const QString& road : {u"Ctrl+V"_s, u"Shift+Insert"_s, u"Ctrl+V, copied"_s}) {
                if (const QString failed = attempt(road, pasted); !failed.isEmpty()) {
                    wrong << where + value + u' ' + failed;
                    continue;
                }
                if (pasted.stored != typed.stored || pasted.said != typed.said)
                    wrong << where + value + u' ' + road + u" stored "_s + pasted.stored + u" ("_s +
                                 pasted.said.join(u" | "_s) + u"), typed stored "_s + typed.stored + u" ("_s +
                                 typed.said.join(u" | "_s) + u')';
            }
        }
        pastedInto << name + u'.' + col.grid + u'.' + field;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n  "_s)));
}

QTEST_MAIN(TstGridEditors)
#include "tst_grid_editors.moc"
