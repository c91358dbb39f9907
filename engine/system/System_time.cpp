// The engine's clocks: wall-clock milliseconds, the high-precision clock of the phase timings,
// the frame time and the frame rate.
#include <sys/time.h>

#include "engine/system/System.h"
#include "platform/Platform.h"

namespace {

uint32_t systemTime() {
  timeval tv;
  ::gettimeofday(&tv, nullptr);
  return _sSystem::timeMillisecondsOf(tv.tv_sec, tv.tv_usec);
}

uint32_t systemTimeHighPrec() { return static_cast<uint32_t>(zuvo::Platform::getTimeHighPrec()); }

const _sSystem::Clock kSystemClock = {systemTime, systemTimeHighPrec};
const _sSystem::Clock* g_pClock = &kSystemClock;

uint32_t g_ulFrameTime = 0;

// The frame rate is recomputed at most once a second, from the frames counted since.
float g_fFPS = 0.0f;
uint32_t g_ulFPSTime = 0;
uint32_t g_ulFPSCount = 0;
bool g_bFPSStarted = false;

}  // namespace

void sSystem_recordFrameTime() { g_ulFrameTime = _sSystem::getTime(); }

uint32_t _sSystem::timeMillisecondsOf(int64_t seconds, int64_t microseconds) {
  // 32-bit arithmetic on purpose: the clock wraps, and its users take differences.
  return static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(microseconds / 1000);
}

uint32_t _sSystem::getTime() { return g_pClock->getTime(); }

uint32_t _sSystem::getTimeHighPrec() { return g_pClock->getTimeHighPrec(); }

uint32_t _sSystem::getFrameTime() { return g_ulFrameTime; }

float _sSystem::getFPS() {
  const uint32_t now = getTime();
  if (!g_bFPSStarted) {
    g_bFPSStarted = true;
    g_ulFPSTime = now;
    g_ulFPSCount = ulCount;
    return g_fFPS;
  }
  const uint32_t elapsed = now - g_ulFPSTime;
  if (elapsed > 1000) {
    g_fFPS = static_cast<float>(ulCount - g_ulFPSCount) * 1000.0f / static_cast<float>(elapsed);
    g_ulFPSTime = now;
    g_ulFPSCount = ulCount;
  }
  return g_fFPS;
}

void _sSystem::setClock(const Clock* clock) {
  g_pClock = clock != nullptr ? clock : &kSystemClock;
  g_ulFrameTime = 0;
  g_fFPS = 0.0f;
  g_ulFPSTime = 0;
  g_ulFPSCount = 0;
  g_bFPSStarted = false;
}
