#include "platform/ui/DataControls.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/PostRefusal.h"
#include "platform/db/TableObject.h"
#include "platform/sys/Files.h"
#include "platform/text/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TypedEntry.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFocusEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalBlocker>

namespace ui {

namespace {
constexpr int kPictureMemoryMb = 64;
constexpr qint64 kPictureFileLimit = 32 * 1024 * 1024;
constexpr qint64 kPicturePixelLimit = 40'000'000;

bool inEdit(const db::TableObject* t)
{
    return t && t->Editing();
}

// A box the person can type into takes the refusal of its field's value (detail::refusedIn):
// once the error reaches its handler, the box has the focus with its text selected. Only in the
// window the person works in, and not from a grid's cell being typed, which keeps its own.
bool claimRefusal(QWidget* box)
{
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    const auto* memo = qobject_cast<const QPlainTextEdit*>(box);
    if (!box->isVisible() || !box->isEnabled() || (edit && edit->isReadOnly()) || (memo && memo->isReadOnly()))
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus->window() != box->window() || DBGrid::gridEditing(focus)))
        return false;
    detail::refusedIn(box);
    return true;
}

// A post refused for what a field holds: the text waits in the box or memo bound to that field
// (db::setPostRefusalListener), selected, with the focus, whichever box was typed in last.
void listenToPostRefusals()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    db::setPostRefusalListener([](db::TableObject& table, db::Field& field) {
        for (QWidget* w : QApplication::allWidgets()) {
            DataAware* bound = qobject_cast<DBEdit*>(w);
            if (!bound)
                bound = qobject_cast<DBMemo*>(w);
            if (bound && bound->link().table() == &table &&
                bound->link().dataField().compare(field.FieldName(), Qt::CaseInsensitive) == 0 && claimRefusal(w))
                return;
        }
    });
}
} // namespace

// --- FieldLink ------------------------------------------------------------------------------

FieldLink::FieldLink(QWidget* c) : QObject(c), control(c) {}

void FieldLink::setDataSource(db::DataSource* s)
{
    for (auto& c : links)
        disconnect(c);
    source = s;
    if (s) {
        links[0] = connect(s, &db::DataSource::dataChange, this, &FieldLink::changed);
        const auto again = [this] {
            if (!pushing)
                Q_EMIT refresh();
        };
        links[1] = connect(s, &db::DataSource::stateChange, this, again);
        links[2] = connect(s, &db::DataSource::enabledChanged, this, again);
        links[3] = connect(s, &db::DataSource::viewChanged, this, again);
        links[4] = connect(s, &db::DataSource::updateData, this, &FieldLink::writeBack);
    }
    Q_EMIT refresh();
}

void FieldLink::setDataField(const QString& name)
{
    fieldName = name;
    Q_EMIT refresh();
}

db::TableObject* FieldLink::table() const
{
    if (!source || !source->Enabled())
        return nullptr;
    db::TableObject* t = source->DataSet();
    return t && t->Active() ? t : nullptr;
}

db::Field* FieldLink::field() const
{
    db::TableObject* t = table();
    if (!t || fieldName.isEmpty())
        return nullptr;
    // No current row (empty view): nothing to show, until an edit creates the row.
    if (t->currentViewRow() < 0)
        return nullptr;
    return t->FindField(fieldName);
}

bool FieldLink::editable() const
{
    db::TableObject* t = table();
    const db::Field* f = t ? t->FindField(fieldName) : nullptr;
    return f && !f->Calculated() && f->DataType() != db::FieldType::AutoInc;
}

bool FieldLink::lockedField() const
{
    db::TableObject* t = table();
    return t && t->FindField(fieldName) && !editable();
}

void FieldLink::beginEdit()
{
    db::TableObject* t = table();
    if (t && t->State() == db::TableObject::DataSetState::Browse)
        t->Edit();
}

