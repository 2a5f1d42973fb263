#include "platform/ui/DatePicker.h"

#include "platform/text/Bidi.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Keys.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

namespace ui {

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

// Where a part comes when a date is typed: the day, then the month, then the year.
int typingRank(const DatePart& part)
{
    switch (part.kind) {
    case DatePart::Day:
        return 0;
    case DatePart::Month:
    case DatePart::MonthName:
        return 1;
    default:
        return 2;
    }
}

// The parts of a date-only format that hold the date, without the text between them, in the
// order the format draws them (the picker's sections).
std::vector<DatePart> fieldsOf(const QString& format)
{
    std::vector<DatePart> fields;
    for (const DatePart& p : dateParts(format))
        if (p.kind != DatePart::Text)
            fields.push_back(p);
    return fields;
}

// The same parts in the order a date is typed: the day, the month, the year, wherever the format
// draws them; each is the part's place among the fields.
std::vector<int> typingOrderOf(const std::vector<DatePart>& fields)
{
    std::vector<int> order(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return typingRank(fields[size_t(a)]) < typingRank(fields[size_t(b)]); });
    return order;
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

// A date pasted as its text reads: its parts in the order a date is typed (the day, the month,
// the year), and the day it gave a picker that shows none (-1: none).
struct PastedDate
{
    QString keys;
    int day = -1;
};

// The number a part of digits writes, whatever digits (Latin or Arabic).
int numberOf(const QString& digits)
{
    int n = 0;
    for (const QChar c : digits)
        n = n * 10 + c.digitValue();
    return n;
}

// A text written year first, as the year-first pickers show a date ("2026-مارس-24",
// "2026-03-24"; a month "2026-مارس"), is read as the date it writes; so is a whole date pasted
// into a picker that shows no day ("24-مارس-2026": its month), whose day must be one of the
// month's. Any other text is read as it stands, as the same keys typed.
PastedDate pastedDate(const QString& text, bool dayShown)
{
    QStringList parts;
    bool separated = true; // the text so far ends with a separator (or nothing)
    for (const QChar c : text) {
        const int kind = c.isDigit() ? 1 : c.isLetter() ? 2 : handsOn(c) ? 0 : -1;
        if (kind < 0)
            return {text};
        if (kind == 0) {
            if (separated)
                return {text};
            separated = true;
            continue;
        }
        // (Letters after digits, or digits after letters, begin a part of their own.)
        if (separated || parts.back().at(0).isDigit() != (kind == 1))
            parts.append(QString());
        parts.back() += c;
        separated = false;
    }
    if (separated)
        return {text};
    const auto digits = [](const QString& p, int least, int most) {
        return p.size() >= least && p.size() <= most &&
               std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
    };
    const auto month = [&](const QString& p) {
        return digits(p, 1, 2) || std::all_of(p.begin(), p.end(), [](QChar c) { return c.isLetter(); });
    };
    const auto dashed = [](const QStringList& p) { return p.join(u'-'); };
    if (parts.size() == 3 && digits(parts[0], 4, 4) && month(parts[1]) && digits(parts[2], 1, 2))
        return dayShown ? PastedDate{dashed({parts[2], parts[1], parts[0]})}
                        : PastedDate{dashed({parts[1], parts[0]}), numberOf(parts[2])};
    if (parts.size() == 3 && !dayShown && digits(parts[0], 1, 2) && month(parts[1]) && digits(parts[2], 4, 4))
        return {dashed({parts[1], parts[2]}), numberOf(parts[0])};
    if (parts.size() == 2 && !dayShown && digits(parts[0], 4, 4) && month(parts[1]))
        return {dashed({parts[1], parts[0]})};
    return {text};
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
    held = QDateEdit::date();
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // A step of the arrows, the wheel or the calendar stops at the years a date may have.
        if (!text::withinTypedYears(date())) {
            showQuietly(held);
            return;
        }
        held = date();
        empty = false;
        // A day picked in the calendar replaces what was being typed: the typing, ended later,
        // would put back the date it began on, under the day the window now shows.
        if (const QCalendarWidget* calendar = calendarWidget(); calendar && calendar->window()->isVisible())
            stopTyping();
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
    held = QDateEdit::date();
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
    const std::vector<DatePart> fields = fieldsOf(displayFormat());
    if (fields.empty())
        return false;
    const std::vector<int> typingOrder = typingOrderOf(fields);
    const QChar c = key.at(0);
    if (!typing) {
        if (handsOn(c))
            return false;
        const QDate shown = date();
        // Digits go into the part the user put the cursor in (a click, the arrow keys), and on
        // from there; otherwise a date is typed from its day. A month typed by its name begins
        // there.
        int start = 0;
        for (size_t i = 0; i < typingOrder.size(); ++i) {
            const int field = typingOrder[i];
            const DatePart::Kind kind = fields[size_t(field)].kind;
            if (c.isLetter() ? kind == DatePart::MonthName || kind == DatePart::Month
                             : partChosen && field == currentSectionIndex())
                start = int(i);
        }
        typing = Typing{shown.day(), shown.month(), shown.year(), typingOrder[size_t(start)], start,
                        typingOrder[size_t(start)], {}, empty ? QDate() : shown, empty, start};
        clickWatch = std::make_unique<EventWatch>([this](QObject* watched, QEvent* event) {
            return event->type() == QEvent::MouseButtonPress && clickedElsewhere(watched);
        });
        qApp->installEventFilter(clickWatch.get());
    }
    Typing& t = *typing;
    // The rest of a month's name after the first letters that named it alone: taken as the name's
    // own, as a paste of the whole name needs ("24-مارس-2026"); another letter is not taken.
    if (!t.nameLeft.isEmpty()) {
        if (c.isLetter()) {
            if (!t.nameLeft.startsWith(c, Qt::CaseInsensitive))
                return true;
            t.nameLeft.remove(0, 1);
            t.taken += c;
            return true;
        }
        t.nameLeft.clear();
    }
    if (t.complete)
        return handsOn(c) || typeAgainFromTheDay(key);
    const DatePart& part = fields[size_t(t.part)];
    bool full = false;
    if (handsOn(c)) {
        if (t.keys.isEmpty())
            return true; // nothing typed into this part yet: the separator is the one shown
        full = true;
        t.taken += c;
    } else if (c.isDigit()) {
        if (!t.keys.isEmpty() && !t.keys.at(0).isDigit())
            t.keys.clear(); // a month named by letters, then by its number
        t.keys += QChar(u'0' + c.digitValue());
        t.taken += QChar(u'0' + c.digitValue());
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
    } else if (part.kind == DatePart::MonthName || part.kind == DatePart::Month) {
        // The first month whose name begins with the typed letters (a month shown by its number
        // takes its name too); the part is full once no other month begins with them.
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
        t.taken += c;
        t.keys = typed;
        t.month = found;
        full = others == 0;
        if (full)
            t.nameLeft = monthNameOf(locale(), found, part.width).mid(typed.size());
    } else {
        return true; // a letter in a part of digits
    }
    if (full) {
        if (t.order + 1 >= int(typingOrder.size()) && pasting) {
            t.whole = true; // the pasted date is read to its end: taken once the paste is read
            showTyping();
            return true;
        }
        if (t.order + 1 >= int(typingOrder.size())) {
            // Typed from the day, the date is whole. Begun in a part chosen past the day (the
            // year clicked, then 2024), the typing ends when the person leaves it: a key typed
            // on means a whole date was typed there, read from its day.
            if (t.from == 0) {
                finishTyping();
                return true;
            }
            t.complete = true;
            showTyping();
            return true;
        }
        t.part = typingOrder[size_t(++t.order)];
        t.keys.clear();
    }
    showTyping();
    return true;
}

bool DatePicker::typeAgainFromTheDay(const QString& key)
{
    const Typing was = *typing;
    const QString keys = was.taken + key;
    const std::vector<int> typingOrder = typingOrderOf(fieldsOf(displayFormat()));
    const QDate from = was.wasEmpty ? date() : was.before;
    typing = Typing{from.day(), from.month(), from.year(), typingOrder.front(), 0, typingOrder.front(), {},
                    was.before, was.wasEmpty, 0};
    const int chosen = was.start;
    for (const QChar c : keys) {
        if (!typing) {
            // The date was whole before every key was read again: the rest begins another.
            partChosen = false;
            selectPart(firstTypedPart());
        }
        type(QString(c));
    }
    // The part the person chose is offered again for the next date.
    if (!typing)
        selectPart(chosen);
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
    if (text::withinTypedYears(typed) && typed >= minimumDate() && typed <= maximumDate()) {
        take(typed);
        if (date() == typed)
            showQuietly(typed); // the field shows the date as the format writes it
        selectPart(t.start); // ready for the next date, typed as this one was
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
    selectPart(t.start);
}

// Selects the part (a section, counted in display order) that the next digits type over.
void DatePicker::selectPart(int field)
{
    if (field >= 0 && field < sectionCount())
        setSelectedSection(sectionAt(field));
}

// The part a date is typed from: its day (a month picker: its month).
int DatePicker::firstTypedPart() const
{
    const std::vector<int> order = typingOrderOf(fieldsOf(displayFormat()));
    return order.empty() ? 0 : order.front();
}

// Offers the part a date is typed from, as the keyboard and the program bring the picker.
void DatePicker::offerFirstPart()
{
    partChosen = false;
    selectPart(firstTypedPart());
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

void DatePicker::pasteText(const QString& pasted)
{
    // A date being typed ends first, as at any other key; refused, its error is said.
    if (isReadOnly() || !finishTyping())
        return;
    // Direction marks, which a date copied from an Arabic document or a message carries, are no
    // part of it.
    const QString keys = text::withoutDirectionMarks(pasted).trimmed();
    if (keys.isEmpty() || fieldsOf(displayFormat()).empty())
        return;
    const PastedDate date = pastedDate(keys, showsDay(dateParts(displayFormat())));
    offerFirstPart();
    pasting = true;
    bool read = true;
    for (const QChar c : date.keys) {
        // More after the date's last part, or a character typing would not take: no date.
        if (typing && typing->whole) {
            read = false;
            break;
        }
        const qsizetype taken = typing ? typing->taken.size() : 0;
        if (!type(QString(c)) || !typing || (!handsOn(c) && typing->taken.size() == taken)) {
            read = false;
            break;
        }
    }
    pasting = false;
    // The day of a whole date pasted into a picker that shows none is one of its month's.
    if (read && date.day >= 0 && typing && !QDate(typing->year, typing->month, date.day).isValid())
        read = false;
    if (read) {
        finishTyping();
        return;
    }
    cancelTyping();
    showErrorBox(text::invalidDateMessage(keys));
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    // Shift pressed before a digit of an AZERTY keyboard, Ctrl, Alt, AltGr, the layout switch:
    // the date being typed goes on through them.
    if (modifierOnly(event)) {
        if (typing) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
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
    if (plain && event->key() == Qt::Key_Home) {
        offerFirstPart(); // the beginning of the date: its day
        event->accept();
        return;
    }
    // A key that moves the cursor into another part (an arrow, End, a separator) chooses it.
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    if (currentSectionIndex() != before)
        partChosen = true;
}

// Tab and Shift+Tab leave the picker, as they leave any box; the date editor's own Tab would
// step through the parts (and read a typed text its own way: 31-02 as 28-02). A typed date
// refused there keeps the focus in the picker, to be typed again.
bool DatePicker::focusNextPrevChild(bool next)
{
    if (!finishTyping())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    finishTyping(); // the drop-down button, or a step arrow
    QDateEdit::mousePressEvent(event);
}

// The calendar of a picker that holds no date opens on today's month, today selected, while the
// picker keeps no date: any day picked there, today too, is then a change of its date.
void DatePicker::calendarShown()
{
    if (!empty)
        return;
    showQuietly(minimumDate());
    QCalendarWidget* calendar = calendarWidget();
    const QSignalBlocker block(calendar);
    calendar->setSelectedDate(text::today());
    calendar->setCurrentPage(text::today().year(), text::today().month());
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    finishTyping();
    QDateEdit::wheelEvent(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        finishTyping();
        partChosen = true; // the part clicked takes the digits typed next
    }
    // The middle button's paste, where the system has one.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly())
            pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    // The context menu's paste (the field's menu, made ready as it shows) goes where a paste
    // by the keys goes.
    if (watched == lineEdit() && event->type() == QEvent::ChildPolished)
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
            for (QAction* action : menu->actions())
                if (action->objectName() == QLatin1String("edit-paste") ||
                    action->text().endsWith(
                        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) {
                    disconnect(action, nullptr, lineEdit(), nullptr);
                    connect(action, &QAction::triggered, this, [this] { pasteText(QGuiApplication::clipboard()->text()); });
                }

    const bool calendar = calendarWidget() && watched == calendarWidget()->window() && watched != window();
    if (calendar && event->type() == QEvent::Show)
        calendarShown();
    if (calendar && event->type() == QEvent::Hide)
        Q_EMIT CloseUp();
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    if (empty && !typing)
        showQuietly(text::today()); // something to type over; still no date until changed
    QDateEdit::focusInEvent(event);
    if (typing) {
        showTyping(); // back from a box in the middle of the typing
        return;
    }
    // Brought by Tab, Shift+Tab or the program, the picker offers the part a date is typed from;
    // a click puts the cursor where it points; back from a box or the calendar, the part chosen
    // stays.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        !(reason == Qt::ActiveWindowFocusReason && partChosen))
        offerFirstPart();
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    // A box or another window taking over leaves the typing as it is.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        finishTyping();
    QDateEdit::focusOutEvent(event);
    // Empty again, unless its calendar is open over it on today (the calendar taking the focus).
    const bool calendarOpen = calendarWidget() && calendarWidget()->window()->isVisible();
    if (empty && reason != Qt::PopupFocusReason && !calendarOpen)
        showQuietly(minimumDate());
}

} // namespace ui
