#pragma once
// One test executable runs several test classes; "<program> TstName [functions...]" runs only
// the class of that name.
#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace testmain {

using Factory = std::unique_ptr<QObject> (*)();

inline int runClasses(std::initializer_list<Factory> classes)
{
    QStringList args = QCoreApplication::arguments();
    QString only;
    if (args.size() > 1 && args[1].startsWith(QStringLiteral("Tst"))) {
        only = args[1];
        args.removeAt(1);
    }
    int failures = 0;
    bool ran = false;
    for (Factory make : classes) {
        const std::unique_ptr<QObject> test = make();
        if (only.isEmpty() || only == QString::fromLatin1(test->metaObject()->className())) {
            failures += QTest::qExec(test.get(), args);
            ran = true;
        }
    }
    // A class named that is not here (a misspelt CTest entry) fails rather than passing empty.
    if (!ran)
        qWarning("No test class named %s", qPrintable(only));
    return failures == 0 && ran ? 0 : 1;
}

} // namespace testmain
