// Runs every test class of the budget; "tst_budget TstSeed" runs one.
#include "TstBudget.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstSeed); },
        [] { return std::unique_ptr<QObject>(new TstRules); },
        [] { return std::unique_ptr<QObject>(new TstForm29); },
        [] { return std::unique_ptr<QObject>(new TstEditors); },
        [] { return std::unique_ptr<QObject>(new TstDocuments); },
    });
}
