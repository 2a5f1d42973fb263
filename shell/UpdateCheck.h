#pragma once
// The sign-in window's update road: the update address and CA file from settings.ini
// [Update], the program folder and the system's internet state, tied to the update client's
// checks. The window layer supplies the boxes and the progress window.
#include "platform/net/UpdateClient.h"

#include <QObject>
#include <functional>

namespace shell {

// What the update client needs from the program: settings.ini [Update] Url and CaFile, the
// program folder and the system's internet state; `currentVersion` is the built-in version.
net::UpdateEnvironment programUpdateEnvironment(const QString& currentVersion,
                                                std::function<void()> endProgram);

class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // `signInWindow` owns the object; the start-up check ends, without a word, once that
    // window has been shown and is hidden again (the user signed in).
    UpdateCheck(net::UpdateEnvironment environment, net::UpdateBoxes& boxes, net::ProgressSink* progress,
                QObject* signInWindow);

    // Last step of the sign-in window's creation step: returns at once; its notice, if any,
    // comes from the event loop within the start-up time limit.
    void CheckVersionAtStart();
    // The update button: supersedes a start-up check still under way.
    void CheckForUpdates();

    net::UpdateClient& client() { return updates; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    net::UpdateClient updates;
    QObject* window;
    bool atStart = false;
    bool shown = false;
};

} // namespace shell
