/*
 * Declares the five test classes of the credit transfers as QObjects whose private slots are the
 * tests, so that moc can list them and the Qt test runner can find and call each one by name.
 * tests/transfers/main.cpp builds one object of each class through testmain::runClasses. A slot
 * whose name ends in _data fills the table of rows for the slot of the same name without that
 * suffix, which then runs once for each row. Every class includes TransferFixture.h.
 */
#pragma once
// The test classes of the credit transfers: the engine, the windows, the budget's credit through
// the windows, the transfers left unfinished and the decision.
#include "TransferFixture.h"

#include <QObject>

// Q_OBJECT and the private Q_SLOTS section are what make these functions visible to QTest::qExec
// through the meta-object; without them, the slot would not be run.
class TstTransferEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Declares columns with QTest::addColumn and rows with QTest::newRow; the runner then calls
    // randomSequencesKeepTheRules once per row, and QFETCH reads that row's values.
    void randomSequencesKeepTheRules_data();
    void randomSequencesKeepTheRules();
    void sourceAmounts_data();
    void sourceAmounts();
    void destinationAmounts_data();
    void destinationAmounts();
    // A slot with no _data partner runs once, with no row to fetch.
    void refusedDestinationAmountRetypedIsPrinted();
    void sourceSideWhileADecisionIsUnderWay();
    void sourceCancel_data();
    void sourceCancel();
    void cancellingARecordedReduction_data();
    void cancellingARecordedReduction();
    void sourceAmountsAgainstSpentCredit_data();
    void sourceAmountsAgainstSpentCredit();
    void creditAlreadySpent();
    void closeWithAnEntryOpen();
    void unbalancedCreditFound_data();
    void unbalancedCreditFound();
    void articleWithAnIncreaseCannotGive();
    void secondDestinationTick();
    void decisionOverTwoChaptersThenASecondDecision();
    void laterTransferAddsToAnEarlierIncrease_data();
    void laterTransferAddsToAnEarlierIncrease();
    void destinationCancelWithinAChapter();
    void cancelIncreaseKeepsTheReduction();
    void activationUntickKeepsIncreases();
    void closeRefusedWhilePendingThenChapterTotals();
    void aFailedStepChangesNothing();
    void increasesTakenBackAgainstSpentCredit_data();
    void increasesTakenBackAgainstSpentCredit();
    void clearingRemovesWholeDecisions_data();
    void clearingRemovesWholeDecisions();
};

// Apart from the last pair, the slots of this class run once each.
class TstTransferWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void betweenChapters();
    void betweenArticles();
    void chooserClosesWithTheTransferWindow();
    void destinationChapterNeverTheSource();
    void everyStepShowsItsRefusal_data();
    void everyStepShowsItsRefusal();
};

class TstTransferCredit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reductionCancelWaitsForItsIncreases();
    void unconfirmedAmountIsDropped_data();
    void unconfirmedAmountIsDropped();
    void spentCreditStays();
    void stoppedTransferFoundOnOpening_data();
    void stoppedTransferFoundOnOpening();
    void refusedAmountKeepsTheEntry_data();
    void refusedAmountKeepsTheEntry();
    void givingBackChecksWhatIsSpent_data();
    void givingBackChecksWhatIsSpent();
    void cancelledIncreaseGoesBackToItsDecision();
    void clearingFromTheEstimatesWindow();
    void clearingTransfersOfAnEarlierVersion();
    void estimatesKeepTheCreditSpent_data();
    void estimatesKeepTheCreditSpent();
    void mealsEditorKeepsTheCreditSpent();
    void creditNeverMadeOverAScriptedSeries();
    void refusedAmountAsksNothing_data();
    void refusedAmountAsksNothing();
    void creditKeptAgainstOrdersOverAScriptedSeries();
};

// Transfers left unfinished by a crash or an earlier version, and the deletion of the
// expenditure estimates under orders and transfers.
class TstTransferUnfinished : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The runner calls the slots in the order written here; no class in this header declares
    // initTestCase or cleanupTestCase around them.
    void unfinishedTransferIsFinished_data();
    void unfinishedTransferIsFinished();
    void secondCutLeavesOneUnfinished();
    void unfinishedTransfersComeFirst();
    void deletingTheEstimatesSaysWhatStays();
};

// None of these four slots has a _data partner, so each runs exactly once.
class TstTransferDecision : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chapterVariant();
    void articleVariant();
    void nothingToPrint();
    void wholeRoadOnTheShippedDatabase();
};
