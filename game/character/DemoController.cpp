// cDemoController: the screen set-up, the staged loading on a black screen and the end.
#include "game/character/DemoController.h"

#include <algorithm>

#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoScenario.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostManager.h"
#include "game/util/Primitive.h"

namespace {

cCameraChannel* mainChannel() {
  cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

// The size of the 2D scene manager's frame buffer, else of the window.
void screenSize(int32_t& w, int32_t& h) {
  const _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  const _sSceneFrameBuffer* buffer = manager != nullptr ? manager->getAttachedFrameBuffer() : nullptr;
  w = static_cast<int32_t>(buffer != nullptr ? buffer->getWidth() : _sSystem::ulWindowSizeX);
  h = static_cast<int32_t>(buffer != nullptr ? buffer->getHeight() : _sSystem::ulWindowSizeY);
}

void resetScreenFade() {
  if (cVostManager* vost = cVostManager::g_pVostManager) vost->FadeReset();
}

}  // namespace

// terminate changes the screen, the light and the camera channel, so a controller that was never
// started, or is already terminated, must not run it here.
cDemoController::~cDemoController() {
  if (flags != 0 || pRivalScene != nullptr || pLoading != nullptr) terminate();
}

void cDemoController::setUpScreen() {
  int32_t w = 0, h = 0;
  screenSize(w, h);
  const int32_t t = static_cast<int32_t>(cDemoDatabase::trimLineWidth);
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) {
    renderer->setStretchViewport({0, t, w, h - 2 * t, w, h});
    // Saved for restoreScreen, so this has to happen before anything in the cut scene turns the
    // light.
    cDemoDatabase::sceneLight = renderer->getLightDirection(cRenderer::kLIGHT_0);
  }
  if (cCameraChannel* channel = mainChannel()) {
    channel->fAspect = cDemoDatabase::screenAspectRatio;
    channel->bUpdateProjection = true;
  }
  resetScreenFade();
  cDemoDatabase::loadCommonResource();
}

void cDemoController::restoreScreen() {
  cDemoDatabase::unloadCommonResource();
  if (cVostManager* vost = cVostManager::g_pVostManager) vost->clearFontCacheAll();
  int32_t w = 0, h = 0;
  screenSize(w, h);
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setLightDirection(cRenderer::kLIGHT_0, cDemoDatabase::sceneLight);
    renderer->setStretchViewport({0, 0, w, h, w, h});
  }
  resetScreenFade();
  if (cCameraChannel* channel = mainChannel()) {
    // A height of 0 keeps the present aspect instead of dividing by it.
    channel->fAspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : channel->fAspect;
    channel->bUpdateProjection = true;
  }
}

void cDemoController::createRivalScene() {
  delete pRivalScene;
  pRivalScene = new cRivalScene;
  pRivalScene->initialize(cRivalSceneDB::kDataFile);
  pRivalScene->deserializeEdgeTransparency(cRivalScene::kEdgeTransparencyFile);
  // Both preloaders make their models in this scene, so they are pointed at the new one whenever
  // it is replaced.
  for (cDemoCharacterPreloader& p : preloaders) p.initialize(pRivalScene);
}

int32_t cDemoController::boxCount() const { return pScenario != nullptr ? pScenario->getBoxCount() : 0; }

void cDemoController::selectBox(int32_t k) {
  pack.setCurrentBox(pScenario != nullptr ? pScenario->getBoxName(k) : nullptr);
}

// Expects pLoading to be set and box K to be selected. With boxes of 3 and 2 cuts, (K, P) runs
// (0,0), (0,1), (0,2), (1,0), (1,1) while N runs 0 to 4; the fifth call returns false and leaves K
// = 2 and N = 5, which is why the callers zero all three for the next pass.
bool cDemoController::nextCut() {
  ++pLoading->N;
  ++pLoading->P;
  if (pLoading->P < pack.getCutCount()) return true;
  ++pLoading->K;
  pLoading->P = 0;
  if (pLoading->K < boxCount()) {
    selectBox(pLoading->K);
    return true;
  }
  return false;
}

