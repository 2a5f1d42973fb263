#include "core/data/Schema.h"

#include "platform/text/Error.h"

namespace coredata::schema {

const std::vector<db::TableDef>& mainTables()
{
    static const std::vector<db::TableDef> all = [] {
        std::vector<db::TableDef> v;
        for (auto part : {personnelTables, stockTables, budgetTables, accountingTables})
            for (db::TableDef& t : part())
                v.push_back(std::move(t));
        return v;
    }();
    return all;
}

bool madeAtStart(const QString& table)
{
    return table == QStringLiteral("HSP") || table == QStringLiteral("table_com_jour")
           || table == QStringLiteral("Transfert");
}

const db::TableDef* findTable(const QString& name)
{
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

db::TableDef storedOnly(const db::TableDef& table)
{
    db::TableDef d = table;
    std::erase_if(d.fields, [](const db::FieldDef& f) { return f.calculated; });
    return d;
}

QStringList createStatements(const db::TableDef& table)
{
    return db::createTableSql(storedOnly(table));
}

} // namespace coredata::schema
