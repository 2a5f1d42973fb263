#pragma once
// One HTTPS request with the update client's rules: https only, TLS 1.2 or later with
// certificate and host-name checks, connect and read time-outs, and (unless asked) no
// redirect followed.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace net {

struct TransferOptions
{
    int connectTimeoutMs = 15000;
    int readTimeoutMs = 30000;
    // Limits of one transfer, whatever the server sends (0 or below: none):
    qint64 maxBytes = 0;        // an announced or received body above it is refused
    int deadlineMs = 0;         // the whole transfer, from its start
    qint64 minBytesPerSecond = 0; // average rate required once `rateGraceMs` have passed
    int rateGraceMs = 60000;
    QByteArray userAgent;
    bool followRedirects = false;
    // Trusted besides the system's certificate authorities (tests trust their own).
    QList<QSslCertificate> caCertificates;
};

struct TransferResult
{
    bool ok = false;
    int status = 0;  // HTTP status code, 0 when no answer arrived
    QString error;   // readable text when !ok
    QByteArray body; // the answer's body when no sink was given
};

enum class Method { Get, Head };

class Transfer : public QObject
{
    Q_OBJECT
public:
    Transfer(QNetworkAccessManager& manager, const TransferOptions& options, QObject* parent = nullptr);
    ~Transfer() override;

    // Starts the request; the body goes to `sink` when given (it must stay open until
    // finished), otherwise into the result. finished() is always emitted later, never
    // from inside start().
    void start(Method method, const QUrl& url, QIODevice* sink = nullptr);
    // Stops the request; finished() reports `reason` as the error.
    void abort(const QString& reason);
    // True once a success answer arrived (begun() was emitted).
    bool wasAccepted() const { return accepted; }

Q_SIGNALS:
    void begun(qint64 size); // answer accepted; size announced by the server, -1 when not
    void progressed(qint64 received);
    void finished(const net::TransferResult& result);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onTimeout();
    // Aborts and returns true when the transfer passed one of its limits.
    bool overLimits();
    void finish(TransferResult result);

    QNetworkAccessManager& manager;
    TransferOptions options;
    QPointer<QNetworkReply> reply;
    QIODevice* sink = nullptr;
    QTimer timer;
    QTimer limits; // deadline and rate, checked also when nothing arrives
    QElapsedTimer clock;
    bool connected = false;
    bool accepted = false;
    bool done = false;
    qint64 received = 0;
    QByteArray body;
    QString failure; // set when we stop the request ourselves
};

// The https rule shared by every request of the update client.
bool isHttpsUrl(const QUrl& url);

} // namespace net

Q_DECLARE_METATYPE(net::TransferResult)
