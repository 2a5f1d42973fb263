#include "platform/db/Transaction.h"

namespace db {

Transaction::Transaction(Connection& connection) : conn(connection)
{
    level = conn.beginLevel();
}

Transaction::~Transaction()
{
    if (active)
        conn.rollbackLevel(level);
}

void Transaction::commit()
{
    if (!active)
        return;
    conn.commitLevel(level);
    active = false;
}

void Transaction::rollback()
{
    if (!active)
        return;
    active = false;
    conn.rollbackLevel(level);
}

} // namespace db
