// cVostEffectManager: the table that gives every live screen effect a small integer handle.
// 256 slots; the free numbers are kept in a list, taken from its front and given back at its
// end, so a freed number is reused only after every other free one. The 2D layer manager's
// exec list holds these handles, never effect pointers.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>

class cVostEffect;

class cVostEffectManager {
public:
  static constexpr int32_t kSlots = 256;

  // Makes the table (every slot free, numbers 0 to 255 in order) unless it exists.
  static void create();
  static void destroy();
  static cVostEffectManager* get() { return _mySelf; }

  cVostEffectManager();

  // The first free number, holding the effect (written into its handle); -1 when all are used.
  int32_t addEffect(cVostEffect* effect);
  // Frees a slot that holds an effect; other numbers change nothing.
  void deleteEffect(int32_t handle);
  // The slot's effect; null for a free slot or a number outside the table.
  cVostEffect* getEffect(int32_t handle) const;
  int32_t getUsedCount() const { return _slUsed; }

private:
  static cVostEffectManager* _mySelf;
  cVostEffect* _apEffect[kSlots] = {};
  std::deque<int32_t> _freeList;
  int32_t _slUsed = 0;
};
