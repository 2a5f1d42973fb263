#pragma once
// What the user typed into a table through the window layer: a data-aware control's text or a
// grid's cell written into a field since the row's insertion or edit began. A row the program
// began on its own (defaults put into a new row, say) is no typed entry until the user types.
namespace db {
class TableObject;
}

namespace ui {

// Called as a control or a cell writes the user's typing into a field of `table`.
void noteTyped(db::TableObject* table);
// True while `table` is being inserted or edited with a field changed that the user typed.
bool typedInto(const db::TableObject* table);

} // namespace ui
