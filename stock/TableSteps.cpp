#include "stock/TableSteps.h"

#include "platform/db/TableObject.h"

namespace stock {

void reopen(db::TableObject& table)
{
    table.Close();
    table.Open();
}

void cancelPending(db::TableObject& table)
{
    if (table.State() == db::TableObject::DataSetState::Edit ||
        table.State() == db::TableObject::DataSetState::Insert)
        table.Cancel();
}

} // namespace stock
