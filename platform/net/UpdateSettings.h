#pragma once
// The update client's settings in settings.ini, section [Update]:
//   Url    the https address of Version.ini; empty means there is no update server
//   CaFile a PEM file of extra trusted certificate authorities (set only by tests), by its
//          path or by its name in the program folder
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

// The certificates of the CA file; empty when there is no file or it holds none. A relative
// name is taken in `folder` (the program folder). The file is read as every file from outside
// (sys::readFile: a regular file of a certificate file's size, never waited on); when it is
// refused, `refusal` names the file and the cause, and no certificate comes of it.
QList<QSslCertificate> loadCaCertificates(const QString& caFile, const QString& folder = {},
                                          QString* refusal = nullptr);

} // namespace net
