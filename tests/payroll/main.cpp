// Runs every test class of the payroll; the exit code is non-zero when any failed.
#include "TstPayroll.h"

#include <QCoreApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
    run(TstEngineRules());
    run(TstClosing());
    run(TstCertificate());
    run(TstRetirement());
    run(TstInputs());
    run(TstGolden());
    run(TstShippedData());
    run(TstDataModule());
    return status;
}
