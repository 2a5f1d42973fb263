#pragma once
// How a grid's columns share its width: each column as wide as it wants while the room allows;
// with too little room, first the width nobody needs (a column wider than its title and values),
// then the text columns, widest first, down to their least width. Amounts, dates, numbers and
// titles never give way: what still does not fit scrolls.
#include <vector>

namespace ui {

struct ColumnNeed
{
    int wanted = 0;     // with room enough: the width given, the title, the widest value
    int whole = 0;      // the title and every value shown whole
    int least = 0;      // never narrower: the title; an amount, date or number column its values too
    bool text = false;  // a text column: its values may be shown elided, down to `least`
};

// The widths, in the columns' order, for a grid `room` pixels wide.
std::vector<int> fitColumns(const std::vector<ColumnNeed>& columns, int room);

} // namespace ui
