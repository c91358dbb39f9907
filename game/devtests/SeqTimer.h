// The developer tests' sequence timer: a stopwatch of the game clock's table (cTimer, 16 slots)
// that a pause key stops and starts again, so that the time spent paused is not counted. A tool
// that got no slot (the table full) shows 0 and its pause key does nothing.
#pragma once

#include <cstdint>

#include "game/app/Timer.h"

namespace seqtimer {

// The frame time less the clock's base offset: the game time even while the clock is paused.
inline int32_t now() {
  return static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - static_cast<uint32_t>(cTimer::_nBaseOffset));
}

inline sTimerData* get(int32_t handle) {
  return cTimer::_pInstance != nullptr && handle >= 0 ? cTimer::_pInstance->getTimer(handle) : nullptr;
}

// A new stopwatch started at the game time; -1 without a clock or with the table full.
inline int32_t create() { return cTimer::_pInstance != nullptr ? cTimer::_pInstance->createTimer() : -1; }

inline void release(int32_t& handle) {
  if (cTimer::_pInstance != nullptr && handle >= 0) cTimer::_pInstance->deleteTimer(handle);
  handle = -1;
}

// One press of the pause key: an odd count pauses, an even one resumes.
inline void press(int32_t handle, int32_t& presses) {
  ++presses;
  sTimerData* t = get(handle);
  if (t == nullptr) return;
  const int32_t at = now();
  if ((presses & 1) != 0) {
    t->elapsed = (t->bStopped ? t->stopTime : cTimer::getGameTime()) - t->start;
    t->stopTime = at;
    t->bStopped = true;
  } else {
    t->start += at - t->stopTime;
    t->bStopped = false;
  }
}

// The elapsed milliseconds, stored back into the stopwatch; 0 without one.
inline int32_t elapsed(int32_t handle) {
  sTimerData* t = get(handle);
  if (t == nullptr) return 0;
  t->elapsed = (t->bStopped ? t->stopTime : cTimer::getGameTime()) - t->start;
  return t->elapsed;
}

}  // namespace seqtimer
