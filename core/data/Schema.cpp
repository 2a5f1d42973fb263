/*
 * Holds the main database's table declarations and looks tables and columns up by name. mainTables
 * builds the list once, on first call, from the four area builders in the order personnel, stock,
 * budget, accounting. findTable, table and field all search that list, so the references they
 * return stay valid for the whole run. madeAtStart and addedAtStart name what the start-up upgrade
 * creates or adds to older files. storedOnly strips calculated fields before createStatements
 * turns a declaration into SQL.
 */
#include "core/data/Schema.h"

#include "platform/text/Error.h"

#include <QVariant>

namespace coredata::schema {

const std::vector<db::TableDef>& mainTables()
{
    // A function-local static is initialised once, even when first reached from several threads.
    static const std::vector<db::TableDef> all = [] {
        std::vector<db::TableDef> v;
        // This loop fixes the order of mainTables. If two areas declared the same name, findTable
        // would return the earlier one.
        for (auto part : {personnelTables, stockTables, budgetTables, accountingTables})
            for (db::TableDef& t : part())
                v.push_back(std::move(t));
        return v;
    }();
    return all;
}

bool madeAtStart(const QString& table)
{
    // Exact, case-sensitive comparison of table names.
    return table == QStringLiteral("HSP") || table == QStringLiteral("table_com_jour")
           || table == QStringLiteral("Transfert");
}

bool addedAtStart(const QString& table, const QString& column)
{
    // Column names compare without case, while the table names below compare exactly. So "region"
    // matches Etablissement's Region, but "etablissement" matches nothing.
    const auto is = [&column](const QString& name) { return column.compare(name, Qt::CaseInsensitive) == 0; };
    const QString transferTie = QString::fromUtf8("N°_Trf");
    if (table == QStringLiteral("Etablissement"))
        return is(QStringLiteral("Code_Ord")) || is(QStringLiteral("Region"));
    if (table == QString::fromUtf8("Dépense"))
        return is(QString::fromUtf8("N°_Mond")) || is(transferTie);
    if (table == QStringLiteral("Recette"))
        return is(transferTie);
    if (table == QStringLiteral("Article"))
        return is(QStringLiteral("Source_Trf"));
    if (table == QStringLiteral("table_com_jour"))
        return is(QStringLiteral("Classe"));
    if (table == QStringLiteral("Efective")) {
        // The day's counts by meal and class (every integer column of the table) and the
        // tariffs it was saved at.
        const db::FieldDef* f = findTable(table)->field(column);
        // A calculated Int32 is excluded, as is a column the declaration does not list. A stored
        // Tarif_ column qualifies whatever its type.
        return f && !f->calculated &&
               (f->type == db::FieldType::Int32 || column.startsWith(QStringLiteral("Tarif_"), Qt::CaseInsensitive));
    }
    return false;
}

const db::TableDef* findTable(const QString& name)
{
    // Linear search over the declarations, comparing names with case.
    for (const db::TableDef& t : mainTables())
        if (t.name == name)
            return &t;
    return nullptr;
}

const db::TableDef& table(const QString& name)
{
    if (const db::TableDef* t = findTable(name))
        return *t;
    throw text::Error(QStringLiteral("Table inconnue : ") + name);
}

const db::FieldDef& field(const QString& tableName, const QString& column)
{
    const db::FieldDef* f = table(tableName).field(column);
    // Calculated fields are refused here too, so requireInDomain and every other caller only ever
    // see stored columns.
    if (!f || f->calculated)
        throw text::Error(QStringLiteral("Champ inconnu : ") + tableName + u'.' + column);
    return *f;
}

void requireInDomain(const QString& tableName, const std::vector<std::pair<QString, QVariant>>& values)
{
    // Values are checked in the given order. The first value out of its domain throws, and the
    // values after it are not checked.
    for (const auto& [column, value] : values)
        db::requireInDomain(field(tableName, column), value);
}

db::TableDef storedOnly(const db::TableDef& table)
{
    // Works on a copy, so the shared declaration in mainTables keeps its calculated fields.
    db::TableDef d = table;
    std::erase_if(d.fields, [](const db::FieldDef& f) { return f.calculated; });
    return d;
}

QStringList createStatements(const db::TableDef& table)
{
    return db::createTableSql(storedOnly(table));
}

} // namespace coredata::schema
