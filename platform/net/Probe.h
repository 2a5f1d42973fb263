#pragma once
// The reachability probe of the update address: HEAD requests over the same TLS rules as
// the downloader, redirects followed.
#include "platform/net/Transfer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <functional>

namespace net {

class Probe : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPauseMs = 1000;
    static inline const QByteArray kUserAgent =
        QByteArrayLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64)");

    static TransferOptions defaultOptions();

    Probe(std::function<bool()> isInternetConnected, TransferOptions options = defaultOptions(),
          int pauseMs = kPauseMs, QObject* parent = nullptr);

    // Reachable when the system reports a connection and one of up to `tries` HEAD requests,
    // `pauseMs` apart, answers with a status from 200 to 399. False when every probe fails.
    void isUrlReachableWithRetry(const QUrl& url, int tries, std::function<void(bool)> done);

private:
    void probe(int n, int tries, const QUrl& url, std::function<void(bool)> done);

    std::function<bool()> online;
    QNetworkAccessManager manager;
    TransferOptions options;
    int pauseMs;
};

} // namespace net
