#pragma once
// A program folder built from the repository's settings template and seed rows (the budget
// nomenclature among them), with a raw connection to its main database.
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace budgetfx {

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

} // namespace budgetfx
