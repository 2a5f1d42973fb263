// Every grid of the program, opened as the user opens its window on a realistic school's year:
// a cell opened on its stored value, by Enter, F2 or a typed key, holds the value
// selected, so that what is typed replaces it (a typed key opening it holds that key alone), also
// while the window's own key steps run. The windows are those of the creation order: a grid added
// anywhere is checked with no change here.
#include "Fixture.h"
#include "School.h"

#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"

#include "tests/common/ModalWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

class TstGridEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cellsOpenOnTheirValueSelected_data();
    void cellsOpenOnTheirValueSelected();

private:
    std::unique_ptr<fixture::AllWindows> windows;
    QStringList opened; // windows whose cells were opened
};

void TstGridEditors::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) { school::load(*p.connect()); });
}

void TstGridEditors::cleanupTestCase()
{
    windows.reset();
    // The walk reaches editable cells (the month book's payments, on rows of their own month,
    // are typed over in its own tests).
    for (const QString& name : {u"Form2"_s, u"Form13"_s, u"Form37"_s, u"Form38"_s})
        QVERIFY2(opened.contains(name), qPrintable(opened.join(u", "_s)));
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
    fixture::showAsOpened(name, window);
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

QTEST_MAIN(TstGridEditors)
#include "tst_grid_editors.moc"
