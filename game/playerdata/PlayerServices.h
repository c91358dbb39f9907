// What the player data read of the cabinet and the network, each through its seam and with the
// answer of a cabinet that is not online when there is none: the network service's store name
// (""), place id (0xF000), area code (53) and logged-in state (false); whether the cabinet is
// fully online (the network status icon's online level: false); and the cabinet's card-region
// setting (0: cards carry no region bit).
#pragma once

#include <cstdint>

namespace player_services {

constexpr uint32_t kOfflinePlace = 0xF000;
constexpr int32_t kOfflineArea = 53;

const char* storeName();
uint32_t placeId();
int32_t areaCode();
bool isLoggedIn();
bool isFullyOnline();
bool isCardRegion();

}  // namespace player_services
