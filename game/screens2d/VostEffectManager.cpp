/*
 * Hands out slot numbers for effects and finds effects by them. Adding pairs an effect's pointer
 * with a number in both directions; deleting clears the table's side and does not touch the effect
 * object. Destroying the manager deletes the table, not the effects in it.
 */
#include "game/screens2d/VostEffectManager.h"

#include "game/screens2d/VostEffect.h"

cVostEffectManager* cVostEffectManager::_mySelf = nullptr;

void cVostEffectManager::create() {
  if (_mySelf == nullptr) _mySelf = new cVostEffectManager;
}

void cVostEffectManager::destroy() {
  delete _mySelf;
  // Lets a later create() build a fresh table.
  _mySelf = nullptr;
}

cVostEffectManager::cVostEffectManager() {
  for (int32_t i = 0; i < kSlots; ++i) _freeList.push_back(i);
}

int32_t cVostEffectManager::addEffect(cVostEffect* effect) {
  if (effect == nullptr || _freeList.empty()) return -1;
  const int32_t handle = _freeList.front();
  _freeList.pop_front();
  _apEffect[handle] = effect;
  effect->slHandle = handle;
  ++_slUsed;
  return handle;
}

void cVostEffectManager::deleteEffect(int32_t handle) {
  if (handle < 0 || handle >= kSlots || _apEffect[handle] == nullptr) return;
  _apEffect[handle] = nullptr;
  _freeList.push_back(handle);
  --_slUsed;
}

cVostEffect* cVostEffectManager::getEffect(int32_t handle) const {
  return handle >= 0 && handle < kSlots ? _apEffect[handle] : nullptr;
}
