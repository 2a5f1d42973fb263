/*
 * Keeps a column-by-row grid of strings in one row-major vector, with every read and write
 * bounds-checked.
 */
#include "platform/ui/StringGrid.h"

#include "platform/text/Error.h"

namespace ui {

StringGrid::StringGrid(int colCount, int rowCount) : cols(0), rows(0)
{
    resize(colCount, rowCount);
}

void StringGrid::setColCount(int count)
{
    resize(count, rows);
}

void StringGrid::setRowCount(int count)
{
    resize(cols, count);
}

void StringGrid::resize(int newCols, int newRows)
{
    // A negative count becomes 0, which gives an empty grid.
    newCols = std::max(newCols, 0);
    newRows = std::max(newRows, 0);
    // The overlap moves into a vector of blank cells: going from 3 columns to 2, cell (1,1) moves
    // from slot 4 to slot 3.
    std::vector<QString> next(std::size_t(newCols) * std::size_t(newRows));
    for (int r = 0; r < std::min(rows, newRows); ++r)
        for (int c = 0; c < std::min(cols, newCols); ++c)
            next[std::size_t(r) * std::size_t(newCols) + std::size_t(c)] = std::move(cells[index(c, r)]);
    cells = std::move(next);
    cols = newCols;
    rows = newRows;
}

std::size_t StringGrid::index(int col, int row) const
{
    // Bounds are checked here, so cell and setCell throw text::Error rather than reach outside the
    // vector.
    if (col < 0 || row < 0 || col >= cols || row >= rows)
        throw text::Error(QStringLiteral("Index de grille hors limites (%1, %2)").arg(col).arg(row));
    return std::size_t(row) * std::size_t(cols) + std::size_t(col);
}

const QString& StringGrid::cell(int col, int row) const
{
    return cells[index(col, row)];
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    cells[index(col, row)] = text;
}

void StringGrid::clear()
{
    for (QString& c : cells)
        c.clear();
}

} // namespace ui
