/*
 * Runs the start-up check and the on-demand check as chains of event-loop callbacks. begin marks
 * the client busy and raises generation. guardedBy wraps every callback so it runs only while
 * generation is unchanged. drop raises generation again, stops the start-up timer, and cancels and
 * deletes the downloader and the probe later; finish drops and emits finished, and cancel drops
 * without emitting. On demand the order is probe, version file, offer, download into the update
 * folder, digest check, confirmation, then runUpdateInstaller.
 */
#include "platform/net/UpdateClient.h"

#include "platform/net/Downloader.h"
#include "platform/net/Installer.h"
#include "platform/net/Probe.h"
#include "platform/net/UpdateTexts.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace net {

UpdateClient::UpdateClient(UpdateEnvironment e, UpdateBoxes& b, ProgressSink* p, QObject* parent)
    : QObject(parent), env(std::move(e)), boxes(b), progress(p)
{
    startLimit.setSingleShot(true);
    // When the start-up limit expires, drop makes the pending version-file callback a no-op, and
    // finish then ends the check silently.
    connect(&startLimit, &QTimer::timeout, this, [this] {
        drop();
        finish();
    });
}

UpdateClient::~UpdateClient()
{
    // Only drop runs here, so pending callbacks become no-ops and finished is not emitted.
    drop();
}

// Wraps a callback so that it does nothing once the check it belongs to was dropped.
template <class F> auto UpdateClient::guardedBy(F f)
{
    // The generation is captured when the callback is wrapped and compared when it is called.
    // Example: a check wrapped at 3 is cancelled, drop makes generation 4, and the late answer is
    // ignored.
    return [this, gen = generation, f](auto&&... args) {
        if (gen == generation)
            f(std::forward<decltype(args)>(args)...);
    };
}

bool UpdateClient::begin()
{
    if (busy)
        return false; // one check at a time; a second press of the button is ignored
    busy = true;
    ++generation;
    return true;
}

void UpdateClient::drop()
{
    ++generation;
    startLimit.stop();
    if (downloader) {
        downloader->cancel(); // closes the progress window of a transfer under way
        // deleteLater rather than delete, since drop is reached from inside the downloader's and
        // the probe's own callbacks.
        downloader->deleteLater();
    }
    if (probe)
        probe->deleteLater();
    downloader = nullptr;
    probe = nullptr;
}

void UpdateClient::finish()
{
    drop();
    busy = false;
    Q_EMIT finished();
}

void UpdateClient::cancel()
{
    drop();
    busy = false;
}

Downloader* UpdateClient::newDownloader(bool withProgress)
{
    TransferOptions o = Downloader::defaultOptions();
    o.connectTimeoutMs = env.timing.connectTimeoutMs;
    o.readTimeoutMs = env.timing.readTimeoutMs;
    o.caCertificates = env.caCertificates;
    // Timeouts and extra certificates come from the environment, and the size, time and rate
    // limits come from the timing settings.
    downloader = new Downloader(o, env.timing.retryPauseMs, this);
    Downloader::Limits l;
    l.textMaxBytes = env.timing.versionFileMaxBytes;
    l.fileMaxBytes = env.timing.installerMaxBytes;
    l.fileDeadlineMs = env.timing.installerDeadlineMs;
    l.fileMinBytesPerSecond = env.timing.installerMinBytesPerSecond;
    l.rateGraceMs = env.timing.installerRateGraceMs;
    downloader->setLimits(l);
    if (progress && withProgress) {
        // Progress is forwarded only when a sink exists and the caller asks for it; the start-up
        // check passes progressAtStart.
        connect(downloader, &Downloader::workBegin, this, [this](qint64 size) { progress->begin(size); });
        connect(downloader, &Downloader::work, this, [this](qint64 n) { progress->work(n); });
        connect(downloader, &Downloader::workEnd, this, [this] { progress->end(); });
    }
    return downloader;
}

void UpdateClient::checkVersionAtStart()
{
    if (!begin())
        return;
    // Everything is reported from the event loop, after the sign-in window's creation step.
    if (env.versionFileUrl.isEmpty()) {
        QTimer::singleShot(0, this, guardedBy([this] { finish(); }));
        return;
    }
    // A file of the update's settings that was refused: no check without it, and the cause told.
    if (!env.refusal.isEmpty()) {
        QTimer::singleShot(0, this, guardedBy([this] {
                               boxes.notice(env.refusal);
                               finish();
                           }));
        return;
    }
    if (env.isInternetConnected && !env.isInternetConnected()) {
        QTimer::singleShot(0, this, guardedBy([this] {
                               boxes.notice(texts::offline());
                               finish();
                           }));
        return;
    }
    // The timer ends the check while the text deadline below stops the transfer, both at
    // startupLimitMs.
    startLimit.start(env.timing.startupLimitMs);
    Downloader* dl = newDownloader(env.progressAtStart);
    // The transfer itself stops at the limit, however fast the server keeps sending.
    Downloader::Limits l;
    // l is a fresh Limits, so only the text size and the deadline are set in it.
    l.textMaxBytes = env.timing.versionFileMaxBytes;
    l.textDeadlineMs = env.timing.startupLimitMs;
    dl->setLimits(l);
    // The error text is unused: any failure at start ends silently.
    dl->getText(QUrl(env.versionFileUrl), guardedBy([this](bool ok, const QString& text, const QString&) {
                      startLimit.stop();
                      // Errors at start are swallowed without a message.
                      if (ok && announcesNewer(parseVersionFile(text), env.currentVersion))
                          boxes.notice(texts::newerAtStart());
                      finish();
                  }));
}

