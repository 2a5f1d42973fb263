// Runs every test class; "tst_employees TstEmployeeFile [functions...]" runs one class.
#include <QApplication>
#include <QStringList>
#include <QTest>

#include <memory>

std::unique_ptr<QObject> makeTstEmployeeRules();
std::unique_ptr<QObject> makeTstEmployeeFile();
std::unique_ptr<QObject> makeTstFamily();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && args[1].startsWith(QStringLiteral("Tst"))) {
        only = args[1];
        args.removeAt(1);
    }
    int failures = 0;
    for (auto make : {makeTstEmployeeRules, makeTstEmployeeFile, makeTstFamily}) {
        const std::unique_ptr<QObject> test = make();
        if (only.isEmpty() || only == QString::fromLatin1(test->metaObject()->className()))
            failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
