// The player data's view of the network service, the network status and the cabinet.
#include "game/playerdata/PlayerServices.h"

#include "game/app/seam/OnlineService.h"
#include "game/util/System.h"

namespace player_services {

// Answers questions about the network and cabinet by looking up the service's instance on each
// call, with nothing cached. A missing instance gives a fixed offline answer, so callers need no
// null check of their own; storeName also turns a null name into an empty string.
const char* storeName() {
  const iOnlineValues* values = iOnlineValues::get();
  const char* name = values != nullptr ? values->getStoreName() : nullptr;
  return name != nullptr ? name : "";
}

uint32_t placeId() {
  const iOnlineValues* values = iOnlineValues::get();
  return values != nullptr ? values->getPlaceId() : kOfflinePlace;
}

int32_t areaCode() {
  const iOnlineValues* values = iOnlineValues::get();
  return values != nullptr ? values->getRegionNumber() : kOfflineArea;
}

bool isLoggedIn() {
  const iOnlineValues* values = iOnlineValues::get();
  return values != nullptr && values->isLoggedIn();
}

bool isFullyOnline() {
  const iNetworkStatus* status = iNetworkStatus::get();
  return status != nullptr && status->isFullyOnline();
}

bool isCardRegion() {
  const cSystem* system = cSystem::_pInstance;
  // Any nonzero setting counts as a card region.
  return system != nullptr && system->slCardRegion != 0;
}

}  // namespace player_services
