// Runs every test class of the database layer in one executable.
#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <vector>

std::vector<std::function<int(int, char**)>>& dbTestClasses()
{
    static std::vector<std::function<int(int, char**)>> classes;
    return classes;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const auto& run : dbTestClasses())
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
