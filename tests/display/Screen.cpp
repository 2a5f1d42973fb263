#include "Screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace display {

namespace {

Screen* current = nullptr;

// How long the program may take over a key or a click before the wait gives up (it has then
// not taken it: the case goes on and fails on what it judges next).
constexpr int kTurnBound = 5000;

template <typename T>
std::vector<T> property(Display* x, Window w, const char* name, Atom type)
{
    const Atom atom = XInternAtom(x, name, False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<T> out;
    if (XGetWindowProperty(x, w, atom, 0, 1 << 16, False, type, &actual, &format, &count, &after, &data) == Success &&
        data && actual == type) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                out.push_back(T(longs[i]));
        } else if (format == 8) {
            for (unsigned long i = 0; i < count; ++i)
                out.push_back(T(data[i]));
        }
    }
    if (data)
        XFree(data);
    return out;
}

QString titleOf(Display* x, Window w)
{
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const std::vector<char> name = property<char>(x, w, "_NET_WM_NAME", utf8);
    if (!name.empty())
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    char* plain = nullptr;
    QString out;
    if (XFetchName(x, w, &plain) && plain)
        out = QString::fromLocal8Bit(plain);
    if (plain)
        XFree(plain);
    return out;
}

// A BadWindow from a window that went away between two requests is no error of the test.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

XWindow describe(Display* x, Window w)
{
    XWindow out;
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable)
        return out;
    out.id = w;
    out.title = titleOf(x, w);
    const std::vector<unsigned long> pid = property<unsigned long>(x, w, "_NET_WM_PID", XA_CARDINAL);
    out.pid = pid.empty() ? 0 : qint64(pid[0]);
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
    out.client = QRect(rx, ry, a.width, a.height);
    const std::vector<unsigned long> extents =
        property<unsigned long>(x, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    out.frame = extents.size() == 4 ? out.client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]),
                                                           int(extents[3]))
                                    : out.client;
    Window parent = 0;
    if (XGetTransientForHint(x, w, &parent))
        out.transientFor = parent;
    out.overrideRedirect = a.override_redirect;
    return out;
}

} // namespace

// The test program's own event loop blocks on these while a wait runs: the display's
// connection, the watched folders, and a timer for the wait's bound.
struct Screen::Notifiers
{
    explicit Notifiers(const Screen* screen)
        : display(ConnectionNumber(screen->x), QSocketNotifier::Read),
          folders(screen->folders, QSocketNotifier::Read)
    {
        QObject::connect(&display, &QSocketNotifier::activated, [screen] { screen->drain(); });
        QObject::connect(&folders, &QSocketNotifier::activated, [screen] { screen->readFolders(); });
        bound.setSingleShot(true);
    }
    QSocketNotifier display;
    QSocketNotifier folders;
    QTimer bound;
};

Screen::Screen()
{
    x = XOpenDisplay(nullptr);
    if (!x)
        qFatal("display suite: no display to connect to");
    XSetErrorHandler(ignoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor))
        qFatal("display suite: the display has no XTest extension");
    mapLetters();
    // What ends the waits: on the root window, the windows shown, moved and gone (its children:
    // the frames, the popups) and the manager's lists (the clients, the active window); on each
    // window of the program, its properties (title, frame, the time stamps of the input it
    // handled) and its own mapping and size (watchWindow()).
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask | PropertyChangeMask);
    // A window of our own, never shown, whose frame extents the window manager is asked for.
    probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, probe, PropertyChangeMask);
    // What the programs draw: one event when the screen has changed since the last one told
    // (so that what a control shows is looked at again once it is drawn anew, a caret's blink
    // included).
    int damageError = 0;
    if (!XDamageQueryExtension(x, &damageEvent, &damageError))
        qFatal("display suite: the display has no DAMAGE extension");
    damage = XDamageCreate(x, DefaultRootWindow(x), XDamageReportNonEmpty);
    folders = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (folders < 0)
        qFatal("display suite: no inotify");
    notifiers = new Notifiers(this);
    sync();
    for (Window w : property<Window>(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW))
        watchWindow(w);
    current = this;
}

Screen::~Screen()
{
    if (current == this)
        current = nullptr;
    delete notifiers;
    close(folders);
    XCloseDisplay(x);
}

