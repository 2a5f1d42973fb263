/*
 * Declares the five Qt test classes of the budget; QtTest runs each private slot as a test in
 * declaration order, and a slot ending in _data feeds rows to the slot of the same name without
 * the suffix. TstSeed keeps one built database for the whole class through initTestCase and
 * cleanupTestCase, so its tests share that database. TstRules holds no fixture member. The three
 * window classes hold a program and its windows, which QtTest's init and cleanup slots bracket
 * around every single test.
 */
#pragma once
// The test classes of the budget: seed, rules, windows and documents.
#include "BudgetFixture.h"
#include "WindowFixture.h"

#include <QObject>
#include <memory>

// built lives from initTestCase to cleanupTestCase, so every test of this class sees the same
// folder and any write one test makes.
class TstSeed : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::BuiltDatabase> built;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rowNumbersAndCounts_data();
    void rowNumbersAndCounts();
    void workingCopiesShipEmpty();
    void articlesAndChapters();
    void chapterKeys();
    void paymentOrderKeys();
    void revenueArticlesFollowTheLabels();
    void subLineOwnership();
    void mealsArticle();
};

class TstRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void articleRule_data();
    void articleRule();
    void mealsArticleKeepsItsTransfers();
    void subLineRule_data();
    void subLineRule();
    void typedColumns();
    void recomputeChapterTotals();
    void recomputeTakesThePendingEdit();
    void deletions();
    void mealsEditorWrite();
    void revenueEditorWrite();
    void creditFloor_data();
    void creditFloor();
    void chapterTotalsWithinTheirDomain_data();
    void chapterTotalsWithinTheirDomain();
};

class TstForm29 : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::Program> program;
    // Declared after program, so by reverse destruction order the windows are destroyed before the
    // program they were built over.
    std::unique_ptr<budgetfx::Windows> windows;

private Q_SLOTS:
    void init();
    void cleanup();
    void opening();
    void balancedInGreen();
    void viewsAndSections();
    void entryMode();
    void enterOnUntypedColumns();
    void confirmedAmounts();
    void deletions();
    void close();
    void unconfirmedEntry_data();
    void unconfirmedEntry();
    void returns();
    void typedOnTheShippedDatabase();
    void cancelFirstAndLast();
    void negativeInitialCreditRefused_data();
    void negativeInitialCreditRefused();
    void typedCreditWithTransfersCleared_data();
    void typedCreditWithTransfersCleared();
};

class TstEditors : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::Program> program;
    // Same ordering as in TstForm29: these windows go before the program on destruction.
    std::unique_ptr<budgetfx::Windows> windows;

private Q_SLOTS:
    void init();
    void cleanup();
    void mealsArticleNeverTyped();
    void mealsEditorWithoutTyping();
    void typedSubArticle();
    void unconfirmedSubArticle();
    void mealsWriteStaysOnTheMealsArticle();
    void subLineRights();
    void subLineEditorClose();
    void articleWithoutSubLines_data();
    void articleWithoutSubLines();
    void pinnedRevenueArticle();
    void typingAtEveryShowing();
    void printedAmountsInCells_data();
    void printedAmountsInCells();
    void refusedSubLineThenTheNextOne();
    void negativeSubArticleRefused_data();
    void negativeSubArticleRefused();
    void creditNeverBelowZero_data();
    void creditNeverBelowZero();
    void mealsSubArticlesBeyondTheArticle();
};

class TstDocuments : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::Program> program;
    // Same ordering: the windows, built over program in init, are destroyed first.
    std::unique_ptr<budgetfx::Windows> windows;

private Q_SLOTS:
    void init();
    void cleanup();
    void expenditureList();
    void revenueList();
    void printedBudget();
    void zerosNegativesAndSurplus();
    void printFromSection3();
};
