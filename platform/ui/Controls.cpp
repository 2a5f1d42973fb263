#include "platform/ui/Controls.h"

#include "platform/text/Dates.h"
#include "platform/ui/Activation.h"
#include "platform/ui/DBGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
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
// the list, which picks by first letters.
class PickOnlyOnKey : public QObject
{
public:
    explicit PickOnlyOnKey(QComboBox* combo) : QObject(combo), combo(combo) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !combo->isEditable())
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            combo->setEditable(false);
            // A new search by first letters starts with this key.
            combo->view()->keyboardSearch(QString());
        }
        return false;
    }

private:
    QComboBox* combo;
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
    combo->installEventFilter(new PickOnlyOnKey(combo));
    onExit(combo, context, [combo, left = std::move(left)] {
        if (combo->isEditable())
            return; // never turned pick-only, or already back (the edit field passes the exit on)
        const QComboBox::InsertPolicy policy = combo->insertPolicy();
        combo->setEditable(true);
        combo->setInsertPolicy(policy);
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
        // Leaving a grid from its cell editor: the typed text is stored before the grid's exit
        // handlers run, and the row posted after them.
        QPointer<DBGrid> grid = type == QEvent::FocusOut ? DBGrid::gridEditing(target) : nullptr;
        if (grid && other && (other == grid || grid->isAncestorOf(other)))
            grid = nullptr;
        if (grid)
            guarded(grid, [&] { grid->commitEditor(); });
        std::erase_if(watchers, [](const QPointer<FocusWatcher>& w) { return w.isNull(); });
        const auto now = watchers; // a handler may add watchers
        for (const QPointer<FocusWatcher>& w : now)
            if (w && w->kind() == type && w->within(target) && !w->within(other))
                w->run();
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

void onEnter(QWidget* widget, const QObject* context, std::function<void()> f)
{
    FocusRouter::instance().add(new FocusWatcher(widget, context, QEvent::FocusIn, std::move(f)));
}

void onExit(QWidget* widget, const QObject* context, std::function<void()> f)
{
    FocusRouter::instance().add(new FocusWatcher(widget, context, QEvent::FocusOut, std::move(f)));
}

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    // Qt reverses the sections of a date in right-to-left widgets; the date reads
    // day-month-year as printed.
    setLayoutDirection(Qt::LeftToRight);
    // Month names of Algeria (جانفي ... ديسمبر) with Latin digits, whatever the host's locale.
    setLocale(QLocale(QLocale::Arabic, QLocale::Algeria));
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        empty = false;
        Q_EMIT Change();
    });
    // The drop-down is a popup window of its own around the calendar.
    calendarWidget()->window()->installEventFilter(this);
    lineEdit()->installEventFilter(this);
}

void DatePicker::showQuietly(QDate date)
{
    const QSignalBlocker block(this);
    QDateEdit::setDate(date);
}

void DatePicker::setDate(QDate date)
{
    if (!date.isValid()) {
        setEmpty();
        return;
    }
    empty = false;
    showQuietly(date);
}

void DatePicker::setEmpty()
{
    empty = true;
    // The lowest date shows as the special text: a blank field.
    setSpecialValueText(QStringLiteral(" "));
    showQuietly(hasFocus() ? text::today() : minimumDate());
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    // The first digit typed into a part replaces the whole part ("15" over "01"), as a part
    // that the cursor was merely put in would otherwise refuse a third digit.
    if (digit && currentSectionIndex() != typingIn && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    QDateEdit::keyPressEvent(event);
    typingIn = digit ? currentSectionIndex() : -1;
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        typingIn = -1; // a click chooses a part anew
    if (event->type() == QEvent::Hide && calendarWidget() && watched == calendarWidget()->window() &&
        watched != window())
        Q_EMIT CloseUp();
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    typingIn = -1;
    if (empty)
        showQuietly(text::today()); // something to type over; still no date until changed
    QDateEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    QDateEdit::focusOutEvent(event);
    if (empty)
        showQuietly(minimumDate());
}

} // namespace ui
