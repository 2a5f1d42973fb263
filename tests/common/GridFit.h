#pragma once
// What a data grid cuts: columns outside the grid's view, titles narrower than their column
// header shows them, and values whose text does not fit the cell the style draws them in.
// Measured as the style lays a cell out, apart from how the grid sizes its columns.
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"

#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace testui {

// A text value may be shown cut only where its column gave way: the grid has no room left (or
// the column is this wide already), and the cell's tooltip holds the whole text. A code, key or
// account number (digits, at least as many as letters: "1000234567 10", "D16") only in a column
// this wide.
constexpr int kWideTextColumn = ui::DBGrid::kMaxFittedTextWidth;

inline bool isCode(const QString& text)
{
    int digits = 0, letters = 0;
    for (const QChar c : text)
        digits += c.isDigit(), letters += c.isLetter();
    return digits > 0 && digits >= letters;
}

// One line per cut title or value: "<title>: <text> needs <n>, has <m>", and per column that
// does not lie wholly inside the grid as it shows: "<title>: out of view". Calculated values are
// looked at on the rows the grid shows, stored ones on every row.
inline QStringList cutCells(ui::DBGrid& grid)
{
    QStringList out;
    const QAbstractItemModel* model = grid.model();
    db::TableObject* table = grid.table();
    const int headerMargin = grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    const int firstShown = qMax(0, grid.rowAt(0));
    int lastShown = grid.rowAt(grid.viewport()->height() - 1);
    if (lastShown < 0)
        lastShown = model->rowCount() - 1;
    const bool full = grid.horizontalHeader()->length() >= grid.viewport()->width();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const int width = grid.columnWidth(c);
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        const int at = grid.columnViewportPosition(c);
        if (at < 0 || at + width > grid.viewport()->width())
            out << title + u": out of view"_qs;
        const QVariant titleFont = model->headerData(c, Qt::Horizontal, Qt::FontRole);
        const QFontMetrics titleMetrics(titleFont.isValid() ? titleFont.value<QFont>() : grid.horizontalHeader()->font());
        const int titleNeed = titleMetrics.horizontalAdvance(title) + 2 * headerMargin;
        if (width < titleNeed)
            out << title + u": title needs "_qs + QString::number(titleNeed) + u", has "_qs + QString::number(width);
        const db::Field* field = table ? table->FindField(grid.column(c).fieldName) : nullptr;
        if (!field)
            continue;
        const bool calculated = field->Calculated();
        const bool freeText = grid.column(c).dateFormat.isEmpty() &&
                              (field->DataType() == db::FieldType::Text || field->DataType() == db::FieldType::Memo);
        for (int r = calculated ? firstShown : 0; r <= (calculated ? lastShown : model->rowCount() - 1); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionViewItem opt;
            opt.initFrom(&grid);
            opt.rect = QRect(0, 0, width, grid.rowHeight(r) > 0 ? grid.rowHeight(r) : 20);
            const QVariant font = index.data(Qt::FontRole);
            opt.font = font.isValid() ? font.value<QFont>() : grid.font();
            opt.fontMetrics = QFontMetrics(opt.font);
            opt.text = text;
            opt.features |= QStyleOptionViewItem::HasDisplay;
            opt.displayAlignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            // The style draws the text inside its text rectangle less a margin on each side, and
            // elides what is wider.
            const int room = grid.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &grid).width() -
                             2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
            const int need = opt.fontMetrics.horizontalAdvance(text);
            if (need <= room)
                continue;
            const bool gaveWay = (full && !isCode(text)) || width >= kWideTextColumn;
            if (!freeText || !gaveWay)
                out << title + u": "_qs + text + u" needs "_qs + QString::number(need) + u", has "_qs +
                           QString::number(room);
            else if (index.data(Qt::ToolTipRole).toString() != text)
                out << title + u": "_qs + text + u" cut without its tooltip"_qs;
        }
    }
    return out;
}

} // namespace testui