Screen& Screen::instance()
{
    Q_ASSERT(current);
    return *current;
}

QList<XWindow> Screen::windows() const
{
    drain();
    QList<XWindow> out;
    for (Window w : property<Window>(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const XWindow d = describe(x, w);
        if (d.valid())
            out << d;
    }
    return out;
}

QList<XWindow> Screen::popups() const
{
    QList<XWindow> out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        const XWindow d = describe(x, children[i]);
        if (d.valid() && d.overrideRedirect)
            out << d;
    }
    if (children)
        XFree(children);
    return out;
}

XWindow Screen::activeWindow() const
{
    const std::vector<Window> active = property<Window>(x, DefaultRootWindow(x), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() || !active[0] ? XWindow{} : describe(x, active[0]);
}

XWindow Screen::window(unsigned long id) const
{
    return describe(x, id);
}

void Screen::moveTo(QPoint p)
{
    XTestFakeMotionEvent(x, 0, p.x(), p.y(), CurrentTime);
    sync();
}

bool Screen::overProgram() const
{
    // The window under the pointer, down from the root: a client window of the program (or one
    // of its popups), or the window manager's (a frame's title bar, its buttons).
    const std::vector<Window> clients =
        property<Window>(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW);
    Window w = DefaultRootWindow(x);
    for (;;) {
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(x, w, &root, &child, &rx, &ry, &wx, &wy, &mask) || child == None)
            return false;
        XWindowAttributes a;
        if (std::find(clients.begin(), clients.end(), child) != clients.end() ||
            (w == DefaultRootWindow(x) && XGetWindowAttributes(x, child, &a) && a.override_redirect)) {
            watchWindow(child);
            return true;
        }
        w = child;
    }
}

void Screen::press(int button)
{
    // A press on a window of the program is released once the program has taken it (it stamps
    // each press it handles), as a person's hand is slower than the program; one on the
    // window manager's own parts (a title bar) is the manager's alone.
    pressOverProgram = overProgram();
    pressTime = serverTime();
    pressSeen = stamps;
    XTestFakeButtonEvent(x, unsigned(button), True, CurrentTime);
    sync();
    if (pressOverProgram)
        stampedSince(pressTime, pressSeen, "a click");
}

void Screen::release(int button)
{
    XTestFakeButtonEvent(x, unsigned(button), False, CurrentTime);
    sync();
    delivered();
}

void Screen::click(QPoint p, int button)
{
    moveTo(p);
    press(button);
    release(button);
}

void Screen::delivered() const
{
    // The window manager holds a press until it has seen it (its focus rule), then passes it
    // on; keys are not held. The click has gone through once the pointer is free again, which
    // shows as a grab of our own that succeeds (released at once); looked at again after each
    // event, within a bound. While a popup the click opened holds the pointer no grab succeeds:
    // the program's stamp of the press and the popup shown tell the click reached it.
    const QDeadlineTimer bound(1000);
    for (;;) {
        const int status = XGrabPointer(x, DefaultRootWindow(x), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                                        CurrentTime);
        if (status == GrabSuccess) {
            XUngrabPointer(x, CurrentTime);
            sync();
            return;
        }
        if (pressOverProgram && stampedSince(pressTime, pressSeen, "a click", 0, true) == Taken::Stamped) {
            for (const XWindow& p : popups())
                if (p.pid && p.client.width() > 8 && p.client.height() > 8)
                    return;
        }
        if (bound.hasExpired()) {
            qWarning("display suite: the pointer was still held a second after a click");
            return;
        }
        waitForChange(bound);
    }
}

void Screen::doubleClick(QPoint p)
{
    moveTo(p);
    press(1);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    sync();
    // The second press follows the first click at once; the program's stamp of it is waited for.
    pressTime = serverTime();
    pressSeen = stamps;
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    sync();
    delivered();
}

