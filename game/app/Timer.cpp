// The game clock. All arithmetic on wall-clock values is done in unsigned 32 bits and stored
// back as signed values (a modular conversion), so a wrapping wall clock never overflows a
// signed computation.
#include "game/app/Timer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/system/System.h"

int32_t cTimer::_nFrameTime = 0;
int32_t cTimer::_nPrev = 0;
int32_t cTimer::_nBaseOffset = 0;
int32_t cTimer::_nPauseTime = 0;
bool cTimer::_bIsPaused = false;
int32_t cTimer::_nCounter = 0;
int32_t cTimer::_nFrameRate = 0;
uint32_t cTimer::_ulFrames = 0;
int32_t cTimer::_nFrameStart = 0;
int32_t cTimer::_nHeldFrameRate = 0;

namespace {

int32_t wrappingDifference(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

int32_t cTimer::getWallClock() { return static_cast<int32_t>(_sSystem::getTime()); }

int32_t cTimer::frameRateSetting(const char* value) {
  if (value == nullptr || *value == '\0') return 0;
  char* end = nullptr;
  const long rate = std::strtol(value, &end, 10);
  if (*end != '\0' || rate < 1 || rate > 1000) return 0;
  return static_cast<int32_t>(rate);
}

bool cTimer::fromRaceSetting(const char* value) { return value != nullptr && std::strcmp(value, "race") == 0; }

cTimer::cTimer() {
  _nFrameRate = frameRateSetting(std::getenv("VANTOR_GAME_CLOCK_FPS"));
  _nHeldFrameRate = 0;
  if (fromRaceSetting(std::getenv("VANTOR_GAME_CLOCK_FROM"))) std::swap(_nFrameRate, _nHeldFrameRate);
  _ulFrames = 0;
  _nFrameTime = getWallClock();
  _nFrameStart = _nFrameTime;
  _nPrev = _nFrameTime;
  _nBaseOffset = _nFrameTime;
  _nPauseTime = 0;
  _bIsPaused = false;
  _pInstance = this;
  createTimer();
}

cTimer::~cTimer() {
  if (_pInstance == this) _pInstance = nullptr;
}

int32_t cTimer::getGameTime() {
  if (_bIsPaused) return _nPauseTime;
  return wrappingDifference(_nFrameTime, _nBaseOffset);
}

void cTimer::advanceFrame() {
  _nPrev = _nFrameTime;
  if (_nFrameRate == 0) {
    _nFrameTime = getWallClock();
    return;
  }
  ++_ulFrames;
  // 64 bits: the frame count times 1000 passes 2^32 after some 20 hours at 60 fps; the sum
  // wraps as the wall clock does.
  const uint64_t elapsed = static_cast<uint64_t>(_ulFrames) * 1000u / static_cast<uint64_t>(_nFrameRate);
  _nFrameTime = static_cast<int32_t>(static_cast<uint32_t>(_nFrameStart) + static_cast<uint32_t>(elapsed));
}

void cTimer::restartFrameCount() {
  if (_nHeldFrameRate != 0) {
    _nFrameRate = _nHeldFrameRate;
    _nHeldFrameRate = 0;
  }
  if (_nFrameRate == 0) return;
  _ulFrames = 0;
  _nFrameStart = _nFrameTime;
  // The step into this frame came before the count (on the wall clock with FROM=race, however
  // long the load before the race took): what is made at the race's start and measures this
  // frame's step (the start camera's life, counted in such steps) sees none.
  _nPrev = _nFrameTime;
}

void cTimer::pause() {
  if (_bIsPaused) return;
  _nPauseTime = getGameTime();
  _bIsPaused = true;
}

void cTimer::resume() {
  if (!_bIsPaused) return;
  _nBaseOffset = wrappingDifference(_nFrameTime, _nPauseTime);
  _bIsPaused = false;
}

int32_t cTimer::createTimer() {
  sTimerData* timer = new sTimerData;
  timer->start = getGameTime();
  const int32_t handle = regist(timer);
  if (handle < 0) {
    delete timer;
    return -1;
  }
  ++_nCounter;
  return handle;
}
