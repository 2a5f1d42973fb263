// The stock rules, movements, invoice functions, search, card and corrections, tested directly.
#include "tests/common/TestMain.h"

#include <QGuiApplication>

#include "TstStock.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstStockRules); },
        [] { return std::unique_ptr<QObject>(new TstMovements); },
        [] { return std::unique_ptr<QObject>(new TstInvoice); },
        [] { return std::unique_ptr<QObject>(new TstSearch); },
        [] { return std::unique_ptr<QObject>(new TstStockCorrections); },
    });
}
