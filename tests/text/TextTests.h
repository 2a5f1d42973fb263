#pragma once
// The test classes of the text layer, run one after another by tst_text.
int runRoundingTests(int argc, char** argv);
int runQuantityTests(int argc, char** argv);
int runNumbersTests(int argc, char** argv);
int runParsingTests(int argc, char** argv);
int runDatesTests(int argc, char** argv);
int runArabicWordsTests(int argc, char** argv);
int runFrenchWordsTests(int argc, char** argv);
int runBidiTests(int argc, char** argv);
