// Runs the retirement statement's test classes; "tst_retirement TstName" runs one.
#include "TstRetirement.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstStatement); },
        [] { return std::unique_ptr<QObject>(new TstForm25); },
    });
}
