/*
 * Wraps the base effect with a started flag, so that repeated initialize or destroy calls do
 * nothing, and an updating flag that freezes the animation while drawing goes on. The animated
 * back layer exists just for the main scene manager, between initialize and destroy.
 */
#include "game/race_screens/VostBackGroundResult.h"

#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackAnim.h"
#include "game/screens2d/VostPath.h"

cVostBackGroundResult::cVostBackGroundResult(unsigned long sceneManager)
    : cVostEffect(VOST_GAMEPATH("RSL000_Md_result_camera_m_R8")) {
  setSceneManager(static_cast<long>(sceneManager));
}

cVostBackGroundResult::~cVostBackGroundResult() {
  delete pBackAnim;
  pBackAnim = nullptr;
}

void cVostBackGroundResult::initialize() {
  if (bResultStarted) return;
  // Read before the base initialize and set again after it, so the constructor's choice of scene
  // holds whatever the base call does to it.
  const long manager = slSceneManager;
  cVostEffect::initialize(0L);
  setSceneManager(manager);
  if (manager == cRenderer::kSCENE_MANAGER_ID_MAIN) {
    pBackAnim = new cVostBackAnim;
    pBackAnim->setColorBlue();
  }
  bResultStarted = true;
  bResultUpdating = true;
}

void cVostBackGroundResult::destroy() {
  if (!bResultStarted) return;
  delete pBackAnim;
  pBackAnim = nullptr;
  cVostEffect::destroy();
  bResultStarted = false;
}

void cVostBackGroundResult::onUpdate(float step) {
  if (!bResultUpdating) return;
  fLastStep = step;
  cVostEffect::onUpdate(step);
}

void cVostBackGroundResult::onDraw() { cVostEffect::onDraw(); }

void cVostBackGroundResult::setType(unsigned long second) {
  // Starts the effect if needed, so the list swap works on a started one.
  initialize();
  swapMomlist(1UL, 0UL, second, 1L);
}

void cVostBackGroundResult::stopBackAnim() {
  if (pBackAnim != nullptr) pBackAnim->end();
}

void cVostBackGroundResult::startBackAnim() {
  if (pBackAnim != nullptr) pBackAnim->start();
}
