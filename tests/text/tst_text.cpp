/*
 * Runs every text test class in turn under one QCoreApplication and returns the sum of their qExec
 * results, so the process exits non-zero when any class fails.
 */
#include "TextTests.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runRoundingTests(argc, argv);
    failures += runQuantityTests(argc, argv);
    failures += runNumbersTests(argc, argv);
    failures += runParsingTests(argc, argv);
    failures += runDatesTests(argc, argv);
    failures += runArabicWordsTests(argc, argv);
    failures += runFrenchWordsTests(argc, argv);
    failures += runBidiTests(argc, argv);
    return failures;
}
