/*
 * Gives the race screens null-tolerant access to the game's state, plus time encoding and effect
 * handling. The getters build on one another, from session to race to actor or course, and look
 * the objects up again on each call, so nothing is cached here. A missing link yields null, 0 or
 * false.
 */
#include "game/race_screens/RaceScreensUtil.h"

#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/OnlineService.h"
#include "game/screens2d/VostEffect.h"

namespace racescreens {

cGameSession* session() { return cGameSession::_pInstance; }

cRace* race() {
  cGameSession* s = session();
  return s != nullptr ? s->pRace : nullptr;
}

cActor* playerActor() {
  cRace* r = race();
  return r != nullptr ? r->getLocalActor() : nullptr;
}

uint32_t raceFlags() {
  cGameSession* s = session();
  return s != nullptr ? s->getModeFlags() : 0u;
}

// Flags 0x08 give 2 and match; 0x0C gives 3 and does not.
bool isEventRace() { return ((raceFlags() >> 2) & 3u) == 2u; }

// flags is written only on success, so the caller's value survives a false return.
bool currentEventFlags(uint16_t& flags) {
  cEventManager* events = cEventManager::getInstance();
  if (events == nullptr) return false;
  const cEventInfo* info = events->getCurrentEventInfo();
  if (info == nullptr || !info->hasEvent()) return false;
  flags = info->usFlags;
  return true;
}

uint32_t courseWord() {
  cRace* r = race();
  return r != nullptr && r->pCourse != nullptr ? r->getCourseKey() : 0u;
}

int32_t now() { return cTimer::getGameTime(); }

bool onlineUsable() {
  const iNetworkStatus* status = iNetworkStatus::get();
  return status != nullptr && status->isEthernetLinkUp() && status->isStoreNetworkLinked() &&
         status->isDBServerAlive() && !status->isNetworkErrorPending() && status->isOstravAuthorized();
}

// 83456 ms is 1 min 23 s 456 ms and gives 123456. The magnitude is taken in unsigned arithmetic
// because negating INT32_MIN as a signed value would overflow.
int32_t encodeTime(int32_t ms) {
  const bool negative = ms < 0;
  const uint32_t m = negative ? 0u - static_cast<uint32_t>(ms) : static_cast<uint32_t>(ms);
  const uint32_t minutes = m / 60000u;
  const uint32_t encoded = (minutes > 99u ? 99u : minutes) * 100000u + ((m / 1000u) % 60u) * 1000u + m % 1000u;
  return negative ? -static_cast<int32_t>(encoded) : static_cast<int32_t>(encoded);
}

void endEffect(cVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

void show(cVostEffect* e) {
  if (e == nullptr) return;
  e->bVisible = true;
  e->bUpdating = true;
}

void hide(cVostEffect* e) {
  if (e == nullptr) return;
  e->bVisible = false;
  e->bUpdating = false;
}

}  // namespace racescreens
