/*
 * Declares four QtTest classes for the stock search, its corrections, the stock documents and a
 * random voucher series. The QtTest runner calls each private slot as a test function, in the
 * order declared. Every slot whose name ends in _data fills the data rows of the slot of the same
 * name without the suffix.
 */
#pragma once
#include <QObject>

class TstForm15 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls cleanup after every test function, and after each data row of a data-driven
    // one, so state left by one test does not reach the next.
    void cleanup();
    void activationResets();
    void views_data();
    void views();
    void searchOptions_data();
    void searchOptions();
    void summariesOfTheRange();
    void browsingByNumber_data();
    void browsingByNumber();
    void navigationMovesTheShownTable_data();
    void navigationMovesTheShownTable();
    void card();
    void cancelAndClose();
    void vouchersOfTheVoucherWindows();
};

class TstForm15Corrections : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void carriedOverChange_data();
    void carriedOverChange();
    void carriedOverOfFiguresStoredEarlier();
    void refusedCorrections_data();
    void refusedCorrections();
    void refusedQuantityWaitsAsTyped_data();
    void refusedQuantityWaitsAsTyped();
    void carriedOverRowLeavingTooLittle();
    void printKeepsTheGridInPlace();
    void correctionOfAnArticleGoneFromStock();
    void stockViewEditsStockAlone();
    void designationNotEditable();
    void deletions_data();
    void deletions();
    void deleteCarriedOverRow();
    void buttonsWithoutTheGrid();
};

class TstStockDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void lists_data();
    void lists();
    void invoiceOverTheSummary();
    void voucherInvoice();
    void detailedInvoice();
    void invoicesOfALongFrenchSupplier();
    void detailedInvoiceWithoutVouchers();
    void detailedInvoiceAcrossSheets_data();
    void detailedInvoiceAcrossSheets();
    void stockCard();
    void documentsAddUpToTheirLines();
    void missingVoucherStopsTheDocument();
    void stockCardOnTwoSheets();
};

// The voucher series taken on through the stock search and the suppliers' file.
class TstStockSeries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The class has a single data-driven test, and the rows of its _data slot are the seeds of the
    // series.
    void cleanup();
    void stockHolds_data();
    void stockHolds();
};
