#include "platform/sys/Network.h"

#include <QNetworkInformation>
#include <QtGlobal>

namespace sys {

namespace {
std::optional<bool> forced;
}

void setInternetOverride(std::optional<bool> connected)
{
    forced = connected;
}

bool isInternetConnected()
{
    if (forced)
        return *forced;
    const QByteArray env = qgetenv("QASREL_INTERNET");
    if (env == "1")
        return true;
    if (env == "0")
        return false;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return false;
    return info->reachability() == QNetworkInformation::Reachability::Online;
}

} // namespace sys
