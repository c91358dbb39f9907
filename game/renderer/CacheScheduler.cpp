// The slot array shared by the car caches: lookup, the choice of the entry that loads this
// frame and the choice of the entry to evict.
#include "game/renderer/CacheScheduler.h"

#include "engine/system/System.h"

void cCacheScheduler::initialize(uint32_t n) {
  destroy();
  // make_unique leaves each entry null, and null is what marks a slot as free.
  ppSlots = std::make_unique<std::unique_ptr<sSlot>[]>(n);
  ulSlotNumber = n;
}

void cCacheScheduler::destroy() {
  for (uint32_t i = 0; i < ulSlotNumber; ++i) {
    if (ppSlots[i] == nullptr) continue;
    // pUserObject is a raw pointer that the slot does not free, so it goes through
    // deleteUserObject first. References are not looked at here: entries still in use go too.
    deleteUserObject(ppSlots[i]->pUserObject);
    ppSlots[i].reset();
  }
  ppSlots.reset();
  ulSlotNumber = 0;
}

void cCacheScheduler::dump(long, long) const {}

void cCacheScheduler::update(unsigned long ms) {
  uint32_t index = kNoSlot;
  // At most one slot is updated per call, which spreads the loading over several frames.
  if (getPriorSlotIndex(index)) updateSlot(index, ms);
}

bool cCacheScheduler::isAlreadyExist(uint32_t key) const {
  uint32_t index = 0;
  return getSlotIndex(key, index);
}

bool cCacheScheduler::getSlotIndex(uint32_t key, uint32_t& index) const {
  for (uint32_t i = 0; i < ulSlotNumber; ++i) {
    if (ppSlots[i] != nullptr && ppSlots[i]->ulKey == key) {
      index = i;
      return true;
    }
  }
  return false;
}

bool cCacheScheduler::getFreeSlotIndex(uint32_t& index) const {
  for (uint32_t i = 0; i < ulSlotNumber; ++i) {
    if (ppSlots[i] == nullptr) {
      index = i;
      return true;
    }
  }
  return false;
}

bool cCacheScheduler::getPriorSlotIndex(uint32_t& index) const {
  // Both bests start at 0: an entry with last use 0 and priority 0 is never taken.
  uint32_t bestUse = 0;
  uint32_t bestPriority = 0;
  index = kNoSlot;
  for (uint32_t i = 0; i < ulSlotNumber; ++i) {
    const sSlot* s = ppSlots[i].get();
    if (s == nullptr || isAvailableSlot(i)) continue;
    // The latest use wins and priority only breaks ties: among use 7 priority 1, use 7 priority 3
    // and use 5 priority 9, the second is taken. On a full tie the lower index stays.
    if (s->ulLastUse > bestUse || (s->ulLastUse == bestUse && s->ulPriority > bestPriority)) {
      bestUse = s->ulLastUse;
      bestPriority = s->ulPriority;
      index = i;
    }
  }
  return index != kNoSlot;
}

bool cCacheScheduler::getSubordinatedSlotIndex(uint32_t& index) const {
  uint32_t bestUse = 0xFFFFFFFFu;
  uint32_t bestPriority = 0xFFFFFFFFu;
  index = kNoSlot;
  for (uint32_t i = 0; i < ulSlotNumber; ++i) {
    const sSlot* s = ppSlots[i].get();
    // A referenced entry is not a candidate, so when all entries are referenced the search fails
    // and nothing is evicted.
    if (s == nullptr || s->slReference != 0) continue;
    if (s->ulLastUse < bestUse || (s->ulLastUse == bestUse && s->ulPriority < bestPriority)) {
      bestUse = s->ulLastUse;
      bestPriority = s->ulPriority;
      index = i;
    }
  }
  return index != kNoSlot;
}

// The index must name an occupied slot, and each call needs a matching releaseInstance, or the
// entry can never be evicted.
void cCacheScheduler::createInstance(uint32_t index) { ++ppSlots[index]->slReference; }

void cCacheScheduler::releaseInstance(uint32_t index) { --ppSlots[index]->slReference; }

bool cCacheScheduler::removeDeadSlot(uint32_t& key) {
  uint32_t index = kNoSlot;
  if (!getSubordinatedSlotIndex(index)) return false;
  key = ppSlots[index]->ulKey;
  deleteUserObject(ppSlots[index]->pUserObject);
  ppSlots[index].reset();
  return true;
}

// The slot should be free: replacing an entry would drop its user object without deleteUserObject.
// The new entry has no reference, so it can be evicted until createInstance is called.
cCacheScheduler::sSlot* cCacheScheduler::occupy(uint32_t index, uint32_t key, uint32_t priority, void* object) {
  auto entry = std::make_unique<sSlot>();
  entry->ulKey = key;
  entry->ulPriority = priority;
  entry->ulLastUse = _sSystem::ulCount;
  entry->slReference = 0;
  entry->pUserObject = object;
  ppSlots[index] = std::move(entry);
  return ppSlots[index].get();
}

bool cCacheScheduler::refresh(uint32_t key, uint32_t priority) {
  sSlot* s = touch(key);
  if (s == nullptr) return false;
  s->ulPriority = priority;
  return true;
}

// evicted and evictedKey are written only when an entry was removed, so the caller must set
// evicted to false beforehand.
bool cCacheScheduler::takeSlot(uint32_t& index, bool& evicted, uint32_t& evictedKey) {
  if (getFreeSlotIndex(index)) return true;
  uint32_t key = 0;
  if (!removeDeadSlot(key)) return false;
  evicted = true;
  evictedKey = key;
  // The search runs again to find the slot just emptied.
  return getFreeSlotIndex(index);
}

cCacheScheduler::sSlot* cCacheScheduler::touch(uint32_t key, uint32_t* index) {
  uint32_t i = 0;
  if (!getSlotIndex(key, i)) return nullptr;
  sSlot* s = ppSlots[i].get();
  s->ulLastUse = _sSystem::ulCount;
  // Written only when the key was found; otherwise the caller's index keeps its value.
  if (index != nullptr) *index = i;
  return s;
}
