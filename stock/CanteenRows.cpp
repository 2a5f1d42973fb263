/*
 * Builds SQL inserts, updates and deletes from the schema's table definition, skipping calculated
 * fields. RowInserter prepares one statement at construction over every stored column and reuses
 * it for each row, binding the given values or the type's insert default for the rest; updateRow
 * and deleteRow address the row by rowid. Every given value is coerced to its column type and
 * checked against the column's domain before anything is bound, so a bad value throws before the
 * statement runs.
 */
#include "stock/CanteenRows.h"

#include "core/data/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/Domain.h"
#include "platform/db/Statement.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// Calculated fields are skipped, so naming one throws just like an unknown name.
int fieldIndex(const db::TableDef& def, const QString& name)
{
    for (size_t i = 0; i < def.fields.size(); ++i)
        if (!def.fields[i].calculated && def.fields[i].name == name)
            return int(i);
    throw text::Error(u"العمود %1 غير موجود في الجدول %2"_s.arg(name, def.name));
}

db::Value insertDefault(const db::FieldDef& f)
{
    switch (f.type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return QString(u""_s);
    case db::FieldType::Int16:
    case db::FieldType::Int32:
        return 0;
    case db::FieldType::Double:
    case db::FieldType::Quantity:
        return 0.0;
    case db::FieldType::Currency:
        return db::currencyValue(text::Currency());
    case db::FieldType::DateTime:
        return text::zeroDateTime();
    case db::FieldType::Boolean:
        return false;
    // Other types get an empty value; AutoInc and Blob columns are never bound by the inserter
    // anyway.
    default:
        return {};
    }
}

db::Value storageForm(const db::FieldDef& f, const db::Value& v)
{
    return db::toStorage(db::coerce(v, f.type), f.type);
}

} // namespace

RowInserter::RowInserter(db::Connection& connection, const QString& table)
    : conn(connection), def(coredata::schema::table(table))
{
    QStringList names, marks;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const db::FieldDef& f = def.fields[i];
        // AutoInc is left out so the database assigns the key that insert returns; Blob and
        // calculated fields are not written.
        if (f.calculated || f.type == db::FieldType::AutoInc || f.type == db::FieldType::Blob)
            continue;
        stored.push_back(int(i));
        names << q(f.name);
        marks << u"?"_s;
    }
    statement = std::make_unique<db::Statement>(conn, u"INSERT INTO "_s + q(def.name) + u" ("_s +
                                                          names.join(u", "_s) + u") VALUES ("_s +
                                                          marks.join(u", "_s) + u')');
}

RowInserter::~RowInserter() = default;

qint64 RowInserter::insert(const ColumnValues& values)
{
    std::vector<db::Value> row(def.fields.size());
    std::vector<bool> given(def.fields.size(), false);
    for (const auto& [name, value] : values) {
        const int i = fieldIndex(def, name);
        // Taken through the column's type first, as a post takes it: a quantity at its four
        // decimals.
        const db::Value v = db::coerce(value, def.fields[size_t(i)].type);
        db::requireInDomain(def.fields[size_t(i)], v);
        row[size_t(i)] = v;
        given[size_t(i)] = true;
    }
    // Reset lets the same prepared statement run again for each row.
    statement->reset();
    int param = 1;
    for (int i : stored) {
        const db::FieldDef& f = def.fields[size_t(i)];
        // Bound in the order of stored, matching the column list the constructor built.
        statement->bind(param++, storageForm(f, given[size_t(i)] ? row[size_t(i)] : insertDefault(f)));
    }
    statement->exec();
    return conn.lastInsertRowId();
}

void updateRow(db::Connection& connection, const QString& table, qint64 key, const ColumnValues& values)
{
    // An empty list writes nothing: SET needs at least one column.
    if (values.empty())
        return;
    const db::TableDef& def = coredata::schema::table(table);
    QStringList sets;
    for (const auto& [name, value] : values) {
        const db::FieldDef& f = def.fields[size_t(fieldIndex(def, name))];
        // All values are checked before any statement runs, so one bad value leaves the row
        // unchanged.
        db::requireInDomain(f, db::coerce(value, f.type));
        sets << q(name) + u" = ?"_s;
    }
    db::Statement st(connection,
                     u"UPDATE "_s + q(def.name) + u" SET "_s + sets.join(u", "_s) + u" WHERE rowid = ?"_s);
    int param = 1;
    for (const auto& [name, value] : values)
        st.bind(param++, storageForm(def.fields[size_t(fieldIndex(def, name))], value));
    // The key is the last parameter, after one per value in list order.
    st.bind(param, key);
    st.exec();
}

void deleteRow(db::Connection& connection, const QString& table, qint64 key)
{
    const db::TableDef& def = coredata::schema::table(table);
    db::Statement st(connection, u"DELETE FROM "_s + q(def.name) + u" WHERE rowid = ?"_s);
    st.bind(1, key);
    st.exec();
}

} // namespace stock::canteen
