/*
 * Declares the accounting test classes, each a QObject whose private slots Qt Test runs as test
 * functions; a slot named foo_data supplies the rows that slot foo reads with QFETCH. BooksSetup
 * and BooksStep are registered with Q_DECLARE_METATYPE, so callables can be stored as data-table
 * columns. A setup writes the books through a Books fixture before a case runs. A step acts on
 * those books and returns its refusal text, or an empty string when the step was stored.
 * runClosingChild is the entry point for the child process that one year-closing case kills
 * partway through.
 */
#pragma once
#include "BooksFixture.h"

#include <QObject>
#include <functional>

// A case's books, written before the case runs.
using BooksSetup = std::function<void(books::Books&)>;
// Data columns need a registered metatype, so without this declaration
// QTest::addColumn<BooksSetup> would not compile.
Q_DECLARE_METATYPE(BooksSetup)
// A step of the bursar's on those books: its refusal, or "" when stored.
using BooksStep = std::function<QString(books::Books&)>;
// The same registration for steps, so a data row can carry the action whose outcome it checks.
Q_DECLARE_METATYPE(BooksStep)

class TstSituation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each _data slot must keep the same name as the slot it feeds, plus the suffix, or Qt Test
    // runs the slot without rows.
    void sumsInDinarsAndCentimes_data();
    void sumsInDinarsAndCentimes();
    void balancesAndSums_data();
    void balancesAndSums();
    void filterComparesTheDatePart();
    void appendingOperations();
};

class TstRevenues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachLabelLandsInItsArticleAndChapter_data();
    void eachLabelLandsInItsArticleAndChapter();
    void otherRowsKeepTheirValues();
    void articleGridsFollowTheirChapterAgain();
    void failureLeavesTheBudgetAsItWas();
    void shippedNomenclatureMatchesTheLabels();
};

class TstReconciliation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rebuildListsTheUnclearedItems();
    void tickAndUntick();
    void receiptItemTouchesNoPayment();
    void carriedLineWithAPaymentOfTheSameCheque();
    void emptyDifferenceFlipsOnlyTheTick();
    void updateDatesSurviveARebuild();
    void windowBalances();
    void tickIsOneTransaction();
    void overLongNamesFitTheWorkTable();
    void ticksReachEveryOperationUpToTheSituationDate();
    void amountsInDinarsAndCentimes_data();
    void amountsInDinarsAndCentimes();
    void receiptAmountsToTheFourthDecimal();
    void undatedOperationsCountOnNoDay();
    void countedAfreshAfterWhatWasRecordedBeside();
};

class TstYearClosing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noChangesNothing();
    void closing_data();
    void closing();
    void openingIsTheSituationAtTheYearsEnd();
    void refusedOutsideItsColumns_data();
    void refusedOutsideItsColumns();
    void carriedItems();
    void newYearStartsFromTheClosing();
    void failureAtTheLastDeletionChangesNothing();
    void killedInTheMiddleChangesNothing();
    void secondClosing_data();
    void secondClosing();
    void operationsAfterTheYearsEnd_data();
    void operationsAfterTheYearsEnd();
    void closedYearEnds();
    void restoredItemsCarriedOnce();
    void everyBalanceOnEveryClosing_data();
    void everyBalanceOnEveryClosing();
    void undatedOperationsRefuseTheClosing_data();
    void undatedOperationsRefuseTheClosing();
};

class TstDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void situationPagesFill();
    void chapterCells();
    void yearEndText_data();
    void yearEndText();
    void statementFigures();
    void statementArticleLines();
    void dailyCash();
    void offBudgetSummaryItems();
    void figuresInDinarsAndCentimes_data();
    void figuresInDinarsAndCentimes();
};

class TstCashDesk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void depositWords_data();
    void depositWords();
    void depositWordsOverManyAmounts();
    void lineAmountsAndTotal();
    void countedCells();
    void transferRows_data();
    void transferRows();
    void transferFailureLeavesNeitherRow();
    void correctionWritesTheCurrentRowOnly();
    void searches();
    void sortMemory();
};

class TstOperationRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noDayBelowZero_data();
    void noDayBelowZero();
    void amountsAndChapter_data();
    void amountsAndChapter();
    void overdraftAlreadyOnFile();
    void treasuryOpenedBelowZero();
    void sumsBeyondTheirColumns_data();
    void sumsBeyondTheirColumns();
    void transferEntryJudged_data();
    void transferEntryJudged();
};

// The child side of killedInTheMiddleChangesNothing: closes the year of the program folder
// and blocks inside the last deletion until it is killed. Returns the exit code.
int runClosingChild(const QString& folder);