void cDemoController::beginInitialization(cRival* rival, cDemoScenario* scenario, const char* course) {
  flags = 0;
  setUpScreen();
  createRivalScene();
  cuts.initialize();
  // Tells terminate that the pack is in use and has to be terminated too.
  flags |= kFLAG_PACK;
  pack.initialize();
  pack.attach(rival);
  pScenario = scenario;
  delete pLoading;
  pLoading = new LOADING;
  pLoading->groundHeight = cDemoDatabase::getGroundHeight(course);
  slCutCount = 0;
  slSkipReported = -1;
  // Comes last because it needs both the scenario and the attached pack.
  selectBox(0);
}

void cDemoController::loadStep0(bool& done) {
  LOADING& l = *pLoading;
  // If the selected box has no cuts, loading ends here at once and no cuts are created.
  if (l.P >= pack.getCutCount()) {
    done = true;
    return;
  }
  cDemoPack::PRELOADCHARACTER it;
  pack.initPreloadCharacter(&it, l.P);
  char name[cDemoPack::kPreloadNameSize];
  // Even cuts fill preloader 0 and odd cuts preloader 1, so two cuts in a row do not borrow from
  // the same set of models. The limit is tested before the next name is fetched.
  for (int32_t n = 0; n < kMaxPreloadNames && pack.getPreloadCharacterName(&it, name); ++n) preloaders[l.N & 1].create(name);
  if (!nextCut()) {
    l.step = 1;
    l.K = l.P = l.N = 0;
  }
}

// Each call does one thing for cut N: begins its load, carries it on, or ends it and moves to the
// next cut.
void cDemoController::loadStep2() {
  LOADING& l = *pLoading;
  cDemoCut* cut = cuts.get(l.N);
  if (cut == nullptr) {
    l.step = 3;
    l.K = l.P = l.N = 0;
    return;
  }
  const int32_t status = cut->getBgLoadStatus();
  if (status == -1) {
    // The pack wants the position in the selected box, not the index over all boxes; nextCut keeps
    // P and the selected box in step.
    cut->beginBgLoad(&pack, l.P);
  } else if (status == cDemoCut::kLOAD_PACK_END || status == cDemoCut::kLOAD_LOOSE_END) {
    cut->endBgLoad();
    if (!nextCut()) {
      l.step = 3;
      l.K = l.P = l.N = 0;
    }
  } else {
    cut->doBgLoad();
  }
}

// Waits a number of drawn frames that grows with the largest expression number among the models:
// 300 gives 300 / 7 = 42 frames, while 900 gives 128 and is held to 120. Then it puts each model's
// root at identity and refreshes its world matrices.
void cDemoController::loadStep4() {
  LOADING& l = *pLoading;
  uint32_t wait = 0;
  if (pRivalScene != nullptr) {
    for (const cRivalObject* model : pRivalScene->getRivalObjects()) {
      if (model != nullptr) wait = std::max(wait, model->getExpressionNumber() / 7u);
    }
  }
  wait = std::min<uint32_t>(wait, kModelWaitCap);
  if (static_cast<uint32_t>(l.K) < wait) return;
  l.step = 5;
  if (pRivalScene == nullptr) return;
  for (cRivalObject* model : pRivalScene->getRivalObjects()) {
    _sTree* tree = model != nullptr ? model->getTree() : nullptr;
    if (tree == nullptr) continue;
    // mtxLocal belongs to scene nodes, so the type bit is tested before the cast.
    if (tree->pRoot != nullptr && (tree->pRoot->ulType & _sNode::kSCENE_NODE) != 0) {
      static_cast<_sSceneNode*>(tree->pRoot)->mtxLocal = _sSerial::_sMatrix34::unit;
    }
    tree->updateWorldMatrix();
  }
}

