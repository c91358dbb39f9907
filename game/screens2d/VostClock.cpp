/*
 * Turns a timer record's progress since the previous frame into 60 Hz frames, and writes the
 * refreshed elapsed time back into the record as a side effect.
 */
#include "game/screens2d/VostClock.h"

#include "game/app/Timer.h"

namespace {

// Subtracts as unsigned because signed overflow is undefined; for example, -2147483646 minus
// 2147483647 gives 3 across the wrap.
int32_t diff(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

}  // namespace

float vostClockStep(int32_t handle) {
  const cTimer* clock = cTimer::getInstance();
  sTimerData* record = clock != nullptr && handle >= 0 ? clock->getTimer(handle) : nullptr;
  if (record == nullptr) return 0.0f;
  // The pause time is used without subtracting the base offset, unlike the frame and previous
  // times.
  const int32_t now = cTimer::_bIsPaused ? cTimer::_nPauseTime : diff(cTimer::_nFrameTime, cTimer::_nBaseOffset);
  record->elapsed = record->bStopped ? diff(record->stopTime, record->start) : diff(now, record->start);
  const int32_t prev = record->bStopped   ? record->stopTime
                       : cTimer::_bIsPaused ? cTimer::_nPauseTime
                                            : diff(cTimer::_nPrev, cTimer::_nBaseOffset);
  // In double: 250 ms must give exactly 15 frames, which single-precision factors miss.
  return static_cast<float>(static_cast<double>(diff(record->elapsed, diff(prev, record->start))) * 0.001 * 60.0);
}
