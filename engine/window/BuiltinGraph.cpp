// The engine's built-in graphics behind the scene seam.
#include "engine/window/BuiltinGraph.h"

#include <GL/gl.h>

#include <cstdlib>

#include "engine/window/FramePacer.h"
#include "engine/window/GlxSync.h"
#include "engine/window/WinProc.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/System.h"

namespace {

sPacingMode g_pacing = sPacingMode::kNone;
sGlxSyncSupport g_sync;
int g_swapInterval = -1;
sFramePacer g_pacer;

constexpr uint32_t kGraphicsFailed = _sSystem::kFLAG_ABORT | _sSystem::kFLAG_TERMINATE | _sSystem::kFLAG_GRAPHICS_ERROR;

// Drivers never get an interval of 0 here: 0 means no software pacing, not tearing.
int driverInterval() { return _sSystem::ulIntervalCount == 0 ? 1 : static_cast<int>(_sSystem::ulIntervalCount); }

void choosePacing() {
  g_sync = sGlx_querySyncSupport(g_pDisplay, DefaultScreen(g_pDisplay));
  g_swapInterval = -1;
  g_pacer.reset();
  if (std::getenv("__GL_SYNC_TO_VBLANK") != nullptr) {
    if (g_sync.hasSwapControl() && sGlx_setSwapInterval(g_pDisplay, g_hWin, driverInterval(), g_sync)) {
      g_swapInterval = driverInterval();
      g_pacing = sPacingMode::kSwapControl;
      return;
    }
  } else if (g_sync.videoSyncSGI) {
    g_pacing = sPacingMode::kVideoSync;
    return;
  }
  g_pacing = sPacingMode::kTimer;
}

void pace() {
  switch (g_pacing) {
    case sPacingMode::kSwapControl:
      if (g_swapInterval != driverInterval()) {
        if (sGlx_setSwapInterval(g_pDisplay, g_hWin, driverInterval(), g_sync)) {
          g_swapInterval = driverInterval();
        } else {
          g_pacing = sPacingMode::kTimer;
        }
      }
      return;
    case sPacingMode::kVideoSync:
      if (_sSystem::ulIntervalCount == 0) return;
      if (!sGlx_waitVideoSync(g_pDisplay, static_cast<int>(_sSystem::ulIntervalCount))) g_pacing = sPacingMode::kTimer;
      return;
    case sPacingMode::kTimer:
      // Full screen alone does not stop the timer: without vertical sync the frames would run
      // unpaced.
      if ((_sSystem::ulFlags & _sSystem::kFLAG_NO_FRAME_WAIT) != 0 || _sSystem::ulIntervalCount == 0) {
        g_pacer.reset();
        return;
      }
      g_pacer.wait(_sSystem::ulIntervalCount, (_sSystem::ulFlags & _sSystem::kFLAG_NO_PACING_SLEEP) == 0);
      return;
    case sPacingMode::kNone: return;
  }
}

void initializeGraph() {
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) return;
  if (!sWinProc_MakeWindow()) {
    _sSystem::ulFlags |= kGraphicsFailed;
    return;
  }
  XVisualInfo* visual = fgChooseVisual();
  g_hGLContext = visual != nullptr ? glXCreateContext(g_pDisplay, visual, nullptr, True) : nullptr;
  if (visual != nullptr) XFree(visual);
  if (g_hGLContext == nullptr || !glXMakeCurrent(g_pDisplay, g_hWin, g_hGLContext)) {
    if (g_hGLContext != nullptr) glXDestroyContext(g_pDisplay, g_hGLContext);
    g_hGLContext = nullptr;
    sWinProc_DestroyWindow();
    _sSystem::ulFlags |= kGraphicsFailed;
    return;
  }
  glViewport(0, 0, static_cast<GLsizei>(_sSystem::ulWindowSizeX), static_cast<GLsizei>(_sSystem::ulWindowSizeY));
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  choosePacing();
  _sSystem::ulWaitFrameEndTime = _sSystem::getTimeHighPrec();
  _sSystem::ulFlags |= _sSystem::kFLAG_GRAPHICS_UP;
}

void waitFrame() {
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) return;
  ++_sSystem::ulCount;
  _sSystem::ulPrevCPUTime = _sSystem::getTimeHighPrec() - _sSystem::ulWaitFrameEndTime;
  pace();
  glXSwapBuffers(g_pDisplay, g_hWin);
  const uint32_t now = _sSystem::getTimeHighPrec();
  _sSystem::ulPrevGPUTime = now - _sSystem::ulWaitFrameEndTime;
  _sSystem::ulWaitFrameEndTime = now;
}

void terminateGraph() {
  if (g_pDisplay != nullptr && g_hGLContext != nullptr) {
    glXMakeCurrent(g_pDisplay, None, nullptr);
    glXDestroyContext(g_pDisplay, g_hGLContext);
  }
  g_hGLContext = nullptr;
  if ((_sSystem::ulFlags & _sSystem::kFLAG_FULL_SCREEN) != 0) sWinProc_ChangeNormalScreen();
  sWinProc_DestroyWindow();
  g_pacing = sPacingMode::kNone;
  _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_GRAPHICS_UP);
}

const _sSceneSeam kBuiltinSeam = {
    initializeGraph, nullptr, nullptr, nullptr, nullptr, nullptr, waitFrame, nullptr, nullptr, terminateGraph,
};

}  // namespace

const _sSceneSeam& sBuiltinGraph_getSeam() { return kBuiltinSeam; }

sPacingMode sBuiltinGraph_getPacingMode() { return g_pacing; }
