// Runs every test class; "tst_employees TstEmployeeFile [functions...]" runs one class.
#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

std::unique_ptr<QObject> makeTstEmployeeRules();
std::unique_ptr<QObject> makeTstEmployeeFile();
std::unique_ptr<QObject> makeTstFamily();
std::unique_ptr<QObject> makeTstEmployeePerson();
std::unique_ptr<QObject> makeTstBirthDate();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({makeTstEmployeeRules, makeTstEmployeeFile, makeTstFamily, makeTstEmployeePerson,
                                makeTstBirthDate});
}
