#include "Person.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace display {

namespace {

const QStringList kBoxTitles = {QStringLiteral("Qasrel"), QStringLiteral("Confirmer"),
                                QStringLiteral("Informations")};

QPoint pointIn(const QRect& r, QPoint at)
{
    if (at == QPoint(-1, -1))
        return r.center();
    return {at.x() >= 0 ? r.left() + at.x() : r.right() + 1 + at.x(),
            at.y() >= 0 ? r.top() + at.y() : r.bottom() + 1 + at.y()};
}

} // namespace

void fail(const QString& what)
{
    throw Failed{what};
}

void require(bool condition, const QString& what)
{
    if (!condition)
        fail(what);
}

void steps(Run& run, const std::function<void()>& body)
{
    QStringList said;
    try {
        body();
    } catch (const Failed& f) {
        said << f.what;
    }
    said = run.failures + said;
    if (!said.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(said.join(QStringLiteral("\n   "))), __FILE__, __LINE__);
    if (QTest::currentTestFailed())
        run.shot(QStringLiteral("failed"));
}

bool Person::expect(bool condition, const QString& what)
{
    if (!condition) {
        run.failures << what;
        shot(QStringLiteral("not-so"));
    }
    return condition;
}

bool Person::expectEqual(const QString& actual, const QString& expected, const QString& what)
{
    return expect(actual == expected,
                  what + QStringLiteral(": «") + actual + QStringLiteral("», expected «") + expected + u'»');
}

ClipboardText::ClipboardText(const QString& text)
{
    setText(text);
}

QVariant ClipboardText::retrieveData(const QString& mimeType, QMetaType type) const
{
    ++count;
    return QMimeData::retrieveData(mimeType, type);
}

void Person::startAndSignIn()
{
    QString why;
    if (!run.start(&why) || !run.signIn(&why))
        fail(why);
}

XWindow Person::window(const QString& form, int tries)
{
    // A window the program opens in this run starts in the twin as it starts in the program:
    // its activation run again (the twin lives for the whole test program). The main window
    // stays as it is.
    if (!met.contains(form)) {
        met << form;
        if (form != u"Form1"_s)
            Twin::instance().reopen(form);
    }
    ui::Form* twin = Twin::instance().form(form);
    require(twin, QStringLiteral("the program has no window ") + form);
    const XWindow w = run.waitWindow([twin](const XWindow& x) { return Twin::sameTitle(x, twin); }, tries);
    require(w.valid(), form + QStringLiteral(" («") + twin->windowTitle() + QStringLiteral("») is not shown"));
    return w;
}

XWindow Person::active(const QString& form)
{
    const XWindow w = window(form);
    require(poll([&] { return Screen::instance().activeWindow().id == w.id; }),
            form + QStringLiteral(" never became the active window"));
    return Screen::instance().window(w.id);
}

bool Person::shown(const QString& form)
{
    ui::Form* twin = Twin::instance().form(form);
    for (const XWindow& x : run.windows())
        if (Twin::sameTitle(x, twin))
            return true;
    return false;
}

XWindow Person::open(const QString& button, const QString& form)
{
    if (!met.contains(form)) {
        met << form;
        Twin::instance().reopen(form);
    }
    click(QStringLiteral("Form1"), button);
    return active(form);
}

QRect Person::place(const QString& form, const QString& control)
{
    const QRect r = Twin::instance().place(window(form), form, control);
    require(!r.isEmpty(), Twin::instance().why());
    return r;
}

QRect Person::cell(const QString& form, const QString& grid, int row, const QString& field)
{
    const QRect r = Twin::instance().cell(window(form), form, grid, row, field);
    require(!r.isEmpty(), Twin::instance().why());
    return r;
}

void Person::click(const QString& form, const QString& control, QPoint at)
{
    const QRect r = place(form, control);
    // A tick or a choice takes a click on its box or its text only: its box, then.
    auto* button = Twin::instance().widget<QAbstractButton>(form, control);
    if (at == QPoint(-1, -1) && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton*>(button);
        const QRect box = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        Screen::instance().click(r.topLeft() + box.center());
        return;
    }
    Screen::instance().click(pointIn(r, at));
}

void Person::doubleClick(const QString& form, const QString& control)
{
    Screen::instance().doubleClick(place(form, control).center());
}

void Person::clickText(const QString& form, const QString& control)
{
    const QRect r = place(form, control);
    Screen::instance().click(QPoint(r.right() - qMin(25, r.width() / 4), r.center().y()));
}

