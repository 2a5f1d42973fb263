#include "platform/ui/DBGrid.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include <climits>

namespace ui {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), gridModel(new GridModel(this))
{
    setModel(gridModel);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per row, as high as the font needs: a value never shows half of a second line.
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(qMax(20, fontMetrics().height() + 4));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(4);
    connect(this, &QAbstractItemView::clicked, this, &DBGrid::cellClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { guarded(this, [this] { Q_EMIT DblClick(); }); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < columnCount())
            guarded(this, [&] { Q_EMIT TitleClick(gridModel->columns()[size_t(section)].fieldName); });
    });
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataSource* source)
{
    gridModel->setDataSource(source);
}

db::DataSource* DBGrid::dataSource() const
{
    return gridModel->dataSource();
}

db::TableObject* DBGrid::table() const
{
    return gridModel->table();
}

GridColumn& DBGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    GridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.width = width;
    gridModel->declared.push_back(c);
    gridModel->reset();
    return gridModel->declared.back();
}

void DBGrid::addColumns(std::initializer_list<ColumnSpec> columns)
{
    for (const ColumnSpec& c : columns)
        addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width).alignment = c.align;
}

void DBGrid::clearColumns()
{
    gridModel->declared.clear();
    gridModel->reset();
}

int DBGrid::columnCount() const
{
    return int(gridModel->columns().size());
}

GridColumn& DBGrid::column(int index)
{
    return gridModel->declared.at(size_t(index));
}

GridColumn* DBGrid::columnByField(const QString& fieldName)
{
    for (GridColumn& c : gridModel->declared)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void DBGrid::columnsChanged()
{
    if (gridModel->columns().size() != gridModel->declared.size() && !gridModel->declared.empty()) {
        gridModel->reset();  // columns added or removed: reset applies them
        return;
    }
    if (!gridModel->declared.empty())
        gridModel->takeDeclared(); // alignment, colours, date forms changed in place
    measureColumns();
    const auto& cols = gridModel->columns();
    for (int i = 0; i < int(cols.size()); ++i)
        setColumnHidden(i, !cols[size_t(i)].visible);
    applyWidths();
    horizontalHeader()->viewport()->update();
    viewport()->update();
}

void DBGrid::applyWidths()
{
    if (applying)
        return;
    applying = true;
    const auto& cols = gridModel->columns();
    std::vector<int> shown;
    std::vector<ColumnNeed> needs;
    for (int i = 0; i < int(cols.size()) && i < int(titleNeed.size()); ++i) {
        if (!cols[size_t(i)].visible)
            continue;
        const int title = titleNeed[size_t(i)], value = valueNeed[size_t(i)];
        ColumnNeed n;
        n.wanted = qMax(cols[size_t(i)].width, qMax(title, value));
        n.whole = qMax(title, value);
        n.text = gridModel->isFreeText(i);
        n.least = n.text ? qMax(qMax(title, codeNeed[size_t(i)]), qMin(n.wanted, kLeastTextWidth)) : n.whole;
        if (gridModel->isCheckBoxColumn(i))
            n.least = n.whole = n.wanted;
        shown.push_back(i);
        needs.push_back(n);
    }
    // Before the grid is laid out its size is not yet the one it shows with.
    const std::vector<int> widths = fitColumns(needs, laidOut ? viewport()->width() : INT_MAX);
    for (size_t k = 0; k < shown.size(); ++k)
        if (columnWidth(shown[k]) != widths[k])
            setColumnWidth(shown[k], widths[k]);
    applying = false;
}

void DBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    laidOut = true;
    applyWidths();
}

int DBGrid::cellWidthFor(const QString& text, const QFont& font) const
{
    // The delegate's text margins on both sides, the grid line and a pixel of rounding.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return QFontMetrics(font).horizontalAdvance(text) + 2 * margin + 3;
}

int DBGrid::titleWidthFor(const QString& title, const QFont& font) const
{
    return QFontMetrics(font).horizontalAdvance(title) +
           2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 6;
}

