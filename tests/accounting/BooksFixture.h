#pragma once
// A program folder built from the start-up rows, a started data module, and the bursar's books
// written straight into the file: opening balances, operations and carried items, beside the
// shipped budget nomenclature (with revenue chapter 12 and article 17 added beyond it).
#include "core/data/Unitdatamodulel.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

namespace books {

struct Operation
{
    Operation(double amount_, QDate date_, QString type_, QString chapter_, QString number_ = {},
              QString name_ = {}, bool cleared_ = false, int order_ = 0)
        : amount(amount_), date(date_), type(std::move(type_)), chapter(std::move(chapter_)),
          number(std::move(number_)), name(std::move(name_)), cleared(cleared_), order(order_)
    {
    }
    double amount;
    QDate date;
    QString type;
    QString chapter;
    QString number; // receipt or cheque number
    QString name;
    bool cleared;
    int order; // payment order paid (expenses)
};

struct Books
{
    Books();
    ~Books();

    TDataModule1& dm() { return *module; }
    QString folder() const { return dir.path(); }

    void opening(double cct, double esp, double surplus = 0, double h511 = 0, double h512 = 0,
                 double h513 = 0);
    void noOpeningRow();
    qint64 revenue(const Operation& op);
    // Many receipts at once, in one transaction, the tables reopened once.
    void revenues(const QList<Operation>& ops);
    // Many payments at once, in one transaction, the tables reopened once.
    void expenses(const QList<Operation>& ops);
    qint64 expense(const Operation& op);
    void carried(int number, const QString& cheque, const QString& receipt, double payment, double receipt_,
                 const QString& name, const QDate& date, bool ticked = false);
    // Reopens every table object written above (their filters and links stay).
    void reopen();

    // Every row of a table as text, whatever the table objects show (to compare states).
    QStringList dump(const QString& table);
    QStringList dumpAll();
    // The first column of the first row of a query (NULL when none), as the engine returns it.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});

    QTemporaryDir dir;
    std::unique_ptr<TDataModule1> module;
};

// Operation shorthands.
QString treasury();
QString cash();
QString internal();
QString transfer();

} // namespace books
