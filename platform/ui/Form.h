#pragma once
// Base of every window of the program: right to left, pale green, centred, fixed border;
// shown modally (the caller waits) or beside its opener; activation step run by the
// program's own activation tracker (see Activation.h), close query and close steps.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QEventLoop;
class QKeyEvent;

namespace ui {

enum class ModalResult { None, Ok, Cancel, Yes, No, Close };

class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Shows the window modally; returns when it closes, with its modal result.
    ModalResult showModal();
    // Shows the window beside `opener` (default: the program's active window); both stay
    // usable, also while the opener is itself modal. The window is the opener's companion: it
    // closes with it (its own closing question first; kept open by its user, it keeps the opener
    // open too), and it is no longer one once the opener is hidden without closing.
    void showBeside(Form* opener = nullptr);
    // Setting a result other than None closes the window, as its buttons do: at once, or,
    // when set from one of its own handlers, once that handler has ended (the window can
    // still open another one modally in between). A refused close resets the result.
    void setModalResult(ModalResult result);
    ModalResult modalResult() const { return result; }
    bool isModal() const { return loop != nullptr; }

    // Activation policy (see Activation.h).
    bool reactivateAfterPreview = false;
    bool reactivateAfterBoxes = false;
    // Keys of the window's controls go first to FormKeyPress.
    bool keyPreview = false;
    // FormKeyPress's default step: Enter moves to the next field (EnterKeyNext).
    bool enterMovesFocus = false;
    // Closing this window ends the program (the sign-in window).
    bool endsProgramOnClose = false;

    // Border: system menu (and close box), minimise box.
    void setBorderIcons(bool systemMenu, bool closeBox, bool minimiseBox);

    // Runs the activation step now, inside the handler guard.
    void runActivation();
    // Moves focus to the next tab stop (forward), as Tab does.
    void focusNextField();

    // The key-press step of the window; true consumes the key. Runs for the keys of the
    // window's controls when keyPreview is on, otherwise only for keys sent to the window.
    virtual bool FormKeyPress(QKeyEvent* event);
    // Enter (13): consumed, focus to the next tab stop, key sound. Other keys pass.
    bool EnterKeyNext(QKeyEvent* event);

protected:
    // Creation step: run once by Application::create, inside the guard.
    friend class Application;
    friend class Activation;
    virtual void FormCreate() {}
    // Activation step (policy in Activation.h).
    virtual void FormActivate() {}
    // An entry typed in the window and not yet saved. Closing asks first what becomes of it:
    // saved through SaveEntry (the window stays when its rules refuse it), dropped, or kept with
    // the window open; then the close query runs. By default: a table that the window's grids or
    // data-aware controls show, being inserted or edited with a field changed (a cell being
    // typed counts), or one of the window's own entry boxes (setEntryBoxes) holding something
    // else than where its entry started. A window narrows it where its boxes count only in a mode.
    virtual bool EntryUnsaved();
    // Saves that entry through the window's own rules; false when they refused it (something is
    // still unsaved). By default: the save set with setEntrySave; without one, a grid's typed
    // cell is confirmed as by Enter (the window's key rules store it) and the tables typed into
    // are posted through their own rules.
    virtual bool SaveEntry();

    // The window's entry boxes that no table holds (edits, combo boxes, memos, check boxes, date
    // boxes). What they hold when the window is shown and after its first activation is where
    // the entry starts; startEntry() starts it again from what they hold now (a record shown in
    // them, an entry saved or abandoned by the window's own buttons).
    void setEntryBoxes(std::vector<QWidget*> boxes);
    void startEntry();
    bool entryBoxesChanged() const;
    // A table shown by the window being inserted or edited with a field changed, or a grid's
    // cell being typed.
    bool tablesTyped() const;
    // The window's own save of its entry (its save button's handler, say): true when it saved.
    // A save that ends without an error is taken as done when it returns true; the entry then
    // starts again from what the boxes hold.
    void setEntrySave(std::function<bool()> save) { entrySave = std::move(save); }

    // Before a step of the window that would drop an entry typed and not saved (another day or
    // record shown in its boxes): the closing's question, the entry saved through SaveEntry,
    // dropped or kept as the user answers; false when it is kept, or its save refused: the step
    // is not taken. True at once when nothing is unsaved.
    bool unsavedEntryAnswered() { return unsavedEntryDecided(); }

    // Close query: false refuses the close.
    virtual bool FormCloseQuery() { return true; }
    // Close step: runs once the close is accepted, before the window hides. The close query
    // and the close step decide what the window's pending edits become (posted through their
    // rules, or cancelled); after them, an edit still pending in a table that the window's
    // grids or data-aware controls showed is cancelled, and an open cell editor drops its text.
    virtual void FormClose() {}
    // A click on the window's background (not on a control).
    virtual void FormClick() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyLook();
    void centreOnScreen();
    bool unsavedEntryDecided(); // false: the window stays

    ModalResult result = ModalResult::None;
    QEventLoop* loop = nullptr;
    bool placed = false;
    QPointer<QWidget> firstFocus; // the control the first showing started on, if the window chose one
    int handlerDepth = 0;
    bool pendingActivation = false;
    bool activating = false;
    bool closePending = false;
    bool entryStartAtActivation = false;
    std::vector<QPointer<Form>> companions; // shown beside this window, closed with it
    bool closeCompanions();                 // false: one stayed open
    std::vector<QPointer<QWidget>> entryBoxes;
    QStringList entryAtStart;
    std::function<bool()> entrySave;
    friend class HandlerScope;
};

} // namespace ui
