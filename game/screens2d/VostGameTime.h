// The game time the 2D widgets' deadlines use: the clock's pause time while paused, else its
// frame time less its base offset, in milliseconds. The clock wraps, so times compare by the
// sign of their difference.
#pragma once

#include <cstdint>

#include "game/app/Timer.h"

inline int32_t vostNow() { return cTimer::getGameTime(); }
// a - b taken modulo 2^32.
inline int32_t vostDiff(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// a + ms taken modulo 2^32.
inline int32_t vostAfter(int32_t a, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(ms));
}
// Whether a is later than b.
inline bool vostLater(int32_t a, int32_t b) { return vostDiff(a, b) > 0; }
