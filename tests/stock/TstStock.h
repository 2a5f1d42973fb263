#pragma once
#include <QObject>

class TstStockRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void categoryLetters_data();
    void categoryLetters();
    void changedLineKeepsItsQuantity_data();
    void changedLineKeepsItsQuantity();
    void numbering();
    void entryArticle();
    void availability_data();
    void availability();
    void storedFigures_data();
    void storedFigures();
    void voucherNumbers();
};

class TstMovements : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineMovements_data();
    void lineMovements();
    void newArticle();
    void exitRefusals();
    void figuresRefused_data();
    void figuresRefused();
    void voucherDeletions();
    void failureLeavesEverything();
};

class TstInvoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void totals_data();
    void totals();
    void texts();
    void headerLayout();
};

class TstSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filtersMatchValuesExactly_data();
    void filtersMatchValuesExactly();
    void dateRangesIncludeBothEnds();
    void printedDocument_data();
    void printedDocument();
    void lineTablesDetachAndAttach();
    void consumption_data();
    void consumption();
    void supplyRowsByPrice_data();
    void supplyRowsByPrice();
    void rangeKeepsItsFirstAndLastDay();
    void receiverComparedExactly_data();
    void receiverComparedExactly();
    void missingVoucherStopsTheDocument_data();
    void missingVoucherStopsTheDocument();
    void writerReplacesTheSummaryAtOnce();
    void card_data();
    void card();
    void cardWithoutHistory();
    void cardBalances_data();
    void cardBalances();
    void cardWrittenInItsOrder();
};

class TstStockCorrections : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void carriedOverChange_data();
    void carriedOverChange();
    void carriedOverChangeRefused_data();
    void carriedOverChangeRefused();
    void stockRowCorrections_data();
    void stockRowCorrections();
    void failureLeavesBothTables();
    void deleteCarriedOver();
    void articleUseAndDeletion();
};
