#pragma once
// Reading without moving anyone's cursor (calculated-field handlers, engines, totals), and
// set-wise writes that ignore what a table object shows.
#include "platform/db/Value.h"
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {

class Connection;
class TableObject;

// Walks a table object's current view (filter, link, order) as it is when the reader is made.
// Never moves the object's cursor nor runs its handlers; calculated fields read their last
// computed values (NULL when not yet computed). The object must be open.
class ViewReader
{
public:
    explicit ViewReader(TableObject& table);
    bool next();                              // to the first row on the first call
    int count() const { return int(rows.size()); }
    Value value(const QString& field) const;  // without regard to case; throws when missing
    Value value(int field) const;
    int fieldIndex(const QString& field) const;

private:
    TableObject& table;
    std::vector<int> rows;
    int pos = -1;
};

// Reads a whole table from the file, whatever any table object shows, keeping the rows that
// the predicate (or filter text, same language as TableObject::setFilter) accepts.
class TableReader
{
public:
    using Predicate = std::function<bool(const TableReader&)>;
    TableReader(Connection& connection, const QString& table, const QString& filter = {});
    TableReader(Connection& connection, const QString& table, Predicate predicate);
    ~TableReader();

    bool next();
    Value value(const QString& field) const;
    qint64 key() const;                       // the row's rowid

private:
    std::unique_ptr<TableObject> object;
    Predicate predicate;
    int pos = -1;
};

// Equality conditions, ANDed; values bound, names quoted.
using Conditions = std::vector<std::pair<QString, Value>>;

// MAX(column)+1 over the whole table; 1 when it holds no row.
qint64 maxPlusOne(Connection& connection, const QString& table, const QString& column);
double sumDouble(Connection& connection, const QString& table, const QString& column,
                 const Conditions& where = {});
// Sum of a CURRENCY column, exact.
text::Currency sumCurrency(Connection& connection, const QString& table, const QString& column,
                           const Conditions& where = {});
qint64 countRows(Connection& connection, const QString& table, const Conditions& where = {});
// Deletes the matching rows (every row when no condition); returns how many went.
int deleteRows(Connection& connection, const QString& table, const Conditions& where = {});

} // namespace db
