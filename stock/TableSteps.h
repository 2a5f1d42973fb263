#pragma once
// Steps the stock windows take on the shared table objects.
namespace db {
class TableObject;
}

namespace stock {

// Closed and opened again: the table reads its rows anew.
void reopen(db::TableObject& table);

} // namespace stock
