#include "platform/ui/Controls.h"

#include "platform/ui/Activation.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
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
class FocusWatcher : public QObject
{
public:
    FocusWatcher(QWidget* w, const QObject* ctx, QEvent::Type t, std::function<void()> fn)
        : QObject(w), context(ctx), type(t), f(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != type)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only focus moves inside the window count, not a box or another window taking over.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            Activation::instance().boxOpen())
            return false;
        guarded(context, f);
        return false;
    }

private:
    const QObject* context;
    QEvent::Type type;
    std::function<void()> f;
};
} // namespace

void onEnter(QWidget* widget, const QObject* context, std::function<void()> f)
{
    widget->installEventFilter(new FocusWatcher(widget, context, QEvent::FocusIn, std::move(f)));
}

void onExit(QWidget* widget, const QObject* context, std::function<void()> f)
{
    widget->installEventFilter(new FocusWatcher(widget, context, QEvent::FocusOut, std::move(f)));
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
    connect(this, &QDateEdit::dateChanged, this, [this] { Q_EMIT Change(); });
    // The drop-down is a popup window of its own around the calendar.
    calendarWidget()->window()->installEventFilter(this);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && calendarWidget() && watched == calendarWidget()->window() &&
        watched != window())
        Q_EMIT CloseUp();
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::setDate(QDate date)
{
    const QSignalBlocker block(this);
    QDateEdit::setDate(date);
}

} // namespace ui
