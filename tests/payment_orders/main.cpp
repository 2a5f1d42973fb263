// Runs every test class of the payment orders; "tst_payment_orders TstForm28" runs one.
#include "TstOrders.h"

#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstOrderRules); },
        [] { return std::unique_ptr<QObject>(new TstForm28); },
        [] { return std::unique_ptr<QObject>(new TstOrderDocuments); },
    });
}
