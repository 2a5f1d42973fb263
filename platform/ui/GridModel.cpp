#include "platform/ui/GridModel.h"

#include "platform/text/Numbers.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Keys.h"
#include "platform/text/Error.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TypedEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QHash>
#include <QTimer>

namespace ui {

// --- GridRow --------------------------------------------------------------------------------

bool GridRow::isCurrent() const
{
    return t && t->currentViewRow() == row;
}

QVariant GridRow::value(const QString& fieldName) const
{
    const db::Field* f = t ? t->FindField(fieldName) : nullptr;
    return f ? t->valueAt(row, f->Index()) : QVariant();
}

QString GridRow::text(const QString& fieldName) const
{
    const db::Field* f = t ? t->FindField(fieldName) : nullptr;
    return f ? t->displayTextAt(row, f->Index()) : QString();
}

bool GridRow::isTrue(const QString& fieldName) const
{
    return db::toBoolean(value(fieldName));
}

// --- date columns ---------------------------------------------------------------------------

namespace {

QString dateCellText(const QString& format, const QVariant& v)
{
    const QDateTime dt = db::toDateTime(v);
    if (!dt.isValid() || text::isZeroDate(dt))
        return {};
    return dt.date().toString(format);
}

// The editor's mask: a digit place for each letter of the form ("dd-MM-yyyy" -> "99-99-9999").
QString dateMask(const QString& format)
{
    QString mask;
    for (const QChar c : format)
        mask += c.isLetter() ? u'9' : c;
    return mask + QStringLiteral(";_");
}

// What the editor holds once its separators and blanks are taken away: empty means no date.
// The digits of an Arabic keyboard (٢٢-٠٣-٢٠٢٦) are the date's digits as the Latin ones are.
QDateTime dateCellValue(const QString& format, const QString& keys)
{
    QString typed = keys;
    for (QChar& c : typed)
        if (c.isDigit())
            c = QChar(u'0' + c.digitValue());
    QString digits = typed;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digits.isEmpty())
        return text::zeroDateTime();
    const QDate d = QDate::fromString(typed.trimmed(), format);
    if (!text::withinTypedYears(d))
        throw text::ConversionError(text::invalidDateMessage(keys.trimmed()));
    return QDateTime(d, QTime(0, 0));
}

// A date typed as text into a cell of a date field shown without a date form: a year no one
// means is refused as the date cells refuse it; the field's own reading judges the rest.
void checkTypedDate(const db::Field& field, const QString& typed)
{
    const QString s = typed.trimmed();
    if (field.DataType() != db::FieldType::DateTime || s.isEmpty())
        return;
    if (!text::withinTypedYears(text::strToDateTime(s).date()))
        throw text::ConversionError(text::invalidDateMessage(s));
}

} // namespace

// --- GridModel ------------------------------------------------------------------------------

GridModel::GridModel(DBGrid* g) : QAbstractTableModel(g), grid(g) {}

void GridModel::setDataSource(db::DataSource* s)
{
    for (auto& c : links)
        disconnect(c);
    source = s;
    if (s) {
        links[0] = connect(s, &db::DataSource::viewChanged, this, &GridModel::reset);
        links[1] = connect(s, &db::DataSource::enabledChanged, this, &GridModel::reset);
        links[2] = connect(s, &db::DataSource::stateChange, this, &GridModel::refresh);
        links[3] = connect(s, &db::DataSource::dataChange, this, &GridModel::refresh);
        links[4] = connect(s, &db::DataSource::rowMoved, grid, [this] { grid->syncToTable(); });
    }
    reset();
}

db::TableObject* GridModel::table() const
{
    if (!source || !source->Enabled())
        return nullptr;
    db::TableObject* t = source->DataSet();
    return t && t->Active() ? t : nullptr;
}

void GridModel::reset()
{
    beginResetModel();
    db::TableObject* t = table();
    shown = declared;
    if (shown.empty() && t) {
        for (int i = 0; i < t->FieldCount(); ++i) {
            GridColumn c;
            c.fieldName = t->Fields(i)->FieldName();
            c.title = c.fieldName;
            shown.push_back(c);
        }
    }
    rows = t ? t->viewCount() : 0;
    fieldIdx.clear();
    for (const GridColumn& c : shown) {
        const db::Field* f = t ? t->FindField(c.fieldName) : nullptr;
        fieldIdx.push_back(f ? f->Index() : -1);
    }
    endResetModel();
    grid->columnsChanged();
    grid->syncToTable();
}

