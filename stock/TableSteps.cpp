/*
 * Reloads a table object's rows by closing it and opening it again.
 */
#include "stock/TableSteps.h"

#include "platform/db/TableObject.h"

namespace stock {

void reopen(db::TableObject& table)
{
    table.Close();
    table.Open();
}

} // namespace stock
