// The display suite: "tst_display TstName [functions...]" runs one class on a display of its own
// (tests/display/README.md).
#include "Program.h"
#include "Screen.h"
#include "Suite.h"
#include "XServer.h"

#include "tests/common/TestMain.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // The class run names the output folder: <build>/tests/display/<class>/.
    QString only = QStringLiteral("all");
    if (argc > 1 && QByteArray(argv[1]).startsWith("Tst"))
        only = QString::fromLatin1(argv[1]);
    // A run of one function of the class has a folder of its own (entries run in parallel).
    if (argc > 2 && QByteArray(argv[2]).at(0) != '-')
        only += u'-' + QString::fromLatin1(argv[2]).section(u':', 0, 0);
    const QString output =
        QDir(QStringLiteral(QASREL_DISPLAY_OUTPUT)).filePath(only);
    display::setOutputFolder(output);

    display::XServer server;
    QString error;
    if (!server.start(output, &error)) {
        qWarning("display suite: %s", qPrintable(error));
        return 1;
    }
    qputenv("DISPLAY", server.name());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // The twin's windows come and go; none of them ends the test program.
    app.setQuitOnLastWindowClosed(false);
    display::Screen screen;
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstStart); },
        [] { return std::unique_ptr<QObject>(new TstEmployeeFile); },
        [] { return std::unique_ptr<QObject>(new TstPaymentOrders); },
        [] { return std::unique_ptr<QObject>(new TstGridPastes); },
        [] { return std::unique_ptr<QObject>(new TstRefusals); },
        [] { return std::unique_ptr<QObject>(new TstMessages); },
        [] { return std::unique_ptr<QObject>(new TstEntryWalk); },
        [] { return std::unique_ptr<QObject>(new TstPastes); },
        [] { return std::unique_ptr<QObject>(new TstKeyboards); },
        [] { return std::unique_ptr<QObject>(new TstWalkCoverage); },
        [] { return std::unique_ptr<QObject>(new TstReconciliationWindow); },
    });
}
