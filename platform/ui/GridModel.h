#pragma once
// The table model and cell delegate behind DBGrid (internal to the window layer).
#include "platform/db/DataSource.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace ui {

class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role { StyledRole = Qt::UserRole + 1 };

    explicit GridModel(DBGrid* grid);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source; }
    // The bound table when the grid shows rows (source enabled, table open), else nullptr.
    db::TableObject* table() const;

    std::vector<GridColumn> declared;
    const std::vector<GridColumn>& columns() const { return shown; }
    int fieldIndex(int column) const;
    bool isTickColumn(int column) const;
    // The tick column, or a Boolean column declared as a check box.
    bool isCheckBoxColumn(int column) const;
    // A tick column that a click may change: not read-only, nor a calculated field.
    bool tickEditable(int column) const;
    void reset();
    void refresh();
    // The cell widths the widest value of a column's stored field needs over the rows, and the
    // widest code of a text column (text at most DBGrid::kMaxFittedTextWidth); 0 for calculated
    // fields, measured as drawn.
    struct ValueWidths
    {
        int all = 0;
        int codes = 0;
    };
    ValueWidths widestValues(int column) const;
    // A text field (as opposed to a number or a date): its words give way to the other
    // columns' values when the grid lacks room.
    bool isFreeText(int column) const;
    // A code, key or account number ("1000234567 10", "D16", "ف1-ب1"): a text with digits, at
    // least as many as its letters. Never cut, in a text column too.
    static bool isCode(const QString& text);
    // Takes the declared columns' attributes changed in place (same columns, same fields).
    void takeDeclared() { shown = declared; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    CellStyle styleOf(const QModelIndex& index) const;
    void reportLater(const QString& message) const;

    DBGrid* grid;
    QPointer<db::DataSource> source;
    std::vector<GridColumn> shown;
    std::vector<int> fieldIdx;
    int rows = 0;
    QMetaObject::Connection links[5];
    mutable bool errorPosted = false;
};

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(DBGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The stored value into an open editor, shown selected so that the first key replaces it;
    // a refresh of the row that leaves the value as the editor shows it (the window's Enter
    // step posting the row it opened) leaves the editor as it is.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DBGrid* grid;
};

} // namespace ui
