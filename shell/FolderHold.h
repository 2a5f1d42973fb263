#pragma once
// Qasrel's hold on its program folder for the whole run: the folder's lock (sys::FolderLock),
// so that a second Qasrel or a restore by Arshivo never writes the database under it, and a
// local server named after the folder through which a second start brings this run's window
// to the front.
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

namespace sys {
class FolderLock;
}

namespace shell {

class FolderHold : public QObject
{
    Q_OBJECT

public:
    ~FolderHold() override;

    // Takes the program folder for this run. When another program holds it, says so (the
    // program already open there, whose window is brought to the front; or Arshivo restoring
    // the database, waited for a moment first) and returns null: the start stops. So it does
    // when the folder's lock cannot be held, saying why.
    static std::unique_ptr<FolderHold> take(const QString& folder);

    // The local server's name for a folder: the same for every path that leads to it.
    static QString serverName(const QString& folder);

Q_SIGNALS:
    // A second start asked for this run's window: the windows the user minimized are shown
    // again as they were, the one the user works in raised and active.
    void broughtToFront();

private:
    FolderHold(std::unique_ptr<sys::FolderLock> lock, const QString& folder);
    void bringToFront();

    std::unique_ptr<sys::FolderLock> lock;
    QLocalServer server;
};

} // namespace shell
