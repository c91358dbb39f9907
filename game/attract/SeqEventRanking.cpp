/*
 * Shows an event's result as a timed run of ranking panels, with the winner's car placed on a
 * moving background. onCreate saves the 2D scene's clear settings and starts the loads; onTick
 * waits for them, builds the screen and turns the panels; onExit restores the settings and
 * releases what was made. A signal from the parent only records a wish to end and its result, and
 * onTick acts on it once loading is done. Without network service or an event, the phase stays at
 * none and the first tick ends the sequence.
 */
#include "game/attract/SeqEventRanking.h"

#include <cstring>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_matrix44.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/Timer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/RankingUpdater.h"
#include "game/attract/SequenceName.h"
#include "game/carmodel/CarSelector.h"
#include "game/input/Ui.h"
#include "game/playerdata/RendererTexture.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "kit2d/math/qet_matrix.h"

namespace {

// Past the due time (a tick after reaching it).
bool passed(int32_t due) { return seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(due) + 1u)); }
bool isChinese() {
  const cConfig* c = cSystem::getConfig();
  return c != nullptr && c->bChinese;
}
cVostBackGroundResult* background(bool blend) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return nullptr;
  return blend ? m->getBackGroundResultBlend() : m->getBackGroundResult();
}

}  // namespace

seqEventRanking::seqEventRanking() = default;

seqEventRanking::~seqEventRanking() { release(); }

void seqEventRanking::makeName() { attract::nameSequence(*this, "Ranking"); }

// The screen was set up with data from the storage, so the storage goes after it. The owning
// pointers are reset, which lets the destructor call this again after onExit.
void seqEventRanking::release() {
  if (pCarSelector != nullptr) pCarSelector->destroy();
  pCarSelector.reset();
  if (pScreen != nullptr) pScreen->destroy();
  pScreen.reset();
  for (auto& m : apMap) m.reset();
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
  for (_sSerial::_sTexture*& t : apAvatar) {
    if (t != nullptr) releaseRendererTexture(t);
  }
}

void seqEventRanking::onCreate(void*) {
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr) {
    // Saved before the early return below, because onExit puts both values back even when nothing
    // was shown.
    savedColour = m->getBackgroundColor();
    bSavedClear = m->isEnableClearColor();
  }
  bNetworkReady = cRankingUpdater::isNetworkServiceReady();
  cEventManager* events = cEventManager::getInstance();
  pResult = events != nullptr ? events->getEventResult() : nullptr;
  if (!bNetworkReady || pResult == nullptr || !pResult->hasEvent()) {
    setPhase(kPHASE_NONE);
    return;
  }
  cCarSelector::setRenderingConfig();
  if (cVostManager* m = cVostManager::g_pVostManager; m != nullptr) {
    m->makeVostBackGroundResult();
    m->makeVostBackGroundResultBlend();
    // Tells onExit that there are backgrounds to release; after the early return above or without
    // a manager it stays false.
    bBackgrounds = true;
  }
  for (bool blend : {false, true}) {
    if (cVostBackGroundResult* b = background(blend); b != nullptr) {
      b->start();
      b->setTypeEventRanking();
    }
  }
  slBackgroundStop = seqcommon::deadlineIn(kBackgroundStopMs);
  pCarSelector = std::make_unique<cCarSelector>();
  pCarSelector->initialize(1, 1, false, "Selector");
  pCarSelector->requestLoadResource(0, static_cast<unsigned long>(-1), &pResult->winnerCar);
  pStorage = attract::loadVostResource(VOST_GAMEPATH(kResource), false);
  setPhase(kPHASE_LOAD);
}

void seqEventRanking::endNow() {
  slResult = slPendingResult;
  kill();
}

void seqEventRanking::showResult() {
  pScreen = std::make_unique<cVostAdvEventResult>();
  pScreen->initialize(attract::vostDataOf(pStorage.get(), VOST_GAMEPATH(kResource)));
  cVostAdvEventResult::sRankerData rows[kRankers];
  // The rows are local to this call, while texts and apAvatar are members that live on with the
  // screen.
  buildRows(*pResult, texts, rows, apAvatar);
  for (int32_t i = 0; i < kRankers; ++i) pScreen->setRankerData(i, rows[i]);
  pScreen->setTitle(pResult->strTitle);
  pScreen->setCategory((pResult->usFlags & kFlagCategory) != 0 ? cVostAdvEventResult::kCATEGORY_BATTLE
                                                               : cVostAdvEventResult::kCATEGORY_TIME_ATTACK);
  // The kinds are compared as whole values, since 0x30 contains the bits of both 0x10 and 0x20 and
  // a bit test would mix them up. 0x30 and 0x20 share a map, and only 0x30 is marked as a local
  // event; any other value shows no map.
  const uint16_t kind = static_cast<uint16_t>(pResult->usFlags & kKindMask);
  const char* map = nullptr;
  if (kind == 0x30) {
    pScreen->setLocalEvent(true);
    map = kMap1;
  } else if (kind == 0x20) {
    map = kMap1;
  } else if (kind == 0x10) {
    map = kMap0;
  }
  if (map != nullptr) {
    // The same map is made twice, and the second copy is moved to its own scene manager.
    for (int32_t n = 0; n < 2; ++n) {
      apMap[n] = std::make_unique<cVostAdvEventResultMap>(VOST_GAMEPATH(map));
      apMap[n]->initialize(0L);
    }
    apMap[1]->setSceneManager(kMapManager);
    if (kind == 0x30 || kind == 0x20) {
      for (auto& m : apMap) {
        m->SleepBranch(0);
        m->StartBranch(0xFFFF);
      }
    }
  }
  infoLine(pResult->ulGraphBase, isChinese(), szInfo, sizeof szInfo);
  pScreen->setInfo(szInfo);
  pScreen->open(cVostAdvEventResult::kRESULT_TITLE);
  pScreen->open(cVostAdvEventResult::kRESULT_1ST);
}

