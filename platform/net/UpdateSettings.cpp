#include "platform/net/UpdateSettings.h"

#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace net {

UpdateSettings readUpdateSettings(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    return {ini.value(u"Update/Url"_s).toString(), ini.value(u"Update/CaFile"_s).toString()};
}

QList<QSslCertificate> loadCaCertificates(const QString& caFile)
{
    if (caFile.isEmpty() || !QFile::exists(caFile))
        return {};
    return QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
}

} // namespace net
