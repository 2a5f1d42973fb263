#pragma once
#include <QObject>

// A school year of deliveries and issues in decimal quantities typed into the voucher windows,
// then the daily sheet of every canteen day, the stock cards, the summaries, the stock documents
// and the transfer to the new year, each read back from the file.
class TstQuantityYear : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void yearOfDecimalQuantities();
};

// A file of an earlier version whose quantities carry a binary hair or a fifth decimal: read at
// their four decimals by every road, they block neither a document, nor a save, nor the
// transfer to the new year, nor a restore.
class TstEarlierQuantities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void documentsAndSaves();
    void transferToTheNewYear();
    void heldToTheTenThousandth();
};

// A school holding quantities of one to four decimals and half-centime values: every stock and
// canteen document it prints adds, subtracts and multiplies as printed.
class TstPrintedFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void everyDocumentAddsAsPrinted();
};
