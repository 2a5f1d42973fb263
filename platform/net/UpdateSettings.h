#pragma once
// The update client's settings in settings.ini, section [Update]:
//   Url    the https address of Version.ini; empty means there is no update server
//   CaFile a PEM file of extra trusted certificate authorities (set only by tests)
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace net {

struct UpdateSettings
{
    QString url;
    QString caFile;
};

UpdateSettings readUpdateSettings(const QString& iniPath);

// The certificates of the CA file; empty when there is no file or it holds none.
QList<QSslCertificate> loadCaCertificates(const QString& caFile);

} // namespace net
