#pragma once
// `db::Transaction tx(conn); ...; tx.commit();` rolls back unless committed. Nested transactions
// become savepoints. After a rollback every table object that posted inside is reopened
// (filter, order and link kept, position by key where possible).
#include "platform/db/Connection.h"

namespace db {

class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Takes the transaction back now; a table object that cannot be read again afterwards is
    // thrown here (the rollback done), while the destructor tells it through the connection's
    // notice handler instead.
    void rollback();
    bool isActive() const { return active; }

private:
    Connection& conn;
    int level = 0;
    bool active = true;
};

} // namespace db
