/*
 * Builds the update client's environment from settings.ini, the program folder and the internet
 * state, and wraps the client for the sign-in window. atStart marks a start-up check in progress.
 * The window's Show and Hide events, seen through an event filter, cancel that check once the
 * window is hidden after having been shown. The update button cancels it as well and runs the
 * on-demand check instead.
 */
#include "shell/UpdateCheck.h"

#include "platform/net/UpdateSettings.h"
#include "platform/sys/Network.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Settings.h"

#include <QEvent>

namespace shell {

net::UpdateEnvironment programUpdateEnvironment(const QString& currentVersion,
                                                std::function<void()> endProgram)
{
    // The settings are read on each call, so a changed settings.ini takes effect for the next
    // check object.
    const net::UpdateSettings settings = net::readUpdateSettings(sys::settingsPath());
    net::UpdateEnvironment env;
    env.versionFileUrl = settings.url;
    env.programDir = sys::programFolder();
    env.caCertificates = net::loadCaCertificates(settings.caFile, env.programDir, &env.refusal);
    env.currentVersion = currentVersion;
    env.isInternetConnected = [] { return sys::isInternetConnected(); };
    env.endProgram = std::move(endProgram);
    return env;
}

UpdateCheck::UpdateCheck(net::UpdateEnvironment environment, net::UpdateBoxes& boxes,
                         net::ProgressSink* progress, QObject* signInWindow)
    : QObject(signInWindow), updates(std::move(environment), boxes, progress), window(signInWindow)
{
    // Any finished check clears atStart, so a later Hide cannot cancel an on-demand check started
    // afterwards.
    connect(&updates, &net::UpdateClient::finished, this, [this] { atStart = false; });
    if (window) {
        // A window that is already visible when the check is made counts as shown, so its next
        // Hide cancels the start-up check.
        shown = window->property("visible").toBool(); // a QWidget's, read without Qt Widgets
        window->installEventFilter(this);
    }
}

void UpdateCheck::CheckVersionAtStart()
{
    // A busy client is left alone. Starting again would replace a check that is already running.
    if (updates.isBusy())
        return;
    atStart = true;
    updates.checkVersionAtStart();
}

void UpdateCheck::CheckForUpdates()
{
    // The on-demand check never sets atStart, so hiding the window after sign-in does not cancel
    // it.
    if (atStart) {
        updates.cancel();
        atStart = false;
    }
    updates.checkForUpdates();
}

bool UpdateCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window) {
        if (event->type() == QEvent::Show) {
            shown = true;
        } else if (event->type() == QEvent::Hide && shown && atStart) {
            // A late answer must not pop up over the main window after sign-in.
            updates.cancel();
            atStart = false;
        }
    }
    // The event always continues to the window; the filter only watches.
    return QObject::eventFilter(watched, event);
}

} // namespace shell
