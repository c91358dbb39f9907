// cInterpolateCamera: a channel's blending camera. Between start and the end of its duration
// in game milliseconds it blends position, interest and lens linearly from one camera to
// another, timed by a stopwatch record of the game clock so that it stops while the game is
// paused. fRate runs from 0 to 1; 1 means idle or finished.
#pragma once

#include <cstdint>

#include "game/camera/Camera.h"

class cInterpolateCamera : public cCamera {
public:
  cInterpolateCamera();
  ~cInterpolateCamera() override;

  // Begins a blend; a stopwatch still held from an unfinished blend is given back first.
  void start(cCamera* from, cCamera* to, int32_t durationMs);
  // One blend step against the game clock.
  void update(bool bPause) override;
  // Idle again: no ends, fRate 1, duration 0, no stopwatch held.
  void reset();

  cCamera* pFrom;
  cCamera* pTo;
  int32_t slTimer;  // stopwatch slot of the game clock, -1 when none is held
  int32_t slDuration;
  float fRate;

private:
  void releaseTimer();
  int32_t elapsedNow();

  // The blend's own start, used when the clock has no free stopwatch.
  int32_t slOwnStart = 0;
};
