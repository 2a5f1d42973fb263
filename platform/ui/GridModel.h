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
    void reset();
    void refresh();
    // The cell width the widest value of a column's stored field needs over the rows (free text
    // at most DBGrid::kMaxFittedTextWidth); 0 for calculated fields, measured as drawn.
    int widestValue(int column) const;
    // A text field (as opposed to a number or a date): only its values with a digit (codes,
    // keys, account numbers) widen the column; words may be cut.
    bool isFreeText(int column) const;
    static bool hasDigit(const QString& text);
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

// The text a one-line cell keeps: each line break (CR, LF or CR LF) and tab becomes a blank.
QString oneLineText(const QString& text);

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(DBGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DBGrid* grid;
};

} // namespace ui
