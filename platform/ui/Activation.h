#pragma once
// The program's own record of its active window. It never relies on the system's
// activation events (they also fire after boxes and on return from other programs, and are
// unreliable without a window manager). A window's activation step runs:
//  - when the window is first shown, and
//  - when it becomes the program's active window again after another window of the
//    program was active (a task window, a companion beside it, a modal child),
// but not when a box, input box, file dialog or report preview that it opened closes
// (opt-ins: Form::reactivateAfterBoxes, Form::reactivateAfterPreview; both run at once when
// the box or preview closes), and never while one of the window's own handlers runs: the
// step then waits until the handler ends. Switching to another program counts for nothing.
#include <QObject>
#include <QPointer>
#include <vector>

class QKeyEvent;

namespace ui {

class Form;

class Activation : public QObject
{
    Q_OBJECT

public:
    static Activation& instance();
    static Form* active();

    // Called by Form when it is shown or hidden by code.
    void formShown(Form* form);
    void formHidden(Form* form);
    // The user turned to another window of the program (a click or key in it).
    void userTurnedTo(Form* form);
    // While a window's activation step runs because the user pressed a mouse button in it: the
    // timestamp of that press, which the window's controls receive next; 0 otherwise.
    quint64 turningPress() const { return pressing; }

    // Boxes, input boxes and file dialogs opened by the active window.
    void beginBox();
    void endBox();
    // A report preview opened by the active window (the preview dialog calls these).
    void beginPreview();
    void endPreview();
    bool boxOpen() const { return !opened.empty(); }
    // The focus coming back into `window` with the window's activation is its return from a box
    // it opened (a message, a question): the box still closing, or closed with no key typed and no
    // other window turned to since. Asked once per return.
    bool backFromBox(const QWidget* window);

    // Installs the program-wide filter that turns user input into window changes, and
    // carries the key rules (key preview, Enter on a focused button).
    void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Activation() = default;
    void endOpened(bool preview);
    void makeActive(Form* form);
    void requestActivation(Form* form);
    bool handleKey(QObject* watched, QKeyEvent* event);
    friend class HandlerScope;
    void handlerEnded(Form* form);

    QPointer<Form> current;
    quint64 pressing = 0;
    std::vector<QPointer<Form>> recent;     // visible windows, most recently active first
    struct Opened
    {
        QPointer<Form> owner;
        bool preview;
    };
    std::vector<Opened> opened;             // open boxes and previews, innermost last
    QPointer<Form> returnedFromBox;         // the window a box closed over, until its focus came back
    bool installed = false;
    // Key propagation: the same key event travelling from a control to its parents.
    const QEvent* lastKey = nullptr;
    QPointer<QObject> lastKeyTarget;
};

// Scopes for code that opens a box or preview outside Boxes (the report preview).
class PreviewScope
{
public:
    PreviewScope() { Activation::instance().beginPreview(); }
    ~PreviewScope() { Activation::instance().endPreview(); }
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;
};

class BoxScope
{
public:
    BoxScope() { Activation::instance().beginBox(); }
    ~BoxScope() { Activation::instance().endBox(); }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;
};

} // namespace ui
