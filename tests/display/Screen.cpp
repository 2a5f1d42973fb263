#include "Screen.h"

#include <QCoreApplication>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>


#include <cstring>
#include <vector>

namespace display {

namespace {

Screen* current = nullptr;

// The pace of a typist's fingers and of a hand on the mouse: the program's event loop gets its
// turn between two keys and between the press and the release of a button, as it does with a
// person. Not a wait for anything to happen.
void pace()
{
    QThread::msleep(6);
}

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

Screen::Screen()
{
    x = XOpenDisplay(nullptr);
    if (!x)
        qFatal("display suite: no display to connect to");
    XSetErrorHandler(ignoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor))
        qFatal("display suite: the display has no XTest extension");
    // The key codes that carry no symbol: each can take a character the keyboard lacks.
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(x, &first, &last);
    KeySym* map = XGetKeyboardMapping(x, KeyCode(first), last - first + 1, &perCode);
    // So do the keys of a vendor's function (volume, mail...) and the function keys beyond F12,
    // which no case presses.
    const auto unused = [](KeySym sym) {
        return sym == NoSymbol || (sym >= 0x1008FF00 && sym <= 0x1008FFFF) || (sym >= XK_F13 && sym <= XK_F35);
    };
    for (int code = last; code >= first; --code) {
        bool free = true;
        for (int i = 0; i < perCode; ++i)
            if (!unused(map[(code - first) * perCode + i]))
                free = false;
        if (free)
            spare << unsigned(code);
    }
    XFree(map);
    // The letters of Arabic typing have their keys from the start: a change of the keyboard's
    // map while the program runs keeps the window manager busy, which would hold a click back
    // behind the keys typed after it.
    QList<KeySym> letters;
    for (char16_t c : {u'\u060C', u'\u061B', u'\u061F'})
        letters << (0x01000000 | c);
    for (char16_t c = 0x0621; c <= 0x063A; ++c)
        letters << (0x01000000 | c);
    for (char16_t c = 0x0640; c <= 0x0652; ++c)
        letters << (0x01000000 | c);
    for (char16_t c = 0x0660; c <= 0x0669; ++c)
        letters << (0x01000000 | c);
    while (!letters.isEmpty() && !spare.isEmpty()) {
        KeySym both[2] = {letters.takeFirst(), NoSymbol};
        both[1] = letters.isEmpty() ? both[0] : letters.takeFirst();
        XChangeKeyboardMapping(x, int(spare.takeFirst()), 2, both, 1);
    }
    // The programs' answers to pings go to the root window.
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    // A window of our own, never shown, whose frame extents the window manager is asked for.
    probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, probe, PropertyChangeMask);
    sync();
    current = this;
}

Screen::~Screen()
{
    if (current == this)
        current = nullptr;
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
    pace();
}

void Screen::press(int button)
{
    XTestFakeButtonEvent(x, unsigned(button), True, CurrentTime);
    sync();
    pace();
}

void Screen::release(int button)
{
    XTestFakeButtonEvent(x, unsigned(button), False, CurrentTime);
    sync();
    pace();
    delivered();
}

void Screen::click(QPoint p, int button)
{
    moveTo(p);
    press(button);
    release(button);
    delivered();
}

void Screen::delivered() const
{
    // The window manager holds a click on a window until it has seen it (its focus rule) and
    // then passes it on; keys are not held. The click has reached the program once the pointer
    // is free again, which shows as a grab of our own that succeeds (released at once). While a
    // popup of the program holds the pointer, no grab succeeds: a bounded number of looks.
    for (int tries = 0; tries < 50; ++tries) {
        const int status = XGrabPointer(x, DefaultRootWindow(x), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                                        CurrentTime);
        if (status == GrabSuccess) {
            XUngrabPointer(x, CurrentTime);
            sync();
            return;
        }
        QThread::msleep(5);
    }
}

void Screen::doubleClick(QPoint p)
{
    moveTo(p);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        sync();
    }
    pace();
    delivered();
}

unsigned int Screen::keycodeFor(unsigned long keysym, bool* shift)
{
    *shift = false;
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(x, &first, &last);
    KeySym* map = XGetKeyboardMapping(x, KeyCode(first), last - first + 1, &perCode);
    unsigned int found = 0;
    for (int code = first; code <= last && !found; ++code)
        for (int level = 0; level < qMin(perCode, 2) && !found; ++level)
            if (map[(code - first) * perCode + level] == keysym) {
                found = unsigned(code);
                *shift = level == 1;
            }
    XFree(map);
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
    for (unsigned int m : held)
        sendKey(m, true);
    sendKey(code, true);
    sendKey(code, false);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        sendKey(*m, false);
    pace();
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
        if (shift)
            sendKey(shiftCode, true);
        sendKey(code, true);
        sendKey(code, false);
        if (shift)
            sendKey(shiftCode, false);
        pace();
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

void Screen::drain() const
{
    const Atom stamp = XInternAtom(x, "_QASREL_TEST_STAMP", False);
    while (XPending(x)) {
        XEvent e;
        XNextEvent(x, &e);
        if (e.type == PropertyNotify && e.xproperty.window == probe && e.xproperty.state == PropertyNewValue) {
            if (e.xproperty.atom == stamp)
                stamped = e.xproperty.time;
            else
                extentsSet = true;
        }
    }
}

unsigned long Screen::serverTime()
{
    // A change of a property of our own window comes back with the server's time.
    const Atom stamp = XInternAtom(x, "_QASREL_TEST_STAMP", False);
    drain();
    stamped = 0;
    const unsigned char nothing = 0;
    XChangeProperty(x, probe, stamp, XA_INTEGER, 8, PropModeReplace, &nothing, 1);
    sync();
    for (int tries = 0; tries < 1500 && !stamped; ++tries) {
        drain();
        if (!stamped)
            QThread::msleep(1);
    }
    return stamped;
}

unsigned long Screen::userTime() const
{
    const XWindow active = activeWindow();
    if (!active.valid())
        return 0;
    const std::vector<Window> timeWindow =
        property<Window>(x, active.id, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW);
    const Window w = timeWindow.empty() ? active.id : timeWindow[0];
    const std::vector<unsigned long> time = property<unsigned long>(x, w, "_NET_WM_USER_TIME", XA_CARDINAL);
    return time.empty() ? 0 : time[0];
}

bool Screen::settle()
{
    const unsigned int shift = XKeysymToKeycode(x, XK_Shift_L);
    for (int round = 0; round < 2; ++round) {
        const unsigned long before = serverTime();
        sendKey(shift, true);
        sendKey(shift, false);
        bool handled = false;
        for (int tries = 0; tries < 3000 && !handled; ++tries) {
            handled = qint32(quint32(userTime()) - quint32(before)) >= 0 && userTime() != 0;
            if (!handled)
                QThread::msleep(1);
        }
        if (!handled)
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
    for (int tries = 0; tries < 1500; ++tries) {
        drain();
        if (extentsSet)
            return true;
        QThread::msleep(2);
    }
    return false;
}

bool poll(const std::function<bool()>& done, int tries)
{
    for (int i = 0; i < tries; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done())
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace display
