#pragma once
#include <QObject>

// Month bounds, the allocation against the 31-12 stock and the two sheets' figures on data.
class TstCostPrice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthBounds_data();
    void monthBounds();
    void allocation_data();
    void allocation();
    void allocationBoundsAndCategories();
    void allocationProperty();
    void monthSheetFixture();
    void monthSheetBothPupilKinds();
    void daysAtTheirOwnTariffs();
    void monthSheetWithoutDays();
    void periodSheet_data();
    void periodSheet();
    void periodTexts();
    void missingTariffWritesNothing();
};

// The month book: its charges, the window's filter, search, payments, deletions and print.
class TstMonthBook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void charges_data();
    void charges();
    void monthFilter_data();
    void monthFilter();
    void searchIsLiteral();
    void payments();
    void paymentTypedOverStored_data();
    void paymentTypedOverStored();
    void paymentsRefused_data();
    void paymentsRefused();
    void paymentTakenBack_data();
    void paymentTakenBack();
    void paymentTypedThenClosed_data();
    void paymentTypedThenClosed();
    void flatRateNeverChangedByAClick();
    void deletion_data();
    void deletion();
    void deletionIsOneStep();
    void printAfterSearch();
};

// The suppliers' file window.
class TstSuppliers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void displayName_data();
    void displayName();
    void addTwiceAndLocks();
    void pendingRowDroppedOnClose();
    void deletion_data();
    void deletion();
    void namesKeptWhole_data();
    void namesKeptWhole();
    void renameCarriedToVouchers();
    void namesFitWhereTheyAreCopied_data();
    void namesFitWhereTheyAreCopied();
    void usedSupplierKept_data();
    void usedSupplierKept();
    void enterWalksToTheCategory();
    void tabLeavesTheTradeName();
    void activationLiftsFilter();
    void windowFitsTheScreen();
    void taxRateBelowZeroRefused_data();
    void taxRateBelowZeroRefused();
    void refusedRateAskedOnClosing_data();
    void refusedRateAskedOnClosing();
};

// The stock transfer to the new year, from both entries.
class TstTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answeredNo_data();
    void answeredNo();
    void transfer_data();
    void transfer();
    void failureChangesNothing();
};

// The month sheet, the period sheet and the month book as documents.
class TstSheetsPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthSheetDocument();
    void periodSheetDocument();
    void flagsAndErrors();
    void monthBookDocument();
    void newUserMonth();
    void monthSheetSubtractsAsPrinted();
    void monthBookRowsMultiplyAfterATariffChange();
};
