#pragma once
// The test program's hands and eyes on the display: real X input through the XTest extension
// (keys, clicks, pointer moves), the top-level windows as the window manager lists them (title,
// owner process, place on the screen, transient parent), the active window, and pictures of
// the screen. The program under test cannot tell these from a person's.
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

typedef struct _XDisplay Display;
union _XEvent;

namespace display {

struct XWindow
{
    unsigned long id = 0;
    QString title;
    qint64 pid = 0;
    QRect client;              // the window's own area, in screen coordinates
    QRect frame;               // with the window manager's title bar and borders
    unsigned long transientFor = 0;
    bool overrideRedirect = false;  // a menu, a list's popup, a tip: no frame, not listed
    bool valid() const { return id != 0; }
};

class Screen
{
public:
    // Connects to DISPLAY; every character typed later through type() that the keyboard map
    // lacks (Arabic letters) gets a spare key code of its own.
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    static Screen& instance();

    // The managed top-level windows that are shown, in the manager's order (oldest first).
    QList<XWindow> windows() const;
    // Shown windows that the manager does not frame (popups, menus, tips).
    QList<XWindow> popups() const;
    XWindow activeWindow() const;
    XWindow window(unsigned long id) const;

    // Input. Points are screen coordinates.
    void moveTo(QPoint p);
    void click(QPoint p, int button = 1);
    void doubleClick(QPoint p);
    void press(int button);
    void release(int button);
    // A key by its X name and modifiers: "Tab", "Return", "ctrl+v", "shift+Insert", "alt+F4".
    void key(const QString& combination);
    // Characters as a person types them (Shift where the character needs it), one after the other,
    // on the keys of the keyboard's layout in use (its group chosen now).
    void type(const QString& text);
    // The keyboard the person types on, named as setxkbmap names it: its layouts ("us", "fr",
    // "ara", "fr,ara"), their variants ("azerty", "digits") and options ("grp:alt_shift_toggle",
    // Alt+Shift switching between the layouts). Loaded into the server before the program starts
    // (which reads it then); characters the layout lacks get spare key codes of their own again.
    // False when it could not be loaded.
    bool useKeyboard(const QString& layouts, const QString& variants = {}, const QString& options = {});
    // The layout the keys type in now (0: the first of useKeyboard's layouts).
    int keyboardGroup() const;

    // A picture of the screen or part of it.
    QImage grab(const QRect& area = {}) const;
    QSize size() const;

    // Sends what is queued and waits until the server has it.
    void sync() const;
    // Waits until a click has gone through the window manager to the program.
    void delivered() const;
    // Waits until the program whose window has the focus has handled the input sent before and
    // the turn of its event loop that handled it is over. The program stamps the time of each
    // key press it handles on its focused window (_NET_WM_USER_TIME, on the window that
    // _NET_WM_USER_TIME_WINDOW names): Shift alone, a key the program's windows take for none, is
    // pressed after a look at the server's clock, and its stamp waited for, twice (the second
    // press is handled in a later turn than the first); pressed again when the window it went
    // to lost the focus meanwhile. False when no stamp comes within a bound.
    bool settle();
    // Waits until the window manager has handled what reached it before (a window the program
    // asked to show is then shown, framed): it answers a request for frame extents in turn.
    bool settleManager();

    // The files under `folder` (a run's copy of the school) and its subfolders: a change there
    // (a row stored, a document written) ends a wait as an event of the display does.
    void watchFolder(const QString& folder);
    void unwatchFolder(const QString& folder);
    // Blocks until something happens that a condition may hang on: an event of the display
    // (a window shown, gone, moved, renamed, activated, a property of the program's windows
    // changed, the screen drawn anew), a change in a watched folder, or an event of the test program's own loop (its
    // clipboard served, a process ended); or until `deadline`.
    void waitForChange(const QDeadlineTimer& deadline) const;

private:
    void drain() const;
    void handle(const ::_XEvent& e) const;
    void watchWindow(unsigned long w) const;
    void readStamp(unsigned long w) const;
    void readFolders() const;
    unsigned long serverTime();
    // Waits until the program has stamped a key press or a click sent at `since` or later (a
    // stamp read after the `seen`th); or, `focus` given, until that window loses the focus; or
    // gives up, with a warning naming `what` (`now`: whether it is stamped already, no wait).
    enum class Taken { Stamped, FocusMoved, Never };
    Taken stampedSince(unsigned long since, quint64 seen, const char* what, unsigned long focus = 0,
                      bool now = false) const;
    unsigned long focused() const;
    bool overProgram() const;
    bool programFocused() const;
    void awaitProgramFocus() const;
    // Gives every character of Arabic typing that the keyboard lacks a spare key code of its own.
    void mapLetters();
    unsigned int keycodeFor(unsigned long keysym, bool* shift);
    void sendKey(unsigned int keycode, bool press);
    void typeKey(unsigned int keycode, const std::vector<unsigned int>& held);

    Display* x = nullptr;
    QList<unsigned int> spare;
    unsigned long probe = 0;
    // What the display told since the start (drain()).
    mutable bool extentsSet = false;
    mutable unsigned long probeTime = 0;
    mutable unsigned long newestStamp = 0;  // the newest _NET_WM_USER_TIME read
    mutable quint64 stamps = 0;             // how many were read
    // The last press: its time, the stamps read before it, and whether it went to a window of
    // the program (or else to the window manager's own parts).
    unsigned long pressTime = 0;
    quint64 pressSeen = 0;
    bool pressOverProgram = false;
    int damageEvent = 0;
    unsigned long damage = 0;
    int folders = -1;  // inotify
    mutable QHash<int, QString> folderOf;
    struct Notifiers;
    Notifiers* notifiers = nullptr;
};

// The keyboard a case types on (Screen::useKeyboard), loaded for its life; the English one after.
class KeyboardInUse
{
public:
    explicit KeyboardInUse(const QString& layouts, const QString& variants = {}, const QString& options = {});
    ~KeyboardInUse();
    KeyboardInUse(const KeyboardInUse&) = delete;
    KeyboardInUse& operator=(const KeyboardInUse&) = delete;
    const bool loaded;
};

// Looks at `done` until it holds, again after each event of the display, of a watched folder
// or of the test program's own loop (which serves the clipboard meanwhile), never after a
// pause; `tries` bounds the wait at tries x 20 ms. True when it became true.
bool poll(const std::function<bool()>& done, int tries = 1500);

} // namespace display
