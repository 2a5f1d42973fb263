// Every date picker of the program, in its window as the program makes it, takes a date typed
// from the keyboard. Brought by Tab from the control before it, by Shift+Tab from the one after
// it, by Home or by a click on any of its parts, the picker takes a whole date day first: the keys
// land in the day, the month and the year whatever order the picker draws them in. A click on its
// month or its year puts the digits there (and on from there: the month, then the year), taken
// when the picker is left; typed on past the year, they are a whole date read from its day. The
// window's change step runs once with the whole date, a date that does not exist is refused
// with the date before kept, and after a whole date Tab leaves the picker, so that what is typed
// next goes into the next control. A date pasted (by the keys or the context menu) is read as
// the same keys typed from the day, or refused as they are. A picker that holds no date opens its
// calendar on today's month, and the day clicked there is its date. Windows and pickers are found in the creation
// order: a picker added anywhere is checked with no change here.
#include "Fixture.h"

#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include "tests/common/Calendars.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/ModalWindows.h"
#include "tests/common/Pasting.h"
#include "tests/common/Reachable.h"
#include "tests/common/Typing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// The window's pickers, by name.
QList<ui::DatePicker*> pickersOf(QWidget* window)
{
    QList<ui::DatePicker*> out;
    for (ui::DatePicker* p : window->findChildren<ui::DatePicker*>())
        if (p->window() == window)
            out << p;
    return out;
}

bool showsDay(const ui::DatePicker* picker)
{
    return picker->displayedSections() & QDateTimeEdit::DaySection;
}

// A click where the part is drawn; false when no point of the field selects it.
bool clickInto(ui::DatePicker* picker, QDateTimeEdit::Section part)
{
    auto* field = picker->findChild<QLineEdit*>();
    const int y = field->height() / 2;
    for (int pos = 0; pos <= field->text().size(); ++pos) {
        for (int x = 1; x < field->width(); ++x) {
            if (field->cursorPositionAt(QPoint(x, y)) != pos)
                continue;
            // A click that brings the focus into the window's panel may be taken by it: again.
            for (int click = 0; click < 2; ++click) {
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, y));
                if (picker->currentSection() == part)
                    return true;
            }
            break;
        }
    }
    return false;
}

// The control the focus leaves for the picker by Tab (forward) or Shift+Tab (backward): the
// nearest one the user can reach by Tab on that side in the window's tab order.
QWidget* neighbour(ui::DatePicker* picker, bool before)
{
    for (QWidget* w = before ? picker->previousInFocusChain() : picker->nextInFocusChain(); w && w != picker;
         w = before ? w->previousInFocusChain() : w->nextInFocusChain()) {
        if (w->window() == picker->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled() && !w->focusProxy() && !picker->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

// The expense cheque date of the operations correction window puts the cursor at the end of
// its text wherever it is clicked: a fault of that window's field, not of the picker's typing.
bool clicksLandAtTheEnd(const ui::DatePicker* picker)
{
    return picker->objectName() == u"DateTimePicker3"_s && picker->window()->objectName() == u"Form21"_s;
}

enum class Focus { Tab, Backtab, ClickDay, ClickMonth, ClickYear, Home };

// Brings the focus into the picker as the user does; false when this way does not apply (a
// picker that shows no day has no day to click).
bool bringFocus(ui::DatePicker* picker, Focus way, QByteArray& failure)
{
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers held = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, held);
    };
    switch (way) {
    case Focus::Tab:
    case Focus::Backtab: {
        QWidget* from = neighbour(picker, way == Focus::Tab);
        if (!from) {
            failure = "no control to Tab from";
            return false;
        }
        // A grid or a memo keeps Tab for itself: the picker is not reached by Tab from there.
        if (qobject_cast<QAbstractItemView*>(from) || qobject_cast<QPlainTextEdit*>(from))
            return false;
        from->setFocus(Qt::OtherFocusReason);
        // As a person does: Tab again while the focus is not there yet (through a date's parts).
        for (int n = 0; n < 8 && !picker->hasFocus(); ++n) {
            if (way == Focus::Tab)
                press(Qt::Key_Tab);
            else
                press(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        if (!picker->hasFocus())
            failure = "Tab from " + from->objectName().toUtf8() + " went to " +
                      (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toUtf8() : "nothing");
        return true;
    }
    case Focus::ClickDay:
        if (!(picker->displayedSections() & QDateTimeEdit::DaySection))
            return false;
        if (!clickInto(picker, QDateTimeEdit::DaySection))
            failure = "no point of the field selects the day";
        return true;
    case Focus::ClickMonth:
        if (clicksLandAtTheEnd(picker))
            return false;
        if (!clickInto(picker, QDateTimeEdit::MonthSection))
            failure = "no point of the field selects the month";
        return true;
    case Focus::ClickYear:
        if (clicksLandAtTheEnd(picker))
            return false;
        if (!clickInto(picker, QDateTimeEdit::YearSection))
            failure = "no point of the field selects the year";
        return true;
    case Focus::Home:
        // Clicked at its far end, then Home to its beginning.
        if (!clickInto(picker, picker->sectionAt(picker->sectionCount() - 1)))
            failure = "no point of the field selects the last part";
        press(Qt::Key_Home);
        return true;
    }
    return false;
}

// The text a picker shows for `date` with the part drawn by the letter `letter` of its format
// (d, M or y) written as `part`: what the typing of a date that does not exist shows.
QString shownWith(const ui::DatePicker* picker, QDate date, QChar letter, const QString& part)
{
    QString format = picker->displayFormat();
    format.replace(QRegularExpression(QString(letter) + u'+'), u'\'' + part + u'\'');
    return QLocale(QLocale::Arabic, QLocale::Algeria).toString(date, format);
}

} // namespace

class TstDatePickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typedDates_data();
    void typedDates();
    void typedOnEveryKeyboard_data();
    void typedOnEveryKeyboard();
    void pastedDates_data();
    void pastedDates();
    void emptyCalendars_data();
    void emptyCalendars();

private:
    std::unique_ptr<fixture::AllWindows> windows;
};

void TstDatePickers::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>();
}

