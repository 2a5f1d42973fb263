// Runs every test class of the budget execution; "tst_budget_execution TstRecompute" runs one.
#include "TstExecution.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstRecompute); },
        [] { return std::unique_ptr<QObject>(new TstFigures); },
        [] { return std::unique_ptr<QObject>(new TstChart); },
        [] { return std::unique_ptr<QObject>(new TstWindows); },
        [] { return std::unique_ptr<QObject>(new TstDocs); },
    });
}
