// _sScene's frame pacing: the choice of vertical sync at start-up, the pacing step (the
// driver's swap interval, the video sync, or the timer), and the frame's swap.
//
// The timer keeps the 60 Hz cadence of 16, 17 and 17 ms (times the interval) on the monotonic
// clock: frame boundaries lie on that schedule, a frame that ends late does not wait, and one
// that ends more than a step late starts a new schedule instead of rushing to catch up. With
// flag 0x4000 it spins on the clock instead of sleeping. Full screen has no driver sync on
// this machine, so the timer paces it too.
#include <GL/glx.h>

#include <cstdlib>

#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_scene_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"
#include "engine/window/GlxSync.h"
#include "engine/window/WinProc.h"

namespace zirn {
bool g_bUseUserVideoSyncControl = false;
}

namespace {

bool systemSetSwapInterval(int interval) {
  return sGlx_callSwapIntervalSGI(g_pDisplay, zirn::g_glh_helper_glx.glXSwapIntervalSGI, interval);
}
bool systemWaitVideoSync(int divisor, int remainder) {
  return sGlx_callWaitVideoSyncSGI(g_pDisplay, zirn::g_glh_helper_glx.glXWaitVideoSyncSGI, divisor, remainder);
}
void systemSwapBuffers() {
  if (g_pDisplay != nullptr && g_hWin != 0) glXSwapBuffers(g_pDisplay, g_hWin);
}

const _sScenePacingDriver kSystemPacing = {systemSetSwapInterval, systemWaitVideoSync, systemSwapBuffers, nullptr};
const _sScenePacingDriver* g_pPacing = &kSystemPacing;

// The pacing step's own state.
int32_t g_nOldRate = 0;      // the swap interval last asked of the driver
uint32_t g_ulOldTime = 0;    // milliseconds of the last timed step
bool g_bSwapRefused = false;       // the server refused the swap interval: the timer paces
bool g_bVideoSyncRefused = false;  // the server refused the video sync: the timer paces
// A frame's wait ends when the program is asked to close: however long the interval, SIGTERM
// or the close button never waits for it.
bool closeRequested() { return _sSystem::isCloseRequested(); }
sFramePacer makePacer() {
  sFramePacer pacer;
  pacer.setStop(closeRequested);
  return pacer;
}
sFramePacer g_pacer = makePacer();

constexpr int64_t kNanosecondsPerMillisecond = 1000000;

int32_t driverInterval() { return _sSystem::ulIntervalCount == 0 ? 1 : static_cast<int32_t>(_sSystem::ulIntervalCount); }

void timedStep() {
  const uint32_t flags = _sSystem::ulFlags;
  const uint32_t interval = _sSystem::ulIntervalCount;
  if ((flags & _sSystem::kFLAG_NO_FRAME_WAIT) != 0 || interval == 0) {
    g_pacer.reset();
    return;
  }
  const int64_t milliseconds = static_cast<int64_t>(interval) * (_sSystem::ulCount % 3 == 0 ? 16 : 17);
  g_pacer.waitFor(milliseconds * kNanosecondsPerMillisecond, (flags & _sSystem::kFLAG_NO_PACING_SLEEP) == 0);
  g_ulOldTime = _sSystem::getTime();
}

}  // namespace

void _sScene::setPacingDriver(const _sScenePacingDriver* driver) {
  g_pPacing = driver != nullptr ? driver : &kSystemPacing;
  g_pacer = sFramePacer(g_pPacing->clock);
  g_pacer.setStop(closeRequested);
  g_nOldRate = 0;
  g_ulOldTime = 0;
  g_bSwapRefused = false;
  g_bVideoSyncRefused = false;
}

void _sScene::choosePacing() {
  zirn::g_bUseUserVideoSyncControl = false;
  g_nOldRate = 0;
  g_bSwapRefused = false;
  g_bVideoSyncRefused = false;
  g_pacer.reset();
  if (std::getenv("__GL_SYNC_TO_VBLANK") == nullptr) {
    zirn::g_bUseUserVideoSyncControl = true;
    return;
  }
  if (!zirn::g_glh_helper_glx.is_swap_control) return;
  // An interval of 0 means no pacing of the engine's own, never tearing: the driver gets 1.
  const int32_t interval = driverInterval();
  if (g_pPacing->setSwapInterval(interval)) {
    g_nOldRate = interval;
  } else {
    g_bSwapRefused = true;
  }
}

void waitMain() {
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  // a. The driver holds each swap to the interval.
  if (!zirn::g_bUseUserVideoSyncControl && glx.is_swap_control && !g_bSwapRefused) {
    if (static_cast<int32_t>(_sSystem::ulIntervalCount) == g_nOldRate) return;
    const int32_t interval = driverInterval();
    if (g_pPacing->setSwapInterval(interval)) {
      g_nOldRate = interval;
      return;
    }
    g_bSwapRefused = true;
    timedStep();
    return;
  }
  // b. The engine waits for the video sync; an interval of 0 (divisor 0) waits for nothing.
  if (zirn::g_bUseUserVideoSyncControl && glx.is_video_sync && !g_bVideoSyncRefused) {
    if (_sSystem::ulIntervalCount == 0) return;
    if (g_pPacing->waitVideoSync(static_cast<int>(_sSystem::ulIntervalCount), 0)) return;
    g_bVideoSyncRefused = true;
  }
  // c. The timer.
  timedStep();
}

void _sScene::waitFrame() {
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) return;
  ++_sSystem::ulCount;
  _sSystem::ulPrevCPUTime = _sSystem::getTimeHighPrec() - _sSystem::ulWaitFrameEndTime;
  waitMain();
  g_pPacing->swapBuffers();
  const uint32_t now = _sSystem::getTimeHighPrec();
  _sSystem::ulPrevGPUTime = now - _sSystem::ulWaitFrameEndTime;
  _sSystem::ulWaitFrameEndTime = now;
}
