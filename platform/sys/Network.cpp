#include "platform/sys/Network.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace sys {

namespace {
std::optional<bool> forced;

// Without a reachability backend (no network manager on the machine) the system still knows
// whether an interface other than loopback is up with a routable address; no server is contacted.
bool hasActiveInterface()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = nic.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            const QHostAddress ip = entry.ip();
            if (!ip.isLoopback() && !ip.isLinkLocal())
                return true;
        }
    }
    return false;
}
} // namespace

void setInternetOverride(std::optional<bool> connected)
{
    forced = connected;
}

bool isInternetConnected()
{
    if (forced)
        return *forced;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability) ||
        info->reachability() == QNetworkInformation::Reachability::Unknown)
        return hasActiveInterface();
    return info->reachability() == QNetworkInformation::Reachability::Online;
}

} // namespace sys