void GridModel::refresh()
{
    // Appending or cancelling a new row changes the row count: the view starts again.
    const db::TableObject* t = table();
    if ((t ? t->viewCount() : 0) != rows) {
        reset();
        return;
    }
    if (rows > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

GridModel::ValueWidths GridModel::widestValues(int column) const
{
    db::TableObject* t = table();
    const int f = fieldIndex(column);
    if (!t || f < 0 || t->Fields(f)->Calculated() || t->Fields(f)->DataType() == db::FieldType::Blob)
        return {};
    // Only the longest texts can be the widest: measure those (each distinct text once), and in
    // a text column the longest codes apart.
    const bool freeText = isFreeText(column);
    std::vector<QString> texts;
    std::vector<bool> codes;
    texts.reserve(size_t(rows));
    qsizetype longest = 0, longestCode = 0;
    for (int r = 0; r < rows; ++r) {
        QString text = data(index(r, column), Qt::DisplayRole).toString();
        const bool code = freeText && isCode(text);
        longest = qMax(longest, text.size());
        if (code)
            longestCode = qMax(longestCode, text.size());
        texts.push_back(std::move(text));
        codes.push_back(code);
    }
    if (longest == 0)
        return {};
    const GridColumn& c = shown[size_t(column)];
    QFont font = c.font.value_or(grid->font());
    font.setBold(true);   // a row the window draws in bold (a total) must fit too
    QHash<QString, int> measured;
    ValueWidths widest;
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        const bool amongLongest = text.size() * 4 >= longest * 3;
        const bool amongLongestCodes = codes[i] && text.size() * 4 >= longestCode * 3;
        if (!amongLongest && !amongLongestCodes)
            continue;
        auto width = measured.find(text);
        if (width == measured.end())
            width = measured.insert(text, grid->cellWidthFor(text, font));
        widest.all = qMax(widest.all, *width);
        if (codes[i])
            widest.codes = qMax(widest.codes, *width);
    }
    if (freeText) {
        widest.all = qMin(widest.all, DBGrid::kMaxFittedTextWidth);
        widest.codes = qMin(widest.codes, DBGrid::kMaxFittedTextWidth);
    }
    return widest;
}

bool GridModel::isCode(const QString& text)
{
    int digits = 0, letters = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            ++digits;
        else if (c.isLetter())
            ++letters;
    }
    return digits > 0 && digits >= letters;
}

bool GridModel::isFreeText(int column) const
{
    const db::TableObject* t = table();
    const int f = fieldIndex(column);
    if (!t || f < 0 || !shown[size_t(column)].dateFormat.isEmpty())
        return false;
    const db::FieldType type = t->Fields(f)->DataType();
    return type == db::FieldType::Memo || type == db::FieldType::Text;
}

int GridModel::fieldIndex(int column) const
{
    return column >= 0 && column < int(fieldIdx.size()) ? fieldIdx[size_t(column)] : -1;
}

bool GridModel::isTickColumn(int column) const
{
    const db::TableObject* t = table();
    const int f = fieldIndex(column);
    return t && f >= 0 && t->Fields(f)->DataType() == db::FieldType::Boolean
           && shown[size_t(column)].fieldName.compare(QStringLiteral("check"), Qt::CaseInsensitive) == 0;
}

bool GridModel::isCheckBoxColumn(int column) const
{
    if (isTickColumn(column))
        return true;
    const db::TableObject* t = table();
    const int f = fieldIndex(column);
    return t && f >= 0 && shown[size_t(column)].checkBox && t->Fields(f)->DataType() == db::FieldType::Boolean;
}

bool GridModel::tickEditable(int column) const
{
    const db::TableObject* t = table();
    const int f = fieldIndex(column);
    return isTickColumn(column) && !shown[size_t(column)].readOnly && !t->Fields(f)->Calculated();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown.size());
}

void GridModel::reportLater(const QString& message) const
{
    // A failing calculation must not raise a box in the middle of painting.
    if (errorPosted)
        return;
    errorPosted = true;
    QTimer::singleShot(0, grid, [this, message] {
        showErrorBox(message);
        errorPosted = false;
    });
}

