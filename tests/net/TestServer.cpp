#include "TestServer.h"

#include <QTimer>

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

TestCertificates::TestCertificates()
{
    // Without a folder nothing is made and `failure` says so.
    if (!dir.isValid()) {
        failure = u"no temporary folder"_s;
        return;
    }
    auto key = [&](const QString& name) {
        // Each key is a P-256 EC key; file names are relative because run works in the folder.
        return run({u"ecparam"_s, u"-name"_s, u"prime256v1"_s, u"-genkey"_s, u"-noout"_s, u"-out"_s,
                    name + u".key"_s});
    };
    auto extFile = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        // True only when the whole text was written.
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    auto signedBy = [&](const QString& name, const QString& subject, const QString& ext) {
        // A key, a request with that subject, then a certificate signed by ca.pem with the
        // extension file; -CAcreateserial makes the serial file at the first signing.
        return key(name) &&
               run({u"req"_s, u"-new"_s, u"-key"_s, name + u".key"_s, u"-subj"_s, subject, u"-out"_s,
                    name + u".csr"_s}) &&
               run({u"x509"_s, u"-req"_s, u"-in"_s, name + u".csr"_s, u"-CA"_s, u"ca.pem"_s, u"-CAkey"_s,
                    u"ca.key"_s, u"-CAcreateserial"_s, u"-days"_s, u"2"_s, u"-extfile"_s, ext, u"-out"_s,
                    name + u".pem"_s});
    };
    // The && chain stops at the first step that fails; every certificate is valid for two days.
    const bool ok =
        key(u"ca"_s) &&
        run({u"req"_s, u"-x509"_s, u"-new"_s, u"-key"_s, u"ca.key"_s, u"-subj"_s, u"/CN=Qasrel test CA"_s,
             u"-days"_s, u"2"_s, u"-addext"_s, u"basicConstraints=critical,CA:TRUE"_s, u"-addext"_s,
             u"keyUsage=critical,keyCertSign,cRLSign"_s, u"-out"_s, u"ca.pem"_s}) &&
        extFile(u"ip.ext"_s, "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n") &&
        extFile(u"host.ext"_s, "subjectAltName=DNS:update.invalid\nextendedKeyUsage=serverAuth\n") &&
        signedBy(u"server"_s, u"/CN=127.0.0.1"_s, u"ip.ext"_s) &&
        signedBy(u"other"_s, u"/CN=update.invalid"_s, u"host.ext"_s) && key(u"rogue"_s) &&
        run({u"req"_s, u"-x509"_s, u"-new"_s, u"-key"_s, u"rogue.key"_s, u"-subj"_s, u"/CN=127.0.0.1"_s,
             u"-days"_s, u"2"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s, u"-out"_s, u"rogue.pem"_s});
    // Nothing is loaded after a failed step.
    if (!ok)
        return;
    trusted = load(u"server"_s);
    untrusted = load(u"rogue"_s);
    wrongHost = load(u"other"_s);
    if (trusted.certificate.isNull() || trusted.key.isNull() || untrusted.key.isNull() ||
        wrongHost.key.isNull())
        failure = u"cannot read the made certificates"_s;
}

bool TestCertificates::run(const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(u"openssl"_s, args);
    // A timeout, a crash or a nonzero exit puts the command and openssl's error output in
    // `failure`.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        failure =
            u"openssl "_s + args.join(u' ') + u": "_s + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

TestCertificates::Identity TestCertificates::load(const QString& name)
{
    Identity id;
    QFile c(dir.filePath(name + u".pem"_s));
    QFile k(dir.filePath(name + u".key"_s));
    // A file that cannot be opened leaves that part null, which the constructor checks.
    if (c.open(QIODevice::ReadOnly))
        id.certificate = QSslCertificate(&c, QSsl::Pem);
    if (k.open(QIODevice::ReadOnly))
        id.key = QSslKey(&k, QSsl::Ec, QSsl::Pem);
    return id;
}

TestServer::TestServer(const TestCertificates::Identity& identity, QObject* parent) : QObject(parent)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // The server asks the client for no certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(tls);
    server.setHandshakeTimeout(5000);
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (server.hasPendingConnections())
            serve(static_cast<QSslSocket*>(server.nextPendingConnection()));
    });
}

bool TestServer::listen()
{
    // Port 0 lets the system pick a free port, which url reads back.
    return server.listen(QHostAddress::LocalHost, 0);
}

