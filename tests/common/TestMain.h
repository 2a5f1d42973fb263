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
    for (Factory make : classes) {
        const std::unique_ptr<QObject> test = make();
        if (only.isEmpty() || only == QString::fromLatin1(test->metaObject()->className()))
            failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace testmain
