// The stock search window, its corrections and its documents, driven as the bursar drives them.
#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

#include "TstStockSearch.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstForm15); },
        [] { return std::unique_ptr<QObject>(new TstForm15Corrections); },
        [] { return std::unique_ptr<QObject>(new TstStockDocuments); },
        [] { return std::unique_ptr<QObject>(new TstStockSeries); },
    });
}
