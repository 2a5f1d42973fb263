// Runs every test class; "tst_coredata TstStartup [functions...]" runs one class.
#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <memory>

std::unique_ptr<QObject> makeTstPasswords();
std::unique_ptr<QObject> makeTstBuilder();
std::unique_ptr<QObject> makeTstStartup();
std::unique_ptr<QObject> makeTstCalcFields();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && args[1].startsWith(QStringLiteral("Tst"))) {
        only = args[1];
        args.removeAt(1);
    }
    int failures = 0;
    for (auto make : {makeTstPasswords, makeTstBuilder, makeTstStartup, makeTstCalcFields}) {
        const std::unique_ptr<QObject> test = make();
        if (only.isEmpty() || only == QString::fromLatin1(test->metaObject()->className()))
            failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
