/*
 * Declares the QtTest classes of the budget execution suite. Each private slot is one test
 * function, and a slot ending in _data fills the rows that QtTest feeds to the slot of the same
 * name without the suffix. TstWindows and TstDocs own a program and its windows through unique
 * pointers. QtTest calls init before each of their test functions and cleanup after it, so those
 * two slots bracket every test of these classes.
 */
#pragma once
// The test classes of the budget execution: the recompute and its rules, the documents'
// figures, the chart's drawing, the windows and the captured documents.
#include "BudgetFixture.h"
#include "ExecWindows.h"

#include <QObject>
#include <memory>

class TstRecompute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recompute_data();
    void recompute();
    void articleTableLeftUnlinked();
    void spendingPassesAlone();
    void chapterTotals();
    void registerArticle();
    void registerLines();
};

class TstFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summary();
    void surplus();
    void surplusWithoutOpeningBalances();
    void byChapter();
    void printedTotalsAreTheirRows_data();
    void printedTotalsAreTheirRows();
    void titles();
};

class TstChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marksNeverOverlap_data();
    void marksNeverOverlap();
    void legendInTheBarsColours();
};

class TstWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::Program> program;
    // Declared after program, so the implicit destruction releases the windows before the program
    // they were built on.
    std::unique_ptr<execfx::Windows> windows;

private Q_SLOTS:
    void init();
    void cleanup();
    void activation();
    void returnsRecompute();
    void chartButton();
    void chartErrorKeepsTheGrid();
    void activationErrorKeepsTheGrid();
    void painting();
    void close();
    void companionsCloseWithIt();
};

class TstDocs : public QObject
{
    Q_OBJECT
    std::unique_ptr<budgetfx::Program> program;
    // Declared after program for the same reason: members are destroyed in reverse order of
    // declaration.
    std::unique_ptr<execfx::Windows> windows;

private Q_SLOTS:
    void init();
    void cleanup();
    void byArticle();
    void summary();
    void surplus();
    void byChapter();
    void commitmentRegister();
    void registerWithoutArticle();
    void registerAfterChart();
    void shippedDatabase();
};
