#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <vector>

std::unique_ptr<QObject> makeTstPasswords();
std::unique_ptr<QObject> makeTstBuilder();
std::unique_ptr<QObject> makeTstStartup();
std::unique_ptr<QObject> makeTstCalcFields();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (auto make : {makeTstPasswords, makeTstBuilder, makeTstStartup, makeTstCalcFields}) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
