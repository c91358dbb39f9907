// seqModelTest: the two models and the two cameras.
#include "game/devviewers/SeqModelTest.h"

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"
#include "game/input/Ui.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/Renderer.h"

// Loads two models, one per tick, and then draws them with two timer readouts while keys switch
// between a movable and a fixed camera. onCreate makes the timer and the cameras, onTick drives
// loading and then the exit key, and onExit gives back what was made. Camera switching and the
// timer key work in both phases, but drawing and the exit key wait until loading is done.
const char* const seqModelTest::aszModelList[kModels] = {"./data/primitive/teapot.zfo", "./data/primitive/torus.zfo"};

seqModelTest::~seqModelTest() { release(); }

void seqModelTest::release() {
  // Taken by reference so that the null reaches the array. The destructor may then repeat the
  // release after onExit, as deleting null does nothing.
  for (cModelObject*& model : apModel) {
    delete model;
    model = nullptr;
  }
}

void seqModelTest::onCreate(void*) {
  slTimer = seqtimer::create();
  slPausePresses = 0;
  slNext = 0;
  setPhase(kPHASE_LOADING);
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawBackMirror = false;
  cCameraChannel* channel = devcamera::current();
  // Camera setup comes last, so without a channel the models and timer still work.
  if (channel == nullptr) return;
  // addCamera returns the index used for switching and removal; a negative one is never activated.
  slViewerCamera = channel->addCamera(new cViewerCamera);
  auto* fixed = new cCamera;
  fixed->v3Position = {20.0f, 10.0f, 20.0f};
  fixed->v3Interest = {0.0f, 0.0f, 0.0f};
  slDefaultCamera = channel->addCamera(fixed);
  if (slViewerCamera >= 0) channel->setActive(slViewerCamera);
}

void seqModelTest::tickInitialize() {
  if (slNext < kModels && apModel[slNext] == nullptr) {
    apModel[slNext] = new cModelObject;
    apModel[slNext]->load(aszModelList[slNext], nullptr);
  }
  // Counts even when the slot was already filled. The first tick loads model 0, the second loads
  // model 1 and ends the phase.
  if (++slNext >= kModels) setPhase(kPHASE_SHOWING);
}

void seqModelTest::tickModelTest() {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) kill();
}

void seqModelTest::onTick(void*) {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_END)) seqtimer::press(slTimer, slPausePresses);
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  if (cCameraChannel* channel = devcamera::current()) {
    if ((pressed & 0x10u) != 0 && slViewerCamera >= 0) channel->setActive(slViewerCamera);
    // Tested second, so the fixed camera wins when both bits arrive in one tick.
    if ((pressed & 0x20u) != 0 && slDefaultCamera >= 0) channel->setActive(slDefaultCamera);
  }
  if (slPhase == kPHASE_LOADING) {
    tickInitialize();
  } else if (slPhase == kPHASE_SHOWING) {
    tickModelTest();
  }
}

void seqModelTest::onDraw(void*) {
  if (slPhase == kPHASE_LOADING) return;
  for (cModelObject* model : apModel) {
    if (model != nullptr) model->draw();
  }
  const int32_t game = cTimer::getGameTime();
  _sFix::put(2, 2, _sFix::kFIX_COLOR_WHITE, "SysTimer : %010d[ms]", game);
  _sFix::put(2, 3, _sFix::kFIX_COLOR_WHITE, "SeqTimer : %010d[ms]", seqtimer::elapsed(slTimer));
  // Makes the line blink in a 2048 ms cycle: bits 512 and 1024 are both clear for the first 512
  // ms, when it is hidden, and it shows for the other 1536.
  if ((game & 0x600) != 0) _sFix::put(2, 4, _sFix::kFIX_COLOR_WHITE, "Press ESC to Exit");
  _sFix::put(2, 6, _sFix::kFIX_COLOR_WHITE, "Z: Default Camera");
  _sFix::put(2, 7, _sFix::kFIX_COLOR_WHITE, "X: Viewer Camera");
}

void seqModelTest::onExit(void*) {
  release();
  cCameraChannel* channel = devcamera::current();
  devcamera::remove(channel, slDefaultCamera);
  devcamera::remove(channel, slViewerCamera);
  seqtimer::release(slTimer);
}
