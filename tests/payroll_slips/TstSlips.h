/*
 * Declares the three QtTest classes whose private slots QTest::qExec runs as test functions in the
 * order they are declared. Each slot ending in _data fills the rows for the slot of the same name
 * without that suffix, which QTest then runs once per row. In TstForm7 and TstForm4, init and
 * cleanup run before and after every one of their test functions.
 */
#pragma once
#include <QObject>

class TstSlipRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slipCells_data();
    void slipCells();
    void refusedInputs_data();
    void refusedInputs();
    void otherDeduction_data();
    void otherDeduction();
    void titles();
    void gridOfReferenceDate_data();
    void gridOfReferenceDate();
    void staffFilters_data();
    void staffFilters();
    void filtersSelectTheRightRows();
};

class TstForm7 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paySlipsOfTheTickedEmployees();
    void deductionForOneTickedEmployee();
    void deductionWithinWhatTheSlipPays_data();
    void deductionWithinWhatTheSlipPays();
    void tickRules();
    void bonusStatementAfterTickAllThenUntick();
    void bonusTotalsAreTheSumOfTheirPrintedLines();
    void printRefusals();
    void employeeWithoutPayElements();
    void employeesOutsideTheGrid_data();
    void employeesOutsideTheGrid();
    void yearlyStatementAndClosing();
    void southAllowanceWithoutAmount();
};

class TstForm4 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void personalFormsOfTheTickedEmployees();
    void personalFormRunsOntoASecondPage();
    void nominalListByGroupAndCycle();
    void nominalListOfLongNames();
    void schoolingGrantList();
};
