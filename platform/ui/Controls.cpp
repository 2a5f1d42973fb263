#include "platform/ui/Controls.h"

#include "platform/db/Field.h"

#include "platform/text/Dates.h"
#include "platform/text/Locale.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Look.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTextEdit>
#include <QWheelEvent>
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
        // Leaving a grid from its cell editor: the typed text is stored (or dropped, where typed
        // values need Enter) before the grid's exit handlers run, and the row posted after them.
        QPointer<DBGrid> grid = type == QEvent::FocusOut ? DBGrid::gridEditing(target) : nullptr;
        if (grid && other && (other == grid || grid->isAncestorOf(other)))
            grid = nullptr;
        if (grid)
            guarded(grid, [&] { grid->editorLeft(); });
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
            // the same way, one the user has typed in keeps its caret.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::OtherFocusReason && reason != Qt::ActiveWindowFocusReason)
                return false;
            QLineEdit* box = nullptr;
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && standaloneEdit(edit))
                box = edit;
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
                box = combo->lineEdit();
            if (box && (reason == Qt::OtherFocusReason || !box->isModified()))
                box->selectAll();
            return false;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && standaloneEdit(edit))
            showReadOnly(edit, edit->isReadOnly());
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
    return moneyOf(box->text());
}

text::Currency moneyOfTyped(const QString& typed)
{
    return text::strToMoneyTyped(typed);
}

text::Currency moneyOfTyped(const QLineEdit* box)
{
    return moneyOfTyped(box->text());
}

bool holdsMoney(const db::Field& field)
{
    if (field.DataType() == db::FieldType::Currency)
        return true;
    const QString format = field.DisplayFormat();
    return field.DataType() == db::FieldType::Double &&
           (format.startsWith(u"#,##0.00") || format.startsWith(u"#0.00"));
}

void checkTypedMoney(const db::Field& field, const QString& typed)
{
    if (!holdsMoney(field) || typed.trimmed().isEmpty())
        return;
    try {
        moneyOf(typed);
    } catch (const text::ConversionError&) {
        // Not a number (yet): the field's parsing says so in its own words.
    }
}

