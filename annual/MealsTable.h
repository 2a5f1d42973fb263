#pragma once
// The budget cells of the meals table of the year-end accounts (pupils, staff, guests and
// others), from the rows of Restoration in table order.
#include "annual/RevenuePages.h"

#include <vector>

namespace annual {

struct MealsRow
{
    qint64 number = 0; // N°: 1 boarders, 2 half-boarders, 3 staff, 4 guests and others
    text::Currency total; // Total
};

// TableCell1766 (pupils: rows 1 and 2), TableCell1775 (staff), TableCell1784 (guests); a line
// whose row is missing stays empty. Rows with another number count only in the table's total.
CellTexts mealsBudgetCells(const std::vector<MealsRow>& rows);

} // namespace annual
