#include "platform/net/UpdateSettings.h"

#include "platform/sys/Files.h"
#include "platform/sys/Settings.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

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

QList<QSslCertificate> loadCaCertificates(const QString& caFile, const QString& folder, QString* refusal)
{
    if (caFile.isEmpty())
        return {};
    const QString path = QDir(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath(caFile);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {}; // no file: nothing more trusted
    try {
        // A file of certificate authorities is a few kilobytes.
        return QSslCertificate::fromData(sys::readFile(path, 1024 * 1024), QSsl::Pem);
    } catch (const text::Error& e) {
        if (refusal)
            *refusal = u"لا يتحقق البرنامج من التحديثات: لم يقرأ ملف الشهادات %1 المذكور في settings.ini ([Update] CaFile).\n"_s
                           .arg(QDir::toNativeSeparators(path))
                       + e.message();
        return {};
    }
}

} // namespace net
