#include "platform/net/Transfer.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

using namespace Qt::StringLiterals;

namespace net {

namespace {
constexpr qint64 kReadBufferBytes = 1 << 20;
}

bool isHttpsUrl(const QUrl& url)
{
    return url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty();
}

Transfer::Transfer(QNetworkAccessManager& m, const TransferOptions& o, QObject* parent)
    : QObject(parent), manager(m), options(o)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &Transfer::onTimeout);
    limits.setInterval(250);
    connect(&limits, &QTimer::timeout, this, [this] { overLimits(); });
}

Transfer::~Transfer()
{
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void Transfer::start(Method method, const QUrl& url, QIODevice* target)
{
    sink = target;
    if (!isHttpsUrl(url)) {
        // Reported later, like every other outcome.
        const QString text = u"Only https:// addresses are accepted: "_s + url.toDisplayString();
        QTimer::singleShot(0, this, [this, text] { finish({false, 0, text, {}}); });
        return;
    }

    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.caCertificates.isEmpty()) {
        // Adding certificates stops the system's roots from loading on demand: add them too.
        static const QList<QSslCertificate> systemRoots = QSslConfiguration::systemCaCertificates();
        tls.addCaCertificates(systemRoots);
        tls.addCaCertificates(options.caCertificates);
    }
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    // The bytes on the wire are the bytes of the file: sizes and digests stay exact.
    request.setRawHeader("Accept-Encoding", "identity");

    reply = method == Method::Head ? manager.head(request) : manager.get(request);
    // What the server sends waits in a bounded buffer until it is read here.
    reply->setReadBufferSize(kReadBufferBytes);
    // SSL errors are never ignored: the reply then fails with its own error text.
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        connected = true;
        timer.start(options.readTimeoutMs);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &Transfer::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &Transfer::onFinished);
    timer.start(options.connectTimeoutMs);
    clock.start();
    if (options.deadlineMs > 0 || options.minBytesPerSecond > 0)
        limits.start();
}

bool Transfer::overLimits()
{
    if (done || !clock.isValid())
        return false;
    const qint64 elapsed = clock.elapsed();
    if (options.deadlineMs > 0 && elapsed >= options.deadlineMs) {
        abort(u"The transfer took longer than %1 s."_s.arg(options.deadlineMs / 1000.0));
        return true;
    }
    if (options.minBytesPerSecond > 0 && elapsed >= options.rateGraceMs &&
        received * 1000 < options.minBytesPerSecond * elapsed) {
        abort(u"The transfer is slower than %1 bytes per second."_s.arg(options.minBytesPerSecond));
        return true;
    }
    if (options.maxBytes > 0 && received > options.maxBytes) {
        abort(u"The answer is larger than %1 bytes."_s.arg(options.maxBytes));
        return true;
    }
    return false;
}

void Transfer::abort(const QString& reason)
{
    if (done)
        return;
    failure = reason;
    if (reply)
        reply->abort(); // emits finished
    else
        QTimer::singleShot(0, this, [this] { finish({false, 0, failure, {}}); });
}

void Transfer::onMetaData()
{
    if (connected)
        timer.start(options.readTimeoutMs);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (accepted || status < 200 || status > 299)
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 size = length.isValid() ? length.toLongLong() : -1;
    if (options.maxBytes > 0 && size > options.maxBytes) {
        // Refused before a byte of the body is taken (stopped once the reply has finished
        // announcing its head).
        failure = u"The answer is larger than %1 bytes."_s.arg(options.maxBytes);
        QMetaObject::invokeMethod(
            this, [this] { if (reply && !reply->isFinished()) reply->abort(); }, Qt::QueuedConnection);
        return;
    }
    accepted = true;
    Q_EMIT begun(size);
}

void Transfer::onReadyRead()
{
    if (connected)
        timer.start(options.readTimeoutMs);
    if (!accepted || !failure.isEmpty()) {
        reply->readAll(); // the body of a refused answer is not kept
        return;
    }
    if (overLimits())
        return;
    // Never more than the limit allows, whatever is waiting in the reply.
    const qint64 room = options.maxBytes > 0 ? options.maxBytes - received + 1 : -1;
    const QByteArray chunk = room > 0 ? reply->read(room) : reply->readAll();
    if (chunk.isEmpty())
        return;
    if (options.maxBytes > 0 && received + chunk.size() > options.maxBytes) {
        received += chunk.size(); // nothing of a body above the limit is kept
        overLimits();
        return;
    }
    if (sink) {
        if (sink->write(chunk) != chunk.size()) {
            failure = u"Cannot write the file: "_s + sink->errorString();
            if (!reply->isFinished())
                reply->abort(); // emits finished
            return;
        }
    } else {
        body += chunk;
    }
    received += chunk.size();
    if (overLimits())
        return;
    Q_EMIT progressed(received);
}

void Transfer::onTimeout()
{
    abort(connected ? u"Read timed out."_s : u"Connect timed out."_s);
}

void Transfer::onFinished()
{
    timer.stop();
    if (!reply)
        return;
    if (failure.isEmpty() && reply->bytesAvailable() > 0)
        onReadyRead();

    TransferResult r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (!failure.isEmpty()) {
        r.error = failure;
    } else if (r.status >= 200 && r.status <= 299 && reply->error() == QNetworkReply::NoError) {
        r.ok = true;
        r.body = body;
    } else if (r.status != 0) {
        // An answer that is not a success, a redirect included, fails like an HTTP error.
        r.error = u"HTTP/1.1 %1 %2"_s.arg(r.status).arg(reason).trimmed();
    } else {
        r.error = reply->errorString();
    }
    reply->disconnect(this);
    reply->deleteLater();
    reply = nullptr;
    finish(r);
}

void Transfer::finish(TransferResult result)
{
    if (done)
        return;
    done = true;
    timer.stop();
    limits.stop();
    Q_EMIT finished(result);
}

} // namespace net
