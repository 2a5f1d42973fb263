// Runs the window layer's test classes in one executable.
#include <QApplication>

// Each runner, like runClosingTests, runs one test class through QTest::qExec and returns its
// count of failures.
int runWindowTests(int argc, char** argv);
int runKeyAndControlTests(int argc, char** argv);
int runDataControlTests(int argc, char** argv);
int runGridWidthTests(int argc, char** argv);
int runClosingTests(int argc, char** argv);
int runListTests(int argc, char** argv);

int main(int argc, char** argv)
{
    // One QApplication must exist before any widget is built; all six runners share it.
    QApplication app(argc, argv);
    int failures = runWindowTests(argc, argv);
    failures += runKeyAndControlTests(argc, argv);
    failures += runDataControlTests(argc, argv);
    failures += runGridWidthTests(argc, argv);
    failures += runClosingTests(argc, argv);
    failures += runListTests(argc, argv);
    // Only zero matters, so the exit status is 0 or 1 whatever the sum.
    return failures == 0 ? 0 : 1;
}
