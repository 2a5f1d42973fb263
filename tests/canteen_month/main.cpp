// Runs every test class of the canteen's month and year; "tst_canteen_month TstName" runs one class.
#include "TstMonth.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstCostPrice); },
        [] { return std::unique_ptr<QObject>(new TstMonthBook); },
        [] { return std::unique_ptr<QObject>(new TstSuppliers); },
        [] { return std::unique_ptr<QObject>(new TstTransfer); },
        [] { return std::unique_ptr<QObject>(new TstSheetsPrint); },
    });
}
