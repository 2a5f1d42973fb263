#pragma once
// Program folders built from the repository's settings template and seed rows (the budget
// nomenclature among them): a raw connection for the seed tests, a started data module for the
// rules, windows and documents.
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Currency.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace budgetfx {

using text::Currency;

// k × 1000 + k / 100: an amount that names its row.
Currency tagged(int k);

struct BuiltDatabase
{
    BuiltDatabase();
    QString folder() const { return dir.path(); }
    // Every row of a table in stored order, each as column -> value.
    std::vector<QVariantMap> rows(const QString& table);

    QTemporaryDir dir;
    QTemporaryDir scratch;
    std::unique_ptr<db::Connection> connection;
};

struct Program
{
    Program();
    ~Program();

    TDataModule1& dm() { return *module; }
    db::Connection& main() { return *module->ADOconnection1; }

    // Sets columns of the row whose key column equals `key` (currency values for amounts).
    void set(const QString& table, const QString& keyColumn, int key, const QVariantMap& columns);
    // A stored value of that row.
    db::Value stored(const QString& table, const QString& keyColumn, int key, const QString& column);
    Currency amount(const QString& table, const QString& keyColumn, int key, const QString& column);
    // Re-reads every budget table object (after writes made beside them).
    void reopenBudget();

    // Every article: Montant k×1000 + k/100, Montant+ k, Montant- k/10, the rules applied;
    // every meal sub-article and revenue sub-line likewise from its own number; the meals
    // article and the revenue articles from their parts; then the chapters recomputed.
    void seedTaggedBudget();

    QTemporaryDir dir;
    QTemporaryDir scratch;
    std::unique_ptr<TDataModule1> module;
};

} // namespace budgetfx
