#pragma once
// The accounting desk with the payment orders window created in its place, and orders,
// suppliers and article credits written straight into the file.
#include "../accounting_windows/Desk.h"

#include <QDate>
#include <QString>
#include <memory>

namespace orders_fixture {

struct Order
{
    int number = 0;
    QString chapter;
    QString article;
    QString supplier;
    double amount = 0;
    double withheld = 0;
    QString cheque{};
    QDate date{2025, 3, 10};
    QString mode{};
    QString documents{};
    bool marked = false;
    QString object{};
};

struct Supplier
{
    QString name;
    QString rib{};
    QString nif{};
    QString bank{};
};

struct Bench
{
    Bench();
    ~Bench();

    TDataModule1& dm() { return desk.dm(); }
    qint64 order(const Order& o);
    void supplier(const Supplier& s);
    // Total_G of the article of that chapter code and number.
    void credit(const QString& chapter, const QString& article, double totalG);
    void institutionRib(const QString& rib);
    // Reopens the orders, the suppliers and the institution.
    void reopen();
    // Activation of the orders window, as the main window's entry gives it.
    void open();

    desk::Desk desk;
};

// The orders of the table as "N°|Chap|Art|Montant|Montant_R|Montant_F|check", by rowid.
QStringList orderRows(Bench& b);

// Clicks a grid cell of the order with that number (column by field name).
void clickCell(int number, const QString& field);
void clickTitle(const QString& field);
// Types into a field as the user does (focus first).
void typeInto(QWidget* field, const QString& text);
void clearAndType(QWidget* field, const QString& text);

} // namespace orders_fixture
