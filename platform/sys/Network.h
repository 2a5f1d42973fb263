#pragma once
// Whether the system reports an internet connection (no server is contacted).
#include <optional>

namespace sys {

// The system's answer (QNetworkInformation's reachability); false when the platform offers
// no such information. The environment variable QASREL_INTERNET ("1"/"0") or
// setInternetOverride() forces the answer (tests).
bool isInternetConnected();
void setInternetOverride(std::optional<bool> connected);

} // namespace sys
