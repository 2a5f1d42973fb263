#pragma once
#include <QObject>

class TstStockRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void categoryLetters_data();
    void categoryLetters();
    void rounding_data();
    void rounding();
    void numbering();
    void entryArticle();
    void availability_data();
    void availability();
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
