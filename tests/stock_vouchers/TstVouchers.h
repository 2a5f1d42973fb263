#pragma once
#include <QObject>

class TstForm13 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void activationShowsTheLatestVoucher();
    void firstVoucherOfAnEmptyTable();
    void headerRefusals();
    void enterWalkRecordsLines();
    void designationAlreadyOnTheVoucher();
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
    void stockBoxFollowsTheLine();
};

class TstForm14 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void newVoucherAndItsNumber();
    void receiversInNameOrder();
    void designationCompletedOrRefused();
    void quantityCheckedOnLeavingAndRecording();
    void changeWithinTheStock();
    void directionKeptForTheNextLines();
    void voucherDeletionGivesTheStockBack();
    void search();
    void stockBoxFollowsTheLine();
};

class TstVoucherDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void invoiceWithoutTax();
    void invoiceWithTaxAndHeading();
    void invoiceNumberCancelledAndZeroQuantity();
    void invoiceOfAnUnknownSupplier();
    void invoiceAfterASearch();
    void exitVoucher_data();
    void exitVoucher();
    void exitVoucherWithoutLines();
    void windowsFitTheScreen();
    void invoiceAddsUpItsRows();
    void voucherWithoutLinesIsNotInvoiced();
};
