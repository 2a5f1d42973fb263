// Runs every test class of the accounting windows; "tst_accounting_windows TstForm20" runs one.
#include "TstWindows.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The QApplication is made first, because the widgets the tests create need it and
    // ui::Application::setup runs against it.
    QApplication app(argc, argv);
    ui::Application::setup();
    // Each lambda builds a fresh test object owned by a unique_ptr, and main returns the status
    // runClasses gives back.
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstForm18); },
        [] { return std::unique_ptr<QObject>(new TstForm20); },
        [] { return std::unique_ptr<QObject>(new TstForm43); },
        [] { return std::unique_ptr<QObject>(new TstSituationDocuments); },
        [] { return std::unique_ptr<QObject>(new TstForm21); },
        [] { return std::unique_ptr<QObject>(new TstForm19); },
        [] { return std::unique_ptr<QObject>(new TstCashSeries); },
    });
}
