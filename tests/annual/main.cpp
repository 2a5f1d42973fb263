// Runs every test class of the annual accounts; "tst_annual TstForm12" runs one.
#include "TstAnnual.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstRules); },
        [] { return std::unique_ptr<QObject>(new TstForm12); },
        [] { return std::unique_ptr<QObject>(new TstAccounts); },
        [] { return std::unique_ptr<QObject>(new TstForm41); },
        [] { return std::unique_ptr<QObject>(new TstForm42); },
    });
}
