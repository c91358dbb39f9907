// tPointerManager<T, N>: a table of 2^N owned object pointers addressed by handle (the slot
// index). A new object takes the first free slot searched round-robin from the cursor, and the
// cursor stays on the slot taken, so slots are reused only after the search has gone round.
// The destructor deletes every object still in the table (through its virtual destructor when
// T is polymorphic). Owners derive from it privately (sequence manager, game clock, cameras).
#pragma once

#include <cstdint>

template <class T, int N>
class tPointerManager {
public:
  static_assert(N >= 0 && N <= 16, "2^N slots");
  static constexpr int32_t kSlotCount = int32_t{1} << N;

  tPointerManager() {
    for (int32_t i = 0; i < kSlotCount; ++i) pSlot[i] = nullptr;
  }
  ~tPointerManager() { removeAll(); }
  tPointerManager(const tPointerManager&) = delete;
  tPointerManager& operator=(const tPointerManager&) = delete;

  // Stores object in a free slot and returns its handle; -1 (nothing stored) for a null object
  // or a full table. resetCursor starts the search at slot 0.
  int32_t regist(T* object, bool resetCursor = false) {
    if (object == nullptr) return -1;
    if (resetCursor) slCursor = 0;
    int32_t slot = slCursor;
    for (int32_t tried = 0; tried < kSlotCount; ++tried) {
      if (pSlot[slot] == nullptr) {
        pSlot[slot] = object;
        slCursor = slot;
        return slot;
      }
      slot = (slot + 1) & (kSlotCount - 1);
    }
    return -1;
  }

  // The object of a handle; null for an empty slot or a handle outside the table.
  T* get(int32_t handle) const { return isHandle(handle) ? pSlot[handle] : nullptr; }

  // Empties the slot without deleting its object, which is returned (null when none).
  T* unregist(int32_t handle) {
    if (!isHandle(handle)) return nullptr;
    T* object = pSlot[handle];
    pSlot[handle] = nullptr;
    return object;
  }

  // Deletes the object of a handle and empties its slot; false when there was none.
  bool erase(int32_t handle) {
    T* object = unregist(handle);
    delete object;
    return object != nullptr;
  }

  void removeAll() {
    for (int32_t i = 0; i < kSlotCount; ++i) {
      delete pSlot[i];
      pSlot[i] = nullptr;
    }
  }

  int32_t getUsedCount() const {
    int32_t used = 0;
    for (int32_t i = 0; i < kSlotCount; ++i) used += pSlot[i] != nullptr ? 1 : 0;
    return used;
  }

  static bool isHandle(int32_t handle) { return handle >= 0 && handle < kSlotCount; }

protected:
  int32_t slCursor = 0;
  T* pSlot[kSlotCount];
};
