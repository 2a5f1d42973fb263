// A year of decimal quantities through the stock windows, and a file of an earlier version.
#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

#include "TstStockYear.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstQuantityYear); },
        [] { return std::unique_ptr<QObject>(new TstEarlierQuantities); },
        [] { return std::unique_ptr<QObject>(new TstPrintedFigures); },
    });
}