void Person::follow(const QString& form, const QString& control)
{
    // What the real click changes in the window (a page shown, its controls laid out again) is
    // done before the next input reaches it.
    run.settle();
    QWidget* w = Twin::instance().widget(form, control);
    require(w, Twin::instance().why());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->click();
    else
        QTest::mouseClick(w, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void Person::followCell(const QString& form, const QString& grid, int row, const QString& field)
{
    run.settle();
    const XWindow real = window(form);
    const QRect screen = Twin::instance().cell(real, form, grid, row, field);
    require(!screen.isEmpty(), Twin::instance().why());
    auto* g = Twin::instance().widget<QAbstractScrollArea>(form, grid);
    const QPoint inViewport = g->viewport()->mapFrom(g->window(), screen.center() - real.client.topLeft());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, inViewport);
    QCoreApplication::processEvents();
}

namespace {

// The part of a control where its text is drawn, in its own coordinates.
QRect textArea(QWidget* w)
{
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    if (auto* edit = w->findChild<QLineEdit*>(); edit && !qobject_cast<QLineEdit*>(w))
        return QRect(edit->mapTo(w, QPoint(0, 0)), edit->size());
    return w->rect();
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    return differing;
}

} // namespace

bool Person::showsAsTwin(const QString& form, const QString& control, int inset)
{
    const QRect whole = place(form, control);
    return showsPartAsTwin(form, control, QRect(QPoint(0, 0), whole.size()).adjusted(inset, inset, -inset, -inset));
}

bool Person::showsTextAsTwin(const QString& form, const QString& control)
{
    QWidget* w = Twin::instance().widget<QWidget>(form, control);
    require(w, Twin::instance().why());
    return showsPartAsTwin(form, control, textArea(w).adjusted(1, 1, -1, -1));
}

bool Person::showsPartAsTwin(const QString& form, const QString& control, const QRect& part)
{
    const QRect whole = place(form, control);
    const QRect r = part.translated(whole.topLeft());
    const QImage twin =
        Twin::instance().picture(form, control).convertToFormat(QImage::Format_RGB32).copy(part);
    // What the program draws is on the screen once it has painted: looked at until it matches,
    // again each time the screen is drawn anew, for longer than a caret shows between two blinks
    // (half a second; a caret beside text of the other direction has a flag the tolerance below
    // does not cover).
    run.settle();
    int differing = 0;
    const bool same = poll(
        [&] {
            differing = differingPixels(Screen::instance().grab(r), twin);
            // A caret is a line as high as the text.
            return differing >= 0 && differing <= r.height();
        },
        60);
    if (!same) {
        twin.save(QDir(outputFolder()).filePath(run.name() + u"-twin-"_s + control + u".png"_s));
        Screen::instance().grab(r).save(QDir(outputFolder()).filePath(run.name() + u"-real-"_s + control + u".png"_s));
    }
    return same;
}

void Person::clickCell(const QString& form, const QString& grid, int row, const QString& field)
{
    Screen::instance().click(cell(form, grid, row, field).center());
}

bool Person::paste(const QString& text, const QString& keys)
{
    auto* data = new ClipboardText(text);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    // The clipboard is this program's once the server says so.
    poll([] { return QGuiApplication::clipboard()->ownsClipboard(); }, 200);
    key(keys);
    return poll([data] { return data->reads() > 0; }, 100);
}

namespace {

bool popupOf(qint64 pid)
{
    for (const XWindow& w : Screen::instance().popups())
        if (w.pid == pid && w.client.width() > 8 && w.client.height() > 8)
            return true;
    return false;
}

} // namespace

bool Person::waitPopup(bool shown)
{
    // (No turn of the program waited for: an open drop-down takes the keys that would tell it.)
    return poll([&] { return popupOf(run.pid()) == shown; }, 500);
}

void Person::pick(const QString& form, const QString& list, const QString& letters)
{
    auto* twin = Twin::instance().widget<QComboBox>(form, list);
    require(twin, list + QStringLiteral(" is no list"));
    clickText(form, list);
    if (twin->isEditable()) {
        type(letters);
        return;
    }
    require(waitPopup(true), list + QStringLiteral(" showed no drop-down on a click"));
    type(letters);
    key(QStringLiteral("Return"));
    require(waitPopup(false), list + QStringLiteral("'s drop-down stayed open after Enter"));
}

bool Person::boxShown()
{
    run.settle();
    for (const XWindow& w : run.windows())
        if (kBoxTitles.contains(w.title))
            return true;
    return false;
}

XWindow Person::boxOrGone(const QString& form)
{
    ui::Form* twin = Twin::instance().form(form);
    XWindow found;
    poll([&] {
        bool formShown = false;
        for (const XWindow& w : run.windows()) {
            if (kBoxTitles.contains(w.title))
                found = w;
            formShown = formShown || Twin::sameTitle(w, twin);
        }
        return found.valid() || !formShown;
    });
    if (found.valid())
        return box();
    return {};
}

XWindow Person::box(int tries)
{
    run.settle();
    const XWindow b = run.waitWindow([](const XWindow& w) { return kBoxTitles.contains(w.title); }, tries);
    if (!b.valid()) {
        QStringList titles;
        for (const XWindow& w : run.windows())
            titles << w.title;
        fail(QStringLiteral("no message box came (shown: ") + titles.join(QStringLiteral(", ")) + u')');
    }
    // Answered once it has the focus, as a person answers what they see.
    poll([&] { return Screen::instance().activeWindow().id == b.id; });
    return Screen::instance().window(b.id);
}

void Person::backFromBox(const XWindow& b)
{
    // Keys go where the display's focus is: once the box is gone, the window manager hands the
    // focus back to a window of the program (the one under the box, or the main window when the
    // answer closed it), as a person sees before typing on. Then the program's turn.
    poll([&] {
        const XWindow a = Screen::instance().activeWindow();
        return a.valid() && a.id != b.id && a.pid == run.pid();
    });
    run.settle();
}

void Person::answer(const XWindow& b, ui::BoxKind kind, const QString& button)
{
    const QRect r = Twin::instance().boxButton(b, kind, button);
    require(!r.isEmpty(), Twin::instance().why());
    Screen::instance().click(r.center());
    require(poll([&] { return !Screen::instance().window(b.id).valid(); }),
            QStringLiteral("the box stayed after a click on ") + button);
    backFromBox(b);
}

void Person::answerQuestion(const XWindow& b, const QString& button)
{
    const QRect r = Twin::instance().questionButton(b, button);
    require(!r.isEmpty(), Twin::instance().why());
    Screen::instance().click(r.center());
    require(poll([&] { return !Screen::instance().window(b.id).valid(); }),
            QStringLiteral("the question stayed after a click on ") + button);
    backFromBox(b);
}

void Person::acknowledge(const XWindow& b)
{
    if (b.title == QStringLiteral("Confirmer"))
        answer(b, ui::BoxKind::Warning, QStringLiteral("&Oui"));
    else
        answer(b, ui::BoxKind::Error, QStringLiteral("OK"));
}

QString Person::boxText(const XWindow& b, ui::BoxKind kind)
{
    const QPoint at = Twin::instance().boxTextStart(b, kind);
    require(!at.isNull(), Twin::instance().why());
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString marker = u"<none selected>"_s;
    clipboard->setText(marker, QClipboard::Selection);
    poll([&] { return clipboard->ownsSelection(); }, 200);
    Screen::instance().moveTo(at);
    for (int i = 0; i < 3; ++i) {
        Screen::instance().press(1);
        Screen::instance().release(1);
    }
    QString text;
    poll(
        [&] {
            text = clipboard->text(QClipboard::Selection);
            return text != marker && !text.isEmpty();
        },
        100);
    if (text == marker)
        return {};
    // The values the program isolates in its texts are read without their marks.
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    return text;
}

bool Person::expectBoxSays(const XWindow& b, ui::BoxKind kind, const QString& text)
{
    const QString said = boxText(b, kind);
    const QString first = text.section(u'\n', 0, 0);
    return expect(said == first, u"the box says «"_s + said + u"», not «"_s + first + u"»"_s);
}

bool Person::acknowledgeIfShown(const QString& what)
{
    if (!boxShown())
        return false;
    const XWindow b = box();
    shot(what);
    acknowledge(b);
    return true;
}

void Person::closeBox(const QString& form)
{
    const XWindow w = window(form);
    // openbox puts the close button at the right end of the title bar, a square as high as
    // the bar's inside.
    const int bar = w.client.top() - w.frame.top();
    require(bar > 4, form + QStringLiteral(" has no title bar"));
    Screen::instance().click(QPoint(w.frame.right() - bar / 2 - 2, w.frame.top() + bar / 2));
}

} // namespace display