QUrl TestServer::url(const QString& path) const
{
    return QUrl(u"https://127.0.0.1:%1%2"_s.arg(server.serverPort()).arg(path));
}

int TestServer::totalHits() const
{
    int n = 0;
    for (int c : counts)
        n += c;
    return n;
}

void TestServer::releaseHeld()
{
    // The list is taken and `held` left empty; sockets that are gone or no longer connected are
    // skipped.
    for (const HeldAnswer& h : std::exchange(held, {}))
        if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState)
            respond(h.socket, h.method, h.answer);
}

void TestServer::respond(QSslSocket* socket, const QByteArray& method, const Answer& a)
{
    const bool head = method == "HEAD";
    // A HEAD request uses headStatus when it is nonzero.
    const int status = head && a.headStatus ? a.headStatus : a.status;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + a.reason + "\r\n";
    // -1 announces the body's real size; any value below -1 sends no Content-Length; other values
    // announce that length whatever the body is.
    const qint64 length = a.announcedLength == -1 ? a.body.size() : a.announcedLength;
    if (length >= 0)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : a.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    // Every HEAD, and every Respond or Held answer, is written whole and the connection closed
    // once it is sent.
    if (head || a.kind == Answer::Kind::Respond || a.kind == Answer::Kind::Held) {
        if (!head) {
            out += a.body;
            sent += a.body.size();
        }
        socket->write(out);
        socket->disconnectFromHost();
        return;
    }
    // For the other kinds only the head goes now; the body follows as the client reads.
    socket->write(out);
    if (a.kind == Answer::Kind::Endless) {
        // Keeps a little ahead of the client: a new piece each time the last was written.
        const QByteArray piece = a.body.isEmpty() ? QByteArray(16 * 1024, 'x') : a.body;
        auto more = [this, socket, piece] {
            // Keeps up to four pieces waiting, 64 KiB with the default 16 KiB piece, topped up
            // each time encrypted bytes leave.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * piece.size()) {
                socket->write(piece);
                sent += piece.size();
            }
        };
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
        more();
        return;
    }
    // The timer belongs to the socket and goes with it; the default body is 1 MiB of 'x'.
    auto* drip = new QTimer(socket);
    auto at = std::make_shared<qsizetype>(0);
    const QByteArray body = a.body.isEmpty() ? QByteArray(1 << 20, 'x') : a.body;
    connect(drip, &QTimer::timeout, socket, [this, socket, body, at] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        // The body is sent cyclically: for "abc" the bytes are a, b, c, a, ... until the socket
        // disconnects.
        socket->write(body.mid(*at % body.size(), 1));
        ++*at;
        ++sent;
    });
    drip->start(a.dripMs);
}

void TestServer::serve(QSslSocket* socket)
{
    // `open` counts connections until each disconnects.
    socket->setParent(this);
    ++open;
    connect(socket, &QSslSocket::disconnected, this, [this] { --open; });
    // Bytes gather across readyRead calls until a blank line ends the head; a request body is not
    // read.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Lines are split at '\n' and keep their '\r', which trimmed() removes from the request
        // line and the agent.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> line = lines.value(0).trimmed().split(' ');
        for (const QByteArray& header : lines)
            if (header.toLower().startsWith("user-agent:"))
                agents[line.value(0)] = header.mid(11).trimmed();
        buffer->clear();
        const QByteArray method = line.value(0);
        const QByteArray path = line.value(1);
        ++counts[method + ' ' + path];
        // A path with no answer gets 404 "Not Found" with body "missing".
        const Answer a =
            answers.value(path, Answer{Answer::Kind::Respond, 404, "Not Found", "missing", {}, 0});
        if (a.kind == Answer::Kind::Silent)
            return; // keeps the connection open and never answers
        if (a.kind == Answer::Kind::Held) {
            held.append({socket, method, a});
            return;
        }
        respond(socket, method, a);
    });
}

bool MuteServer::listen()
{
    // Accepted connections are only kept: nothing is read from or written to them.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (server.hasPendingConnections())
            held.append(server.nextPendingConnection());
    });
    return server.listen(QHostAddress::LocalHost, 0);
}

QUrl MuteServer::url(const QString& path) const
{
    // Built as in TestServer::url, on this server's own port.
    return QUrl(u"https://127.0.0.1:%1%2"_s.arg(server.serverPort()).arg(path));
}