void Screen::mapLetters()
{
    // The key codes that carry no symbol: each can take a character the keyboard lacks.
    spare.clear();
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(x, &first, &last);
    KeySym* map = XGetKeyboardMapping(x, KeyCode(first), last - first + 1, &perCode);
    // So do the keys of a vendor's function (volume, mail...) and the function keys beyond F12,
    // which no case presses.
    const auto unused = [](KeySym sym) {
        return sym == NoSymbol || (sym >= 0x1008FF00 && sym <= 0x1008FFFF) ||
               (sym >= XK_F13 && sym <= XK_F35);
    };
    QSet<KeySym> onKeys; // the characters the keyboard's first layout types, Shift or not
    for (int code = last; code >= first; --code) {
        bool free = true;
        for (int i = 0; i < perCode; ++i) {
            if (!unused(map[(code - first) * perCode + i]))
                free = false;
            if (i < 2)
                onKeys.insert(map[(code - first) * perCode + i]);
        }
        if (free)
            spare << unsigned(code);
    }
    XFree(map);
    // The letters of Arabic typing have their keys from the start: a change of the keyboard's
    // map while the program runs keeps the window manager busy, which would hold a click back
    // behind the keys typed after it.
    QList<KeySym> letters;
    const auto need = [&](char16_t c) {
        if (!onKeys.contains(0x01000000 | c))
            letters << (0x01000000 | c);
    };
    for (char16_t c : {u'\u060C', u'\u061B', u'\u061F'})
        need(c);
    for (char16_t c = 0x0621; c <= 0x063A; ++c)
        need(c);
    for (char16_t c = 0x0640; c <= 0x0652; ++c)
        need(c);
    for (char16_t c = 0x0660; c <= 0x0669; ++c)
        need(c);
    // And, on a keyboard whose first layout lacks them (Arabic with its own digits), the Latin
    // digits and letters and the date's separators that the cases type.
    for (char16_t c = u'0'; c <= u'9'; ++c)
        if (!onKeys.contains(c))
            letters << c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        if (!onKeys.contains(c))
            letters << c;
    for (char16_t c : {u'-', u'/', u'.', u',', u' '})
        if (!onKeys.contains(c))
            letters << c;
    while (!letters.isEmpty() && !spare.isEmpty()) {
        KeySym both[2] = {letters.takeFirst(), NoSymbol};
        both[1] = letters.isEmpty() ? both[0] : letters.takeFirst();
        XChangeKeyboardMapping(x, int(spare.takeFirst()), 2, both, 1);
    }
    sync();
}

bool Screen::useKeyboard(const QString& layouts, const QString& variants, const QString& options)
{
    QStringList args = {QStringLiteral("-display"), QString::fromLocal8Bit(DisplayString(x)),
                        QStringLiteral("-layout"),  layouts,
                        QStringLiteral("-variant"), variants,
                        QStringLiteral("-option"),  QString()};
    if (!options.isEmpty())
        args << QStringLiteral("-option") << options;
    QProcess setxkbmap;
    setxkbmap.start(QStringLiteral("setxkbmap"), args);
    if (!setxkbmap.waitForFinished(-1) || setxkbmap.exitStatus() != QProcess::NormalExit ||
        setxkbmap.exitCode() != 0) {
        qWarning("display suite: setxkbmap %s: %s", qPrintable(args.join(u' ')),
                 qPrintable(setxkbmap.errorString() + u' ' +
                            QString::fromLocal8Bit(setxkbmap.readAllStandardError())));
        return false;
    }
    // Typing starts in the first layout.
    XkbLockGroup(x, XkbUseCoreKbd, 0);
    sync();
    mapLetters();
    drain();
    return true;
}

int Screen::keyboardGroup() const
{
    XkbStateRec state;
    if (XkbGetState(x, XkbUseCoreKbd, &state) != Success)
        return 0;
    return state.group;
}

unsigned int Screen::keycodeFor(unsigned long keysym, bool* shift)
{
    *shift = false;
    // The symbols of the layout the keys type in now: a key of fewer layouts types its first.
    const int group = keyboardGroup();
    XkbDescPtr keyboard = XkbGetMap(x, XkbAllClientInfoMask, XkbUseCoreKbd);
    unsigned int found = 0;
    if (keyboard) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && !found; ++code) {
            const int groups = XkbKeyNumGroups(keyboard, code);
            if (groups == 0)
                continue;
            const int g = group < groups ? group : 0;
            const int levels = qMin(2, int(XkbKeyGroupWidth(keyboard, code, g)));
            for (int level = 0; level < levels && !found; ++level)
                if (XkbKeySymEntry(keyboard, code, level, g) == keysym) {
                    found = unsigned(code);
                    *shift = level == 1;
                }
        }
        XkbFreeKeyboard(keyboard, 0, True);
    }
    if (found || spare.isEmpty())
        return found;
    // A character the keyboard lacks: a spare key code takes it, both levels, for the rest of
    // the run. The program reads the new map before the key that follows (the server sends the
    // map's change first).
    const unsigned int code = spare.takeFirst();
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(x, int(code), 2, both, 1);
    sync();
    return code;
}

