/*
 * Opens and drives the estimates windows in tests. Windows registers report data sets that wrap
 * the data module's table objects by name, shares that registry, starts report capture into
 * captures.path(), and creates the four estimate forms. The destructor undoes these steps in
 * reverse order. The free helpers locate a row in a table's view, click a grid cell by field name,
 * type into a cell's editor, and pick radio buttons so that showArticle can select a section,
 * chapter and article on Form29.
 */
#include "WindowFixture.h"

#include "budget/Unit29.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"
#include "budget/Unit39.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/report/TableObjectDataSet.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace budgetfx {

Windows::Windows(Program& program) : p(program)
{
    // Unknown table names yield a null data set rather than a wrapper.
    report::buildStandardWrappers(registry, [this](const QString& name) -> std::unique_ptr<report::DataSet> {
        db::TableObject* t = p.dm().tableObject(name);
        return t ? std::make_unique<report::TableObjectDataSet>(*t) : nullptr;
    });
    report::DataSetRegistry::setShared(&registry);
    report::Capture::enable(captures.path());
    createEstimatesWindows();
}

void createEstimatesWindows()
{
    // Both mode flags are reset before any form is constructed, so each Windows starts from the
    // same modes.
    MealsSubArticlesMode = false;
    RevenueSubLinesMode = false;
    Form29 = new TForm29;
    Form37 = new TForm37;
    Form38 = new TForm38;
    Form39 = new TForm39;
}

void deleteEstimatesWindows()
{
    // All four forms are hidden before any is deleted. The pointers are then nulled so that
    // createEstimatesWindows can build a fresh set.
    for (ui::Form* f : std::initializer_list<ui::Form*>{Form37, Form38, Form39, Form29})
        f->hide();
    delete Form39;
    delete Form38;
    delete Form37;
    delete Form29;
    Form29 = nullptr;
    Form37 = nullptr;
    Form38 = nullptr;
    Form39 = nullptr;
}

Windows::~Windows()
{
    // The forms go first, while the shared registry and capture they may use are still in place.
    deleteEstimatesWindows();
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
}

void Windows::open()
{
    Form29->show();
    // Waits until Form29 is the active window, so later clicks and keys reach it.
    QVERIFY(QTest::qWaitForWindowActive(Form29));
}

void Windows::close()
{
    Form29->BitBtn4->click();
}

int viewRow(db::TableObject& table, const QString& key, int value)
{
    // A linear scan over the visible rows. It returns −1 when no row holds the value, which
    // clickCell then rejects.
    const int field = table.FieldByName(key)->Index();
    for (int r = 0; r < table.viewCount(); ++r)
        if (db::toInteger(table.valueAt(r, field)) == value)
            return r;
    return -1;
}

void clickCell(ui::DBGrid* grid, int row, const QString& field)
{
    int column = -1;
    // Field names match case-insensitively. If several columns match, the last one wins.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    QVERIFY2(column >= 0 && row >= 0, qPrintable(field));
    const QModelIndex index = grid->model()->index(row, column);
    // Scrolls first, so that visualRect gives an on-screen point for the click.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void typeText(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        // Sends only key presses with the character as text, straight to the widget. No release
        // events are sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
}

void typeIntoCell(ui::DBGrid* grid, const QString& text)
{
    // The first character, as Latin-1, opens the cell editor. selectAll then lets the full text,
    // including that character, replace whatever the editor holds, and Return commits it.
    QTest::keyClick(grid, text.front().toLatin1());
    QWidget* editor = grid->window()->focusWidget();
    QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));
    auto* line = qobject_cast<QLineEdit*>(editor);
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

void clickRadio(QRadioButton* button)
{
    // Clicks 8 pixels in from the right edge, at mid-height, and requires the button to end up
    // checked.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 8, button->height() / 2));
    QVERIFY(button->isChecked());
}

void showArticle(int section, int chapter, int article, const QString& field)
{
    TForm29& f = *Form29;
    // RadioButton5 comes first. section is 1, 2 or 3 and selects RadioButton1 to 3. Then the
    // chapter's row is clicked in DBGrid2, then the article's cell in DBGrid1.
    clickRadio(f.RadioButton5);
    QRadioButton* sections[] = {f.RadioButton1, f.RadioButton2, f.RadioButton3};
    clickRadio(sections[section - 1]);
    TDataModule1& dm = *DataModule1;
    clickCell(f.DBGrid2, viewRow(*dm.chapitre, u"N°"_s, chapter), u"N°_chap"_s);
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, article), field);
}

} // namespace budgetfx
