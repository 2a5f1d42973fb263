/*
 * Runs a private Xvfb server and an openbox window manager as child processes and ends them again.
 * start spawns the server with -displayfd on a pipe and reads back the display number it writes.
 * It then opens that display, spawns the manager with DISPLAY set, and waits until the root window
 * carries the manager's check property, the manager ends, or 30 seconds pass. stop and the
 * destructor send SIGTERM to each child that still has a pid and reap it; end resets the pid to
 * -1, so a second stop does nothing.
 */
#include "XServer.h"

#include <QDeadlineTimer>
#include <QDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>


#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace display {

namespace {

// Runs `argv` in a child process that ends with this one, its output appended to `log`.
pid_t spawn(const QList<QByteArray>& argv, const QByteArray& log, int keepFd = -1,
            const QByteArray& display = {})
{
    // The pointers point into the arrays of `argv`, which must stay alive until execvp; the
    // const_cast is there only because execvp takes char*.
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    // Taken before fork so the child can tell that the parent ended before prctl took effect.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that ended between fork and prctl would send no signal, so the child leaves at
    // once.
    if (getppid() != parent)
        _exit(1);
    // When the log cannot be opened, stdout and stderr stay those inherited from the test program.
    const int out = open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
    }
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        dup2(devNull, 0);
        close(devNull);
    }
    // Every other descriptor of the test program stays out of the child.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    if (!display.isEmpty())
        setenv("DISPLAY", display.constData(), 1);
    // execvp returns only on failure, and the child then ends with 127.
    execvp(args[0], args.data());
    _exit(127);
}

bool ended(pid_t pid)
{
    int status = 0;
    // WNOHANG makes this a check that never blocks; a child it finds ended is reaped here too.
    return waitpid(pid, &status, WNOHANG) == pid;
}

// A descriptor that becomes readable when the process ends.
int processFd(pid_t pid)
{
    // Gives -1 where the kernel has no pidfd_open; the wait in start then watches only the X
    // connection.
    return int(syscall(SYS_pidfd_open, pid, 0));
}

void end(pid_t& pid)
{
    if (pid <= 0)
        return;
    // SIGTERM, then a blocking wait, so no child is left unreaped.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

// The window manager runs once it has put its check window on the root window.
bool managerRuns(Display* x)
{
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for one item of type WINDOW; the check counts only when exactly one came back.
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

XServer::~XServer()
{
    stop();
}

bool XServer::start(const QString& logFolder, QString* error)
{
    QDir().mkpath(logFolder);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        *error = QStringLiteral("no pipe for -displayfd");
        return false;
    }
    const QByteArray serverLog = QDir(logFolder).filePath(QStringLiteral("Xvfb.log")).toLocal8Bit();
    // The pipe's write end is passed by number and kept open in the child through keepFd.
    server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0", "1366x768x24", "-nolisten",
                    "tcp", "-noreset"},
                   serverLog, pipeFds[1]);
    // With the parent's copy closed, read returns 0 when the server ends without writing, instead
    // of blocking forever.
    close(pipeFds[1]);
    // The server writes its display number once it listens (or ends without a word).
    QByteArray number;
    char c = 0;
    for (;;) {
        const ssize_t n = read(pipeFds[0], &c, 1);
        // For example, a server that writes "1\n" gives number "1" and displayName ":1".
        if (n == 1 && c != '\n') {
            number += c;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    close(pipeFds[0]);
    if (number.isEmpty()) {
        *error = QStringLiteral("Xvfb did not start (is it installed? see ") + QString::fromLocal8Bit(serverLog) +
                 u')';
        // Only the server runs at this point.
        end(server);
        return false;
    }
    displayName = ':' + number;

    Display* x = XOpenDisplay(displayName.constData());
    if (!x) {
        *error = QStringLiteral("cannot open display ") + QString::fromLatin1(displayName);
        stop();
        return false;
    }
    const QByteArray managerLog = QDir(logFolder).filePath(QStringLiteral("openbox.log")).toLocal8Bit();
    manager = spawn({"openbox", "--sm-disable"}, managerLog, -1, displayName);
    // Looked at again on each change of the root window's properties (the manager puts its check
    // window there) or the manager's end, within a bound.
    XSelectInput(x, DefaultRootWindow(x), PropertyChangeMask);
    // The selection is in place before the first check, so a property set after that check arrives
    // as an event.
    XSync(x, False);
    const int managerEnd = processFd(manager);
    const QDeadlineTimer bound(30000);
    bool runs = false;
    for (;;) {
        // Events are drained only to wake the loop; their content is not used.
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
        }
        runs = managerRuns(x);
        if (runs || bound.hasExpired())
            break;
        if (ended(manager)) {
            manager = -1;
            break;
        }
        // Events arrived during the check: look again without sleeping.
        if (XEventsQueued(x, QueuedAlready) > 0)
            continue;
        pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {managerEnd, POLLIN, 0}};
        ::poll(fds, managerEnd >= 0 ? 2 : 1, int(qMax<qint64>(1, bound.remainingTime())));
    }
    if (managerEnd >= 0)
        close(managerEnd);
    // The test program's QApplication opens a connection of its own later.
    XCloseDisplay(x);
    if (!runs) {
        *error = QStringLiteral("openbox did not start (is it installed? see ") + QString::fromLocal8Bit(managerLog) +
                 u')';
        stop();
        return false;
    }
    return true;
}

void XServer::stop()
{
    // The manager goes first, while its display still exists.
    end(manager);
    end(server);
}

} // namespace display
