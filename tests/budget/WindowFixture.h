#pragma once
// The budget windows over a started program (BudgetFixture.h): the estimates window, its two
// editors and the cover created as the program creates them, boxes scripted, sounds recorded,
// documents captured, and the user's gestures on grids and buttons.
#include "BudgetFixture.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QTemporaryDir>

class QRadioButton;

namespace ui {
class DBGrid;
}
namespace db {
class TableObject;
}

namespace budgetfx {

struct Windows
{
    explicit Windows(Program& program);
    ~Windows();

    // Shows the estimates window as the main window opens it; its activation runs.
    void open();
    // Closes it as its exit button does.
    void close();

    Program& p;
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds{true};
    report::DataSetRegistry registry;
    QTemporaryDir captures;
};

// The estimates window, its two editors and the cover, created as the program creates them, and
// taken down (hidden, then deleted).
void createEstimatesWindows();
void deleteEstimatesWindows();

// The view row of the row whose `key` column equals `value`, -1 when not shown.
int viewRow(db::TableObject& table, const QString& key, int value);
// A click on the grid's cell of that row and field, as the user clicks it.
void clickCell(ui::DBGrid* grid, int row, const QString& field);
// A click on a radio button, as the user clicks it (the focus moves to it first).
void clickRadio(QRadioButton* button);
// Typing any text, one character at a time, into a field.
void typeText(QWidget* field, const QString& text);
// Typing into the grid's current cell, then Enter.
void typeIntoCell(ui::DBGrid* grid, const QString& text);
// The expenditure view, section `section`, on chapter `chapter` and article `article`, the
// article grid focused (a click on the article's `field` cell).
void showArticle(int section, int chapter, int article, const QString& field = QStringLiteral("Nom_art"));

} // namespace budgetfx
