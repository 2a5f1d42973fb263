#pragma once
// Set-wise writes of the canteen jobs on rows found by independent readers: inserts that give
// every column left unset the data layer's insert default (empty text, 0, the zero date,
// false), and updates and deletes by row key. Values are bound; names come from the schema. Each
// value is taken through its column's type (a quantity at its four decimals), as a post takes
// it, then judged by the column's domain.
#include "platform/db/Value.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Statement;
struct TableDef;
} // namespace db

namespace stock::canteen {

using ColumnValues = std::vector<std::pair<QString, db::Value>>;

// Inserts rows into one table with one prepared statement.
class RowInserter
{
public:
    RowInserter(db::Connection& connection, const QString& table);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // Returns the new row's key. Unknown column names throw text::Error.
    qint64 insert(const ColumnValues& values);

private:
    db::Connection& conn;
    const db::TableDef& def;
    std::vector<int> stored; // field index of each bound column
    std::unique_ptr<db::Statement> statement;
};

void updateRow(db::Connection& connection, const QString& table, qint64 key, const ColumnValues& values);
void deleteRow(db::Connection& connection, const QString& table, qint64 key);

} // namespace stock::canteen
