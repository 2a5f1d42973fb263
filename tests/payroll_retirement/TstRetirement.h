/*
 * Declares two Qt Test classes, and QtTest runs each private slot as a test function. A slot
 * ending in "_data" fills the data rows for the slot of the same name without that suffix.
 * TstForm25's init and cleanup run before and after each of its tests.
 */
#pragma once
#include <QObject>

class TstStatement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthsOfAYear_data();
    void monthsOfAYear();
    void splitYear();
    void splitYearFromMarch();
    void endDates_data();
    void endDates();
    void periodOfTheStatement();
    void carriedChoices();
    void monthChoices();
    void variableSalaryBox();
    void tickingAndClosing();
    void yearFields();
    void refusals();
    void cellObjects();
    void documentTexts();
};

class TstForm25 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opening();
    void yearsThroughTheEngine();
    void splitYearAndMonthChoices();
    void refusals();
    void yearOutsideTheGrid();
    void nameSearch();
    void statementOfThreeYears();
    void onlyYearTwoFromMarch();
    void closingAndOpeningAgain();
    void windowPicture();
};
