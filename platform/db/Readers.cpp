/*
 * Gives three ways to read without disturbing a table object, plus aggregates and deletes over the
 * file. ViewReader copies the object's view (a list of indices into its rows) when made, and
 * afterwards reads values straight from those rows. TableReader owns a private table object opened
 * on the named table and walks its view, skipping rows the predicate refuses. The aggregate and
 * delete functions build one statement each through prepared(): null conditions become IS NULL and
 * the other values are bound in order.
 */
#include "platform/db/Readers.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace db {

// --- ViewReader -------------------------------------------------------------------------------

ViewReader::ViewReader(TableObject& t) : table(t)
{
    // The view is taken right away, so the object must already hold its rows.
    if (!t.Active())
        throw dataError(u"Opération non autorisée sur un ensemble de données fermé"_s);
    // Positions are copied rather than referenced, so later moves, filters or inserts on the
    // object do not change what this reader walks.
    rows.reserve(t.view.size());
    for (size_t i = 0; i < t.view.size(); ++i) {
        // A new row not yet posted is not part of what the table holds.
        if (t.dsState == TableObject::DataSetState::Insert && int(i) == t.cursor)
            continue;
        rows.push_back(t.view[i]);
    }
}

// Once past the end, pos is parked at count(). value() then returns NULL and further calls keep
// returning false. With 3 rows, pos goes -1, 0, 1, 2, then 3 and false.
bool ViewReader::next()
{
    if (pos + 1 >= int(rows.size())) {
        pos = int(rows.size());
        return false;
    }
    ++pos;
    return true;
}

int ViewReader::fieldIndex(const QString& field) const
{
    return table.FieldByName(field)->Index();
}

Value ViewReader::value(int field) const
{
    if (pos < 0 || pos >= int(rows.size()) || field < 0 || field >= table.FieldCount())
        return {};
    // rows holds indices into the object's row store, not view positions.
    const size_t row = size_t(rows[size_t(pos)]);
    if (row >= table.rows.size())
        return {};   // the object was reopened meanwhile
    // The value as the object holds it, calculated fields included; no handler runs.
    return table.rows[row].values[size_t(field)];
}

Value ViewReader::value(const QString& field) const
{
    return value(fieldIndex(field));
}

// --- TableReader ------------------------------------------------------------------------------

TableReader::TableReader(Connection& connection, const QString& table, const QString& filter)
    : object(std::make_unique<TableObject>())
{
    // The object is made, opened and filtered here, so a reader is ready to walk as soon as it is
    // constructed.
    object->setConnection(&connection);
    object->setTableName(table);
    object->Open();
    // A filter of blanks only is the same as no filter: the object stays unfiltered.
    if (!filter.trimmed().isEmpty()) {
        object->setFilter(filter);
        object->setFiltered(true);
    }
}

// The object is opened through the other constructor without a filter; the predicate is applied
// only in next().
TableReader::TableReader(Connection& connection, const QString& table, Predicate p)
    : TableReader(connection, table, QString())
{
    predicate = std::move(p);
}

TableReader::~TableReader() = default;

bool TableReader::next()
{
    // The predicate is called after pos moves, so it can read the candidate row through value()
    // and key().
    while (pos + 1 < object->viewCount()) {
        ++pos;
        if (!predicate || predicate(*this))
            return true;
    }
    pos = object->viewCount();
    return false;
}

Value TableReader::value(const QString& field) const
{
    return object->valueAt(pos, object->FieldByName(field)->Index());
}

qint64 TableReader::key() const
{
    return object->keyAt(pos);
}

// --- aggregates and set-wise deletes ----------------------------------------------------------

namespace {

// Example: {("A", 5), ("B", NULL), ("C", true)} gives  WHERE "A" = ? AND "B" IS NULL AND "C" = ?.
// No condition gives an empty text, so the statement covers the whole table.
QString whereClause(const Conditions& where)
{
    QStringList parts;
    for (const auto& c : where)
        parts << (isNull(c.second) ? quoteIdentifier(c.first) + u" IS NULL"_s
                                   : quoteIdentifier(c.first) + u" = ?"_s);
    return parts.isEmpty() ? QString() : u" WHERE "_s + parts.join(u" AND "_s);
}

Statement prepared(Connection& connection, const QString& head, const QString& table,
                   const Conditions& where)
{
    Statement st(connection, head + quoteIdentifier(table) + whereClause(where));
    // Numbering skips the null conditions, matching the ? marks that whereClause wrote only for
    // non-null values.
    int n = 1;
    for (const auto& c : where) {
        if (isNull(c.second))
            continue;
        // Values in storage form: currency as its count of 1/10000, Booleans 0/1, dates as text.
        Value v = c.second;
        if (isCurrency(v))
            v = Value(v.value<text::Currency>().raw());
        else if (v.typeId() == QMetaType::Bool)
            v = Value(qint64(v.toBool() ? 1 : 0));
        st.bind(n++, v);
    }
    return st;
}

} // namespace

qint64 maxPlusOne(Connection& connection, const QString& table, const QString& column)
{
    Statement st(connection, u"SELECT MAX("_s + quoteIdentifier(column) + u") FROM "_s
                                 + quoteIdentifier(table));
    // MAX of an empty table is NULL, and that case gives 1.
    if (!st.step() || st.isNull(0))
        return 1;
    return st.int64(0) + 1;
}

double sumDouble(Connection& connection, const QString& table, const QString& column,
                 const Conditions& where)
{
    Statement st = prepared(connection, u"SELECT TOTAL("_s + quoteIdentifier(column) + u") FROM "_s,
                            table, where);
    // TOTAL gives 0.0 on no matching row, never NULL.
    return st.step() ? st.real(0) : 0.0;
}

text::Currency sumCurrency(Connection& connection, const QString& table, const QString& column,
                           const Conditions& where)
{
    // Integer SUM keeps the sum exact; the column holds 1/10000 units.
    Statement st = prepared(connection, u"SELECT SUM("_s + quoteIdentifier(column) + u") FROM "_s,
                            table, where);
    // SUM is NULL when no row matches; that reads as a zero-constructed Currency.
    return st.step() && !st.isNull(0) ? text::Currency::fromRaw(st.int64(0)) : text::Currency();
}

qint64 countRows(Connection& connection, const QString& table, const Conditions& where)
{
    Statement st = prepared(connection, u"SELECT COUNT(*) FROM "_s, table, where);
    return st.step() ? st.int64(0) : 0;
}

int deleteRows(Connection& connection, const QString& table, const Conditions& where)
{
    Statement st = prepared(connection, u"DELETE FROM "_s, table, where);
    // exec's count of changed rows is the number of rows removed.
    return st.exec();
}

} // namespace db
