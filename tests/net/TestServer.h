#pragma once
// A small HTTPS server on 127.0.0.1 for the update client's tests: fixed answers per path,
// a count of the requests it saw, and certificates made for the run by the openssl tool.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// A test certificate authority and server certificates signed by it (or not).
class TestCertificates
{
public:
    // Empty error() when the files were made.
    TestCertificates();
    QString error() const { return failure; }
    QString caFile() const { return dir.filePath(QStringLiteral("ca.pem")); }

    struct Identity
    {
        QSslCertificate certificate;
        QSslKey key;
    };
    Identity trusted;   // signed by the test CA, for IP 127.0.0.1
    Identity untrusted; // self-signed, for IP 127.0.0.1
    Identity wrongHost; // signed by the test CA, for another host name

private:
    bool run(const QStringList& args);
    Identity load(const QString& name);

    QTemporaryDir dir;
    QString failure;
};

struct Answer
{
    // Respond: the body, then the connection closes. Silent: never answers. Endless: after
    // the head, `body` again and again for as long as the client reads. Drip: after the head,
    // one byte of `body` every `dripMs`. Held: answers as Respond once the test releases it.
    enum class Kind { Respond, Silent, Endless, Drip, Held };
    Kind kind = Kind::Respond;
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int headStatus = 0; // status answered to HEAD when not 0, else `status`
    qint64 announcedLength = -1; // Content-Length sent instead of the body's size (-2: none)
    int dripMs = 1000;
};

class TestServer : public QObject
{
    Q_OBJECT
public:
    explicit TestServer(const TestCertificates::Identity& identity, QObject* parent = nullptr);
    bool listen();
    QUrl url(const QString& path) const;
    void setAnswer(const QByteArray& path, const Answer& answer) { answers[path] = answer; }
    int hits(const QByteArray& method, const QByteArray& path) const
    {
        return counts.value(method + ' ' + path);
    }
    int totalHits() const;
    // The User-Agent header of the last request with this method.
    QByteArray userAgent(const QByteArray& method) const { return agents.value(method); }
    // Bytes of body written so far to clients, all requests together.
    qint64 bodyBytesSent() const { return sent; }
    // Connections that neither side has closed yet.
    int openConnections() const { return open; }
    // Sends the held answers (Answer::Kind::Held) to the clients still connected.
    void releaseHeld();

private:
    void serve(QSslSocket* socket);
    void respond(QSslSocket* socket, const QByteArray& method, const Answer& a);

    QSslServer server;
    QHash<QByteArray, Answer> answers;
    QHash<QByteArray, int> counts;
    QHash<QByteArray, QByteArray> agents;
    qint64 sent = 0;
    int open = 0;
    struct HeldAnswer
    {
        QPointer<QSslSocket> socket;
        QByteArray method;
        Answer answer;
    };
    QList<HeldAnswer> held;
};

// A TCP server that accepts connections and never speaks: a TLS handshake that never ends.
class MuteServer : public QObject
{
public:
    bool listen();
    QUrl url(const QString& path) const;

private:
    QTcpServer server;
    QList<QTcpSocket*> held;
};

Q_DECLARE_METATYPE(Answer)
