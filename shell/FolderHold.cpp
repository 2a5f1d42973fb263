#include "shell/FolderHold.h"

#include "platform/sys/FolderLock.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

constexpr int kWaitForEndingProgramMs = 3000;

const QString kQasrel = u"Qasrel"_s;

// Asks the run that holds the folder to show its window; false when it does not answer.
bool askForTheFront(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(FolderHold::serverName(folder));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("front\n");
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

} // namespace

FolderHold::FolderHold(std::unique_ptr<sys::FolderLock> folderLock, const QString& folder)
    : lock(std::move(folderLock))
{
    const QString name = serverName(folder);
    // A name left by a run that was killed: this run holds the folder, so it is nobody's.
    QLocalServer::removeServer(name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(name);
    connect(&server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            bringToFront();
        }
    });
}

FolderHold::~FolderHold() = default;

QString FolderHold::serverName(const QString& folder)
{
    const QString canonical = QDir(folder).canonicalPath();
    const QByteArray digest =
        QCryptographicHash::hash((canonical.isEmpty() ? QDir(folder).absolutePath() : canonical).toUtf8(),
                                 QCryptographicHash::Sha256);
    return u"Qasrel-"_s + QString::fromLatin1(digest.toHex().left(24));
}

std::unique_ptr<FolderHold> FolderHold::take(const QString& folder)
{
    sys::FolderHolder holder;
    QString refusal;
    auto lock = sys::FolderLock::take(folder, kQasrel, 0, &holder, &refusal);
    // Another program ending (Arshivo after a restore) lets the folder go in a moment.
    if (!lock && refusal.isEmpty() && holder.program != kQasrel)
        lock = sys::FolderLock::take(folder, kQasrel, kWaitForEndingProgramMs, &holder, &refusal);
    if (lock)
        return std::unique_ptr<FolderHold>(new FolderHold(std::move(lock), folder));
    // A lock that cannot be held: nothing of the folder is written, the start stops.
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return nullptr;
    }

    if (holder.program == kQasrel) {
        askForTheFront(folder);
        ui::showMessage(u"البرنامج Qasrel مفتوح من قبل على هذا المجلد (العملية %1): استعمل نافذته المفتوحة. "
                        u"لا يفتح البرنامج مرتين على قاعدة البيانات نفسها."_s.arg(holder.pid));
    } else {
        ui::showMessage(u"يعمل على هذا المجلد الآن %1: انتظر حتى ينتهي ثم افتح البرنامج من جديد."_s.arg(holder.named()));
    }
    return nullptr;
}

namespace {
// A window of the program a person works in: shown, neither a pop-up list nor a tip.
bool workingWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}
} // namespace

void FolderHold::bringToFront()
{
    // The window the user works in: a modal window over the others, else the program's active
    // window, else one the user minimized, else one that is shown.
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        if (ui::Form* active = ui::Activation::active(); active && workingWindow(active->window()))
            window = active->window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (!window && workingWindow(w) && w->isMinimized())
            window = w;
    for (QWidget* w : windows)
        if (!window && workingWindow(w))
            window = w;
    // The program comes back as the user left it: every minimized window is shown again in the
    // state it had before (a maximized one maximized), the working one on top.
    for (QWidget* w : windows)
        if (workingWindow(w) && w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    if (window) {
        window->raise();
        window->activateWindow();
    }
    Q_EMIT broughtToFront();
}

} // namespace shell
