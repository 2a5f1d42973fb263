// Runs every test class; "tst_coredata TstStartup [functions...]" runs one class.
#include "tests/common/TestMain.h"

#include <QCoreApplication>

// Each factory returns a new instance of one test class. main hands all five of them to
// runClasses, together with the command-line arguments that the QCoreApplication was given.
std::unique_ptr<QObject> makeTstPasswords();
std::unique_ptr<QObject> makeTstBuilder();
std::unique_ptr<QObject> makeTstStartup();
std::unique_ptr<QObject> makeTstCalcFields();
std::unique_ptr<QObject> makeTstSettingsFile();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return testmain::runClasses({makeTstPasswords, makeTstBuilder, makeTstStartup, makeTstCalcFields, makeTstSettingsFile});
}
