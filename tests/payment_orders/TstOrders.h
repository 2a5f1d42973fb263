/*
 * Declares the three test classes of the payment orders, which main runs one after another through
 * the shared test runner. Qt Test calls each private slot as a test case, with init before it and
 * cleanup after it. It feeds the rows of each slot ending in _data to the slot of the same name
 * without that suffix.
 */
#pragma once
#include <QObject>

class TstOrderRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    /* Builds the database bench only for creditJudgement, creditFromTheTables and numbering, and
       cleanup resets it after every case. */
    void init();
    void cleanup();
    /* Each row gives the credit, what is committed, the order's own share and the amount typed; an
       empty remaining means the amount is accepted. */
    void creditJudgement_data();
    void creditJudgement();
    void creditFromTheTables();
    void numbering();
    void chapterBoxes_data();
    void chapterBoxes();
    void amountsByMode_data();
    void amountsByMode();
    void noticeBoxes_data();
    void noticeBoxes();
    void sentValuesAndNumbers();
};

class TstForm28 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void numberingAndDuplicates();
    void creditAtSave_data();
    void creditAtSave();
    void creditOnLeavingTheAmount();
    void amountsWithAThirdDecimal();
    void withheldWithinTheGross_data();
    void withheldWithinTheGross();
    void printedAmounts_data();
    void printedAmounts();
    void addedOrderIsStoredAndShown();
    void changeWritesTheRememberedOrder();
    void notANumberKeepsTheMode();
    void search();
    void markingForARequest();
    void markAllAndProgramUntick();
    void deleteMarked();
    void amountsAboveZero_data();
    void amountsAboveZero();
    void deletionKeepsTheCreditSpent();
    void printWithNoneMarked_data();
    void printWithNoneMarked();
    void titleClicks();
    void sendFillsTheExpenseEntry();
    void chequeDateTypedDayFirst_data();
    void chequeDateTypedDayFirst();
    void closeLeavesNoTrace();
    void fitsTheScreen();
    void keysInThePaymentMode();
};

class TstOrderDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paymentOrders();
    void paymentOrderChapters();
    void supplierTotals();
    void requestModel1();
    void requestModel1OfALongFrenchSupplier();
    void requestModel1Boxes();
    void requestModel2();
};
