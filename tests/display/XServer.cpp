#include "XServer.h"

#include <QDir>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>


#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace display {

namespace {

// Runs `argv` in a child process that ends with this one, its output appended to `log`.
pid_t spawn(const QList<QByteArray>& argv, const QByteArray& log, int keepFd = -1,
            const QByteArray& display = {})
{
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(1);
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
    execvp(args[0], args.data());
    _exit(127);
}

bool ended(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void end(pid_t& pid)
{
    if (pid <= 0)
        return;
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
    server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0", "1366x768x24", "-nolisten",
                    "tcp", "-noreset"},
                   serverLog, pipeFds[1]);
    close(pipeFds[1]);
    // The server writes its display number once it listens (or ends without a word).
    QByteArray number;
    char c = 0;
    for (;;) {
        const ssize_t n = read(pipeFds[0], &c, 1);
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
    // A bounded number of looks; each gives the manager a turn.
    bool runs = false;
    for (int tries = 0; tries < 1500 && !runs; ++tries) {
        runs = managerRuns(x);
        if (!runs) {
            if (ended(manager)) {
                manager = -1;
                break;
            }
            QThread::msleep(20);
        }
    }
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
    end(manager);
    end(server);
}

} // namespace display
