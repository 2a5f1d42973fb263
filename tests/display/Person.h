#pragma once
// A person at the display: opens windows from the main window, clicks controls where the
// program's windows show them (found through the twin), types, pastes through the clipboard,
// answers message boxes by clicking their buttons and takes pictures. A step that cannot be
// done (a window or box that never comes, a control that is not where it should be) throws
// Failed with what was missing; display::steps() turns it into the test's failure, with a
// picture of the screen.
#include "Program.h"
#include "Screen.h"
#include "Twin.h"

#include <QMimeData>
#include <QString>

#include <functional>

namespace display {

struct Failed
{
    QString what;
};

// Throws Failed.
[[noreturn]] void fail(const QString& what);
void require(bool condition, const QString& what);

// Runs the steps of a case; a step that failed fails the test (Qt Test's failure), with a
// picture of the screen kept as <case>-failed.png. So does every judgment of expect() that did
// not hold, all of them told together once the steps have run.
void steps(Run& run, const std::function<void()>& body);

// What the clipboard holds for the program: a text, counting the program's reads of it.
class ClipboardText : public QMimeData
{
public:
    explicit ClipboardText(const QString& text);
    int reads() const { return count; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    mutable int count = 0;
};

class Person
{
public:
    explicit Person(Run& run) : run(run) {}

    // Starts the program in the run's folder and signs in.
    void startAndSignIn();

    // The main window's tool button `button` opens the window `form`: waited for until it is
    // shown and active.
    XWindow open(const QString& button, const QString& form);
    // The program's window now showing the twin's window `form`, waited for.
    XWindow window(const QString& form, int tries = 1500);
    // Waits until `form`'s window is the active one.
    XWindow active(const QString& form);
    // Whether `form`'s window is shown.
    bool shown(const QString& form);

    // A click on a control of a window (its middle, or a point inside it counted from its
    // top-left corner; a negative coordinate counts from its right or bottom edge).
    void click(const QString& form, const QString& control, QPoint at = {-1, -1});
    void doubleClick(const QString& form, const QString& control);
    // A click on the text part of a list, away from its arrow (which is on the left, the
    // windows being right to left).
    void clickText(const QString& form, const QString& control);
    // An item of a list picked by the first letters of its text, typed at a typist's pace after
    // a click on its text. A list that is no box to write in opens its drop-down on the click:
    // the drop-down waited for, the letters typed into it and the item they find taken by Enter.
    void pick(const QString& form, const QString& list, const QString& letters);
    // A click on a grid's cell: view row, field of the column.
    void clickCell(const QString& form, const QString& grid, int row, const QString& field);
    QRect place(const QString& form, const QString& control);
    QRect cell(const QString& form, const QString& grid, int row, const QString& field);

    // The twin's control clicked too, so that the twin shows what the program shows after the
    // real click (another record, another page); the program's handling of the real click is
    // waited for first.
    void follow(const QString& form, const QString& control);
    void followCell(const QString& form, const QString& grid, int row, const QString& field);
    // Whether the control on the screen shows what the twin's shows, pixel for pixel (a caret
    // aside), its frame left out by `inset` pixels (a focused control's frame is drawn apart).
    bool showsAsTwin(const QString& form, const QString& control, int inset = 0);
    // The same for the text alone: a list's or a date's text field, without its frame and
    // drop-down button (drawn by the state of the window and the pointer).
    bool showsTextAsTwin(const QString& form, const QString& control);

    void type(const QString& text) { Screen::instance().type(text); }
    void key(const QString& combination) { Screen::instance().key(combination); }
    // Puts `text` on the clipboard and pastes it with `keys` ("ctrl+v", "shift+Insert"); waits
    // until the program has read it (within a bound: a road that never reads the clipboard
    // pastes nothing, which the case judges).
    bool paste(const QString& text, const QString& keys = QStringLiteral("ctrl+v"));

    // The next message box, waited for once the program has handled what was sent to it.
    XWindow box(int tries = 500);
    // Waits until a popup of the program (a list's drop-down, a menu) is shown (or, `shown`
    // false, until none is).
    bool waitPopup(bool shown);
    // Whether a message box is shown now.
    bool boxShown();
    // Waits until a message box comes or `form`'s window is gone; the box, or none.
    XWindow boxOrGone(const QString& form);
    // A click on a button of the box ("OK", "&Oui", "&Non", "Annuler"); waits until it is gone.
    void answer(const XWindow& box, ui::BoxKind kind, const QString& button);
    // The same for the closing question (three buttons).
    void answerQuestion(const XWindow& box, const QString& button);
    // A box with one button (a notice or an error, "OK"; a warning, "&Oui"), answered by it.
    void acknowledge(const XWindow& box);
    // The text of the box shown, as the person reads it: its first paragraph selected by a
    // triple click (the box lets its text be selected) and read from the selection, without the
    // marks that isolate its values. Empty when it cannot be selected.
    QString boxText(const XWindow& box, ui::BoxKind kind);
    // Whether the box shown says `text` (its first paragraph, read as above). A judgment
    // (expect()).
    bool expectBoxSays(const XWindow& box, ui::BoxKind kind, const QString& text);
    // Once the program has handled what was sent to it: the box it shows, if any, answered as
    // above (true), with a picture of it.
    bool acknowledgeIfShown(const QString& what);
    // Clicks the close box in the title bar of `form`'s window.
    void closeBox(const QString& form);

    QString shot(const QString& what) { return run.shot(what); }
    // The part (in the control's own coordinates) of a control compared with the twin's.
    bool showsPartAsTwin(const QString& form, const QString& control, const QRect& part);

    // A judgment that lets the case go on when it does not hold (what is stored is still read
    // when what is shown was wrong); the case fails at its end, telling each one.
    bool expect(bool condition, const QString& what);
    bool expectEqual(const QString& actual, const QString& expected, const QString& what);

    Run& run;

private:
    // Once a box is gone: the focus back on a window of the program, and its turn over.
    void backFromBox(const XWindow& box);
    // The program's windows met in this run: the twin's is opened afresh the first time.
    QStringList met;
};

} // namespace display
