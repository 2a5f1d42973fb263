// Runs every test class of the work and wage certificate; non-zero when any failed.
#include "TstCertificate.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses(
        {[]() -> std::unique_ptr<QObject> { return std::make_unique<TstCertificateRules>(); },
         []() -> std::unique_ptr<QObject> { return std::make_unique<TstForm11>(); },
         []() -> std::unique_ptr<QObject> { return std::make_unique<TstForm11Corrections>(); },
         []() -> std::unique_ptr<QObject> { return std::make_unique<TstForm11Document>(); }});
}
