/*
 * Tests whether an address answers by sending HEAD transfers one after another over the probe's
 * own network manager. Each failed attempt schedules the next one pauseMs later. Each transfer is
 * a child of the probe and is deleted after its answer.
 */
#include "platform/net/Probe.h"

#include <QTimer>

namespace net {

TransferOptions Probe::defaultOptions()
{
    TransferOptions o;
    o.connectTimeoutMs = 10000;
    o.readTimeoutMs = 15000;
    o.userAgent = kUserAgent;
    o.followRedirects = true;
    return o;
}

Probe::Probe(std::function<bool()> isInternetConnected, TransferOptions o, int pause, QObject* parent)
    : QObject(parent), online(std::move(isInternetConnected)), options(std::move(o)), pauseMs(pause)
{
}

void Probe::isUrlReachableWithRetry(const QUrl& url, int tries, std::function<void(bool)> done)
{
    // Even a refusal without any request is reported from the event loop, so callers always get
    // the answer later.
    if ((online && !online()) || tries < 1) {
        QTimer::singleShot(0, this, [done] { done(false); });
        return;
    }
    probe(1, tries, url, std::move(done));
}

void Probe::probe(int n, int tries, const QUrl& url, std::function<void(bool)> done)
{
    auto* t = new Transfer(manager, options, this);
    connect(t, &Transfer::finished, this, [this, t, n, tries, url, done](const TransferResult& r) {
        t->deleteLater();
        // Redirects are followed, so the status is the final answer's.
        if (r.status >= 200 && r.status <= 399) {
            done(true);
            return;
        }
        // Example with tries 2: the first failure schedules n 2, and the second failure meets n >=
        // tries and reports false.
        if (n >= tries) {
            done(false);
            return;
        }
        QTimer::singleShot(pauseMs, this, [this, n, tries, url, done] { probe(n + 1, tries, url, done); });
    });
    t->start(Method::Head, url);
}

} // namespace net
