#pragma once
// Whether the system reports an internet connection (no server is contacted).
#include <optional>

namespace sys {

// The system's answer (QNetworkInformation's reachability); false when the platform offers
// no such information. setInternetOverride() forces the answer: a seam for tests, which the
// program never sets; nothing in the environment changes the answer.
bool isInternetConnected();
void setInternetOverride(std::optional<bool> connected);

} // namespace sys