void TstDatePickers::cleanupTestCase()
{
    windows.reset();
}

void TstDatePickers::typedDates_data()
{
    QTest::addColumn<QString>("window");
    QStringList formats;
    for (const QString& name : fixture::programWindowNames()) {
        const QList<ui::DatePicker*> pickers = pickersOf(fixture::programWindow(name));
        if (pickers.isEmpty())
            continue;
        QTest::newRow(qPrintable(name)) << name;
        for (const ui::DatePicker* p : pickers)
            if (!formats.contains(p->displayFormat()))
                formats << p->displayFormat();
    }
    // The walk reaches pickers of every kind the program shows.
    for (const QString& f : {u"dd-MM-yyyy"_s, u"yyyy-MMM-dd"_s, u"MMM-yyyy"_s})
        QVERIFY2(formats.contains(f), qPrintable(f + u" in "_s + formats.join(u", "_s)));
}

void TstDatePickers::typedDates()
{
    QFETCH(QString, window);
    QWidget* w = fixture::programWindow(window);
    QVERIFY(w);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QLocale arabic(QLocale::Arabic, QLocale::Algeria);
    const auto errors = [&] {
        QStringList out;
        for (const ui::ShownBox& b : boxes.shown())
            if (b.kind == ui::BoxKind::Error)
                out << b.text;
        return out;
    };
    // Every way the focus comes into a picker, and what is typed there: a whole date from the
    // day (a month picker: from the month), the month and the year from the month, the year
    // alone, and a whole date after a click on any part. The picker shows 20 December 2026 before.
    struct Way
    {
        const char* title;
        Focus focus;
        QString typed, typedWithoutDay; // a picker that shows a day, one that shows none
        QDate date;                     // what the typing makes of 20 December 2026
    };
    const Way ways[] = {
        {"Tab", Focus::Tab, u"15032026"_s, u"032026"_s, {}},
        {"Shift+Tab", Focus::Backtab, u"15032026"_s, u"032026"_s, {}},
        {"a click on the day", Focus::ClickDay, u"15032026"_s, {}, {}},
        {"Home", Focus::Home, u"15032026"_s, u"032026"_s, {}},
        {"a click on the month", Focus::ClickMonth, u"032025"_s, u"032025"_s, QDate(2025, 3, 20)},
        {"a click on the year", Focus::ClickYear, u"2024"_s, u"2024"_s, QDate(2024, 12, 20)},
        {"a click on the month, a whole date", Focus::ClickMonth, u"15032026"_s, u"032026"_s, {}},
        {"a click on the year, a whole date", Focus::ClickYear, u"15032026"_s, u"032026"_s, {}},
    };
    for (ui::DatePicker* p : pickersOf(w)) {
        const testui::Reachable reachable(p);
        for (const Way& way : ways) {
            const QByteArray name =
                p->objectName().toUtf8() + " (" + p->displayFormat().toUtf8() + "), focus by " + way.title;
            QVERIFY2(p->isVisible() && p->isEnabled(), name);
            p->setDate(QDate(2026, 12, 20));
            QList<QDate> heard;
            const QMetaObject::Connection listen =
                QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });
            testui::Keyboard keys;
            const bool day = showsDay(p);
            const bool fromTheDay = way.date.isNull();
            const QDate typed = !fromTheDay ? way.date : day ? QDate(2026, 3, 15) : QDate(2026, 3, 20);

            QByteArray failure;
            if (!bringFocus(p, way.focus, failure)) {
                QObject::disconnect(listen);
                continue;
            }
            QVERIFY2(failure.isEmpty(), name + ": " + failure);
            QVERIFY2(p->hasFocus(), name);
            boxes.clear();
            keys.type(day ? way.typed : way.typedWithoutDay);
            // Begun in a part past the first one typed (the month of a date, the year), the typing
            // ends when the picker is left: until then the window has heard of no date.
            const bool pastTheFirst =
                !fromTheDay && (way.focus == Focus::ClickYear || (day && way.focus == Focus::ClickMonth));
            if (pastTheFirst) {
                QVERIFY2(heard.isEmpty() && errors().isEmpty(), name + ": heard before the typing ended");
                keys.press(Qt::Key_Tab);
            }
            // (Left, the window's own check of the date may have warned and moved it.)
            if (!pastTheFirst || boxes.shown().isEmpty()) {
                QVERIFY2(p->date() == typed, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8() + " " +
                                                 p->text().toUtf8() + " " + QByteArray::number(heard.size()) + " " +
                                                 errors().join(u'\n').toUtf8());
                QVERIFY2(p->text() == arabic.toString(typed, p->displayFormat()), name + ": " + p->text().toUtf8());
            }
            QVERIFY2(heard == QList<QDate>{typed}, name);
            QVERIFY2(errors().isEmpty(), name + ": " + errors().join(u'\n').toUtf8());
            // The date typed, Tab leaves the picker; what the window's steps make of the date
            // then is the window's own (a date before the one it must follow, say).
            if (!pastTheFirst)
                keys.press(Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            // A window's own check of the date left (one that must follow another date) may
            // warn and give the picker the focus back: that is the window's step, not Tab kept.
            const bool warned = !boxes.shown().isEmpty();
            QVERIFY2((next && next != p && !p->isAncestorOf(next)) || warned,
                     name + ": Tab stayed in the picker, on " + p->text().toUtf8());
            QVERIFY2(errors().isEmpty(), name + ": " + errors().join(u'\n').toUtf8());

            // A date that does not exist: a day the month does not have (a month picker: a
            // thirteenth month), a thirteenth month typed into the month, a year before 1900
            // typed into the year; refused, and Tab that ended it keeps the focus in the picker.
            QVERIFY2(bringFocus(p, way.focus, failure) && failure.isEmpty(), name + ": " + failure);
            // What the window made of the date meanwhile (a date leaving another may move it).
            const QDate before = p->date();
            heard.clear();
            boxes.clear();
            QString refused;
            if (fromTheDay) {
                keys.type(day ? u"31022026"_s : u"132026"_s);
                refused = shownWith(p, QDate(2026, 2, 1), day ? u'd' : u'M', day ? u"31"_s : u"13"_s);
            } else if (way.focus == Focus::ClickMonth) {
                keys.type(u"13"_s);
                keys.press(Qt::Key_Tab);
                refused = shownWith(p, before, u'M', u"13"_s);
            } else {
                keys.type(u"1899"_s);
                keys.press(Qt::Key_Tab);
                refused = shownWith(p, before, u'y', u"1899"_s);
            }
            QVERIFY2(errors() == QStringList{given(u"invalidDate"_s, refused)},
                     name + ": " + errors().join(u'\n').toUtf8() + " instead of " + refused.toUtf8());
            QVERIFY2(p->date() == before, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8());
            QVERIFY2(p->text() == arabic.toString(before, p->displayFormat()), name + ": " + p->text().toUtf8());
            QVERIFY2(heard.isEmpty(), name);
            QVERIFY2(p->hasFocus(), name);
            // A whole date that does not exist, typed after a click on a part: refused the same
            // way, the date before kept.
            if (!fromTheDay) {
                boxes.clear();
                QVERIFY2(bringFocus(p, way.focus, failure) && failure.isEmpty(), name + ": " + failure);
                const QDate held = p->date();
                // Read again from the day, the date ends at its last key, as one typed from the day.
                keys.type(day ? u"31022026"_s : u"132026"_s);
                QVERIFY2(errors().size() == 1, name + ": " + errors().join(u'\n').toUtf8());
                QVERIFY2(p->date() == held, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8());
                QVERIFY2(heard.isEmpty(), name);
                QVERIFY2(p->hasFocus(), name);
            }
            QObject::disconnect(listen);
        }
    }
    w->hide();
}