void FieldLink::changed(db::Field* f)
{
    if (pushing)
        return;
    if (!f || f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
        Q_EMIT refresh();
}

// Writes into the field with the link marked, so the table's change signal does not
// rewrite the control the user is typing in.
template <class F>
static void push(FieldLink& link, F&& write)
{
    struct Mark
    {
        bool& flag;
        ~Mark() { flag = false; }
    } mark{link.pushing};
    link.pushing = true;
    link.beginEdit();
    db::TableObject* t = link.table();
    db::Field* f = t ? t->FindField(link.dataField()) : nullptr;
    if (f) {
        write(f);
        noteTyped(t);
    }
}

// A box bound to a field that cannot be changed (a calculated field, an automatic number) is
// read-only, and looks it; it is editable again once bound to a field that can.
template <class Box>
static void followField(Box* box, const FieldLink& link, bool& lockedByField)
{
    const bool locked = link.lockedField();
    if (locked && !box->isReadOnly()) {
        box->setReadOnly(true);
        lockedByField = true;
    } else if (!locked && lockedByField) {
        box->setReadOnly(false);
        lockedByField = false;
    }
}

// --- DBEdit ---------------------------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataAware(new FieldLink(this))
{
    connect(fieldLink, &FieldLink::refresh, this, &DBEdit::display);
    // An unfinished number or date still held here is written (or refused) before the post; a
    // refused one stops the post and waits here, selected, to be mended.
    connect(fieldLink, &FieldLink::writeBack, this, &DBEdit::confirmTyping);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
    listenToPostRefusals();
}

void DBEdit::display()
{
    pending = false;
    typingFrom.reset();
    followField(this, *fieldLink, lockedByField);
    const db::Field* f = fieldLink->field();
    if (!f) {
        setText(QString());
        return;
    }
    const QString shown = hasFocus() || inEdit(f->DataSet()) ? f->EditText() : f->DisplayText();
    // The same text shown again keeps the caret where the person put it (a click that gave the
    // box its focus).
    if (shown == text()) {
        setModified(false);
        return;
    }
    setText(shown);
}

void DBEdit::typed(const QString& typedText)
{
    guarded(this, [&] {
        if (!fieldLink->editable()) {
            display();
            return;
        }
        // What cannot be stored (no amount, a third decimal, a value outside the field's domain)
        // never reaches the field: it waits here, as an unfinished number does, and is refused
        // with its message on exit or at the post.
        if (!typingFrom) {
            const db::Field* f = fieldLink->field();
            typingFrom = f ? f->value() : db::Value();
        }
        try {
            push(*fieldLink, [&](db::Field* f) { f->setEditText(typedText); });
            pending = false;
        } catch (const text::ConversionError&) {
            pending = true;  // checked again on exit
            const db::Field* f = fieldLink->field();
            if (f && f->value() != *typingFrom)
                push(*fieldLink, [&](db::Field* field) { field->setValue(*typingFrom); });
        }
    });
}

void DBEdit::updateRecord()
{
    if (!pending)
        return;
    push(*fieldLink, [&](db::Field* f) { f->setEditText(text()); });
    pending = false;
}

void DBEdit::confirmTyping()
{
    try {
        updateRecord();
    } catch (...) {
        if (isVisible() && isEnabled() && !hasFocus())
            setFocus(Qt::OtherFocusReason);
        selectAll();
        throw;
    }
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (pending)
        return;
    display();
    // Entered from the keyboard or by the program, the box shows its text selected, as every
    // box does; showing the field again must not lose that.
    const Qt::FocusReason r = event->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason ||
        r == Qt::OtherFocusReason)
        selectAll();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A box or another window taking over is no exit from the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    typingFrom.reset();
    if (pending) {
        // Refused (its message shown), the text waits here, selected, for the person to mend it.
        if (!guarded(this, [this] { updateRecord(); }))
            selectAll();
    } else if (!inEdit(fieldLink->table())) {
        display();
    }
}

// --- DBMemo ---------------------------------------------------------------------------------

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataAware(new FieldLink(this))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(fieldLink, &FieldLink::refresh, this, &DBMemo::display);
    listenToPostRefusals();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (showing)
            return;
        guarded(this, [this] {
            if (fieldLink->editable())
                push(*fieldLink, [this](db::Field* f) { f->setAsString(toPlainText()); });
        });
    });
}

void DBMemo::display()
{
    followField(this, *fieldLink, lockedByField);
    const db::Field* f = fieldLink->field();
    const QString t = f ? f->AsString() : QString();
    if (t == toPlainText())
        return;
    showing = true;
    setPlainText(t);
    showing = false;
}

// --- DBComboBox -----------------------------------------------------------------------------

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DataAware(new FieldLink(this))
{
    connect(fieldLink, &FieldLink::refresh, this, &DBComboBox::display);
    connect(this, &QComboBox::textActivated, this, &DBComboBox::picked);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (lineEdit() && lineEdit()->isModified())
            picked(t);
    });
}

