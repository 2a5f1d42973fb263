#pragma once
// The data grid: columns bound to fields by name, the current row following the table's
// cursor both ways, the drawn tick column `check`, cell click after the row has moved,
// in-place editing committed before the window's Enter handling, run-time rebinding, row
// colouring with access to the row being drawn, title click and Ctrl+Delete.
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace db {
class DataSource;
class Field;
class TableObject;
} // namespace db

namespace ui {

class GridModel;

struct GridColumn
{
    QString fieldName;
    QString title;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QColor> colour;        // cell background
    std::optional<QColor> fontColour;
    std::optional<QFont> font;
    std::optional<QColor> titleColour;
    std::optional<QFont> titleFont;
    bool readOnly = false;
    bool visible = true;
    // A Boolean column drawn as a check box that only the window's own click rule changes (the
    // grid toggles the tick column `check` alone).
    bool checkBox = false;
    // A date column: shown in this form (Qt's, "dd-MM-yyyy"), a NULL or zero date as an empty
    // cell, and edited as digits in that form; an emptied cell stores the zero date.
    QString dateFormat;
    // A quantity column whose typing the window keeps to fewer decimals than the column holds
    // (the stock's corrections): more is refused as the cell is left, naming the text as typed
    // and these decimals, before the row is touched; the typing waits in the cell, selected.
    std::optional<int> typedDecimals;
};

// A column of a fixed column list: its field, title, width and alignment.
struct ColumnSpec
{
    const char16_t* field;
    const char16_t* title;
    int width;
    Qt::Alignment align = Qt::AlignCenter;
};

// One row as the grid draws it (not necessarily the current row).
class GridRow
{
public:
    GridRow(db::TableObject* table, int viewRow) : t(table), row(viewRow) {}
    int viewRow() const { return row; }
    bool isCurrent() const;
    QVariant value(const QString& fieldName) const;   // NULL when the field is missing
    QString text(const QString& fieldName) const;     // display text
    bool isTrue(const QString& fieldName) const;

private:
    db::TableObject* t;
    int row;
};

struct CellStyle
{
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    std::optional<bool> bold;
};

class DBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    // Rebinding at run time is allowed; a disabled data source shows an empty grid.
    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    db::TableObject* table() const;

    // Columns; with none declared, every field of the table is shown.
    GridColumn& addColumn(const QString& fieldName, const QString& title = {}, int width = 64);
    // Adds the columns in their order, each with its alignment.
    void addColumns(std::initializer_list<ColumnSpec> columns);
    void clearColumns();
    int columnCount() const;
    GridColumn& column(int index);
    GridColumn* columnByField(const QString& fieldName);
    // Applies widths, titles and visibility changed in the column list. A column is shown as
    // wide as its width, its title and the widest value of its field over the rows (a text
    // column up to kMaxFittedTextWidth; calculated values widen it as they are drawn), while the
    // grid has room. With too little room the text columns give way, the widest first, down to
    // their title, their codes and at least kLeastTextWidth: their words are elided, with the
    // whole text in the cell's tooltip. Titles, amounts, dates, numbers and codes are always whole.
    void columnsChanged();
    // Widens each column whose title would be cut to the title's width, and applies.
    void fitTitles();
    // The width a column needs for a text in its cells, and for its title.
    int cellWidthFor(const QString& text, const QFont& font) const;
    int titleWidthFor(const QString& title, const QFont& font) const;
    static constexpr int kMaxFittedTextWidth = 420;
    static constexpr int kLeastTextWidth = 60;

    // Cell editing (dgEditing); columns marked readOnly, calculated fields and the tick
    // column never edit, nor a cell that typedCell refuses.
    void setEditing(bool on);
    bool editing() const { return editingOn; }
    // The cells of editable columns that the window lets the user type into (its entry mode, a
    // row whose amounts come from elsewhere), asked for whatever cell is current however it
    // became so: a click, the arrow keys, Enter or the program. Unset: every one.
    std::function<bool(const GridRow& row, const GridColumn& column)> typedCell;
    // A click on the tick column `check` negates and posts it before CellClick, where the
    // column is editable (not readOnly, nor a calculated field); false leaves the tick to the
    // window's click rule (a window that decides whether a row may be ticked). A read-only tick
    // column never changes by a click, whatever the window's mode.
    bool tickToggles = true;
    // Typed values need Enter: a cell's text reaches its field only by Enter, where the
    // window's key handler applies the row's rules and posts (or by commitEditor). Leaving the
    // cell, the row or the grid any other way drops the text, and leaving the grid cancels the
    // row's change instead of posting it.
    bool confirmWithEnter = false;
    // Ctrl+Delete asks "أتريد حذف هذا السطر ؟" and deletes the current row.
    bool ctrlDeleteAllowed = false;
    // The focused cell colour of the tick column and the check-box columns (sky blue; green on
    // the transfer windows).
    QColor tickFocusColour{166, 202, 240};