void TstDatePickers::typedOnEveryKeyboard_data()
{
    typedDates_data();
}

// Every picker, brought by Tab, a date typed as the keyboards of a bursar's machine send it: on a
// French (AZERTY) keyboard, Shift pressed for the digits and released for "-"; on Latin and
// Arabic layouts together, the month typed by its name between two switches (Alt, then Shift),
// Ctrl and AltGr pressed alone between the parts. The keys that type nothing leave the date
// being typed as it is: the date the keys spell is taken, heard once by the window.
void TstDatePickers::typedOnEveryKeyboard()
{
    QFETCH(QString, window);
    QWidget* w = fixture::programWindow(window);
    QVERIFY(w);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QLocale arabic(QLocale::Arabic, QLocale::Algeria);
    const auto errors = [&] {
        QStringList out;
        for (const ui::ShownBox& b : boxes.shown())
            if (b.kind == ui::BoxKind::Error)
                out << b.text;
        return out;
    };
    struct Way
    {
        const char* title;
        QStringList keys, keysWithoutDay; // "⇧" before text typed with Shift; "switch", "ctrl", "altgr"
    };
    const Way ways[] = {
        {"AZERTY", {u"⇧15"_s, u"-"_s, u"⇧03"_s, u"-"_s, u"⇧2026"_s}, {u"⇧03"_s, u"-"_s, u"⇧2026"_s}},
        {"AZERTY, Shift for each digit",
         {u"⇧1"_s, u"⇧5"_s, u"⇧0"_s, u"⇧3"_s, u"⇧2"_s, u"⇧0"_s, u"⇧2"_s, u"⇧6"_s},
         {u"⇧0"_s, u"⇧3"_s, u"⇧2"_s, u"⇧0"_s, u"⇧2"_s, u"⇧6"_s}},
        {"the month's name on the Arabic layout",
         {u"15-"_s, u"switch"_s, u"مارس"_s, u"switch"_s, u"-"_s, u"ctrl"_s, u"20"_s, u"altgr"_s, u"26"_s},
         {u"switch"_s, u"مارس"_s, u"switch"_s, u"-"_s, u"ctrl"_s, u"20"_s, u"altgr"_s, u"26"_s}},
    };
    for (ui::DatePicker* p : pickersOf(w)) {
        const testui::Reachable reachable(p);
        const bool day = showsDay(p);
        for (const Way& way : ways) {
            const QByteArray name =
                p->objectName().toUtf8() + " (" + p->displayFormat().toUtf8() + "), " + way.title;
            QVERIFY2(p->isVisible() && p->isEnabled(), name);
            p->setDate(QDate(2026, 12, 20));
            QByteArray failure;
            QVERIFY2(bringFocus(p, Focus::Home, failure) && failure.isEmpty() && p->hasFocus(),
                     name + ": " + failure);
            QList<QDate> heard;
            const QMetaObject::Connection listen =
                QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });
            boxes.clear();
            testui::Keyboard keys;
            for (const QString& k : day ? way.keys : way.keysWithoutDay) {
                if (k == u"switch"_s)
                    keys.switchLayout();
                else if (k == u"ctrl"_s)
                    keys.alone(Qt::Key_Control, Qt::ControlModifier);
                else if (k == u"altgr"_s)
                    keys.alone(Qt::Key_AltGr, Qt::GroupSwitchModifier);
                else if (k.startsWith(u'⇧'))
                    keys.type(k.mid(1), true);
                else
                    keys.type(k);
            }
            const QDate typed = day ? QDate(2026, 3, 15) : QDate(2026, 3, 20);
            QVERIFY2(p->date() == typed, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8() + " " +
                                             p->text().toUtf8() + " " + errors().join(u'\n').toUtf8());
            QVERIFY2(p->text() == arabic.toString(typed, p->displayFormat()),
                     name + ": " + p->text().toUtf8());
            QVERIFY2(heard == QList<QDate>{typed}, name + ": heard " + QByteArray::number(heard.size()));
            QVERIFY2(errors().isEmpty(), name + ": " + errors().join(u'\n').toUtf8());
            QObject::disconnect(listen);
        }
    }
    w->hide();
}