void DBComboBox::display()
{
    const db::Field* f = fieldLink->field();
    const QString t = f ? f->AsString() : QString();
    const QSignalBlocker block(this);
    if (isEditable()) {
        setEditText(t);
        lineEdit()->setModified(false);
    } else {
        setCurrentIndex(findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void DBComboBox::picked(const QString& t)
{
    guarded(this, [&] {
        if (fieldLink->editable())
            push(*fieldLink, [&](db::Field* f) { f->setAsString(t); });
    });
}

// --- DBCheckBox -----------------------------------------------------------------------------

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), DataAware(new FieldLink(this))
{
    connect(fieldLink, &FieldLink::refresh, this, &DBCheckBox::display);
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::userClicked);
}

void DBCheckBox::display()
{
    const db::Field* f = fieldLink->field();
    bool on = false;
    if (f)
        on = f->DataType() == db::FieldType::Boolean ? f->AsBoolean() : f->AsString() == valueChecked;
    setChecked(on);
}

void DBCheckBox::userClicked(bool checked)
{
    guarded(this, [&] {
        if (!fieldLink->editable()) {
            display();
            return;
        }
        push(*fieldLink, [&](db::Field* f) {
            if (f->DataType() == db::FieldType::Boolean)
                f->setAsBoolean(checked);
            else
                f->setAsString(checked ? valueChecked : valueUnchecked);
        });
    });
}

// --- DBImage --------------------------------------------------------------------------------

DBImage::DBImage(QWidget* parent) : QLabel(parent), DataAware(new FieldLink(this))
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    connect(fieldLink, &FieldLink::refresh, this, &DBImage::display);
}

// The frame keeps the size the window gives it, whatever the picture's size.
QSize DBImage::sizeHint() const
{
    return minimumSize().expandedTo(QSize(64, 80));
}

QSize DBImage::minimumSizeHint() const
{
    return minimumSize();
}

void DBImage::showScaled()
{
    setPixmap(QPixmap::fromImage(
        picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QString DBImage::pictureFilter()
{
    return QStringLiteral("Images (*.bmp *.jpg *.jpeg *.png)");
}

QImage DBImage::decode(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kPictureFileLimit)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader::setAllocationLimit(kPictureMemoryMb);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kPicturePixelLimit)
        return {};
    return reader.read();
}

void DBImage::loadFromFile(const QString& path)
{
    // Only a regular file is read (a fifo would hold the program for ever), and none too large.
    const QFileInfo file(path);
    if (!file.isFile())
        throw text::Error(QStringLiteral("لم تقرأ الصورة : %1 ليس ملفا عاديا").arg(file.fileName()),
                          text::Error::Kind::File);
    if (file.size() > kPictureFileLimit)
        throw text::Error(QStringLiteral("لم تقرأ الصورة : الملف %1 أكبر من %2 ميغابايت")
                              .arg(file.fileName())
                              .arg(kPictureFileLimit / (1024 * 1024)),
                          text::Error::Kind::File);
    const QByteArray bytes = sys::readFile(path); // refuses at once what has become no file since
    if (decode(bytes).isNull())
        throw text::Error(QStringLiteral("لم تقرأ الصورة : الملف %1 ليس صورة يقرؤها البرنامج، أو أن نقاطها أكثر من %2 مليون")
                              .arg(file.fileName())
                              .arg(kPicturePixelLimit / 1'000'000),
                          text::Error::Kind::File);
    push(*fieldLink, [&](db::Field* f) { f->setAsBytes(bytes); });
    display();
}

void DBImage::display()
{
    const db::Field* f = fieldLink->field();
    picture = f ? decode(f->AsBytes()) : QImage();
    if (picture.isNull()) {
        clear();
        return;
    }
    showScaled();
}

void DBImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (!picture.isNull())
        showScaled();
}

void DBImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

// --- DBText ---------------------------------------------------------------------------------

DBText::DBText(QWidget* parent) : QLabel(parent), DataAware(new FieldLink(this))
{
    connect(fieldLink, &FieldLink::refresh, this, &DBText::display);
}

void DBText::display()
{
    const db::Field* f = fieldLink->field();
    setText(f ? f->DisplayText() : QString());
}

} // namespace ui
