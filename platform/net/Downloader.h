#pragma once
// The update client's downloader: reads the version file as text and streams the installer
// into a file, three tries two seconds apart, reporting the progress of every transfer.
#include "platform/net/Transfer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class QFile;

namespace net {

class Downloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTries = 3;
    static constexpr int kRetryPauseMs = 2000;
    static inline const QByteArray kUserAgent =
        QByteArrayLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36");

    // Options with the downloader's own time-outs and user agent; no redirect followed.
    static TransferOptions defaultOptions();

    // What a server may send: a version file is small; an installer is bounded in size, in
    // time per try and in its slowest average rate.
    struct Limits
    {
        qint64 textMaxBytes = 64 * 1024;
        int textDeadlineMs = 0; // all tries of a text together; none: the read time-out applies
        qint64 fileMaxBytes = qint64(1) << 30;
        int fileDeadlineMs = 30 * 60 * 1000;
        qint64 fileMinBytesPerSecond = 1024;
        int rateGraceMs = 60 * 1000;
    };
    void setLimits(const Limits& l) { limits = l; }

    explicit Downloader(TransferOptions options = defaultOptions(), int retryPauseMs = kRetryPauseMs,
                        QObject* parent = nullptr);
    ~Downloader() override;

    using TextDone = std::function<void(bool ok, const QString& text, const QString& error)>;
    using TryFailed = std::function<void(int tryNumber, const QString& error)>;
    using FileDone = std::function<void(bool ok, const QString& error)>;

    // GETs `url` and decodes it as UTF-8; the error of the last try goes to `done`.
    void getText(const QUrl& url, TextDone done);
    // GETs `url` into `filePath`, recreated for each try. A try that fails or is refused
    // (status, size, rate, deadline, write error) removes the file it wrote, as does a cancel:
    // the file exists only when `done` reports success. `tryFailed` runs after each failed
    // try but the last, before the pause.
    void downloadFile(const QUrl& url, const QString& filePath, TryFailed tryFailed, FileDone done);
    // Stops the transfer or pause in progress (a file being written is removed); no callback
    // runs afterwards.
    void cancel();
    bool isBusy() const { return busy; }

Q_SIGNALS:
    void workBegin(qint64 size);
    void work(qint64 received);
    void workEnd();

private:
    void textTry(int n, const QUrl& url, TextDone done);
    void fileTry(int n, const QUrl& url, const QString& filePath, TryFailed tryFailed, FileDone done);
    Transfer* newTransfer(const TransferOptions& o);
    // Closes and removes the file of the try in progress.
    void discardFile();

    QNetworkAccessManager manager;
    TransferOptions options;
    Limits limits;
    int retryPauseMs;
    QPointer<Transfer> current;
    QElapsedTimer textClock;
    std::unique_ptr<QFile> file;
    QObject* guard = nullptr; // parent of pending pauses; replaced on cancel
    bool busy = false;
};

} // namespace net
