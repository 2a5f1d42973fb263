// Every date picker of the program, in its window as the program makes it, takes a date typed
// from the keyboard: clicked where its day is drawn (its month for a month picker), the keys of
// a date typed day first land in the parts they were typed for, the window's change step runs
// once with the whole date, and a date that does not exist is refused with the date before
// kept. Windows and pickers are found in the creation order: a picker added anywhere is
// checked with no change here.
#include "Fixture.h"

#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/ModalWindows.h"
#include "tests/common/Typing.h"

#include <QApplication>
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

// Makes a picker that the window enables or shows only in one of its modes reachable, as that
// mode would; puts everything back when it ends.
class Reachable
{
public:
    explicit Reachable(QWidget* control)
    {
        for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
            if (!w->isEnabled() && w->testAttribute(Qt::WA_ForceDisabled)) {
                w->setEnabled(true);
                enabled << w;
            }
            if (w->isHidden()) {
                w->show();
                shown << w;
            }
        }
    }
    ~Reachable()
    {
        for (QWidget* w : enabled)
            w->setEnabled(false);
        for (QWidget* w : shown)
            w->hide();
    }

private:
    QList<QPointer<QWidget>> enabled, shown;
};

// A click where the part is drawn; false when no point of the field selects it.
bool clickInto(ui::DatePicker* picker, QDateTimeEdit::Section part)
{
    auto* field = picker->findChild<QLineEdit*>();
    const int y = field->height() / 2;
    for (int pos = 0; pos <= field->text().size(); ++pos) {
        for (int x = 1; x < field->width(); ++x) {
            if (field->cursorPositionAt(QPoint(x, y)) != pos)
                continue;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, y));
            if (picker->currentSection() == part)
                return true;
            break;
        }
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
    for (ui::DatePicker* p : pickersOf(w)) {
        const QByteArray name = p->objectName().toUtf8();
        const Reachable reachable(p);
        QVERIFY2(p->isVisible() && p->isEnabled(), name);
        p->setDate(QDate(2026, 12, 20));
        boxes.clear();
        QList<QDate> heard;
        const QMetaObject::Connection listen =
            QObject::connect(p, &ui::DatePicker::Change, w, [&] { heard << p->date(); });
        testui::Keyboard keys;
        const bool day = showsDay(p);
        const auto firstPart = day ? QDateTimeEdit::DaySection : QDateTimeEdit::MonthSection;

        // The 15th of March 2026, day first (a month picker: March 2026, month first).
        QVERIFY2(clickInto(p, firstPart), name);
        QVERIFY2(p->hasFocus(), name);
        keys.type(day ? u"15032026"_s : u"032026"_s);
        const QDate typed = day ? QDate(2026, 3, 15) : QDate(2026, 3, 20);
        QVERIFY2(p->date() == typed, name + ' ' + p->date().toString().toUtf8());
        QCOMPARE(p->text(), arabic.toString(typed, p->displayFormat()));
        QVERIFY2(heard == QList<QDate>{typed}, name);
        QVERIFY2(errors().isEmpty(), name + ' ' + errors().join(u'\n').toUtf8());

        // A day the month does not have (a month picker: a thirteenth month), refused.
        heard.clear();
        QVERIFY2(clickInto(p, firstPart), name);
        keys.type(day ? u"31022026"_s : u"132026"_s);
        QCOMPARE(errors(), QStringList{given(u"invalidDate"_s, shownWith(p, day ? u"31"_s : u"13"_s))});
        QVERIFY2(p->date() == typed, name);
        QCOMPARE(p->text(), arabic.toString(typed, p->displayFormat()));
        QVERIFY2(heard.isEmpty(), name);
        QObject::disconnect(listen);
    }
    w->hide();
}

QTEST_MAIN(TstDatePickers)
#include "tst_date_pickers.moc"
