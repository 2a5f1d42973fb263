/*
 * Finds the next employee number as the largest db::maxPlusOne over every listed table and column,
 * starting from 1.
 */
#include "core/data/EmployeeNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace coredata {

const std::vector<std::pair<QString, QString>>& employeeNumberColumns()
{
    // Each pair is a table and its number column: "N°" in most tables, "Num" in the three
    // table_com ones.
    static const std::vector<std::pair<QString, QString>> columns{
        {u"Employé"_s, u"N°"_s},        {u"conjoin"_s, u"N°"_s},    {u"S_famil"_s, u"N°"_s},
        {u"ATS"_s, u"N°"_s},            {u"alocation"_s, u"N°"_s},  {u"table_com"_s, u"Num"_s},
        {u"table_com1"_s, u"Num"_s},    {u"table_com_jour"_s, u"Num"_s},
    };
    return columns;
}

qint64 nextEmployeeNumber(db::Connection& connection)
{
    qint64 next = 1;
    // Tables missing from the file are skipped, so a database with none of them still gives 1.
    for (const auto& [table, column] : employeeNumberColumns())
        if (connection.tableExists(table))
            next = std::max(next, db::maxPlusOne(connection, table, column));
    return next;
}

} // namespace coredata
