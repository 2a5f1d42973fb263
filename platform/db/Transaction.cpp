#include "platform/db/Transaction.h"

#include "platform/text/Error.h"

namespace db {

Transaction::Transaction(Connection& connection) : conn(connection)
{
    level = conn.beginLevel();
}

Transaction::~Transaction()
{
    if (!active)
        return;
    // Nothing may leave a destructor (during the unwinding of another error it would end the
    // program): the data is back as it was; a table object that could not be read again is
    // told as the program's own message.
    try {
        conn.rollbackLevel(level);
    } catch (const text::Error& e) {
        conn.tell(e.message());
    } catch (const std::exception& e) {
        conn.tell(QString::fromUtf8(e.what()));
    }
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
