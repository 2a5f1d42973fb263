#pragma once
// A string grid used as working storage: cells addressed (column, row) from 0, every cell
// "" until set. Reading or writing outside the grid is an error.
#include <QString>
#include <vector>

namespace ui {

class StringGrid
{
public:
    StringGrid(int colCount = 5, int rowCount = 5);

    int colCount() const { return cols; }
    int rowCount() const { return rows; }
    // Resizing keeps the cells that stay inside.
    void setColCount(int count);
    void setRowCount(int count);

    const QString& cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void clear();

private:
    void resize(int newCols, int newRows);
    std::size_t index(int col, int row) const;

    int cols;
    int rows;
    std::vector<QString> cells;
};

} // namespace ui
