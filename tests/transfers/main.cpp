// Runs every test class of the credit transfers; "tst_transfers TstTransferEngine" runs one.
#include "TstTransfers.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstTransferEngine); },
        [] { return std::unique_ptr<QObject>(new TstTransferWindows); },
        [] { return std::unique_ptr<QObject>(new TstTransferCredit); },
        [] { return std::unique_ptr<QObject>(new TstTransferUnfinished); },
        [] { return std::unique_ptr<QObject>(new TstTransferDecision); },
    });
}
