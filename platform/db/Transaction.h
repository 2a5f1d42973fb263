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
    void rollback();
    bool isActive() const { return active; }

private:
    Connection& conn;
    int level = 0;
    bool active = true;
};

} // namespace db
