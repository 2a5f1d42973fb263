#pragma once
// The fields of a table object given a value since its Edit began, by object: its Post writes
// each of them, equal to the value it read or not, since another statement of the same step may
// have changed the file since the row was read. A column no field was given keeps what the file
// holds. Used by the table objects' own files only.
#include <cstddef>

namespace db {

class TableObject;

namespace edited {

void begin(const TableObject* table, std::size_t fields); // Edit: none given yet
void give(const TableObject* table, int field);           // a field was given a value
bool given(const TableObject* table, int field);
void end(const TableObject* table);                       // Post, Cancel, Close, destruction

} // namespace edited

} // namespace db
