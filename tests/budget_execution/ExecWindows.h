#pragma once
// The execution window with its chart and register windows over a started program
// (BudgetFixture.h), boxes scripted, sounds recorded, documents captured.
#include "BudgetFixture.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QTemporaryDir>
#include <optional>

namespace execfx {

struct Windows
{
    explicit Windows(budgetfx::Program& program);
    ~Windows();

    // Shows the execution window as the main window opens it; its activation runs.
    void open();
    // The companion in front, then the execution window again, as the bursar clicks on them.
    void comeBack(QWidget* companion);

    budgetfx::Program& p;
    text::TodayOverride today{QDate(2026, 5, 20)};
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds{true};
    report::DataSetRegistry registry;
    QTemporaryDir captures;
};

// The last captured document.
const report::CapturedDocument& lastDocument();
// Every text item of the document whose object name is `name`, sheet by sheet.
QStringList texts(const report::Document& d, const QString& name);
// The first item of that name, or nullptr.
const report::Item* findItem(const report::Document& d, const QString& name);

} // namespace execfx