void DBGrid::measureColumns()
{
    const auto& cols = gridModel->columns();
    titleNeed.assign(cols.size(), 0);
    valueNeed.assign(cols.size(), 0);
    codeNeed.assign(cols.size(), 0);
    for (int i = 0; i < int(cols.size()); ++i) {
        const GridColumn& c = cols[size_t(i)];
        const QString title = c.title.isEmpty() ? c.fieldName : c.title;
        titleNeed[size_t(i)] = titleWidthFor(title, c.titleFont.value_or(horizontalHeader()->font()));
        if (!gridModel->isCheckBoxColumn(i)) {
            const GridModel::ValueWidths widest = gridModel->widestValues(i);
            valueNeed[size_t(i)] = widest.all;
            codeNeed[size_t(i)] = widest.codes;
        }
    }
}

void DBGrid::growColumn(int column, int width, bool code)
{
    if (column < 0 || column >= int(valueNeed.size()))
        return;
    const bool wider = width > valueNeed[size_t(column)], widerCode = code && width > codeNeed[size_t(column)];
    if (!wider && !widerCode)
        return;
    valueNeed[size_t(column)] = qMax(valueNeed[size_t(column)], width);
    if (code)
        codeNeed[size_t(column)] = qMax(codeNeed[size_t(column)], width);
    applyWidths();
}

void DBGrid::fitTitles()
{
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 6;
    for (GridColumn& c : gridModel->declared) {
        const QFontMetrics titleMetrics(c.titleFont.value_or(horizontalHeader()->font()));
        c.width = qMax(c.width, titleMetrics.horizontalAdvance(c.title) + margins);
    }
    columnsChanged();
}

void DBGrid::setEditing(bool on)
{
    editingOn = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

QString DBGrid::selectedField() const
{
    // Read again (a row posted, the blank under the rows clicked), the grid stays in its column.
    const int c = currentIndex().isValid() ? currentIndex().column() : gridModel->rowCount() > 0 ? lastColumn : -1;
    return c >= 0 && c < columnCount() ? gridModel->columns()[size_t(c)].fieldName : QString();
}

void DBGrid::setSelectedField(const QString& fieldName)
{
    const auto& cols = gridModel->columns();
    for (int i = 0; i < int(cols.size()); ++i) {
        if (cols[size_t(i)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            const int row = table() ? table()->currentViewRow() : -1;
            if (row >= 0)
                setCurrentIndex(gridModel->index(row, i));
            return;
        }
    }
}

void DBGrid::editCurrentCell()
{
    if (currentIndex().isValid())
        edit(currentIndex());
}

bool DBGrid::editorOpen() const
{
    return openEditor && state() == QAbstractItemView::EditingState;
}

bool DBGrid::editorTyped() const
{
    if (!editorOpen())
        return false;
    const auto* line = qobject_cast<const QLineEdit*>(openEditor.data());
    if (!line)
        line = openEditor->findChild<QLineEdit*>();
    return !line || line->isModified();
}

bool DBGrid::storeEditorText()
{
    storing = true;
    storeRefused = false;
    commitData(openEditor);
    storing = false;
    return !storeRefused;
}

void DBGrid::closeOpenEditor()
{
    QWidget* editor = openEditor;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    openEditor = nullptr;
    refusedWaiting = false;
}

void DBGrid::commitEditor()
{
    if (!editorOpen())
        return;
    storeEditorText();
    closeOpenEditor();
}

void DBGrid::discardEditor()
{
    if (!editorOpen())
        return;
    QWidget* editor = openEditor;
    openEditor = nullptr;
    refusedWaiting = false;
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DBGrid::editorLeft()
{
    if (confirmWithEnter || refusedWaiting)
        discardEditor();
    else
        commitEditor();
}

void DBGrid::commitData(QWidget* editor)
{
    if ((confirmWithEnter || refusedWaiting) && !storing)
        return;
    QTableView::commitData(editor);
}

DBGrid* DBGrid::gridEditing(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<DBGrid*>(w)) {
            if (!grid->editorOpen() || (widget != grid->openEditor && !grid->openEditor->isAncestorOf(widget)))
                return nullptr;
            return grid;
        }
    }
    return nullptr;
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == openEditor) {
        openEditor = nullptr;
        refusedWaiting = false;
    }
    QTableView::closeEditor(editor, hint);
}

