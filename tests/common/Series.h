#pragma once
// Scripted series of user steps: each step is done, then the rules are checked; a broken rule
// fails the test, naming it with the last steps that led to it.
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>

namespace testseries {

// Runs `steps` steps: `step` does one and says what it did, `broken` says what no longer holds
// (empty when everything does). False once the test has failed.
inline bool run(int steps, const std::function<QString()>& step, const std::function<QString()>& broken)
{
    QStringList done;
    for (int i = 0; i < steps; ++i) {
        done << step();
        if (QTest::currentTestFailed())
            return false;
        const QString what = broken();
        if (!what.isEmpty()) {
            const QStringList last = done.mid(std::max(0, int(done.size()) - 12));
            QTest::qFail(qPrintable(what + QStringLiteral(" after: ") + last.join(QStringLiteral("; "))),
                         __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

} // namespace testseries
