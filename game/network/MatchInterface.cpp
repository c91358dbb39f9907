/*
 * Supplies what the match interfaces share: do-nothing packet hooks, the seconds clock behind the
 * matching wait time, and the way to both players' data in the game session.
 */
#include "game/network/MatchInterface.h"

#include <atomic>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/playerdata/Player.h"

#include "game/util/System.h"

namespace {
// Atomic because the matching job may read it while another thread swaps it.
std::atomic<cMatchInterface::SecondsFunction> g_seconds{nullptr};
}  // namespace

cMatchInterface::cMatchInterface() = default;
cMatchInterface::~cMatchInterface() = default;

int32_t cMatchInterface::encodePacket(void*) { return 0; }
void cMatchInterface::decodePacket(void*, long) {}
void cMatchInterface::abort() {}

cMatchInterface::SecondsFunction cMatchInterface::setSecondsFunction(SecondsFunction function) {
  // The former function is returned, so a caller can put it back.
  return g_seconds.exchange(function);
}

uint32_t cMatchInterface::systemSeconds() {
  const SecondsFunction f = g_seconds.load();
  return f != nullptr ? f() : cSystem::getSystemTimeNow();
}

void cMatchInterface::calcMatchingWaitTime() {
  if (slMatchingStartTime < 0) {
    slMatchingWaitTime = -1;
    return;
  }
  // A start of 100 and a clock of 130 give 30.
  slMatchingWaitTime = static_cast<int32_t>(systemSeconds() - static_cast<uint32_t>(slMatchingStartTime));
}

cPlayerData* cMatchInterface::ownPlayerData() {
  cGameSession* s = cGameSession::getInstance();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cPlayerData* cMatchInterface::opponentPlayerData() {
  cGameSession* s = cGameSession::getInstance();
  // An opponent that is not a cPlayer gives null here.
  auto* p = s != nullptr ? dynamic_cast<cPlayer*>(s->pOpponent) : nullptr;
  return p != nullptr ? &p->playerData : nullptr;
}

void cMatchInterface::copyField(char* out, const char* in, size_t room) {
  std::memset(out, 0, room);
  size_t n = 0;
  while (n < room && in[n] != '\0') ++n;
  std::memcpy(out, in, n);
}
