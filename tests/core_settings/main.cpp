// Runs every test class; "tst_core_settings TstWipes [functions...]" runs one class.
#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

std::unique_ptr<QObject> makeTstInstitution();
std::unique_ptr<QObject> makeTstWipes();
std::unique_ptr<QObject> makeTstRestore();
std::unique_ptr<QObject> makeTstWindows();
std::unique_ptr<QObject> makeTstOutsideFiles();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({makeTstInstitution, makeTstWipes, makeTstRestore, makeTstWindows, makeTstOutsideFiles});
}
