/*
 * Turns the meals table's rows into three budget texts, adding the boarders and half-boarders into
 * the pupils' line.
 */
#include "annual/MealsTable.h"

using namespace Qt::StringLiterals;

namespace annual {

CellTexts mealsBudgetCells(const std::vector<MealsRow>& rows)
{
    QString pupils, staff, guests;
    text::Currency boarders;
    for (const MealsRow& row : rows) {
        switch (row.number) {
        // The pupils' line shows row 1 alone until row 2 adds to it; if row 2 comes before row 1,
        // row 1 overwrites that sum.
        case 1:
            boarders = printedAmount(row.total);
            pupils = amountText(boarders);
            break;
        case 2:
            pupils = amountText(boarders + printedAmount(row.total));
            break;
        case 3:
            staff = amountText(row.total);
            break;
        case 4:
            guests = amountText(row.total);
            break;
        default:
            break;
        }
    }
    return {{u"TableCell1766"_s, pupils}, {u"TableCell1775"_s, staff}, {u"TableCell1784"_s, guests}};
}

} // namespace annual