void seqEventRanking::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOAD:
      // This breaks instead of returning, so the background and the car selector below keep
      // running while the screen loads.
      if (!pStorage->isCompletedLoad()) {
        pStorage->updateLoadingState(attract::kLoadBudgetMs);
        break;
      }
      // A wish to end that came during loading is met here, before a screen is built for nothing.
      if (bEndRequested) {
        endNow();
        return;
      }
      showResult();
      setPhase(kPHASE_PANELS);
      break;
    case kPHASE_PANELS:
      // The first tick only sets the first panel's time, as showResult() has already opened the
      // title and the first panel. After that page 1 closes panel 1 and opens 2, up to page 3,
      // which closes 3 and opens 4; page 4 closes what is left and ends.
      if (slStep == 0) {
        slPage = 0;
        slPageDeadline = seqcommon::deadlineIn(kFirstPanelMs);
        slStep = 1;
      } else if (passed(slPageDeadline)) {
        ++slPage;
        if (slPage < 4) {
          pScreen->close(static_cast<cVostAdvEventResult::E_RESULT>(slPage));
          pScreen->open(static_cast<cVostAdvEventResult::E_RESULT>(slPage + 1));
          slPageDeadline = seqcommon::deadlineIn(kPanelMs);
        } else {
          pScreen->close(cVostAdvEventResult::kRESULT_TITLE);
          pScreen->close(cVostAdvEventResult::kRESULT_7TH);
          // The run ends with result 0 unless the parent has already asked for an end, whose
          // result is kept.
          if (!bEndRequested) slPendingResult = 0;
          bEndRequested = true;
        }
      }
      if (bEndRequested) {
        endNow();
        return;
      }
      break;
    default:
      endNow();
      return;
  }
  // 0 means the stop has been made, so it happens once.
  if (slBackgroundStop != 0 && passed(slBackgroundStop)) {
    for (bool blend : {false, true}) {
      if (cVostBackGroundResult* b = background(blend); b != nullptr) b->stopUpdate();
    }
    slBackgroundStop = 0;
  }
  if (pCarSelector != nullptr) {
    pCarSelector->pumpRequest();
    pCarSelector->pumpCarChanger(0, 0);
    // This comes after the stop, so from the moment the car's model is there the backgrounds are
    // started again on each tick, even in the tick that stopped them.
    if (pCarSelector->getCurrentSlot().pModel != nullptr) {
      for (bool blend : {false, true}) {
        if (cVostBackGroundResult* b = background(blend); b != nullptr) b->startUpdate();
      }
    }
    // The car stands at the unit matrix unless the plain background supplies a place, which is
    // read anew each tick so the car follows it. The raw copy needs both 4x4 matrices to have the
    // same size and element order.
    _sSerial::_sMatrix34 place = _sSerial::_sMatrix34::unit;
    if (cVostBackGroundResult* b = background(false); b != nullptr) {
      if (const QetMatrix* m = b->getMatrix_Exec(0); m != nullptr) {
        _sSerial::_sMatrix44 full;
        std::memcpy(full.m, m->m, sizeof full.m);
        CopyMatrix44ToMatrix34(&place, &full);
      }
    }
    pCarSelector->update(place, false);
  }
}

void seqEventRanking::onDraw(void*) {
  if (pCarSelector != nullptr) pCarSelector->draw();
}

bool seqEventRanking::parentSignalHandler(long sender, long signal, void*) {
  // The first signal wins, except that the start signal replaces an earlier one. Another signal
  // followed by start ends with start; start followed by another stays start.
  if (sender == slParent && (signal == attract::kSignalStart || !bEndRequested)) {
    bEndRequested = true;
    slPendingResult = static_cast<int32_t>(signal);
  }
  return false;
}

void seqEventRanking::onExit(void*) {
  if (bBackgrounds) {
    if (cVostManager* m = cVostManager::g_pVostManager; m != nullptr) {
      m->releaseVostBackGroundResult();
      m->releaseVostBackGroundResultBlend();
    }
    bBackgrounds = false;
  }
  cUi::lightPatternMask[0] = 0;
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr) {
    m->setBackgroundColor(savedColour);
    m->setEnableClearColor(bSavedClear);
  }
  // Covers an exit that did not go through endNow(), so a result the parent asked for is not lost.
  if (bEndRequested) slResult = slPendingResult;
  // Noted before release() clears the pointer. The rendering config is set in onCreate only on the
  // path that makes the selector, so it is reset only then, and after the selector is gone.
  const bool selector = pCarSelector != nullptr;
  release();
  if (selector) cCarSelector::resetRenderingConfig();
  attract::clearFontCaches();
}