void Screen::sendKey(unsigned int keycode, bool down)
{
    XTestFakeKeyEvent(x, keycode, down ? True : False, CurrentTime);
    sync();
}

unsigned long Screen::focused() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus;
}

bool Screen::programFocused() const
{
    // Keys go to the window with the display's focus: a client window of the program (its
    // popups take the keys through a grab, the focus staying on their window), or else the
    // window manager's (while it hands the focus from a window that went to another).
    const Window focus = focused();
    const std::vector<Window> clients =
        property<Window>(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW);
    return focus && std::find(clients.begin(), clients.end(), focus) != clients.end();
}

void Screen::awaitProgramFocus() const
{
    const QDeadlineTimer bound(kTurnBound);
    while (!programFocused()) {
        if (bound.hasExpired()) {
            qWarning("display suite: no window of the program has the focus for the keys");
            return;
        }
        waitForChange(bound);
    }
}

void Screen::typeKey(unsigned int keycode, const std::vector<unsigned int>& held)
{
    // A typist's next key comes once the program has taken this one: it stamps each key press
    // it handles, so the next key reaches a later turn of its event loop. A key goes once the
    // program's window has the focus, as a person sees it before typing.
    awaitProgramFocus();
    const unsigned long focus = focused();
    watchWindow(focus);
    for (unsigned int m : held)
        sendKey(m, true);
    const unsigned long before = serverTime();
    const quint64 seen = stamps;
    sendKey(keycode, true);
    sendKey(keycode, false);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        sendKey(*m, false);
    stampedSince(before, seen, "a key", focus);
}

void Screen::key(const QString& combination)
{
    const QStringList parts = combination.split(u'+');
    std::vector<unsigned int> held;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts[i].toLower();
        const char* name = m == u"ctrl" ? "Control_L" : m == u"shift" ? "Shift_L" : m == u"alt" ? "Alt_L" : nullptr;
        if (!name)
            qFatal("display suite: no modifier %s", qPrintable(m));
        held.push_back(XKeysymToKeycode(x, XStringToKeysym(name)));
    }
    const KeySym sym = XStringToKeysym(parts.last().toLatin1().constData());
    if (sym == NoSymbol)
        qFatal("display suite: no key named %s", qPrintable(parts.last()));
    bool shift = false;
    const unsigned int code = keycodeFor(sym, &shift);
    if (!code)
        qFatal("display suite: no key code for %s", qPrintable(parts.last()));
    typeKey(code, held);
}

void Screen::type(const QString& text)
{
    const unsigned int shiftCode = XKeysymToKeycode(x, XK_Shift_L);
    for (const QChar ch : text) {
        KeySym sym = NoSymbol;
        if (ch == u'\n')
            sym = XK_Return;
        else if (ch == u'\t')
            sym = XK_Tab;
        else if ((ch.unicode() >= 0x20 && ch.unicode() < 0x7f) || (ch.unicode() >= 0xa0 && ch.unicode() <= 0xff))
            sym = ch.unicode();
        else
            sym = 0x01000000 | ch.unicode();
        bool shift = false;
        const unsigned int code = keycodeFor(sym, &shift);
        if (!code)
            qFatal("display suite: no key code left for U+%04X", ch.unicode());
        typeKey(code, shift ? std::vector<unsigned int>{shiftCode} : std::vector<unsigned int>{});
    }
}

