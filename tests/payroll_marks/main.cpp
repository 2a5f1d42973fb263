// Runs every test class of the performance marks; non-zero when any failed.
#include "TstMarks.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses(
        {[]() -> std::unique_ptr<QObject> { return std::make_unique<TstMarkRules>(); },
         []() -> std::unique_ptr<QObject> { return std::make_unique<TstForm8>(); },
         []() -> std::unique_ptr<QObject> { return std::make_unique<TstEvaluationForms>(); },
         []() -> std::unique_ptr<QObject> { return std::make_unique<TstMarksDocuments>(); }});
}
