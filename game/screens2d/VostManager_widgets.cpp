// cVostManager: the shared widgets (message dialog, top bar, guide, backgrounds, result
// backgrounds, challenger banner), the network status icon and their share of the frame.
#include "game/app/Application.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"

namespace {

template <class T>
void releaseOne(T*& widget) {
  if (widget == nullptr) return;
  widget->destroy();
  delete widget;
  widget = nullptr;
}

}  // namespace

void cVostManager::createMessageDialog() {
  if (pMessageDialog == nullptr) pMessageDialog = new cVostMessageDialog;
}
void cVostManager::disposeMessageDialog() { releaseOne(pMessageDialog); }

void cVostManager::makeVostTopBar() {
  if (pTopBar == nullptr) pTopBar = new cVostTopBar;
}
void cVostManager::releaseVostTopBar() { releaseOne(pTopBar); }

void cVostManager::makeVostGuide() {
  if (pGuide == nullptr) pGuide = new cVostGuide;
}
void cVostManager::releaseVostGuide() { releaseOne(pGuide); }

void cVostManager::makeVostBackGround() {
  if (pBackGround == nullptr) pBackGround = new cVostBackGround(cRenderer::kSCENE_MANAGER_ID_MAIN);
}
void cVostManager::releaseVostBackGround() { releaseOne(pBackGround); }

void cVostManager::makeVostBackGroundBlend() {
  if (pBackGroundBlend == nullptr) pBackGroundBlend = new cVostBackGround(cRenderer::kSCENE_MANAGER_ID_BLEND);
}
void cVostManager::releaseVostBackGroundBlend() { releaseOne(pBackGroundBlend); }

void cVostManager::makeVostBackGroundWipe() {
  if (pBackGroundWipe == nullptr) pBackGroundWipe = new cVostBackGround(cRenderer::kSCENE_MANAGER_ID_BORED);
}
void cVostManager::releaseVostBackGroundWipe() { releaseOne(pBackGroundWipe); }

void cVostManager::makeVostBackGroundResult() {
  if (pBackGroundResult == nullptr) pBackGroundResult = new cVostBackGroundResult(cRenderer::kSCENE_MANAGER_ID_MAIN);
}
void cVostManager::releaseVostBackGroundResult() { releaseOne(pBackGroundResult); }

void cVostManager::makeVostBackGroundResultBlend() {
  if (pBackGroundResultBlend == nullptr) {
    pBackGroundResultBlend = new cVostBackGroundResult(cRenderer::kSCENE_MANAGER_ID_BLEND);
  }
}
void cVostManager::releaseVostBackGroundResultBlend() { releaseOne(pBackGroundResultBlend); }

void cVostManager::makeVostNewChallenger() {
  if (pNewChallenger != nullptr) return;
  pNewChallenger = new cVostNewChallenger;
  pNewChallenger->init();
}
void cVostManager::releaseVostNewChallenger() {
  delete pNewChallenger;
  pNewChallenger = nullptr;
}

// ---- The network status icon ----

void cVostManager::makeCommIcon() {
  const cApplication* app = cApplication::pInst;
  if (pCommIcon != nullptr || (app != nullptr && app->bTestFlag)) return;
  pCommIcon = new cVost2DCommunicate;
  pCommIcon->initialize();
  if (pCommIcon->pData != nullptr) pCommIcon->pData->bPinned = true;
  pCommIcon->bPinned = true;
  placeCommIcon();
  iCommIcon::install(pCommIcon);
  iNetIconDisplay::install(pCommIcon);
}

void cVostManager::placeCommIcon() {
  // The back buffer's scene manager draws a trunk at once, before the renderer's passes cover
  // the frame; the icon takes the 2D pass of its camera, drawn over every screen.
  pCommIcon->setSceneManager(cRenderer::kSCENE_MANAGER_ID_2D);
}

void cVostManager::rebuildCommIcon() {
  if (pCommIcon == nullptr) return;
  const int32_t link = pCommIcon->slLinkState;
  const int32_t server = pCommIcon->slServerState;
  const int32_t service = pCommIcon->slServiceState;
  const int32_t event = pCommIcon->slEventState;
  const bool shown = pCommIcon->bVisible;
  pCommIcon->destroy();
  pCommIcon->initialize();
  placeCommIcon();
  pCommIcon->slLinkState = link;
  pCommIcon->slServerState = server;
  pCommIcon->slServiceState = service >= 1 && service <= 3 ? 3 : 0;
  pCommIcon->slEventState = event;
  pCommIcon->bVisible = shown;
  pCommIcon->swap();
  pCommIcon->fAliveFrames = 0.0f;
}

// ---- Frame ----

void cVostManager::updateDialog(float rawStep) {
  if (pMessageDialog != nullptr) pMessageDialog->update(rawStep);
}

void cVostManager::updateWidgets() {
  if (pCommIcon != nullptr && pCommIcon->fAliveFrames > cVost2DCommunicate::kRebuildFrames) rebuildCommIcon();
}

void cVostManager::tickWidgets() {
  if (pTopBar != nullptr) pTopBar->tick();
  if (pNewChallenger != nullptr) pNewChallenger->tick();
}

void cVostManager::releaseWidgets() {
  releaseVostTopBar();
  releaseVostGuide();
  for (cVostBackGround** b : {&pBackGround, &pBackGroundBlend, &pBackGroundWipe}) {
    delete *b;
    *b = nullptr;
  }
  for (cVostBackGroundResult** b : {&pBackGroundResult, &pBackGroundResultBlend}) {
    if (*b != nullptr) (*b)->destroy();
    delete *b;
    *b = nullptr;
  }
  releaseVostNewChallenger();
}

void cVostManager::destroyWidgets() {
  if (pCommIcon != nullptr) {
    pCommIcon->bPinned = false;
    if (pCommIcon->pData != nullptr) pCommIcon->pData->bPinned = false;
    pCommIcon->destroy();
    delete pCommIcon;
    pCommIcon = nullptr;
  }
  disposeMessageDialog();
}