    // Field of the current column; focus to a column of the current row.
    QString selectedField() const;
    void setSelectedField(const QString& fieldName);
    // Opens the editor on the current cell now (the one-shot editor).
    void editCurrentCell();
    // Stores an open editor's text into the field (the table stays in Edit).
    void commitEditor();
    // Closes an open editor without storing its text.
    void discardEditor();
    // The focus left the grid from its open editor: the text is stored (dropped when typed
    // values need Enter), before the window's exit handlers run.
    void editorLeft();
    bool editorOpen() const;
    // An open editor holding text typed in it (not only the cell's value it opened on).
    bool editorTyped() const;
    // The text an open editor holds (empty when none is open).
    QString editorText() const;

    // Colouring: called for every cell drawn, with the row being drawn.
    std::function<void(const GridRow& row, const GridColumn& column, CellStyle& style)> onDrawCell;

    // The grid whose open cell editor is (or holds) `widget`, if any.
    static DBGrid* gridEditing(QWidget* widget);
    // Enter in the cell editor: the typed value is stored, the editor closes, then the
    // grid's KeyDown handlers see the key. A value the field refuses (its message shown) stays
    // in the open editor to be mended, and nothing follows it. A value the window's Enter rule
    // refuses (an error raised by the handlers, or refuseTyped()) waits in the cell's editor,
    // opened again on it and selected (the row put back as stored where typed values need
    // Enter); left for another cell, it is dropped.
    void editorKey(QKeyEvent* event);
    // A typed cell confirmed as Enter confirms it (Yes to the closing question): false when its
    // field or the window's Enter rule refused it; the typing then waits in the cell's editor.
    bool confirmTyped();
    // Called by a KeyDown handler whose rule refused the value just typed (its message shown,
    // the row put back as stored).
    void refuseTyped() { typedRefused = true; }
    // The focus left the grid, or its cell editor, for another control (the editor's text
    // already stored): the row being edited is posted. Moves into the grid's own editor and
    // back, and moves to a box or another window, are no leaving.
    void left(Qt::FocusReason reason);

Q_SIGNALS:
    // After the current row moved to the clicked row; the tick column already toggled.
    void CellClick(const QString& fieldName);
    void DblClick();
    void TitleClick(const QString& fieldName);
    // Keys of the grid (in the editor too: Enter after the typed value is stored); a key that
    // only changes the modifiers or the keyboard layout (Shift, Alt+Shift) is none.
    void KeyDown(QKeyEvent* event);
    void ColEnter();
    void ColExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The room changed (the grid laid out, a scroll bar shown or hidden): the columns share it again.
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Qt's own commits (focus out, Tab, a move to another cell); Enter and commitEditor store
    // through it too.
    void commitData(QWidget* editor) override;

private:
    friend class GridDelegate;
    friend class GridModel;
    void cellClicked(const QModelIndex& index);
    void syncToTable();
    // The widths the titles and values need, by shown column; growing one as a wider value
    // is drawn.
    void measureColumns();
    void growColumn(int column, int width, bool code);
    // Shares the grid's width between the shown columns (ColumnFit.h).
    void applyWidths();
    std::vector<int> titleNeed;
    std::vector<int> valueNeed;
    std::vector<int> codeNeed;
    bool laidOut = false;   // the grid has its size: the columns share its width
    bool applying = false;
    void toggleTick(int viewRow);
    // The open editor's text into its field; false when the field refused it.
    bool storeEditorText();
    void closeOpenEditor();

    GridModel* gridModel;
    bool editingOn = false;
    bool syncing = false;
    // The cell's editor opened again on a text the window's Enter rule refused.
    void reopenEditor(int column, const QString& text);
    void selectEditorText(); // the open editor's whole text, to be typed over
    void enter(QKeyEvent* event);
    int lastColumn = 0; // the current cell's column, kept while the grid starts again
    bool typedRefused = false; // refuseTyped() during the Enter handlers
    bool refusedWaiting = false; // the open editor holds a text the Enter rule refused: stored by Enter alone
    bool storing = false;   // Enter or commitEditor is storing the editor's text
    bool storeRefused = false; // the last text stored from the editor was refused
    QPointer<QWidget> openEditor;
};

} // namespace ui