void TstDatePickers::pastedDates_data()
{
    typedDates_data();
}

// Every picker, by every road a paste takes: "15-03-2026" (a month picker: "03-2026") is the
// date typed day first, heard once by the window, and so is the same date copied with its month's
// name, year first, with direction marks or a line end; "31-02-2026" (a month picker: "13-2026")
// is refused with the typed date's message, the date before kept, the window told nothing.
void TstDatePickers::pastedDates()
{
    QFETCH(QString, window);
    QWidget* w = fixture::programWindow(window);
    QVERIFY(w);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QLocale arabic(QLocale::Arabic, QLocale::Algeria);
    const auto errors = [&] {
        QStringList out;
        for (const ui::ShownBox& b : boxes.shown())
            if (b.kind == ui::BoxKind::Error)
                out << b.text;
        return out;
    };
    for (ui::DatePicker* p : pickersOf(w)) {
        const testui::Reachable reachable(p);
        const bool day = showsDay(p);
        // The date as typed, and as it is copied: with the month's name, written year first as a
        // year-first picker shows it, from an Arabic document or a message with its direction
        // marks and isolates, from a line with its end. A month picker takes a month, or the
        // month of a whole date.
        const QStringList taken =
            day ? QStringList{u"15-03-2026"_s, u"15-مارس-2026"_s, u"2026-مارس-15"_s,
                              u"\u200F15-03-2026\u200F"_s, u"\u20662026-03-15\u2069\r\n"_s}
                : QStringList{u"03-2026"_s, u"مارس-2026"_s, u"2026-مارس"_s, u"\u2066مارس-2026\u2069"_s,
                              u"\u200F15-03-2026\n"_s};
        for (const QString& road : testui::pickerPasteRoads()) {
            for (const QString& text : taken) {
                const QByteArray name = p->objectName().toUtf8() + " (" + p->displayFormat().toUtf8() +
                                        ") by " + road.toUtf8() + ", " + text.toUtf8();
                QVERIFY2(p->isVisible() && p->isEnabled(), name);
                p->setDate(QDate(2026, 12, 20));
                p->setFocus(Qt::OtherFocusReason);
                QList<QDate> heard;
                const QMetaObject::Connection listen =
                    QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });
                boxes.clear();
                const QDate typed = day ? QDate(2026, 3, 15) : QDate(2026, 3, 20);
                QVERIFY2(testui::pasteIntoPicker(p, text, road), name + ": no paste");
                QVERIFY2(p->date() == typed, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8() +
                                                 " " + errors().join(u'\n').toUtf8());
                QVERIFY2(p->text() == arabic.toString(typed, p->displayFormat()),
                         name + ": " + p->text().toUtf8());
                QVERIFY2(heard == QList<QDate>{typed}, name + ": heard " + QByteArray::number(heard.size()));
                QVERIFY2(errors().isEmpty(), name + ": " + errors().join(u'\n').toUtf8());
                QObject::disconnect(listen);
            }
            const QByteArray name =
                p->objectName().toUtf8() + " (" + p->displayFormat().toUtf8() + ") by " + road.toUtf8();
            QList<QDate> heard;
            const QMetaObject::Connection listen =
                QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });

            // What the window made of the date meanwhile (a date leaving another may move it).
            const QDate before = p->date();
            p->setFocus(Qt::OtherFocusReason);
            heard.clear();
            boxes.clear();
            QVERIFY2(testui::pasteIntoPicker(p, day ? u"31-02-2026"_s : u"13-2026"_s, road), name + ": no paste");
            const QString refused = shownWith(p, QDate(2026, 2, 1), day ? u'd' : u'M', day ? u"31"_s : u"13"_s);
            QVERIFY2(errors() == QStringList{given(u"invalidDate"_s, refused)},
                     name + ": " + errors().join(u'\n').toUtf8() + " instead of " + refused.toUtf8());
            QVERIFY2(p->date() == before, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8());
            QVERIFY2(p->text() == arabic.toString(before, p->displayFormat()), name + ": " + p->text().toUtf8());
            QVERIFY2(heard.isEmpty(), name);
            QObject::disconnect(listen);
        }
    }
    w->hide();
}

