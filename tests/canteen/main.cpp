// Runs every test class of the canteen day; "tst_canteen TstName" runs one class.
#include "TstCanteen.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstCanteenRules); },
        [] { return std::unique_ptr<QObject>(new TstDailySheet); },
        [] { return std::unique_ptr<QObject>(new TstSaveDay); },
        [] { return std::unique_ptr<QObject>(new TstForm16); },
        [] { return std::unique_ptr<QObject>(new TstForm16Day); },
        [] { return std::unique_ptr<QObject>(new TstForm16Tariffs); },
        [] { return std::unique_ptr<QObject>(new TstForm16Print); },
        [] { return std::unique_ptr<QObject>(new TstCanteenSeries); },
    });
}
