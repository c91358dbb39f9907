// cVostManager: the frame (step, exec-list walk, post step, begin, draw, end), the
// loading-items overlay and the global fade.
#include <cmath>

#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostClock.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostFade.h"
#include "game/screens2d/VostManager.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/velk_trunk.h"

namespace {

// The scene managers whose packet lists begin() reads each frame.
constexpr int32_t kOpenManagers[] = {cRenderer::kSCENE_MANAGER_ID_2D, cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR,
                                     cRenderer::kSCENE_MANAGER_ID_BLEND, cRenderer::kSCENE_MANAGER_ID_BORED,
                                     cRenderer::kSCENE_MANAGER_ID_GLARED};

}  // namespace

const std::vector<int32_t>& cVostManager::snapshot() {
  walkHandles.assign(execList.begin(), execList.end());
  return walkHandles;
}

float cVostManager::clampStep(float step) {
  // Not a number fails the test and becomes a frame too.
  return step <= kMaxStep ? step : 1.0f;
}

float cVostManager::measureStep() { return vostClockStep(slClockHandle); }

void cVostManager::update() {
  float step = measureStep();
  updateDialog(step);
  if (_sFiTFontManager* fonts = _sFiTFontManager::_pInstance) {
    fonts->clear();
    fonts->update(nullptr);
  }
  step = clampStep(step);
  fFadeCount -= step;
  if (ZuvoVelostraSystem* kit = ZuvoVelostraSystem::_pInstance) kit->update();

  updateLoadingItems();

  if (const cVostEffectManager* table = cVostEffectManager::get()) {
    for (int32_t handle : snapshot()) {
      cVostEffect* e = table->getEffect(handle);
      // An effect ended by another one during the walk has left the table.
      if (e == nullptr || e->slHandle != handle) continue;
      if (e->isDone() && !e->bPinned) {
        eraseHandle(handle);
      } else {
        e->onUpdate(step);
      }
    }
  }

  updateWidgets();
  if (pFade != nullptr && pFade->isRemake()) {
    pFade->destroy();
    pFade->initialize();
    resetFade();
  }
  tickWidgets();
}

void cVostManager::updateLoadingItems() {
  if (pLoadingItems == nullptr) return;
  const cGameSession* session = cGameSession::getInstance();
  const uint32_t flags = session != nullptr ? session->getModeFlags() : 0;
  if (session != nullptr && (flags & 0x80) == 0 && (flags & 0x7) != 0) {
    if (pLoadingItems->bInitialized) return;
    pLoadingItems->initialize(1L);
    const unsigned long second = (flags & 0x8) != 0 ? 2 : (flags & 0x6) != 0 ? 0 : 1;
    pLoadingItems->swapMomlist(0UL, 0UL, second, 1L);
  } else if (pLoadingItems->bInitialized) {
    pLoadingItems->destroy();
  }
}

void cVostManager::ServerPostExec() {
  const cVostEffectManager* table = cVostEffectManager::get();
  if (table == nullptr) return;
  for (int32_t handle : execList) {
    cVostEffect* e = table->getEffect(handle);
    if (e == nullptr || e->isDone() || !e->bDrawn || e->pTrunk == nullptr) continue;
    e->pTrunk->ServerPostExec();
  }
}

void cVostManager::begin() {
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::_pInstance;
  if (kit == nullptr) return;
  for (int32_t id : kOpenManagers) {
    const _sSceneManager* manager = _sSceneManager::get(static_cast<unsigned long>(id));
    kit->setEnableSceneManager(static_cast<unsigned long>(id), manager != nullptr && manager->isBeginPacketList());
  }
  kit->preTrunkDraw();
}

void cVostManager::draw() {
  const cVostEffectManager* table = cVostEffectManager::get();
  if (table != nullptr) {
    for (int32_t handle : snapshot()) {
      cVostEffect* e = table->getEffect(handle);
      if (e == nullptr || e->slHandle != handle || e->isDone()) continue;
      if (e->bBackMirror) {
        e->onDrawBackMirror();
      } else {
        e->onDraw();
      }
    }
  }
  // The frame's texts once, after every effect's quads: screens make their backdrops as effects
  // after those holding their texts (the ranking board's, say), and a text queued with its own
  // effect's quads would go under them.
  if (_sFiTFontManager* fonts = _sFiTFontManager::_pInstance) fonts->draw();
}

void cVostManager::end() {
  if (ZuvoVelostraSystem* kit = ZuvoVelostraSystem::_pInstance) kit->postTrunkDraw();
}

// ---- Fade ----

void cVostManager::resetFade() {
  fFadeCount = 0.0f;
  if (pFade == nullptr) return;
  pFade->slMode = cVostFade::kMODE_NONE;
  pFade->bVisible = false;
  pFade->bUpdating = false;
}

namespace {

void startFade(cVostFade* fade, int32_t mode, float frames) {
  fade->fSpeed = 60.0f / frames;
  fade->fTimeLeft = frames;
  fade->slMode = mode;
  fade->bVisible = true;
  fade->bUpdating = true;
  if (fade->isBegun()) fade->cVostObject::Restart();
  fade->tick(0.0f);
}

}  // namespace

void cVostManager::FadeIn(float frames) {
  fFadeCount = frames;
  if (pFade != nullptr) startFade(pFade, cVostFade::kMODE_FADE_IN, frames);
}

void cVostManager::FadeOut(float frames) {
  fFadeCount = frames;
  if (pFade != nullptr) startFade(pFade, cVostFade::kMODE_FADE_OUT, frames);
}

void cVostManager::BlackOut() {
  fFadeCount = 0.0f;
  if (pFade == nullptr) return;
  pFade->slMode = cVostFade::kMODE_BLACK;
  pFade->bVisible = true;
  pFade->bUpdating = true;
  if (pFade->isBegun()) pFade->cVostObject::Restart();
}

void cVostManager::FadeReset() { resetFade(); }
