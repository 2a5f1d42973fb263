#pragma once
// A program folder in a temporary directory: databases and settings.ini made by the builder from
// the repository's settings template and start-up rows, and a started data module over them.
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Value.h"

#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

namespace fixture {

using Row = std::vector<std::pair<QString, db::Value>>;

struct Program
{
    Program();
    ~Program();

    QString folder() const { return dir.path(); }
    QString path(const QString& fileName) const;
    TDataModule1& data() { return *module; }
    db::Connection& main() { return *module->ADOconnection1; }
    QString currentKey() const;
    QString formerKey() const;

    QTemporaryDir dir;
    QTemporaryDir scratch;
    QStringList errors;
    std::unique_ptr<TDataModule1> module;
};

// Inserts one row; names quoted, values bound (currency raw, dates as stored).
void insert(db::Connection& connection, const QString& table, const Row& values);
qint64 count(db::Connection& connection, const QString& table);

} // namespace fixture