bool cDemoController::doInitialization() {
  // Without a loading record there is nothing to wait for, which also holds after
  // endInitialization.
  if (pLoading == nullptr) return true;
  LOADING& l = *pLoading;
  bool done = false;
  switch (l.step) {
    case 0:
      loadStep0(done);
      return done;
    case 1: {
      int32_t total = 0;
      // Counting selects each box in turn, so box 0 has to be selected again before step 2 loads
      // from it.
      for (int32_t k = 0; k < boxCount(); ++k) {
        selectBox(k);
        total += pack.getCutCount();
      }
      slCutCount = total;
      cuts.create(total, pRivalScene, preloaders, l.groundHeight);
      l.step = 2;
      l.K = l.P = l.N = 0;
      selectBox(0);
      return false;
    }
    case 2:
      loadStep2();
      return false;
    case 3:
      // Passes once four frames have been drawn in this step; K then restarts from 0 for the wait
      // of step 4.
      if (l.K > 3) {
        l.step = 4;
        l.K = 0;
      }
      return false;
    case 4:
      loadStep4();
      return false;
    default:
      return true;
  }
}

void cDemoController::drawInitialization() {
  // This count is what lets steps 3 and 4 end, so drawing must go on while they run. In the
  // earlier steps K is the box index and must not move here.
  if (pLoading != nullptr && (pLoading->step == 3 || pLoading->step == 4)) ++pLoading->K;
  const float w = static_cast<float>(_sSystem::ulWindowSizeX);
  const float h = static_cast<float>(_sSystem::ulWindowSizeY);
  constexpr float kDepth = 0.9998f;
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::enableAlphaBlend(false);
  cPrimitive::setColor(_sSerial::_sColor8::black);
  cPrimitive::setSortGroup(1);
  cPrimitive::setVertex(0.0f, 0.0f, kDepth);
  cPrimitive::setVertex(w, 0.0f, kDepth);
  cPrimitive::setVertex(0.0f, h, kDepth);
  cPrimitive::setVertex(w, h, kDepth);
  cPrimitive::end(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D));
}

void cDemoController::endInitialization() {
  delete pLoading;
  pLoading = nullptr;
  slFrame = slPrevFrame = 0;
  slClockRunning = 0;
  slStepCounter = 0;
  slStartTime = 0;
  bClockStarted = false;
  cuts.slCurrent = 0;
  const bool fadeIn = pScenario != nullptr && (pScenario->getFlags() & cDemoScenario::kFLAG_FADE_IN) != 0;
  // Chooses the step that the first tick will run; the clock stays stopped until then.
  pfnPreplay = fadeIn ? &cDemoController::fnPreplay_loadAtOnce_fadeIn : &cDemoController::fnPreplay_loadAtOnce_firstFrame;
  flags |= kFLAG_CUTS | kFLAG_PLAYING;
}

void cDemoController::terminate() {
  // A load still under way reads from the pack, so it is stopped before the cuts are destroyed and
  // the pack is terminated.
  if (pLoading != nullptr && pLoading->step == 2) {
    if (cDemoCut* cut = cuts.get(pLoading->N)) cut->stopBgLoad();
  }
  delete pLoading;
  pLoading = nullptr;
  for (int32_t i = 0; i < cuts.getCount(); ++i) cuts.get(i)->inactivate();
  cuts.slCurrent = -1;
  // The cuts were created with the scene and the preloaders, so they go first, then the preloaded
  // models, and the scene they were made in last.
  cuts.destroy();
  if ((flags & kFLAG_PACK) != 0) {
    pack.terminate();
    pScenario = nullptr;
  }
  for (cDemoCharacterPreloader& p : preloaders) p.clear();
  delete pRivalScene;
  pRivalScene = nullptr;
  restoreScreen();
  pfnPreplay = pfnPostplay = nullptr;
  bStreaming = false;
  // With the flags at 0 and both pointers null, the destructor does not restore the screen a
  // second time.
  flags = 0;
}
