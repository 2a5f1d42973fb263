#include "platform/net/UpdateSettings.h"

#include "platform/sys/Settings.h"
#include "platform/text/Error.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace net {

UpdateSettings readUpdateSettings(const QString& iniPath)
{
    // Without readable settings there is no update server: the update button says so.
    sys::IniText ini;
    try {
        ini = sys::readIni(iniPath);
    } catch (const text::Error&) {
    }
    return {ini.value(u"Update"_s, u"Url"_s).value_or(QString()), ini.value(u"Update"_s, u"CaFile"_s).value_or(QString())};
}

QList<QSslCertificate> loadCaCertificates(const QString& caFile)
{
    if (caFile.isEmpty() || !QFile::exists(caFile))
        return {};
    return QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
}

} // namespace net
