#pragma once
// A started data module over a fresh database with the real schema and no stock, and helpers
// that write articles and vouchers through its table objects, as the voucher windows do.
#include "core/data/Unitdatamodulel.h"
#include "stock/StockMovements.h"

#include "platform/db/Value.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fx {

struct Store
{
    Store();
    ~Store();
    // One store for the run, its stock and voucher tables emptied and their views reset.
    static Store& fresh();

    TDataModule1& dm() { return *module; }
    db::Connection& conn() { return *module->ADOconnection1; }
    stock::VoucherTables entryTables();
    stock::VoucherTables exitTables();

    void addArticle(const QString& designation, const QString& categ, double quantity, double price = 10,
                    int number = 1, const QString& ref = {});
    // A voucher header, left current (its lines follow it through the link).
    void addEntryVoucher(int number, const QString& supplier = QStringLiteral("مؤسسة النور"));
    void addExitVoucher(int number, const QString& receiver = QStringLiteral("بن علي أحمد"));
    // A line of the current voucher, written as stored (no stock movement), left current.
    void addEntryLine(const QString& designation, double quantity, double price = 10);
    void addExitLine(const QString& designation, double quantity);

    // A row written straight into the file (the table objects see it after Close + Open).
    void insert(const QString& table, const std::vector<std::pair<QString, db::Value>>& values);

    // What the file holds, whatever the table objects show.
    std::optional<double> stockOf(const QString& designation);
    std::optional<double> priceOf(const QString& designation);
    qint64 rows(const QString& table);

    QTemporaryDir folder;
    std::unique_ptr<TDataModule1> module;
};

// |a - b| below a millionth of a hundredth: figures computed in binary, compared as decimals.
bool near(double a, double b);
// A quantity as a test writes it (0.1 is 0.1 kg exactly).
text::Quantity qty(double x);

} // namespace fx
