// seqVSMatchingSelect: the in-store search for an opponent.
#include "game/battle/SeqVSMatchingSelect.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/battle/BattleRoot.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/MatchingSteps.h"
#include "game/battle/PlayerCarViewer.h"
#include "game/network/MatchInterface.h"
#include "game/network/StoreMonitor.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"

namespace {

// Runs the in-store search for an opponent as a small state machine timed by one shared deadline.
// onCreate enters the match, then the phases wait for the entry, search, and go on to a found
// rival, a wait after a fruitless search, or an error. Each phase change that relies on the
// deadline sets it anew. When the session has a sub-mode, the search phase and screens are skipped
// and a preset result is returned. Without a match interface progress reads 0, so the entry runs
// into its time limit.
int32_t progress() {
  const cMatchInterface* m = battle::matchInterface();
  return m != nullptr ? m->getProgress() : 0;
}
void storeMatchOff() {
  if (cStoreMonitor* m = cStoreMonitor::_pInstance) m->setEnableStoreMatchMode(false);
}
int32_t now() { return seqcommon::now(); }

}  // namespace

void seqVSMatchingSelect::makeName() {
  setName("VSMatchingSelect");
}

// The interface is initialised before it is entered. Without a session the entry still goes ahead,
// but no loss is counted and it is not left again.
void seqVSMatchingSelect::startEntry() {
  cMatchInterface* m = battle::matchInterface();
  cGameSession* s = cGameSession::_pInstance;
  if (m != nullptr) m->initialize();
  if (s != nullptr) s->incMatchingLostCounterForeground();
  if (m != nullptr) {
    m->entry();
    if (s != nullptr && !s->isEnableRematching()) m->leave();
  }
}

void seqVSMatchingSelect::onCreate(void*) {
  const cGameSession* s = cGameSession::_pInstance;
  const uint16_t mode = s != nullptr ? s->usSubMode : 0;
  if (mode != 0) {
    bBackground = true;
    // Mode 2 gives result 1, mode 3 gives 2, and other non-zero modes give 0. The value is only
    // held here and becomes slResult once the entry succeeds.
    slPresetResult = mode == 2 ? 1 : mode == 3 ? 2 : 0;
    startEntry();
    if (bRepeat) battle::playModeSelectSong(false);
  } else {
    // With no current pack the entry pack is made and the song starts, whatever bRepeat says. The
    // else keeps a repeated run from starting the song twice.
    if (cVostPackManager::g_pVostPackManager != nullptr && cVostPackManager::getCurrent() == nullptr) {
      battle::makeEntryPackCurrent();
      battle::playModeSelectSong(false);
    } else if (bRepeat) {
      battle::playModeSelectSong(false);
    }
    battle::headline(kHeadline);
    battle::headlineRed();
    battle::menuBackgroundRed();
    if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->startMatching();
    startEntry();
    if (pViewer == nullptr && s != nullptr && s->pPlayer != nullptr) {
      pViewer = new cPlayerCarViewer();
      if (!pViewer->create(s->pPlayer)) {
        // A viewer that could not be created is dropped at once; onDraw and onExit both accept a
        // null pViewer.
        delete pViewer;
        pViewer = nullptr;
      }
    }
    slWarnings = kWarnings;
  }
  // The deadline is taken after the setup above, so time spent loading does not shorten the wait
  // for the entry.
  slDeadline = now() + kEntryMs;
  setPhase(kPHASE_INIT_MATCHING);
}

void seqVSMatchingSelect::tickInitMatching() {
  // Progress is tested before the deadline, so an entry that succeeds in the very tick the time
  // runs out is still accepted.
  if (progress() > 7) {
    if (bBackground) {
      slResult = slPresetResult;
      setPhase(kPHASE_END);
    } else {
      slDeadline = now() + kEntryMs;
      setPhase(kPHASE_MATCHING_SEARCH);
    }
    return;
  }
  if (seqcommon::isTimeReached(slDeadline)) {
    if (cMatchInterface* m = battle::matchInterface()) m->leave();
    storeMatchOff();
    setPhase(kPHASE_ENTRY_ERROR);
  }
}

