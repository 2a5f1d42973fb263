#pragma once
// Who hears of a post refused for what one field holds (a text longer than its column, a value
// outside its domain): told while the refusal leaves TableObject::Post, the error being handled
// (std::current_exception), so that the control that took the value can claim it. One listener
// for the program (the window layer's data-aware controls); none by default.
#include <functional>

namespace db {

class Field;
class TableObject;

using PostRefusalListener = std::function<void(TableObject& table, Field& field)>;
void setPostRefusalListener(PostRefusalListener listener);

namespace detail {
// Runs `check`; what it throws leaves as the refusal of `field` (the listener told), then on.
void refuseField(TableObject& table, Field& field, const std::function<void()>& check);
}

} // namespace db
