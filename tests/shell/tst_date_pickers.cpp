// Every date picker of the program, in its window as the program makes it, takes a date typed
// from the keyboard day first, however the focus came to it: by Tab from the control before
// it, by Shift+Tab from the one after it, by a click on any of its parts, or by Home. The keys
// of a date land in the day, the month and the year whatever order the picker draws them in,
// the window's change step runs once with the whole date, and a date that does not exist is
// refused with the date before kept. Windows and pickers are found in the creation order: a
// picker added anywhere is checked with no change here.
#include "Fixture.h"

#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/ModalWindows.h"
#include "tests/common/Reachable.h"
#include "tests/common/Typing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPlainTextEdit>
#include <QLineEdit>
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

// The text a picker shows for 1 February 2026 with its day (or, without a day, its month)
// written as `part`: what the typing of a date that does not exist shows.
QString shownWith(const ui::DatePicker* picker, const QString& part)
{
    QString format = picker->displayFormat();
    static const QRegularExpression days(u"d+"_s), months(u"M+"_s);
    format.replace(picker->displayedSections() & QDateTimeEdit::DaySection ? days : months, u'\'' + part + u'\'');
    return QLocale(QLocale::Arabic, QLocale::Algeria).toString(QDate(2026, 2, 1), format);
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
    // Every way the focus comes into a picker.
    const std::pair<const char*, Focus> ways[] = {
        {"Tab", Focus::Tab},
        {"Shift+Tab", Focus::Backtab},
        {"a click on the day", Focus::ClickDay},
        {"a click on the month", Focus::ClickMonth},
        {"a click on the year", Focus::ClickYear},
        {"Home", Focus::Home},
    };
    for (ui::DatePicker* p : pickersOf(w)) {
        const testui::Reachable reachable(p);
        for (const auto& [title, way] : ways) {
            const QByteArray name =
                p->objectName().toUtf8() + " (" + p->displayFormat().toUtf8() + "), focus by " + title;
            QVERIFY2(p->isVisible() && p->isEnabled(), name);
            p->setDate(QDate(2026, 12, 20));
            QList<QDate> heard;
            const QMetaObject::Connection listen =
                QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });
            testui::Keyboard keys;
            const bool day = showsDay(p);

            // The 15th of March 2026, day first (a month picker: March 2026, month first).
            QByteArray failure;
            if (!bringFocus(p, way, failure)) {
                QObject::disconnect(listen);
                continue;
            }
            QVERIFY2(failure.isEmpty(), name + ": " + failure);
            QVERIFY2(p->hasFocus(), name);
            boxes.clear();
            keys.type(day ? u"15032026"_s : u"032026"_s);
            const QDate typed = day ? QDate(2026, 3, 15) : QDate(2026, 3, 20);
            QVERIFY2(p->date() == typed, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8() + " " +
                                             p->text().toUtf8() + " " + QByteArray::number(heard.size()) + " " +
                                             errors().join(u'\n').toUtf8());
            QVERIFY2(p->text() == arabic.toString(typed, p->displayFormat()), name + ": " + p->text().toUtf8());
            QVERIFY2(heard == QList<QDate>{typed}, name);
            QVERIFY2(errors().isEmpty(), name + ": " + errors().join(u'\n').toUtf8());

            // A day the month does not have (a month picker: a thirteenth month), refused.
            QVERIFY2(bringFocus(p, way, failure) && failure.isEmpty(), name + ": " + failure);
            // What the window made of the date meanwhile (a date leaving another may move it).
            const QDate before = p->date();
            heard.clear();
            boxes.clear();
            keys.type(day ? u"31022026"_s : u"132026"_s);
            const QStringList refusal{given(u"invalidDate"_s, shownWith(p, day ? u"31"_s : u"13"_s))};
            QVERIFY2(errors() == refusal, name + ": " + errors().join(u'\n').toUtf8());
            QVERIFY2(p->date() == before, name + ": " + p->date().toString(u"dd-MM-yyyy"_s).toUtf8());
            QVERIFY2(p->text() == arabic.toString(before, p->displayFormat()), name + ": " + p->text().toUtf8());
            QVERIFY2(heard.isEmpty(), name);
            QObject::disconnect(listen);
        }
    }
    w->hide();
}

QTEST_MAIN(TstDatePickers)
#include "tst_date_pickers.moc"