QImage Screen::grab(const QRect& area) const
{
    const QRect whole(QPoint(0, 0), size());
    const QRect r = area.isNull() ? whole : area.intersected(whole);
    if (r.isEmpty())
        return {};
    XImage* image = XGetImage(x, DefaultRootWindow(x), r.x(), r.y(), unsigned(r.width()), unsigned(r.height()),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int xx = 0; xx < r.width(); ++xx) {
            const unsigned long p = XGetPixel(image, xx, y);
            line[xx] = qRgb(int((p & image->red_mask) >> 16), int((p & image->green_mask) >> 8),
                            int(p & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return out;
}

QSize Screen::size() const
{
    return {DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
}

void Screen::sync() const
{
    XSync(x, False);
}

void Screen::watchWindow(unsigned long w) const
{
    // Selected again each time the window is met (shown, listed, focused, under a click): a
    // selection is one request, and a window met before it existed is not missed.
    if (!w || w == probe)
        return;
    XSelectInput(x, w, PropertyChangeMask | StructureNotifyMask | FocusChangeMask);
    const std::vector<Window> timeWindow = property<Window>(x, w, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW);
    if (!timeWindow.empty() && timeWindow[0] != w)
        XSelectInput(x, timeWindow[0], PropertyChangeMask | StructureNotifyMask);
}

void Screen::readStamp(unsigned long w) const
{
    const std::vector<unsigned long> time = property<unsigned long>(x, w, "_NET_WM_USER_TIME", XA_CARDINAL);
    if (time.empty() || !time[0])
        return;
    if (!stamps || qint32(quint32(time[0]) - quint32(newestStamp)) >= 0) {
        newestStamp = time[0];
        ++stamps;
    }
}

void Screen::handle(const XEvent& e) const
{
    static const Atom stamp = XInternAtom(x, "_QASREL_TEST_STAMP", False);
    static const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    static const Atom userTime = XInternAtom(x, "_NET_WM_USER_TIME", False);
    static const Atom userTimeWindow = XInternAtom(x, "_NET_WM_USER_TIME_WINDOW", False);
    static const Atom clientList = XInternAtom(x, "_NET_CLIENT_LIST", False);
    if (e.type == damageEvent + XDamageNotify) {
        XDamageSubtract(x, damage, None, None);
        return;
    }
    switch (e.type) {
    case PropertyNotify:
        if (e.xproperty.window == probe) {
            if (e.xproperty.state == PropertyNewValue) {
                if (e.xproperty.atom == stamp)
                    probeTime = e.xproperty.time;
                else if (e.xproperty.atom == extents)
                    extentsSet = true;
            }
        } else if (e.xproperty.atom == userTime && e.xproperty.state == PropertyNewValue) {
            readStamp(e.xproperty.window);
        } else if (e.xproperty.atom == userTimeWindow && e.xproperty.state == PropertyNewValue) {
            const std::vector<Window> w = property<Window>(x, e.xproperty.window, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW);
            if (!w.empty()) {
                watchWindow(w[0]);
                readStamp(w[0]);
            }
        } else if (e.xproperty.atom == clientList && e.xproperty.window == DefaultRootWindow(x)) {
            for (Window w : property<Window>(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW))
                watchWindow(w);
        }
        break;
    case CreateNotify:
        if (e.xcreatewindow.parent == DefaultRootWindow(x))
            watchWindow(e.xcreatewindow.window);
        break;
    case MapNotify:
        if (e.xmap.event == DefaultRootWindow(x))
            watchWindow(e.xmap.window);
        break;
    default:
        break;
    }
}

void Screen::drain() const
{
    while (XPending(x)) {
        XEvent e;
        XNextEvent(x, &e);
        handle(e);
    }
}

void Screen::watchFolder(const QString& folder)
{
    const int wd = inotify_add_watch(folders, QFile::encodeName(folder).constData(),
                                     IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                         IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
    if (wd < 0)
        return;
    folderOf.insert(wd, folder);
    for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        watchFolder(QDir(folder).filePath(sub));
}

void Screen::unwatchFolder(const QString& folder)
{
    for (auto it = folderOf.begin(); it != folderOf.end();) {
        if (it.value() == folder || it.value().startsWith(folder + u'/')) {
            inotify_rm_watch(folders, it.key());
            it = folderOf.erase(it);
        } else {
            ++it;
        }
    }
}

void Screen::readFolders() const
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = read(folders, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_IGNORED) {
                folderOf.remove(e->wd);
            } else if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len &&
                       folderOf.contains(e->wd)) {
                // A folder made under a watched one (a document's folder) is watched too.
                const_cast<Screen*>(this)->watchFolder(QDir(folderOf.value(e->wd)).filePath(QFile::decodeName(e->name)));
            }
        }
    }
}

void Screen::waitForChange(const QDeadlineTimer& deadline) const
{
    // Events read from the connection during an earlier request's round trip wait in Xlib's
    // queue, where the connection's descriptor does not show them.
    if (XEventsQueued(x, QueuedAlready) > 0) {
        drain();
        return;
    }
    XFlush(x);
    if (deadline.hasExpired())
        return;
    if (!deadline.isForever())
        notifiers->bound.start(int(qMin<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    notifiers->bound.stop();
    drain();
}

unsigned long Screen::serverTime()
{
    // A change of a property of our own window comes back with the server's time.
    const Atom stamp = XInternAtom(x, "_QASREL_TEST_STAMP", False);
    drain();
    probeTime = 0;
    const unsigned char nothing = 0;
    XChangeProperty(x, probe, stamp, XA_INTEGER, 8, PropModeReplace, &nothing, 1);
    sync();
    const QDeadlineTimer bound(kTurnBound);
    for (;;) {
        drain();
        if (probeTime)
            return probeTime;
        if (bound.hasExpired()) {
            qWarning("display suite: the server never told the change of our own window's property");
            return 0;
        }
        waitForChange(bound);
    }
}

Screen::Taken Screen::stampedSince(unsigned long since, quint64 seen, const char* what, unsigned long focus,
                                   bool now) const
{
    const QDeadlineTimer bound(now ? 0 : kTurnBound);
    const auto stamped = [&] {
        drain();
        return stamps > seen && qint32(quint32(newestStamp) - quint32(since)) >= 0;
    };
    for (;;) {
        if (stamped())
            return Taken::Stamped;
        // A key sent to a window that lost the focus meanwhile (a window closing) is not stamped
        // unless the program took it before: its stamp comes before the focus moves.
        if (focus && focused() != focus)
            return stamped() ? Taken::Stamped : Taken::FocusMoved;
        if (bound.hasExpired()) {
            if (now)
                return Taken::Never;
            qWarning("display suite: the program never stamped %s sent at %lu (its newest stamp: %lu)", what, since,
                     newestStamp);
            return Taken::Never;
        }
        waitForChange(bound);
    }
}

bool Screen::settle()
{
    // Shift alone, twice: the second press is handled in a later turn than the first. A press
    // that went to a window losing the focus is pressed again.
    const unsigned int shift = XKeysymToKeycode(x, XK_Shift_L);
    const QDeadlineTimer bound(kTurnBound);
    for (int round = 0; round < 2;) {
        awaitProgramFocus();
        const unsigned long focus = focused();
        watchWindow(focus);
        const unsigned long before = serverTime();
        const quint64 seen = stamps;
        sendKey(shift, true);
        sendKey(shift, false);
        const Taken taken = stampedSince(before, seen, "Shift pressed to settle", focus);
        if (taken == Taken::Stamped)
            ++round;
        else if (taken == Taken::Never || bound.hasExpired())
            return false;
    }
    return true;
}

bool Screen::settleManager()
{
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    XDeleteProperty(x, probe, extents);
    sync();
    drain();
    extentsSet = false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    sync();
    const QDeadlineTimer bound(kTurnBound);
    for (;;) {
        drain();
        if (extentsSet)
            return true;
        if (bound.hasExpired()) {
            qWarning("display suite: the window manager never answered a request for frame extents");
            return false;
        }
        waitForChange(bound);
    }
}

KeyboardInUse::KeyboardInUse(const QString& layouts, const QString& variants, const QString& options)
    : loaded(Screen::instance().useKeyboard(layouts, variants, options))
{
}

KeyboardInUse::~KeyboardInUse()
{
    Screen::instance().useKeyboard(QStringLiteral("us"));
}

bool poll(const std::function<bool()>& done, int tries)
{
    const QDeadlineTimer bound(qint64(tries) * 20);
    for (;;) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (bound.hasExpired())
            return false;
        Screen::instance().waitForChange(bound);
    }
}

} // namespace display