CellStyle GridModel::styleOf(const QModelIndex& index) const
{
    CellStyle style;
    const GridColumn& c = shown[size_t(index.column())];
    style.background = c.colour;
    style.foreground = c.fontColour;
    if (grid->onDrawCell)
        grid->onDrawCell(GridRow(table(), index.row()), c, style);
    return style;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    db::TableObject* t = table();
    if (!t || !index.isValid() || index.row() >= t->viewCount())
        return {};
    const int f = fieldIndex(index.column());
    const GridColumn& c = shown[size_t(index.column())];
    try {
        switch (role) {
        case Qt::DisplayRole:
            if (f >= 0 && !c.dateFormat.isEmpty())
                return dateCellText(c.dateFormat, t->valueAt(index.row(), f));
            return f < 0 || isCheckBoxColumn(index.column()) ? QVariant() : QVariant(t->displayTextAt(index.row(), f));
        case Qt::EditRole:
            if (f >= 0 && !c.dateFormat.isEmpty())
                return dateCellText(c.dateFormat, t->valueAt(index.row(), f));
            return f < 0 ? QVariant() : QVariant(t->Fields(f)->editTextOf(t->valueAt(index.row(), f)));
        case Qt::CheckStateRole:
            return isCheckBoxColumn(index.column()) ? QVariant(db::toBoolean(t->valueAt(index.row(), f))) : QVariant();
        case Qt::ToolTipRole: {
            // A text that gave way to the amounts beside it, whole.
            if (f < 0 || isCheckBoxColumn(index.column()))
                return {};
            const QString text = data(index, Qt::DisplayRole).toString();
            const QVariant font = data(index, Qt::FontRole);
            if (text.isEmpty() ||
                grid->cellWidthFor(text, font.isValid() ? font.value<QFont>() : grid->font()) <= grid->columnWidth(index.column()))
                return {};
            return text;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(c.alignment);
        case Qt::BackgroundRole: {
            const CellStyle s = styleOf(index);
            return s.background ? QVariant(*s.background) : QVariant();
        }
        case Qt::ForegroundRole: {
            const CellStyle s = styleOf(index);
            return s.foreground ? QVariant(*s.foreground) : QVariant();
        }
        case Qt::FontRole: {
            const CellStyle s = styleOf(index);
            if (!c.font && !s.bold)
                return {};
            QFont font = c.font.value_or(grid->font());
            if (s.bold)
                font.setBold(*s.bold);
            return font;
        }
        case StyledRole: {
            const CellStyle s = styleOf(index);
            return bool(s.background || s.foreground);
        }
        default:
            return {};
        }
    } catch (const text::Error& e) {
        reportLater(e.message());
    } catch (const std::exception& e) {
        reportLater(QString::fromUtf8(e.what()));
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(shown.size()))
        return {};
    const GridColumn& c = shown[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return c.title.isEmpty() ? c.fieldName : c.title;
    case Qt::ForegroundRole:
        return c.titleColour ? QVariant(*c.titleColour) : QVariant();
    case Qt::FontRole:
        return c.titleFont ? QVariant(*c.titleFont) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const db::TableObject* t = table();
    const int fi = fieldIndex(index.column());
    if (t && fi >= 0 && grid->editing() && !shown[size_t(index.column())].readOnly && !isCheckBoxColumn(index.column())) {
        const db::Field* field = t->Fields(fi);
        if (!field->Calculated() && field->DataType() != db::FieldType::AutoInc &&
            (!grid->typedCell || grid->typedCell(GridRow(table(), index.row()), shown[size_t(index.column())])))
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::TableObject* t = table();
    const int fi = fieldIndex(index.column());
    if (role != Qt::EditRole || !t || fi < 0)
        return false;
    const bool stored = guarded(grid, [&] {
        if (t->currentViewRow() != index.row())
            t->MoveBy(index.row() - t->currentViewRow());
        const QString& dateFormat = shown[size_t(index.column())].dateFormat;
        // What cannot be read (no number, an exponent, a third decimal of an amount) is refused
        // before the row is touched; a value outside its field's domain is refused at the post,
        // after the row's own rules.
        db::Value typed;
        if (const std::optional<int> decimals = shown[size_t(index.column())].typedDecimals;
            decimals && t->Fields(fi)->DataType() == db::FieldType::Quantity && !value.toString().isEmpty()) {
            try {
                text::strToQuantity(value.toString(), *decimals);
            } catch (const text::Error& e) {
                throw text::ConversionError(e.message()); // the cell's own decimals
            }
        }
        if (dateFormat.isEmpty()) {
            checkTypedDate(*t->Fields(fi), value.toString());
            typed = t->Fields(fi)->typedValue(value.toString(), false);
        }
        if (t->State() == db::TableObject::DataSetState::Browse)
            t->Edit();
        if (!dateFormat.isEmpty())
            t->Fields(fi)->setAsDateTime(dateCellValue(dateFormat, value.toString()));
        else
            t->Fields(fi)->setValue(typed);
        noteTyped(t);
    });
    grid->storeRefused = !stored;
    return stored;
}

// --- GridDelegate ---------------------------------------------------------------------------

GridDelegate::GridDelegate(DBGrid* g) : QStyledItemDelegate(g), grid(g) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Colours chosen for the cell win over the selection highlight.
    if (index.data(GridModel::StyledRole).toBool())
        opt.state &= ~QStyle::State_Selected;
    const QVariant tick = index.data(Qt::CheckStateRole);
    if (!tick.isValid()) {
        grid->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, grid);
        // A value wider than its column (a calculated one, or one typed since) widens the
        // column once this paint is over.
        if (!opt.text.isEmpty()) {
            int need = grid->cellWidthFor(opt.text, opt.font);
            const bool freeText = static_cast<const GridModel*>(index.model())->isFreeText(index.column());
            if (freeText)
                need = qMin(need, DBGrid::kMaxFittedTextWidth);
            const bool code = freeText && GridModel::isCode(opt.text);
            if (need > option.rect.width())
                QMetaObject::invokeMethod(
                    grid, [g = QPointer<DBGrid>(grid), column = index.column(), need, code] {
                        if (g)
                            g->growColumn(column, need, code);
                    },
                    Qt::QueuedConnection);
        }
        return;
    }
    // The tick column and the check-box columns: a check box in the cell, the focused cell
    // filled with the focus colour.
    opt.state &= ~QStyle::State_Selected;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    if (index == grid->currentIndex() && grid->hasFocus())
        opt.backgroundBrush = grid->tickFocusColour;
    grid->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, grid);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (tick.toBool() ? QStyle::State_On : QStyle::State_Off);
    const QRect cell = option.rect.adjusted(0, 2, 0, -2);
    const QSize size = grid->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, grid).size();
    box.rect = QRect(cell.center() - QPoint(size.width() / 2, size.height() / 2), size);
    grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, grid);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const auto& columns = static_cast<const GridModel*>(index.model())->columns();
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line && index.column() < int(columns.size()) &&
        !columns[size_t(index.column())].dateFormat.isEmpty()) {
        line->setLayoutDirection(Qt::LeftToRight);
        line->setInputMask(dateMask(columns[size_t(index.column())].dateFormat));
    } else if (line) {
        // A cell holds one line: line breaks and tabs pasted or dropped into it would break
        // the printed lists, so each becomes a blank as it arrives; a paste brings no direction
        // mark, nor the line end around it (arrivingText).
        detail::watchPastes();
        connect(line, &QLineEdit::textChanged, line, [line](const QString& text) {
            const QString flat = arrivingText(line, text, Arrival::Text);
            if (flat == text)
                return;
            const int cursor = line->cursorPosition() - int(text.size() - flat.size());
            const bool typed = line->isModified();
            line->setText(flat);
            line->setModified(typed);
            line->setCursorPosition(qMax(0, cursor));
        });
    }
    if (editor) {
        editor->installEventFilter(const_cast<GridDelegate*>(this));
        grid->openEditor = editor;
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The same value again (the row posted as the editor opens): the editor stays as it is,
    // its value selected or what the user typed over it. What the user typed is not written over
    // by a refresh while the row is being edited (the row taken into edit as a refused text is
    // stored); the row put back (cancelled, posted) shows its value again.
    const db::TableObject* t = grid->table();
    if (line->text() == index.data(Qt::EditRole).toString() || (line->isModified() && t && t->Editing()))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
    line->selectAll();
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A box or another window taking over is no exit from the cell: the editor stays open
        // with what was typed in it (the closing question asks about it, a refusal leaves it to
        // be mended), and the focus comes back to it with its window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The editor stores its text and closes; when the focus went out of the grid, the
        // grid's leaving step follows, as when the grid itself loses the focus.
        const bool done = QStyledItemDelegate::eventFilter(object, event);
        grid->left(static_cast<QFocusEvent*>(event)->reason());
        return done;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The typed value is stored first, then the grid's key handlers see Enter.
            Q_UNUSED(object);
            grid->editorKey(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ui
