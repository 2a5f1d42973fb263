#pragma once
// The transfer windows over a started program with amounts: the chooser and both transfer
// windows created as the program creates them (registered by name), the institution named,
// boxes scripted, sounds recorded, documents captured, and the user's gestures.
#include "TransferFixture.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/ui/Boxes.h"

#include <QTemporaryDir>

class QLabel;
class QWidget;
namespace ui {
class DBGrid;
}
namespace db {
class DataSource;
class TableObject;
}

namespace transferfx {

// The window made beside the transfer windows: none (the execution window's article grid by a
// stand-in), the execution window itself (Form34), or the estimates window with its editors.
enum class Beside { Nothing, Execution, Estimates };

struct TransferWindows
{
    explicit TransferWindows(Beside beside = Beside::Nothing);
    ~TransferWindows();

    budgetfx::Program p;
    ui::BoxHook boxes;
    media::SoundHook sounds{true};
    report::DataSetRegistry registry;
    QTemporaryDir captures;
    // The execution window's article grid, as the registry sees it (the stand-in): its last source.
    db::DataSource* executionGrid = nullptr;
    Beside companion = Beside::Nothing;
};

// The view row of the row whose `key` column equals `value` (-1 when not shown).
int viewRow(db::TableObject& table, const QString& key, const QVariant& value);
void clickCell(ui::DBGrid* grid, int row, const QString& field);
// Types into the open cell editor, then Enter.
void typeIntoEditor(ui::DBGrid* grid, const QString& text);
// Types into the open cell editor, no Enter.
void typeOnly(ui::DBGrid* grid, const QString& text);
void doubleClickCell(ui::DBGrid* grid, int row, const QString& field);
// The pending amount as the window shows it.
Currency shownPending(const QLabel* panel);
// Enabled states of the named controls, "name=on" / "name=off", in the order given.
QStringList states(QWidget* window, const QStringList& names);

} // namespace transferfx
