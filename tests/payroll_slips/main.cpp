// Runs every test class of the pay-slip and staff windows; non-zero when any failed.
#include "TstSlips.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    int status = 0;
    auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
    run(TstSlipRules());
    run(TstForm7());
    run(TstForm4());
    return status;
}
