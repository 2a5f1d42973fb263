#pragma once
// The display a test program of the display suite runs on, of its own: Xvfb at 1366x768x24 on
// a display number the server picks itself (-displayfd, so parallel test programs never meet)
// and openbox managing its windows. Started before the test program's QApplication (which
// connects to it), ended with the program; both die with it even when it is killed.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace display {

class XServer
{
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server and the window manager and waits until the manager runs (its check
    // window is on the root window); false with the reason in `error`. `logFolder` receives
    // the server's and the manager's output.
    bool start(const QString& logFolder, QString* error);
    void stop();
    // ":N", for DISPLAY.
    QByteArray name() const { return displayName; }

private:
    pid_t server = -1;
    pid_t manager = -1;
    QByteArray displayName;
};

} // namespace display
