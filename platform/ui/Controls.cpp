#include "platform/ui/Controls.h"

#include "platform/db/Field.h"

#include "platform/text/Locale.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListKeys.h"
#include "platform/ui/Look.h"
#include "platform/ui/Refusals.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTextEdit>
#include <algorithm>
#include <QPointer>
#include <QSignalBlocker>

namespace ui {

void uncheckRadio(QRadioButton* button)
{
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

void setComboText(QComboBox* combo, const QString& text)
{
    const QSignalBlocker block(combo);
    if (combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void setComboIndex(QComboBox* combo, int index)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

namespace {
// Completes a character typed at the end of an editable combo box's text before the line edit
// inserts it, then reports the completed text as the user's edit.
class Completer : public QObject
{
public:
    explicit Completer(QComboBox* c) : QObject(c), combo(c) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* edit = combo->lineEdit();
        const QString typedChars = key->text();
        if (!edit || edit->isReadOnly() || typedChars.isEmpty() || !typedChars.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString text = edit->text();
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int length = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
        if (start + length != text.size())
            return false; // typing inside the text: nothing to complete
        const QString typed = text.left(start) + typedChars;
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            if (!item.startsWith(typed, Qt::CaseInsensitive))
                continue;
            edit->setText(item);
            edit->setSelection(int(typed.size()), int(item.size() - typed.size()));
            Q_EMIT edit->textEdited(item);
            return true;
        }
        return false;
    }

private:
    QComboBox* combo;
};
} // namespace

namespace {
// The typing handlers of a combo box, kept so that a line edit it gets later runs them too.
class ComboTyping : public QObject
{
public:
    explicit ComboTyping(QComboBox* combo) : QObject(combo) { setObjectName(name()); }
    static QString name() { return QStringLiteral("qasrel_comboTyping"); }
    void add(const QObject* context, std::function<void()> f) { handlers.push_back({context, std::move(f)}); }
    void attach(QLineEdit* edit) const
    {
        for (const auto& [context, f] : handlers)
            on(edit, &QLineEdit::textEdited, context, f);
    }

private:
    std::vector<std::pair<const QObject*, std::function<void()>>> handlers;
};

ComboTyping* typingOf(QComboBox* combo)
{
    return dynamic_cast<ComboTyping*>(
        combo->findChild<QObject*>(ComboTyping::name(), Qt::FindDirectChildrenOnly));
}

// Turns an editable drop-down into a pick-only list at a typed key; the key then goes on to
// the list, which picks the item it begins (ListKeys.h). The list goes on showing what it
// showed: the item of that text, or a text no item has (an earlier version's) until an item is
// picked; a key that begins no item changes nothing.
class PickOnlyOnKey : public QObject
{
public:
    explicit PickOnlyOnKey(QComboBox* combo) : QObject(combo), combo(combo) {}

    // Back to an editable drop-down: the item picked, or the text shown before when none was.
    void makeEditable()
    {
        const QComboBox::InsertPolicy policy = combo->insertPolicy();
        const bool nonePicked = combo->currentIndex() < 0;
        combo->setEditable(true);
        combo->setInsertPolicy(policy);
        combo->setPlaceholderText(placeholder);
        if (nonePicked) {
            const QSignalBlocker block(combo);
            combo->setEditText(shownBefore);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !combo->isEditable())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        shownBefore = combo->currentText();
        placeholder = combo->placeholderText();
        const int shown = combo->findText(shownBefore, Qt::MatchExactly | Qt::MatchCaseSensitive);
        {
            const QSignalBlocker block(combo);
            combo->setEditable(false);
            combo->setCurrentIndex(shown);
            if (shown < 0)
                combo->setPlaceholderText(shownBefore);
        }
        return pickTyped(combo, key);
    }

private:
    QComboBox* combo;
    QString shownBefore; // the text the drop-down showed when it turned pick-only
    QString placeholder;
};
} // namespace

void detail::onComboTyping(QComboBox* combo, const QObject* context, std::function<void()> f)
{
    ComboTyping* typing = typingOf(combo);
    if (!typing)
        typing = new ComboTyping(combo);
    typing->add(context, f);
    if (combo->lineEdit())
        on(combo->lineEdit(), &QLineEdit::textEdited, context, std::move(f));
}

void pickOnlyWhileTyping(QComboBox* combo, const QObject* context, std::function<void()> left)
{
    auto* keys = new PickOnlyOnKey(combo);
    combo->installEventFilter(keys);
    typedKeysPick(combo);
    onExit(combo, context, [combo, keys, left = std::move(left)] {
        if (combo->isEditable())
            return; // never turned pick-only, or already back (the edit field passes the exit on)
        keys->makeEditable();
        if (const ComboTyping* typing = typingOf(combo))
            typing->attach(combo->lineEdit());
        if (left)
            left();
    });
}

void autoComplete(QComboBox* combo)
{
    combo->setCompleter(nullptr);
    if (!combo->lineEdit())
        return;
    // The combo box hands its keys straight to its line edit, past the line edit's filters.
    auto* completer = new Completer(combo);
    combo->installEventFilter(completer);
    combo->lineEdit()->installEventFilter(completer);
}

namespace {

// Focus entering or leaving a control, its own parts included: a grid's cell editor, a combo
// box's line edit. Focus moving between the control and its parts is neither an exit nor an
// entry. One filter on the application sees every focus change, so that a part created after
// the handler was set (a cell editor opened on demand) counts too.
class FocusWatcher : public QObject
{
public:
    FocusWatcher(QWidget* w, const QObject* ctx, QEvent::Type t, std::function<void()> fn)
        : QObject(w), widget(w), context(ctx), type(t), f(std::move(fn))
    {
    }

    bool within(const QWidget* x) const { return x && (x == widget || widget->isAncestorOf(x)); }
    QEvent::Type kind() const { return type; }
    void run() const { guarded(context, f); }

private:
    QWidget* widget;
    const QObject* context;
    QEvent::Type type;
    std::function<void()> f;
};

class FocusRouter : public QObject
{
public:
    static FocusRouter& instance()
    {
        static QPointer<FocusRouter> router;
        if (!router) {
            router = new FocusRouter(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(router);
        }
        return *router;
    }

    void add(FocusWatcher* w) { watchers.push_back(w); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !object->isWidgetType())
            return false;
        auto* target = static_cast<QWidget*>(object);
        // The focus has already moved when FocusOut is sent: the new focus is known then, and
        // the old one is remembered for the FocusIn that follows.
        QWidget* other = nullptr;
        if (type == QEvent::FocusOut) {
            other = QApplication::focusWidget();
            left = target;
            leftFor = other;
        } else {
            other = leftFor == target ? left.data() : nullptr;
            left = leftFor = nullptr;
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only focus moves inside the window count, not a box or another window taking over.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            Activation::instance().boxOpen())
            return false;
        // Leaving a grid from its cell editor: the typed text is stored (or dropped, where typed
        // values need Enter) before the grid's exit handlers run, and the row posted after them.
        const detail::FocusMoving moving;
        QPointer<DBGrid> grid = type == QEvent::FocusOut ? DBGrid::gridEditing(target) : nullptr;
        if (grid && other && (other == grid || grid->isAncestorOf(other)))
            grid = nullptr;
        if (grid)
            guarded(grid, [&] { grid->editorLeft(); });
        std::erase_if(watchers, [](const QPointer<FocusWatcher>& w) { return w.isNull(); });
        const auto now = watchers; // a handler may add watchers
        const int errorsBefore = handlerErrors();
        QPointer<QWidget> leftBox = target;
        for (const QPointer<FocusWatcher>& w : now)
            if (w && w->kind() == type && w->within(target) && !w->within(other))
                w->run();
        // A text an exit step refused (its error shown) waits in its box, selected, for the
        // person to come back to it; the focus goes where it was going. Selected once the box
        // has taken its focus out, which clears a selection.
        if (type == QEvent::FocusOut && handlerErrors() != errorsBefore)
            if (auto* refused = qobject_cast<QLineEdit*>(leftBox.data()))
                QMetaObject::invokeMethod(refused, [refused] { refused->selectAll(); }, Qt::QueuedConnection);
        if (grid)
            grid->left(reason);
        return false;
    }

private:
    using QObject::QObject;
    std::vector<QPointer<FocusWatcher>> watchers;
    QPointer<QWidget> left, leftFor;
};

} // namespace

namespace {

// The edit of a box the user types into on its own: not the text part of a date picker or a
// list, nor a grid's cell editor.
bool standaloneEdit(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
        return false;
    return !qobject_cast<const QAbstractItemView*>(parent->parentWidget());
}

void showReadOnly(QWidget* box, bool readOnly)
{
    QPalette p = box->palette();
    const QColor base = readOnly ? kReadOnlyBox : QApplication::palette(box).color(QPalette::Active, QPalette::Base);
    if (p.color(QPalette::Active, QPalette::Base) == base && p.color(QPalette::Inactive, QPalette::Base) == base)
        return;
    p.setColor(QPalette::Active, QPalette::Base, base);
    p.setColor(QPalette::Inactive, QPalette::Base, base);
    box->setPalette(p);
}

// A memo of a right-to-left window shows its lines from the right edge, as its labels do,
// whatever a line begins with; a memo given another alignment (centred) keeps it.
void readFromTheRight(const QWidget* memo, QTextDocument* document)
{
    if (memo->layoutDirection() != Qt::RightToLeft)
        return;
    QTextOption option = document->defaultTextOption();
    if ((option.alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
        return;
    option.setAlignment(Qt::AlignRight | (option.alignment() & Qt::AlignVertical_Mask));
    option.setTextDirection(Qt::RightToLeft);
    document->setDefaultTextOption(option);
}

// The rules every box follows, whatever window it is in. Tab in a memo moves on to the next
// box, as in an edit: a tab character would go into the field and be printed with it.
class BoxRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::DeferredDelete) {
            keepListFocus(object, event);
            return false;
        }
        if (type != QEvent::FocusIn && type != QEvent::Polish && type != QEvent::ReadOnlyChange)
            return false;
        if (!object->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(object);
        if (type == QEvent::FocusIn) {
            // Given the focus by the program (a search button, a refused entry), a box shows its
            // text selected, so that what is typed replaces it; Tab does so already, and a click
            // puts the caret where it points. A window becoming active gives its box the focus
            // too: a box that shows what the program put in it (a pre-filled "0.00") is selected
            // the same way, one the user has typed in keeps its caret, and so does any box the
            // focus comes back to from a box of its window.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::OtherFocusReason && reason != Qt::ActiveWindowFocusReason)
                return false;
            QLineEdit* box = nullptr;
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && standaloneEdit(edit))
                box = edit;
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
                box = combo->lineEdit();
            // Back from a box the window opened (a refusal answered, say), the focus returns to
            // a box as it left it: a click that brought it there keeps its caret.
            if (box && reason == Qt::ActiveWindowFocusReason && Activation::instance().backFromBox(box->window()))
                return false;
            if (box && (reason == Qt::OtherFocusReason || !box->isModified()))
                box->selectAll();
            return false;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && standaloneEdit(edit)) {
            showReadOnly(edit, edit->isReadOnly());
            if (type == QEvent::Polish)
                oneLine(edit);
        } else if (auto* listEdit = qobject_cast<QLineEdit*>(w);
                   listEdit && type == QEvent::Polish && qobject_cast<QComboBox*>(listEdit->parentWidget()))
            oneLine(listEdit); // an editable list's text is one line too
        else if (auto* list = qobject_cast<QComboBox*>(w); list && type == QEvent::Polish)
            typedKeysPick(list);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            showReadOnly(memo, memo->isReadOnly());
            memo->viewport()->setCursor(memo->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
            if (type == QEvent::Polish) {
                readFromTheRight(memo, memo->document());
                memo->setTabChangesFocus(true);
            }
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            showReadOnly(text, text->isReadOnly());
            text->viewport()->setCursor(text->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
            if (type == QEvent::Polish) {
                readFromTheRight(text, text->document());
                text->setTabChangesFocus(true);
            }
        }
        return false;
    }
};

} // namespace

text::Currency moneyOf(const QString& typed)
{
    return text::strToMoney(typed);
}

text::Currency moneyOf(const QLineEdit* box)
{
    return readBox(box, [](const QString& typed) { return moneyOf(typed); });
}

bool holdsMoney(const db::Field& field)
{
    return field.holdsMoney();
}

void focusSelected(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

namespace {

// The refused box waits with the focus and its text selected before the refusal is told.
void holdRefused(QWidget* box)
{
    if (detail::focusIsMoving()) {
        // Selected once the focus has moved on (leaving a box clears its selection).
        QPointer<QWidget> held(box);
        QMetaObject::invokeMethod(
            box, [held] { if (held) detail::selectBoxText(held); }, Qt::QueuedConnection);
        return;
    }
    box->setFocus(Qt::OtherFocusReason);
    detail::selectBoxText(box);
}

} // namespace

void refuseWithWarning(QWidget* box, const QString& warning)
{
    holdRefused(box);
    showWarning(warning);
}

void refuseWithMessage(QWidget* box, const QString& notice)
{
    holdRefused(box);
    showMessage(notice);
}

void installBoxRules()
{
    static QPointer<BoxRules> rules;
    if (!rules) {
        rules = new BoxRules(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(rules);
    }
}

void onEnter(QWidget* widget, const QObject* context, std::function<void()> f)
{
    FocusRouter::instance().add(new FocusWatcher(widget, context, QEvent::FocusIn, std::move(f)));
}

void onExit(QWidget* widget, const QObject* context, std::function<void()> f)
{
    FocusRouter::instance().add(new FocusWatcher(widget, context, QEvent::FocusOut, std::move(f)));
}

} // namespace ui
