#pragma once
#include <QObject>

// Every test of these classes starts its own program (fx::start); the cleanup ends it.
class VoucherTests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
};

class TstForm13 : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void activationShowsTheLatestVoucher();
    void firstVoucherOfAnEmptyTable();
    void headerRefusals();
    void enterWalkRecordsLines();
    void designationAlreadyOnTheVoucher();
    void digitsTypedOnAfterTheRefusal_data();
    void digitsTypedOnAfterTheRefusal();
    void designationOfAnotherCategory();
    void changeRightAfterOpening();
    void lineAndVoucherDeletion();
    void firstLineOfAnEmptiedVoucher();
    void search_data();
    void search();
    void stockBoxLooksReadOnly();
    void finishAnsweredNoKeepsTheMode();
    void closingLeavesTheTablesReadable();
    void textsKeepToTheirColumns();
};

class TstForm14 : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void newVoucherAndItsNumber();
    void receiversInNameOrder();
    void designationCompletedOrRefused();
    void quantityCheckedOnLeavingAndRecording();
    void changeWithinTheStock();
    void directionTypedForEveryLine();
    void voucherDeletionGivesTheStockBack();
    void search();
};

class TstVoucherWindows : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void stockBoxFollowsTheLine_data();
    void stockBoxFollowsTheLine();
    void headerSavedOnce_data();
    void headerSavedOnce();
    void takenDownMidLine_data();
    void takenDownMidLine();
    void newLineStartsFromEmptyBoxes_data();
    void newLineStartsFromEmptyBoxes();
};

// Figures refused whatever box they came through, and stock never taken below 0.
class TstVoucherFigures : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void refusedWhateverTheBox_data();
    void refusedWhateverTheBox();
    void quantitiesKeptAsTyped_data();
    void quantitiesKeptAsTyped();
    void printedPrices_data();
    void printedPrices();
    void nothingTakenBelowZero();
    void deliveryToALowStock();
    void deletionGivesBackWhatEachLineTook();
};

// Scripted series of voucher steps through both windows, the stock checked after every step.
class TstVoucherSeries : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void stockHolds_data();
    void stockHolds();
};

class TstVoucherDocuments : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void invoiceWithoutTax();
    void invoiceWithTaxAndHeading();
    void invoiceOfALongFrenchSupplier();
    void invoiceNumberCancelledAndZeroQuantity();
    void invoiceOfAnUnknownSupplier();
    void invoiceAfterASearch();
    void exitVoucher_data();
    void exitVoucher();
    void exitVoucherWithoutLines();
    void windowsFitTheScreen();
    void invoiceAddsUpItsRows();
    void invoiceTotalsAddUpTheirRows_data();
    void invoiceTotalsAddUpTheirRows();
    void voucherWithoutLinesIsNotInvoiced();
};

// A voucher printed from either window: the line grid stays on the line the bursar chose.
class TstVoucherPrintRow : public VoucherTests
{
    Q_OBJECT
private Q_SLOTS:
    void gridKeepsItsLine_data();
    void gridKeepsItsLine();
};
