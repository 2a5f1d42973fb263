/*
 * Declares the test classes of the accounting windows, each a QObject whose private slots QtTest
 * runs as test functions in the order they are declared. In every class, init runs before each
 * test slot and cleanup after it, so a test finds none of the state the previous one left. A slot
 * ending in _data fills the table of rows that the slot of the same name without the suffix reads
 * with QFETCH, and that slot then runs once per row. main.cpp builds one object of each class.
 */
#pragma once
#include <QObject>

/* Three of its slots are data-driven, each _data slot directly above the slot it feeds, and every
   one of the twenty-two test slots is bracketed by init and cleanup. */
class TstForm18 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnToday();
    void listsReadFromTheRight();
    void openingBalancesWithNoRow();
    /* Rows declared here make openingCashBelowZeroRefused run once per row, each time on a fixture
       that init has rebuilt. */
    void openingCashBelowZeroRefused_data();
    void openingCashBelowZeroRefused();
    void openingBalancesKeepEveryDay();
    void revenueSave();
    void missingFieldRecomputesTheBalances();
    void amountThatIsNotANumber();
    void amountsWithAThirdDecimal();
    void printedAmounts_data();
    void printedAmounts();
    void operationsTheRuleRefuses_data();
    void operationsTheRuleRefuses();
    void expenseSaveAndPaymentOrder();
    void keptChequeAsksNothingOnClosing();
    void situationDateMovesTheBalances();
    void selectorsAndCompanions();
    void closingWritesTheRealizedRevenues();
    void expenseListsTakeKeysAsPicks();
    void laterWiredButtons();
    void fitsTheScreen();
};

/* Two pairs of _data and test slots; the last slot has no table and runs once. */
class TstForm20 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void balancesOnActivation();
    void tickAndUntickInTheGrid();
    void printedStatement();
    void printWithoutTreasuryBalanceRefuses();
    void ticksAndTheClosingAgree_data();
    void ticksAndTheClosingAgree();
    void countedAfreshAfterARecordBeside_data();
    void countedAfreshAfterARecordBeside();
    void aClickThatBringsTheWindowForwardTicksNothingNew();
};

class TstForm43 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addChangeSaveCancelDelete();
    void addWhileTheGridHasTheFocus_data();
    void addWhileTheGridHasTheFocus();
    void deleteOnEmptyTableAndWhileAdding();
    void saveWhileBrowsing();
    void amountWithAThirdDecimalRefused();
    void printedBalances_data();
    void printedBalances();
    void printedAccounts();
};

class TstSituationDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void financialSituation();
    void articleFilterLeftByAnotherWindow();
    void dailyCashReport();
    void dailyCashReportWithoutTransfer();
    void dailyCashListsEveryPaidOrder_data();
    void dailyCashListsEveryPaidOrder();
};

/* The largest class here, with three data-driven slots among its twenty test slots. */
class TstForm21 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensFromTheSituationWindow();
    void modifyAndDeleteNeedAPickedRow();
    void saveWritesTheCurrentRow();
    void emptyFieldsRefused_data();
    void emptyFieldsRefused();
    void amountThatIsNotANumber();
    void refusedCorrectionWaitsInItsBoxes();
    void deleteWithYesAndNo();
    void transferSidesChangeTogether_data();
    void transferSidesChangeTogether();
    void correctionsKeepEveryDayAboveZero_data();
    void correctionsKeepEveryDayAboveZero();
    void transferCorrectionIsOneStep();
    void searchByNumber();
    void searchByDate();
    void sortMemorySharedByBothGrids();
    void closingUnticksAndUnfilters();
    void printedOperations();
    void longListKeepsItsTotalWithItsRows();
    void correctionPastTheYearsEndStaysForTheNewYear();
};

class TstForm19 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void transfers_data();
    void transfers();
    void typedAmountReplacesTheProposedOne();
    void backDatedTransferRefused();
    void refusedAmountWaitsSelected();
    void depositCountMadeAgain();
    void failureAfterTheFirstRow();
    void cashCount();
    void cashCountExitWithAnUnreadableCount();
    void depositForm();
    void fitTheScreen();
};

/* A single scripted test that runs once per row of its _data slot, each row on a fresh fixture. */
class TstCashSeries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cashAndTreasuryHoldOverAScriptedSeries_data();
    void cashAndTreasuryHoldOverAScriptedSeries();
};