void seqVSMatchingSelect::tickMatchingSearch() {
  if (bPhaseChanged) {
    battle::showDialog(rscDialogMessagesUTF8::search_opponent);
    slWarnings = kWarnings;
    // The first tick only opens the dialog; the search is polled from the next one.
    return;
  }
  // (A dialog closed by someone else: the challenger found us.)
  const battle::SEARCH_STEP step = battle::searchStep();
  if (step == battle::kSEARCH_FOUND) {
    slDeadline = now() + kFoundMs;
    setPhase(kPHASE_RIVAL_FOUND);
  }
  // Both a found rival and any other step leave here, so warnings and the timeout apply only while
  // the search is going.
  if (step != battle::kSEARCH_GOING) return;
  const int32_t left = slDeadline - now();
  if (left > 0) {
    // One cue at most plays per tick, each at a lower threshold. The search starts with 5999 ms
    // and six warnings, so 6 * 1000 >= left holds at the first check; the next cues follow at
    // 5000, 4000 and so on down to 1000 ms left.
    if (slWarnings > 0 && slWarnings * 1000 >= left) {
      seqcommon::playCue("time_aleat_light");
      --slWarnings;
    }
    return;
  }
  // A search that ran out ends at once with 3. Otherwise the player gets a further five seconds in
  // the waiting phase.
  if (battle::searchRanOut()) {
    slResult = 3;
    setPhase(kPHASE_END);
    return;
  }
  slDeadline = now() + kNotFoundMs;
  setPhase(kPHASE_WAIT_MODE_SELECT);
}

void seqVSMatchingSelect::tickWaitModeSelect() {
  if (battle::notFoundStep(*this, bChallenger, slDeadline, kPHASE_RIVAL_FOUND, kPHASE_END)) {
    // A true return from the step restarts the wait with four seconds.
    slDeadline = now() + kChallengerMs;
  }
}

void seqVSMatchingSelect::tickRivalFound() {
  if (bPhaseChanged) {
    battle::showChallengerBanner();
    return;
  }
  // The result is fixed only after the banner step reports that it is done.
  if (!battle::challengerBannerStep(slDeadline)) return;
  slDeadline = now() + kFoundMs;
  slResult = 0;
  setPhase(kPHASE_END);
}

void seqVSMatchingSelect::tickEntryError() {
  if (bPhaseChanged) {
    battle::showDialog(rscDialogMessagesUTF8::opponent_vs_rival_gone);
    slDeadline = now() + kEntryErrorMs;
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  battle::closeDialog();
  if (cMatchInterface* m = battle::matchInterface()) m->leave();
  storeMatchOff();
  // The error result is set only once the dialog has had its five seconds, and the end phase
  // follows in a later tick.
  slResult = -1;
  setPhase(kPHASE_END);
}

void seqVSMatchingSelect::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INIT_MATCHING: tickInitMatching(); break;
    case kPHASE_MATCHING_SEARCH: tickMatchingSearch(); break;
    case kPHASE_WAIT_MODE_SELECT: tickWaitModeSelect(); break;
    case kPHASE_RIVAL_FOUND: tickRivalFound(); break;
    case kPHASE_ENTRY_ERROR: tickEntryError(); break;
    case kPHASE_END:
      battle::fadeIn(kFadeFrames);
      kill();
      break;
    default: break;
  }
}

void seqVSMatchingSelect::onUpdate(void*) {
  if (slPhase != kPHASE_MATCHING_SEARCH) return;
  const int32_t left = slDeadline - now();
  // Whole seconds are cut, not rounded: 5999 ms shows 5 and 999 ms shows 0. A passed deadline is
  // held at 0.
  battle::topBarTimeLeft(left > 0 ? left / 1000 : 0);
}

void seqVSMatchingSelect::onDraw(void*) {
  if (pViewer != nullptr) pViewer->draw();
}

void seqVSMatchingSelect::onExit(void*) {
  battle::topBarSystemWait();
  // A background run never called startMatching, so it must not end matching on the pack.
  if (!bBackground) {
    if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  }
  battle::closeDialog();
  delete pViewer;
  pViewer = nullptr;
}
