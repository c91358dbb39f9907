#include "game/util/DelayCallbackManager.h"

#include <cstring>

#include "game/app/Timer.h"

cDelayCallbackManager::cDelayCallbackManager() {
  for (Slot& slot : aSlot) freeSlot(slot);
}

void cDelayCallbackManager::freeSlot(Slot& slot) {
  slot.type = DELAY_CALLBACK_TYPE_NONE;
  slot.name[0] = '\0';
  slot.callback = nullptr;
  slot.user = nullptr;
  slot.due = 0;
  slot.bFresh = false;
}

bool cDelayCallbackManager::requestCallback(const char* name, int32_t delay, Callback callback, void* user,
                                            DELAY_CALLBACK_TYPE type) {
  if (slUsed >= kSlotCount || type == DELAY_CALLBACK_TYPE_NONE || callback == nullptr) return false;
  for (Slot& slot : aSlot) {
    if (slot.type != DELAY_CALLBACK_TYPE_NONE) continue;
    slot.type = type;
    std::memset(slot.name, 0, sizeof slot.name);
    if (name != nullptr) std::strncpy(slot.name, name, kNameSize - 1);
    slot.callback = callback;
    slot.user = user;
    slot.bFresh = bUpdating;
    // Game time wraps with the wall clock: the sum is taken modulo 2^32.
    slot.due = static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) + static_cast<uint32_t>(delay));
    ++slUsed;
    return true;
  }
  return false;
}

void cDelayCallbackManager::update() {
  if (slUsed == 0) return;
  const int32_t now = cTimer::getGameTime();
  int32_t toVisit = slUsed;
  bUpdating = true;
  for (Slot& slot : aSlot) {
    if (toVisit == 0) break;
    // Even with a negative delay, a request made by a callback waits for the next update; it
    // is not one of the slots counted at the start, so it does not end the visit early.
    if (slot.type == DELAY_CALLBACK_TYPE_NONE || slot.bFresh) continue;
    --toVisit;
    // Due when due < now, compared by the sign of the difference (game time may wrap).
    if (static_cast<int32_t>(static_cast<uint32_t>(slot.due) - static_cast<uint32_t>(now)) >= 0) continue;
    // The slot is freed before the call, so a callback may cancel its own name or request
    // again without the count going wrong.
    const Slot fired = slot;
    freeSlot(slot);
    --slUsed;
    fired.callback(fired.user, fired.type, fired.name);
  }
  bUpdating = false;
  for (Slot& slot : aSlot) slot.bFresh = false;
}

void cDelayCallbackManager::cancelCallback(const char* name) {
  if (name == nullptr) return;
  for (Slot& slot : aSlot) {
    if (slot.type == DELAY_CALLBACK_TYPE_NONE || std::strncmp(slot.name, name, kNameSize) != 0) continue;
    freeSlot(slot);
    --slUsed;
  }
}

void cDelayCallbackManager::cancelCallback(DELAY_CALLBACK_TYPE type) {
  if (type == DELAY_CALLBACK_TYPE_NONE) return;
  for (Slot& slot : aSlot) {
    if (slot.type != type) continue;
    freeSlot(slot);
    --slUsed;
  }
}

void cDelayCallbackManager::cancelCallbackAll() {
  for (Slot& slot : aSlot) freeSlot(slot);
  slUsed = 0;
}