void DBGrid::editorKey(QKeyEvent* event)
{
    enter(event);
}

bool DBGrid::confirmTyped()
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    enter(&key);
    return !editorOpen();
}

void DBGrid::enter(QKeyEvent* event)
{
    QString typed;
    int column = -1;
    if (editorOpen()) {
        if (editorTyped()) {
            typed = editorText();
            column = currentIndex().column();
        }
        // A text its field refused (the message shown) stays in its editor to be mended,
        // selected, and nothing follows the key.
        if (!storeEditorText()) {
            selectEditorText();
            return;
        }
        closeOpenEditor();
    }
    setFocus(Qt::OtherFocusReason);
    typedRefused = false;
    // An error in a handler (each runs in its own guard) is a refusal too.
    const int errorsBefore = handlerErrors();
    const bool ran = guarded(this, [&] { Q_EMIT KeyDown(event); });
    const bool refused = !ran || typedRefused || handlerErrors() != errorsBefore;
    typedRefused = false;
    if (!refused || column < 0)
        return;
    // Refused by the window's rule: the typing waits in its cell, as a refusal of its field does,
    // and is dropped if left for another cell. Where typed values need Enter, the stored row
    // keeps what is stored, so that a move to another row posts nothing refused (a new row
    // stays, to be typed on); elsewhere the window's rule decides what the row keeps.
    if (db::TableObject* t = table(); confirmWithEnter && t && t->State() == db::TableObject::DataSetState::Edit)
        guarded(this, [t] { t->Cancel(); });
    reopenEditor(column, typed);
    refusedWaiting = editorOpen();
}

QString DBGrid::editorText() const
{
    if (!editorOpen())
        return {};
    const auto* line = qobject_cast<const QLineEdit*>(openEditor.data());
    if (!line)
        line = openEditor->findChild<QLineEdit*>();
    return line ? line->text() : QString();
}

void DBGrid::selectEditorText()
{
    auto* line = qobject_cast<QLineEdit*>(openEditor.data());
    if (!line && openEditor)
        line = openEditor->findChild<QLineEdit*>();
    if (line)
        line->selectAll();
}

void DBGrid::reopenEditor(int column, const QString& text)
{
    const db::TableObject* t = table();
    const int row = t ? t->currentViewRow() : -1;
    if (row < 0 || row >= gridModel->rowCount() || column < 0 || column >= columnCount() || editorOpen())
        return;
    const QModelIndex cell = gridModel->index(row, column);
    if (!editingOn)
        setEditing(true);
    setCurrentIndex(cell);
    if (!(gridModel->flags(cell) & Qt::ItemIsEditable))
        return;
    edit(cell);
    auto* line = qobject_cast<QLineEdit*>(openEditor.data());
    if (!line && openEditor)
        line = openEditor->findChild<QLineEdit*>();
    if (!line)
        return;
    // Shown selected, as a cell opens on its value: typed over, or mended where clicked.
    line->setText(text);
    line->setModified(true);
    line->selectAll();
    line->setFocus(Qt::OtherFocusReason);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        lastColumn = current.column();
    if (current.column() != previous.column() && previous.isValid())
        guarded(this, [this] { Q_EMIT ColExit(); });
    db::TableObject* t = table();
    if (!syncing && t && current.isValid() && current.row() != t->currentViewRow()) {
        // The table follows the grid: the move posts a pending change, and a refused post
        // leaves the grid on the table's row.
        if (!guarded(this, [&] { t->MoveBy(current.row() - t->currentViewRow()); }))
            syncToTable();
    }
    if (current.column() != previous.column() && current.isValid())
        guarded(this, [this] { Q_EMIT ColEnter(); });
}

void DBGrid::syncToTable()
{
    const db::TableObject* t = table();
    const int row = t ? t->currentViewRow() : -1;
    if (row < 0 || row >= gridModel->rowCount())
        return;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    syncing = true;
    // The grid started again (rows added, dropped or read again) stays in its column.
    const int column = currentIndex().isValid() ? currentIndex().column()
                                                : qBound(0, lastColumn, qMax(columnCount() - 1, 0));
    selectionModel()->setCurrentIndex(gridModel->index(row, column), QItemSelectionModel::ClearAndSelect);
    syncing = false;
}

