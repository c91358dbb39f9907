// The engine system's life cycle: start, one frame, stop, and the seam to the scene code.
#include "engine/system/System.h"

#include <cstring>

#include "engine/window/EventLoop.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/WorkerPool.h"

uint32_t _sSystem::ulFlags = 0;
uint32_t _sSystem::ulCount = 0;
uint32_t _sSystem::ulWindowSizeX = 0;
uint32_t _sSystem::ulWindowSizeY = 0;
char _sSystem::strTitleName[kTitleSize] = {};
uint32_t _sSystem::ulIntervalCount = 0;
int32_t _sSystem::nWorkerThreads = 0;
tavlo::ThreadPool* _sSystem::pThreadPool = nullptr;
uint32_t _sSystem::ulWaitFrameEndTime = 0;
uint32_t _sSystem::ulPrevCPUTime = 0;
uint32_t _sSystem::ulPrevGPUTime = 0;
uint32_t _sSystem::ulSceneGraphTime[kSceneManagerCount] = {};
uint32_t _sSystem::ulPhaseTime[kPHASE_COUNT] = {};

namespace {

// Constant-initialised, so an installer running during static initialisation finds them set.
const _sSceneSeam* g_pInstalledSeam = nullptr;  // the scene's own, from its installer
const _sSceneSeam* g_pSceneSeam = nullptr;      // one put in front of it (tests)
// Without any scene linked in, nothing is called.
const _sSceneSeam kNoSeam = {};
void (*g_pfnCheckKill)() = nullptr;

// terminate may be reached again from inside its own steps (a game hook that ends the engine
// once more); the second call must not tear down what the first is tearing down.
bool g_bTerminating = false;

inline void call(void (*fn)()) {
  if (fn != nullptr) fn();
}

}  // namespace

// Time of the current frame's game update; defined with the clocks.
void sSystem_recordFrameTime();

_sSceneSeamInstaller::_sSceneSeamInstaller(const _sSceneSeam* seam) { g_pInstalledSeam = seam; }

void _sSystem::setSceneSeam(const _sSceneSeam* seam) { g_pSceneSeam = seam; }

const _sSceneSeam& _sSystem::getSceneSeam() {
  if (g_pSceneSeam != nullptr) return *g_pSceneSeam;
  return g_pInstalledSeam != nullptr ? *g_pInstalledSeam : kNoSeam;
}

void _sSystem::setSceneDatabaseSweep(void (*checkKill)()) { g_pfnCheckKill = checkKill; }

bool _sSystem::initialize(_sInitParam*, unsigned long) {
  g_bTerminating = false;
  // A second start keeps the pool it made the first time.
  if (nWorkerThreads > 0 && pThreadPool == nullptr) pThreadPool = sWorkerPool_create(nWorkerThreads);

  const _sSceneSeam& seam = getSceneSeam();
  call(seam.initializeGraph);
  if ((ulFlags & kFLAG_ABORT) != 0) return false;

  _sMatrixStack::reset();
  _sInterface::initialize();
  call(seam.initialize);
  call(seam.initializeShader);
  ulFlags |= kFLAG_STARTED;
  return true;
}

void _sSystem::execute() {
  const _sSceneSeam& seam = getSceneSeam();

  uint32_t mark = getTimeHighPrec();
  if ((ulFlags & kFLAG_NO_DRAW) == 0) {
    call(seam.beginGraph);
    call(seam.execute);
    call(seam.endGraph);
  }
  uint32_t now = getTimeHighPrec();
  ulPhaseTime[kPHASE_DRAW] = now - mark;
  mark = now;

  sSystem_recordFrameTime();
  _sInterface::execute();
  userExecute();
  now = getTimeHighPrec();
  ulPhaseTime[kPHASE_USER] = now - mark;
  mark = now;

  // After terminate the scene and the window are gone: nothing is left to sweep or to pace.
  if ((ulFlags & kFLAG_TERMINATE) != 0) {
    ulPhaseTime[kPHASE_SWEEP] = 0;
    ulPhaseTime[kPHASE_WAIT] = 0;
    return;
  }
  call(g_pfnCheckKill);
  now = getTimeHighPrec();
  ulPhaseTime[kPHASE_SWEEP] = now - mark;
  mark = now;

  call(seam.waitFrame);
  ulPhaseTime[kPHASE_WAIT] = getTimeHighPrec() - mark;
}

void _sSystem::terminate() {
  if (g_bTerminating) return;
  g_bTerminating = true;

  userTerminate();
  _sFix::terminate();
  const _sSceneSeam& seam = getSceneSeam();
  call(seam.terminate);
  call(seam.terminateShader);
  call(seam.terminateGraph);
  // The scene's terminateGraph releases the GL context and the video mode; the window and the
  // display were opened by the engine's window procedure and are closed here, so that no dead
  // window stays on the screen through the exit wait.
  sWinProc_DestroyWindow();
  _sInterface::terminate();
  if (pThreadPool != nullptr) {
    sWorkerPool_destroy(pThreadPool);
    pThreadPool = nullptr;
  }
  // The platform heap has no partitions of the engine's own to release.
  ulFlags |= kFLAG_TERMINATE;
}

void _sSystem::resetForTest() {
  if (pThreadPool != nullptr) sWorkerPool_destroy(pThreadPool);
  pThreadPool = nullptr;
  ulFlags = 0;
  ulCount = 0;
  ulWindowSizeX = 0;
  ulWindowSizeY = 0;
  std::memset(strTitleName, 0, sizeof strTitleName);
  ulIntervalCount = 0;
  nWorkerThreads = 0;
  ulWaitFrameEndTime = 0;
  ulPrevCPUTime = 0;
  ulPrevGPUTime = 0;
  std::memset(ulSceneGraphTime, 0, sizeof ulSceneGraphTime);
  std::memset(ulPhaseTime, 0, sizeof ulPhaseTime);
  g_pSceneSeam = nullptr;
  g_pfnCheckKill = nullptr;
  g_bTerminating = false;
  setClock(nullptr);
}
