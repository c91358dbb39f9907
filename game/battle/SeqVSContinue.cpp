// seqVSContinue: the in-store battle continue's first decision and phase order.
#include "game/battle/SeqVSContinue.h"

#include <cstring>

#include "game/app/seam/OnlineService.h"
#include "game/battle/ContinueYNSelector.h"
#include "game/network/StoreMonitor.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace {

// Decides whether an in-store battle may continue and drives the phases that ask the player.
// onCreate prepares the screen and picks the first phase, onTick hands each phase to the shared
// step, and onExit resets the guide and top bar before releasing the shared parts. The yes/no
// selector lives in this file-level pointer, which instances share and the base reaches by
// reference through selector().
ContinueYNSelector* s_pYNSelector = nullptr;

}  // namespace

seqVSContinue::seqVSContinue(long kind, bool winLimit)
    : seqBattleContinue(kind, winLimit, false, {kPHASE_CLOSE_TIME, kPHASE_WIN_LIMIT, kPHASE_QUESTION, kPHASE_WAIT_CREDIT, kPHASE_EXIT}) {}

seqVSContinue::~seqVSContinue() {
  delete s_pYNSelector;
  // The pointer outlives the object, so it must be cleared or the next instance would find a
  // deleted selector.
  s_pYNSelector = nullptr;
}

ContinueYNSelector*& seqVSContinue::selector() { return s_pYNSelector; }

void seqVSContinue::makeName() {
  setName("VSContinue");
}

bool seqVSContinue::storeNetworkReady() {
  // A function set here replaces all the checks below. Otherwise a missing status or store monitor
  // counts as not ready.
  if (_pStoreNetworkReady != nullptr) return _pStoreNetworkReady();
  const iNetworkStatus* status = iNetworkStatus::get();
  const cStoreMonitor* store = cStoreMonitor::_pInstance;
  return status != nullptr && status->isEthernetLinkUp() && !status->isNetworkErrorPending() &&
         status->isStoreNetworkLinked() && store != nullptr && store->slPairState == cStoreMonitor::kPAIR_LINKED;
}

void seqVSContinue::onCreate(void*) {
  startBackgrounds();
  createCoinDialog();
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostTopBar* bar = m->getTopBar()) {
      if (!bar->isStarted()) {
        bar->start();
        bar->setTopBar_DispSystemWait();
      }
      // The headline is cleared whether or not the bar had to be started.
      bar->setHeadLineString(0);
      bar->setHeadLineColorNone();
    }
  }
  // 1. The first decision.
  const cConfig* config = cSystem::getConfig();
  // A missing configuration does not switch the continue off; only a present one with bUseContinue
  // false does.
  if ((config != nullptr && !config->bUseContinue) || !storeNetworkReady()) {
    slResult = kRESULT_SWITCHED_OFF;
    setPhase(kPHASE_END);
    return;
  }
  // The limit screen is chosen before the closing-time test, so that test is not made here for a
  // player at the limit.
  if (slKind == 1 && bWinLimit) {
    setPhase(kPHASE_WIN_LIMIT);
    return;
  }
  // When this returns true, the phase is left as closeTimeTest set it.
  if (closeTimeTest()) return;
  setPhase(kPHASE_QUESTION);
}

void seqVSContinue::onTick(void*) {
  switch (slPhase) {
    case kPHASE_CLOSE_TIME: tickCloseTime(); break;
    case kPHASE_WIN_LIMIT: tickWinLimit(); break;
    case kPHASE_QUESTION: tickQuestion(); break;
    case kPHASE_WAIT_CREDIT: tickWaitCredit(); break;
    case kPHASE_END: endWith(kRESULT_SWITCHED_OFF); break;
    case kPHASE_EXIT:
      if (seqcommon::isTimeReached(slDeadline)) endWith(slExitCode);
      break;
    default: break;
  }
}

void seqVSContinue::onExit(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostGuide* g = m->getGuide()) g->startGuide(0, 0x10000);
    if (cVostTopBar* bar = m->getTopBar()) bar->setTopBar_DispSystemWait();
  }
  releaseShared(true);
}