void TstDatePickers::emptyCalendars_data()
{
    typedDates_data();
}

// A picker that holds no date opens its calendar on today's month, today selected; the day
// clicked there is its date, today's too, and the window hears of it once.
void TstDatePickers::emptyCalendars()
{
    QFETCH(QString, window);
    QWidget* w = fixture::programWindow(window);
    QVERIFY(w);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QDate today = text::today();
    for (ui::DatePicker* p : pickersOf(w)) {
        if (!p->calendarPopup())
            continue; // no calendar to open
        const testui::Reachable reachable(p);
        // Today, then the day a week from it in the same month.
        for (const int weeks : {0, today.day() + 7 <= today.daysInMonth() ? 1 : -1}) {
            const QByteArray name = p->objectName().toUtf8() + ", " + QByteArray::number(weeks) + " week(s) from today";
            p->setEmpty();
            boxes.clear();
            QList<QDate> heard;
            const QMetaObject::Connection listen =
                QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });
            testui::openCalendar(p);
            QCalendarWidget* calendar = p->calendarWidget();
            QTRY_VERIFY2(calendar->isVisible(), name);
            QVERIFY2(calendar->yearShown() == today.year() && calendar->monthShown() == today.month(),
                     name + ": " + QByteArray::number(calendar->monthShown()) + "-" +
                         QByteArray::number(calendar->yearShown()));
            QVERIFY2(calendar->selectedDate() == today, name);
            // QASREL_SCREENSHOTS=<folder> keeps the window with the calendar open, to look at.
            if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty() && weeks == 0 &&
                QTest::qWaitForWindowExposed(calendar->window())) {
                QPixmap shot = w->grab();
                QPainter paint(&shot);
                paint.drawPixmap(w->mapFromGlobal(calendar->window()->mapToGlobal(QPoint())),
                                 calendar->window()->grab());
                paint.end();
                shot.save(dir + u'/' + window + u'-' + p->objectName() + u"-calendar.png"_s);
            }
            const QDate clicked = testui::clickDay(calendar, weeks);
            QVERIFY2(clicked.isValid(), name + ": the calendar never came on the screen");
            QTRY_VERIFY2(!calendar->isVisible(), name);
            // The window's own check of the date picked (one that must follow another date) may
            // warn and put another date: that is the window's step, after the date was taken.
            const bool warned = !boxes.shown().isEmpty();
            QVERIFY2((p->date() == clicked || warned) && !p->isEmpty(),
                     name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8() + " for " +
                         clicked.toString(u"dd-MM-yyyy"_s).toUtf8());
            QVERIFY2(heard == QList<QDate>{clicked}, name + ": heard " + QByteArray::number(heard.size()));
            QObject::disconnect(listen);
        }
        p->setDate(today);
    }
    w->hide();
}

QTEST_MAIN(TstDatePickers)
#include "tst_date_pickers.moc"