void focusSelected(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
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

namespace {

// One part of a picker's display format: a day, a month (number or name), a year, or text
// between them.
struct DatePart
{
    enum Kind { Day, Month, MonthName, Year, Text } kind;
    int width = 0;  // letters of the format: "dd" 2, "MMM" 3, "yyyy" 4
    QString text;   // Text parts
};

// The parts of a date-only format; empty when the format holds anything else (a time, a day
// name), which the picker then leaves to the date editor's own typing.
std::vector<DatePart> dateParts(const QString& format)
{
    std::vector<DatePart> parts;
    const auto literal = [&](const QString& t) {
        if (!parts.empty() && parts.back().kind == DatePart::Text)
            parts.back().text += t;
        else
            parts.push_back({DatePart::Text, 0, t});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype end = format.indexOf(u'\'', i + 1);
            literal(format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1));
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        if (c == u'd' && n <= 2)
            parts.push_back({DatePart::Day, int(n), {}});
        else if (c == u'M' && n <= 4)
            parts.push_back({n <= 2 ? DatePart::Month : DatePart::MonthName, int(n), {}});
        else if (c == u'y' && (n == 2 || n == 4))
            parts.push_back({DatePart::Year, int(n), {}});
        else if (c.isLetter())
            return {};
        else
            literal(format.mid(i, n));
        i += n;
    }
    return parts;
}

QString monthNameOf(const QLocale& locale, int month, int width)
{
    return month >= 1 && month <= 12
        ? locale.monthName(month, width == 3 ? QLocale::ShortFormat : QLocale::LongFormat)
        : QString::number(month);
}

bool handsOn(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.';
}

bool showsDay(const std::vector<DatePart>& parts)
{
    return std::any_of(parts.begin(), parts.end(), [](const DatePart& p) { return p.kind == DatePart::Day; });
}

// The typed day, month and year as a date; a picker that shows no day (a month and its year)
// keeps its hidden day within the month typed.
QDate typedDate(int day, int month, int year, bool dayShown)
{
    if (!dayShown && month >= 1 && month <= 12 && QDate(year, month, 1).isValid())
        day = qMin(day, QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

} // namespace

// An event filter made of a function.
class EventWatch : public QObject
{
public:
    explicit EventWatch(std::function<bool(QObject*, QEvent*)> f) : f(std::move(f)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return f(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> f;
};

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

DatePicker::~DatePicker() = default;

void DatePicker::showQuietly(QDate date)
{
    const QSignalBlocker block(this);
    QDateEdit::setDate(date);
}

void DatePicker::setDate(QDate date)
{
    stopTyping();
    if (!date.isValid()) {
        setEmpty();
        return;
    }
    empty = false;
    showQuietly(date);
}

void DatePicker::setEmpty()
{
    stopTyping();
    empty = true;
    // The lowest date shows as the special text: a blank field.
    setSpecialValueText(QStringLiteral(" "));
    showQuietly(hasFocus() ? text::today() : minimumDate());
}

// Takes one typed character into the date; false when it is no typing (the editor's own keys).
bool DatePicker::type(const QString& key)
{
    if (isReadOnly() || key.size() != 1 || !(key.at(0).isLetterOrNumber() || handsOn(key.at(0))))
        return false;
    const std::vector<DatePart> parts = dateParts(displayFormat());
    std::vector<const DatePart*> fields;
    for (const DatePart& p : parts)
        if (p.kind != DatePart::Text)
            fields.push_back(&p);
    if (fields.empty())
        return false;
    const QChar c = key.at(0);
    if (!typing) {
        if (handsOn(c))
            return false;
        const QDate shown = date();
        const int start = qBound(0, currentSectionIndex(), int(fields.size()) - 1);
        // Typed from its last part, the date is typed towards its first: the part clicked is
        // where the first key goes, the others follow from there.
        const int step = start > 0 && start == int(fields.size()) - 1 ? -1 : 1;
        typing = Typing{shown.day(), shown.month(), shown.year(), start, step, {}, empty ? QDate() : shown, empty};
        clickWatch = std::make_unique<EventWatch>([this](QObject* watched, QEvent* event) {
            return event->type() == QEvent::MouseButtonPress && clickedElsewhere(watched);
        });
        qApp->installEventFilter(clickWatch.get());
    }
    Typing& t = *typing;
    const DatePart& part = *fields[size_t(t.part)];
    bool full = false;
    if (handsOn(c)) {
        if (t.keys.isEmpty())
            return true; // nothing typed into this part yet: the separator is the one shown
        full = true;
    } else if (c.isDigit()) {
        if (!t.keys.isEmpty() && !t.keys.at(0).isDigit())
            t.keys.clear(); // a month named by letters, then by its number
        t.keys += QChar(u'0' + c.digitValue());
        const int v = t.keys.toInt();
        switch (part.kind) {
        case DatePart::Day:
            t.day = v;
            full = t.keys.size() >= 2 || v * 10 > 31;
            break;
        case DatePart::Month:
        case DatePart::MonthName:
            t.month = v;
            full = t.keys.size() >= 2 || v * 10 > 12;
            break;
        case DatePart::Year:
            t.year = part.width == 2 ? 2000 + v : v;
            full = t.keys.size() >= part.width;
            break;
        case DatePart::Text:
            break;
        }
    } else if (part.kind == DatePart::MonthName) {
        // The first month whose name begins with the typed letters; the part is full once no
        // other month begins with them.
        const QString typed = (t.keys.isEmpty() || t.keys.at(0).isDigit() ? QString() : t.keys) + c;
        int found = 0, others = 0;
        for (int m = 1; m <= 12; ++m) {
            if (!monthNameOf(locale(), m, part.width).startsWith(typed, Qt::CaseInsensitive))
                continue;
            if (found == 0)
                found = m;
            else
                ++others;
        }
        if (found == 0)
            return true; // no month begins so: the letter is not taken
        t.keys = typed;
        t.month = found;
        full = others == 0;
    } else {
        return true; // a letter in a part of digits
    }
    if (full) {
        const int next = t.part + t.step;
        if (next < 0 || next >= int(fields.size())) {
            finishTyping();
            return true;
        }
        t.part = next;
        t.keys.clear();
    }
    showTyping();
    return true;
}

// Writes the typed parts into the field: the part being typed shows what was typed into it.
void DatePicker::showTyping()
{
    if (!typing)
        return;
    const Typing& t = *typing;
    QString shown;
    int field = 0, start = 0, length = 0;
    for (const DatePart& p : dateParts(displayFormat())) {
        QString piece;
        switch (p.kind) {
        case DatePart::Text:
            piece = p.text;
            break;
        case DatePart::Day:
            piece = QString::number(t.day).rightJustified(p.width, u'0');
            break;
        case DatePart::Month:
            piece = QString::number(t.month).rightJustified(p.width, u'0');
            break;
        case DatePart::MonthName:
            piece = monthNameOf(locale(), t.month, p.width);
            break;
        case DatePart::Year:
            piece = QString::number(p.width == 2 ? t.year % 100 : t.year).rightJustified(p.width, u'0');
            break;
        }
        if (p.kind != DatePart::Text) {
            if (field == t.part) {
                if (!t.keys.isEmpty() && t.keys.at(0).isDigit())
                    piece = t.keys;
                start = int(shown.size());
                length = int(piece.size());
            }
            ++field;
        }
        shown += piece;
    }
    // Past the editor's own validator, which would make 31-02 a date that exists.
    QLineEdit* edit = lineEdit();
    const QSignalBlocker block(edit);
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(shown);
    edit->setValidator(validator);
    if (t.keys.isEmpty())
        edit->setSelection(start, length); // the next part, ready to be typed over
    else
        edit->setCursorPosition(start + length);
}

bool DatePicker::finishTyping()
{
    if (!typing)
        return true;
    const Typing t = *typing;
    showTyping();
    const QString typedText = lineEdit()->text();
    stopTyping();
    const QDate typed = typedDate(t.day, t.month, t.year, showsDay(dateParts(displayFormat())));
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        take(typed);
        if (date() == typed)
            showQuietly(typed); // the field shows the date as the format writes it
        setCurrentSectionIndex(t.part);
        return true;
    }
    restore(t);
    showErrorBox(text::invalidDateMessage(typedText));
    return false;
}

// Takes the whole typed date: Change when it differs from the date held, or when the picker
// held none.
void DatePicker::take(QDate d)
{
    if (d != date()) {
        QDateEdit::setDate(d);
    } else if (empty) {
        empty = false;
        Q_EMIT Change();
    }
}

void DatePicker::cancelTyping()
{
    if (!typing)
        return;
    const Typing t = *typing;
    stopTyping();
    restore(t);
}

// The date held before the typing, shown again; the window heard of no other.
void DatePicker::restore(const Typing& t)
{
    if (t.wasEmpty)
        empty = true;
    showQuietly(t.wasEmpty ? (hasFocus() ? text::today() : minimumDate()) : t.before);
    setCurrentSectionIndex(qBound(0, t.part, qMax(0, sectionCount() - 1)));
}

void DatePicker::stopTyping()
{
    typing.reset();
    clickWatch.reset();
}

// While a date is being typed, a click anywhere else (a tool button, which takes no focus, too)
// ends the typing first, so that what the click does sees the whole date; a date refused there
// stops the click (true).
bool DatePicker::clickedElsewhere(QObject* watched)
{
    if (!typing || !watched->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(watched);
    const QWidget* drop = calendarWidget() ? calendarWidget()->window() : nullptr;
    if (w == this || isAncestorOf(w) || (drop && (w == drop || drop->isAncestorOf(w))))
        return false;
    return !finishTyping();
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && type(event->text())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && typing) {
        cancelTyping();
        event->accept();
        return;
    }
    finishTyping();
    QDateEdit::keyPressEvent(event);
}

// Tab comes here before the key step; the editor's own move to the next part would read the
// typed text its own way (31-02 as 28-02).
bool DatePicker::focusNextPrevChild(bool next)
{
    finishTyping();
    return QDateEdit::focusNextPrevChild(next);
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    finishTyping(); // the drop-down button, or a step arrow
    QDateEdit::mousePressEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    finishTyping();
    QDateEdit::wheelEvent(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        finishTyping(); // a click chooses a part anew

    if (event->type() == QEvent::Hide && calendarWidget() && watched == calendarWidget()->window() &&
        watched != window())
        Q_EMIT CloseUp();
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    if (empty && !typing)
        showQuietly(text::today()); // something to type over; still no date until changed
    QDateEdit::focusInEvent(event);
    showTyping(); // back from a box in the middle of the typing
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    // A box or another window taking over leaves the typing as it is.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        finishTyping();
    QDateEdit::focusOutEvent(event);
    if (empty)
        showQuietly(minimumDate());
}

} // namespace ui
