// Runs every test class of the accounting domain; non-zero when any failed. Started with
// QASREL_CLOSING_CHILD set, it is the child process that a test kills in the middle of a
// year closing.
#include "TstAccounting.h"

#include "tests/common/TestMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable("QASREL_CLOSING_CHILD");
    if (!child.isEmpty())
        return runClosingChild(child);
    return testmain::runClasses({
        [] { return std::unique_ptr<QObject>(new TstSituation); },
        [] { return std::unique_ptr<QObject>(new TstRevenues); },
        [] { return std::unique_ptr<QObject>(new TstReconciliation); },
        [] { return std::unique_ptr<QObject>(new TstYearClosing); },
        [] { return std::unique_ptr<QObject>(new TstDocuments); },
        [] { return std::unique_ptr<QObject>(new TstCashDesk); },
        [] { return std::unique_ptr<QObject>(new TstOperationRules); },
    });
}
