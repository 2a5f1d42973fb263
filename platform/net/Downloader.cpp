/*
 * Runs the downloader's retried GETs. getText and downloadFile set busy and start try 1; each try
 * builds a Transfer through newTransfer, with the options narrowed by the limits. The Transfer's
 * finished handler then either reports to the caller or schedules the next try after retryPauseMs.
 * Every transfer, handler and pause is tied to the current guard object, so cancel, by replacing
 * the guard, drops them all together. The file member holds the try's open output until success
 * closes it or discardFile removes it.
 */
#include "platform/net/Downloader.h"

#include "platform/net/VersionFile.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace net {

TransferOptions Downloader::defaultOptions()
{
    TransferOptions o;
    o.connectTimeoutMs = 15000;
    o.readTimeoutMs = 30000;
    o.userAgent = kUserAgent;
    o.followRedirects = false;
    return o;
}

Downloader::Downloader(TransferOptions o, int pauseMs, QObject* parent)
    : QObject(parent), options(std::move(o)), retryPauseMs(pauseMs), guard(new QObject(this))
{
}

Downloader::~Downloader()
{
    cancel();
}

Transfer* Downloader::newTransfer(const TransferOptions& o)
{
    // The transfer is a child of the guard, so deleting the guard deletes it, and current, a
    // QPointer, then reads null.
    auto* t = new Transfer(manager, o, guard);
    current = t;
    connect(t, &Transfer::begun, this, &Downloader::workBegin);
    connect(t, &Transfer::progressed, this, &Downloader::work);
    return t;
}

void Downloader::discardFile()
{
    if (!file)
        return;
    const QString path = file->fileName();
    file->close();
    file.reset();
    QFile::remove(path);
}

void Downloader::cancel()
{
    // Dropping the guard drops the running transfer and any pending pause with it.
    const bool open = current && current->wasAccepted();
    delete guard;
    guard = new QObject(this);
    current = nullptr;
    discardFile(); // a file cut off is no installer
    busy = false;
    if (open)
        Q_EMIT workEnd();
}

void Downloader::getText(const QUrl& url, TextDone done)
{
    busy = true;
    textClock.start();
    textTry(1, url, std::move(done));
}

void Downloader::textTry(int n, const QUrl& url, TextDone done)
{
    TransferOptions o = options;
    o.maxBytes = limits.textMaxBytes;
    if (limits.textDeadlineMs > 0)
        o.deadlineMs = int(std::max<qint64>(1, limits.textDeadlineMs - textClock.elapsed()));
    Transfer* t = newTransfer(o);
    QObject* g = guard;
    connect(t, &Transfer::finished, g, [this, t, n, url, done, g](const TransferResult& r) {
        t->deleteLater();
        current = nullptr;
        if (t->wasAccepted())
            Q_EMIT workEnd();
        if (r.ok) {
            busy = false;
            done(true, decodeUtf8(r.body), {});
            return;
        }
        // A try that fails once the whole deadline has passed is reported at once, even when n is
        // below kTries.
        const bool timeUp = limits.textDeadlineMs > 0 && textClock.elapsed() >= limits.textDeadlineMs;
        if (n >= kTries || timeUp) {
            busy = false;
            done(false, {}, r.error);
            return;
        }
        // The pause hangs on g, this call's guard, so a cancel during the pause drops the next
        // try.
        QTimer::singleShot(retryPauseMs, g, [this, n, url, done] { textTry(n + 1, url, done); });
    });
    t->start(Method::Get, url);
}

void Downloader::downloadFile(const QUrl& url, const QString& filePath, TryFailed tryFailed, FileDone done)
{
    busy = true;
    fileTry(1, url, filePath, std::move(tryFailed), std::move(done));
}

void Downloader::fileTry(int n, const QUrl& url, const QString& filePath, TryFailed tryFailed, FileDone done)
{
    QObject* g = guard;
    auto next = [this, n, url, filePath, tryFailed, done, g](const QString& error) {
        if (n >= kTries) {
            busy = false;
            done(false, error);
            return;
        }
        // tryFailed may call cancel, which deletes g; the QPointer then reads null and no further
        // try is scheduled.
        const QPointer<QObject> alive(g);
        if (tryFailed)
            tryFailed(n, error);
        if (!alive)
            return; // cancelled while the failure was being reported
        QTimer::singleShot(retryPauseMs, g, [this, n, url, filePath, tryFailed, done] {
            fileTry(n + 1, url, filePath, tryFailed, done);
        });
    };

    // A fresh file for each try: never an old installer's bytes or permissions.
    QFile::remove(filePath);
    file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString error = u"Cannot create the file "_s + filePath + u": "_s + file->errorString();
        discardFile();
        // A file that cannot be created counts as a failed try, reported through the event loop so
        // the callbacks run after this call returns.
        QTimer::singleShot(0, g, [next, error] { next(error); });
        return;
    }
    // Set on the fresh file before the transfer starts writing into it.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);

    TransferOptions o = options;
    o.maxBytes = limits.fileMaxBytes;
    o.deadlineMs = limits.fileDeadlineMs;
    o.minBytesPerSecond = limits.fileMinBytesPerSecond;
    o.rateGraceMs = limits.rateGraceMs;
    Transfer* t = newTransfer(o);
    connect(t, &Transfer::finished, g, [this, t, next, done](const TransferResult& r) {
        t->deleteLater();
        current = nullptr;
        QString error = r.error;
        bool ok = r.ok;
        if (file) {
            // A write that fails only on flush turns a received body into a failed try, so the
            // file is discarded.
            if (ok && !file->flush()) {
                ok = false;
                error = u"Cannot write the file: "_s + file->errorString();
            }
            if (ok) {
                file->close();
                file.reset();
            } else {
                discardFile(); // a failed or refused try leaves nothing of what it wrote
            }
        }
        // Emitted after the file is closed or removed, and before done or the next try runs.
        if (t->wasAccepted())
            Q_EMIT workEnd();
        if (ok) {
            busy = false;
            done(true, {});
            return;
        }
        next(error);
    });
    t->start(Method::Get, url, file.get());
}

} // namespace net