void UpdateClient::checkForUpdates()
{
    if (!begin())
        return;
    if (env.versionFileUrl.isEmpty()) {
        // Unlike the start-up check, the button's answers are shown at once, inside the call.
        boxes.notice(texts::noServer());
        finish();
        return;
    }
    if (!env.refusal.isEmpty()) {
        boxes.notice(env.refusal);
        finish();
        return;
    }
    TransferOptions o = Probe::defaultOptions();
    o.connectTimeoutMs = env.timing.probeConnectTimeoutMs;
    o.readTimeoutMs = env.timing.probeReadTimeoutMs;
    o.caCertificates = env.caCertificates;
    probe = new Probe(env.isInternetConnected, o, env.timing.probePauseMs, this);
    probe->isUrlReachableWithRetry(
        QUrl(env.versionFileUrl), kProbeTries, guardedBy([this](bool reachable) {
            if (!reachable) {
                boxes.notice(texts::unreachable());
                finish();
                return;
            }
            newDownloader()->getText(QUrl(env.versionFileUrl),
                                     guardedBy([this](bool ok, const QString& text, const QString& error) {
                                         if (!ok) {
                                             boxes.notice(texts::checkFailed(error));
                                             finish();
                                             return;
                                         }
                                         offerAndDownload(parseVersionFile(text));
                                     }));
        }));
}

void UpdateClient::offerAndDownload(const VersionInfo& info)
{
    if (!announcesNewer(info, env.currentVersion)) {
        boxes.notice(texts::upToDate());
        finish();
        return;
    }
    // The question waits for the user's answer, and a No ends the check with the cancelled notice.
    if (!boxes.askInformation(texts::offer(env.currentVersion, info.version))) {
        boxes.notice(texts::cancelled());
        finish();
        return;
    }
    download(info);
}

void UpdateClient::download(const VersionInfo& info)
{
    const int tries = Downloader::kTries;
    const QUrl url(info.url);
    // A non-https installer address is reported as a download failure before the folder is
    // created.
    if (!isHttpsUrl(url)) {
        boxes.notice(texts::downloadFailed(tries, texts::notHttps(info.url)));
        finish();
        return;
    }
    // Without a published digest the installer could not be checked, so it is not fetched.
    const QString sha = normalizedSha256(info.sha256);
    // An empty digest after normalization means there is nothing to check the file against.
    if (sha.isEmpty()) {
        boxes.notice(texts::digestMissing());
        finish();
        return;
    }
    const QString folder = updateFolderPath(env.programDir);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        boxes.notice(
            texts::downloadFailed(tries, u"Cannot create the folder "_s + QDir::toNativeSeparators(folder)));
        finish();
        return;
    }
    const QString path = installerPath(env.programDir);
    // Reuses the downloader that read the version file while it still exists.
    Downloader* dl = downloader ? downloader.data() : newDownloader();
    // The first callback reports each failed try as n of tries, and the second reports the final
    // outcome.
    dl->downloadFile(url, path, guardedBy([this, tries](int n, const QString& error) {
                         boxes.notice(texts::tryFailed(n, tries, error));
                     }),
                     guardedBy([this, tries, path, sha](bool ok, const QString& error) {
                         if (!ok) {
                             boxes.notice(texts::downloadFailed(tries, error));
                             finish();
                             return;
                         }
                         afterDownload(path, sha);
                     }));
}

void UpdateClient::afterDownload(const QString& path, const QString& sha)
{
    // On a mismatch the file is removed, so the wrong installer does not stay in the update
    // folder.
    if (fileSha256(path) != sha) {
        QFile::remove(path);
        boxes.notice(texts::digestMismatch(QDir::toNativeSeparators(path)));
        finish();
        return;
    }
    // finish follows either answer; when the installer started, endProgram has already been
    // called.
    if (boxes.askConfirmation(texts::installNow(QDir::toNativeSeparators(path))))
        runUpdateInstaller(sha);
    finish();
}

bool UpdateClient::runUpdateInstaller(const QString& expectedSha256)
{
    const QString installer = installerPath(env.programDir);
    const QString shown = QDir::toNativeSeparators(installer);
    if (!QFile::exists(installer)) {
        boxes.notice(texts::installerMissing(shown));
        return false;
    }
    // Checked again right before it becomes executable: the file sat on disk meanwhile.
    const QString sha = normalizedSha256(expectedSha256);
    // An empty expected digest is refused as well, so passing "" cannot skip the check.
    if (sha.isEmpty() || fileSha256(installer) != sha) {
        QFile::remove(installer);
        boxes.notice(texts::digestMismatch(shown));
        return false;
    }
    QString error;
    // Each step runs only if the ones before it succeeded, so the first error text is the one
    // shown.
    if (!makeExecutable(installer))
        error = u"Cannot make "_s + shown + u" executable"_s;
    if (error.isEmpty())
        error = writeLauncher(env.programDir);
    if (error.isEmpty())
        error = startLauncher(env.programDir);
    if (!error.isEmpty()) {
        boxes.notice(texts::downloadFailed(Downloader::kTries, error));
        return false;
    }
    // The program is asked to end only after the launcher started; the launcher's pause then lets
    // it exit before the installer runs.
    if (env.endProgram)
        env.endProgram();
    return true;
}

} // namespace net