void DBGrid::toggleTick(int viewRow)
{
    db::TableObject* t = table();
    const int fi = gridModel->fieldIndex(currentIndex().column());
    if (!t || fi < 0)
        return;
    if (t->currentViewRow() != viewRow)
        t->MoveBy(viewRow - t->currentViewRow());
    db::Field* f = t->Fields(fi);
    if (t->State() == db::TableObject::DataSetState::Browse)
        t->Edit();
    f->setAsBoolean(!f->AsBoolean());
    t->Post();
}

void DBGrid::cellClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    guarded(this, [&] {
        if (gridModel->isTickColumn(index.column())) {
            if (tickToggles && gridModel->tickEditable(index.column()))
                toggleTick(index.row());
            else if (db::TableObject* t = table(); t && t->currentViewRow() != index.row())
                t->MoveBy(index.row() - t->currentViewRow());
        }
        Q_EMIT CellClick(gridModel->columns()[size_t(index.column())].fieldName);
    });
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    // Not a key for the grid's handlers: were it one, a rule that switches cell editing off at
    // every key would do so before the character that follows could start the editor.
    if (modifierOnly(event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    db::TableObject* t = table();
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        if (ctrlDeleteAllowed && t && !t->IsEmpty())
            guarded(this, [&] {
                if (confirmDeleteRow())
                    t->Delete();
            });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && t && t->Editing()) {
        guarded(this, [t] { t->Cancel(); });  // Escape abandons the row's changes
        event->accept();
        return;
    }
    // A key typed after a click that left no current cell (the blank area under the rows) goes
    // to the cell of the table's row, in the column the grid was in, as after any other click.
    if (!currentIndex().isValid() && !event->text().isEmpty())
        syncToTable();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool cellTakesTyping = editingOn && currentIndex().isValid() &&
                                 (model()->flags(currentIndex()) & Qt::ItemIsEditable) &&
                                 state() != QAbstractItemView::EditingState;
    if (enter && cellTakesTyping) {
        edit(currentIndex());
    } else if (cellTakesTyping && event->matches(QKeySequence::Paste)) {
        // A paste goes where typing goes: the cell's editor opens on its value, selected, and
        // takes the clipboard's text as it takes typed keys (its own key rules, its field's).
        edit(currentIndex());
        if (QWidget* editor = openEditor)
            QApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
        event->accept();
    } else if (!enter) {
        QTableView::keyPressEvent(event);
    }
    const bool wasEditing = editingOn;
    guarded(this, [&] { Q_EMIT KeyDown(event); });
    // A window's rule that opens the cell to typing at this key (the grid left and clicked
    // again) lets the key that did so start the editor: the first key after a click is kept.
    const bool character = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!wasEditing && editingOn && character && !editorOpen() && currentIndex().isValid() &&
        (model()->flags(currentIndex()) & Qt::ItemIsEditable) && state() != QAbstractItemView::EditingState) {
        edit(currentIndex());
        if (QWidget* editor = openEditor)
            QApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
    }
}

void DBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (!editorOpen())
        left(event->reason());
}

void DBGrid::left(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // Into the grid's own cell editor, or back from it: still in the grid.
    const QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now)))
        return;
    // Leaving the grid posts the row being edited when it holds changes, and drops it when not
    // (a new row left untouched leaves no row). Where typed values need Enter, what Enter did
    // not store is no change of the user's: it is cancelled.
    db::TableObject* t = table();
    if (!t || !t->Editing())
        return;
    // A row not yet typed in, which the window begins (new or changed) and sends the focus on to
    // its own boxes (an add or change button while the grid had the focus): the row is for those
    // boxes, not left behind. Left by the user (a click, Tab), an untouched row is let go.
    if (!t->Modified() && reason == Qt::OtherFocusReason)
        return;
    guarded(this, [this, t] {
        if (t->Modified() && !confirmWithEnter)
            t->Post();
        else
            t->Cancel();
    });
}

} // namespace ui
