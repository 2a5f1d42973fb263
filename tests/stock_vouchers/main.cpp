// The entry and exit voucher windows and their documents, driven as the bursar drives them.
#include "tests/common/TestMain.h"

#include "platform/ui/Application.h"

#include <QApplication>

#include "TstVouchers.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstForm13); },
        [] { return std::unique_ptr<QObject>(new TstForm14); },
        [] { return std::unique_ptr<QObject>(new TstVoucherWindows); },
        [] { return std::unique_ptr<QObject>(new TstVoucherFigures); },
        [] { return std::unique_ptr<QObject>(new TstVoucherSeries); },
        [] { return std::unique_ptr<QObject>(new TstVoucherDocuments); },
        [] { return std::unique_ptr<QObject>(new TstVoucherPrintRow); },
    });
}
