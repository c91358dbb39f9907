/*
 * Draws the menu background through its cVostEffect base and, for the main scene, drives a
 * cVostBackAnim that it owns. initialize and destroy pair on bBackStarted, so a repeated call does
 * nothing, and setColor starts the background itself when needed. The calls for the layer have no
 * effect while pBackAnim is null, as it is before the start and after destroy.
 */
#include "game/screens2d/VostBackGround.h"

#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackAnim.h"
#include "game/screens2d/VostPath.h"

cVostBackGround::cVostBackGround(int32_t sceneManagerId) : cVostEffect(VOST_GAMEPATH("Common_basic_m_R8")) {
  slSceneManagerId = sceneManagerId;
}

cVostBackGround::~cVostBackGround() { destroy(); }

void cVostBackGround::initialize() {
  if (bBackStarted) return;
  setSceneManager(slSceneManagerId);
  cVostEffect::initialize(kTrunk);
  setSceneManager(slSceneManagerId);
  if (slSceneManagerId == cRenderer::kSCENE_MANAGER_ID_MAIN) pBackAnim = new cVostBackAnim;
  bBackStarted = true;
}

void cVostBackGround::destroy() {
  if (!bBackStarted) return;
  cVostEffect::destroy();
  delete pBackAnim;
  pBackAnim = nullptr;
  bBackStarted = false;
}

void cVostBackGround::onUpdate(float step) {
  fLastStep = step;
  cVostEffect::onUpdate(step);
}

void cVostBackGround::onDraw() { cVostEffect::onDraw(); }

void cVostBackGround::setColor(unsigned long second, int32_t layer) {
  initialize();
  // The list swap comes before the null test, so backgrounds without a layer change colour too;
  // setColorBlue, for example, passes list 2 and layer 1.
  swapMomlist(2UL, 0UL, second, 1L);
  if (pBackAnim == nullptr) return;
  switch (layer) {
    case cVostBackAnim::kRED:
      pBackAnim->setColorRed();
      break;
    case cVostBackAnim::kBLUE:
      pBackAnim->setColorBlue();
      break;
    case cVostBackAnim::kGREEN:
      pBackAnim->setColorGreen();
      break;
    default:
      pBackAnim->end();
      break;
  }
}

void cVostBackGround::startBackAnim() {
  if (pBackAnim != nullptr) pBackAnim->start();
}
void cVostBackGround::stopBackAnim() {
  if (pBackAnim != nullptr) pBackAnim->end();
}
void cVostBackGround::changeRewardBackAnim() {
  if (pBackAnim != nullptr) pBackAnim->setTypeReward();
}
void cVostBackGround::changeNormalBackAnim() {
  if (pBackAnim != nullptr) pBackAnim->setTypeNormal();
}
