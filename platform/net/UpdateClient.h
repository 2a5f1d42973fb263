#pragma once
// The update road of the sign-in window: the silent check at start, the check on demand with
// its offer, the download with its progress and digest check, and the hand-over to the
// installer. Everything runs on the event loop; nothing here waits in place.
#include "platform/net/Transfer.h"
#include "platform/net/VersionFile.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace net {

class Downloader;
class Probe;

// The questions and notices of the update road: the window layer shows its real boxes,
// tests script the answers. Calls return when the user has answered.
class UpdateBoxes
{
public:
    virtual ~UpdateBoxes() = default;
    virtual void notice(const QString& text) = 0;          // one OK button
    virtual bool askInformation(const QString& text) = 0;  // information question, Yes / No
    virtual bool askConfirmation(const QString& text) = 0; // confirmation, Yes / No
};

// Receives the progress of every transfer of a downloader (the progress window).
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void begin(qint64 size) = 0; // size announced by the server, -1 when none
    virtual void work(qint64 received) = 0;
    virtual void end() = 0;
};

struct UpdateTiming
{
    int connectTimeoutMs = 15000;
    int readTimeoutMs = 30000;
    int retryPauseMs = 2000;
    int probeConnectTimeoutMs = 10000;
    int probeReadTimeoutMs = 15000;
    int probePauseMs = 1000;
    int startupLimitMs = 10000; // the whole start-up check, after which it gives up silently
    qint64 versionFileMaxBytes = 64 * 1024;
    qint64 installerMaxBytes = qint64(1) << 30;
    int installerDeadlineMs = 30 * 60 * 1000; // one try of the installer download
    qint64 installerMinBytesPerSecond = 1024; // average, once the first minute has passed
    int installerRateGraceMs = 60 * 1000;
};

struct UpdateEnvironment
{
    QString versionFileUrl; // empty: no update server
    QString currentVersion;
    QString programDir;
    QList<QSslCertificate> caCertificates; // trusted besides the system's
    // Why the update's settings cannot be used (a certificate file refused, naming it and the
    // cause): told at start and on the button instead of any check; empty when they can.
    QString refusal;
    std::function<bool()> isInternetConnected;
    std::function<void()> endProgram; // tells the program to end after the installer started
    // Whether the start-up check reports its transfer to the progress sink.
    bool progressAtStart = true;
    UpdateTiming timing;
};

class UpdateClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kProbeTries = 2;

    UpdateClient(UpdateEnvironment environment, UpdateBoxes& boxes, ProgressSink* progress = nullptr,
                 QObject* parent = nullptr);
    ~UpdateClient() override;

    // The silent check when the sign-in window is created: "no connection" or "newer version"
    // notices only; silent without an update address, on any error and after the time limit.
    void checkVersionAtStart();
    // The update button: probe, read the version file, offer, download, install.
    void checkForUpdates();
    // Starts the checked installer through the launcher and ends the program. Refuses (with
    // its notice) a missing installer or one whose digest is not `expectedSha256`.
    bool runUpdateInstaller(const QString& expectedSha256);

    // Stops the check in progress without any further notice or finished().
    void cancel();
    bool isBusy() const { return busy; }

Q_SIGNALS:
    void finished();

private:
    bool begin();
    void finish();
    void drop();
    Downloader* newDownloader(bool withProgress = true);
    void offerAndDownload(const VersionInfo& info);
    void download(const VersionInfo& info);
    void afterDownload(const QString& path, const QString& sha);
    template <class F> auto guardedBy(F f);

    UpdateEnvironment env;
    UpdateBoxes& boxes;
    ProgressSink* progress;
    QPointer<Downloader> downloader;
    QPointer<Probe> probe;
    QTimer startLimit;
    int generation = 0;
    bool busy = false;
};

} // namespace net
