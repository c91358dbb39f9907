/*
 * Mixes position, interest and lens of two cameras over a time span. start stores the ends and the
 * start time, update turns the elapsed share into fRate and mixes by it, and reset lets go of the
 * ends. An fRate of 1 means at rest, before the first start as well as after a blend, and update
 * then returns without reading the ends.
 */
#include "game/camera/InterpolateCamera.h"

#include "game/camera/CameraMath.h"

using namespace camera_math;

cInterpolateCamera::cInterpolateCamera() : pFrom(nullptr), pTo(nullptr), slTimer(-1), slDuration(0), fRate(1.0f) {}

cInterpolateCamera::~cInterpolateCamera() { releaseTimer(); }

void cInterpolateCamera::releaseTimer() {
  if (slTimer >= 0 && cTimer::_pInstance != nullptr) cTimer::_pInstance->deleteTimer(slTimer);
  slTimer = -1;
}

void cInterpolateCamera::reset() {
  releaseTimer();
  pFrom = nullptr;
  pTo = nullptr;
  fRate = 1.0f;
  slDuration = 0;
}

void cInterpolateCamera::start(cCamera* from, cCamera* to, int32_t durationMs) {
  releaseTimer();
  pFrom = from;
  pTo = to;
  slDuration = durationMs;
  fRate = 0.0f;
  // A stopwatch starts on the running clock even while paused; its elapsed time is measured
  // against the pause time and held at 0 until the game has run past the start.
  slOwnStart = runningTime();
  if (cTimer::_pInstance != nullptr) {
    slTimer = cTimer::_pInstance->createTimer();
    if (sTimerData* record = cTimer::_pInstance->getTimer(slTimer)) {
      record->start = slOwnStart;
      record->elapsed = 0;
      record->stopTime = 0;
      record->bStopped = false;
    }
  }
}

int32_t cInterpolateCamera::elapsedNow() {
  sTimerData* record = cTimer::_pInstance != nullptr ? cTimer::_pInstance->getTimer(slTimer) : nullptr;
  // Without a timer record the blend still runs, on the start time it keeps itself.
  if (record == nullptr) return elapsed(gameTime(), slOwnStart);
  const int32_t now = record->bStopped ? record->stopTime : gameTime();
  record->elapsed = elapsed(now, record->start);
  return record->elapsed;
}

void cInterpolateCamera::update(bool bPause) {
  (void)bPause;
  if (fRate == 1.0f) return;
  if (pFrom == nullptr || pTo == nullptr) {
    // Nothing to blend between: the blend is over.
    releaseTimer();
    fRate = 1.0f;
    return;
  }
  if (slDuration <= 0) {
    fRate = 1.0f;
  } else {
    int32_t ms = elapsedNow();
    // A start during a pause is stamped with the running clock: running time 1400 against pause
    // time 1000 gives -400, held at 0.
    if (ms < 0) ms = 0;
    fRate = static_cast<float>(ms) / static_cast<float>(slDuration);
  }
  if (fRate >= 1.0f) {
    // Must be exactly 1, because cCameraChannel::update tests for equality: 1010 of 1000 ms would
    // leave 1.01, overshoot the target and not end the blend.
    fRate = 1.0f;
    releaseTimer();
  }
  const float w = fRate, v = 1.0f - w;
  v3Interest = lerp(pFrom->v3Interest, pTo->v3Interest, w);
  v3Position = lerp(pFrom->v3Position, pTo->v3Position, w);
  fFovY = v * pFrom->fFovY + w * pTo->fFovY;
  fNear = v * pFrom->fNear + w * pTo->fNear;
  fFar = v * pFrom->fFar + w * pTo->fFar;
  buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
}
