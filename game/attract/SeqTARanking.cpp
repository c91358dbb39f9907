/*
 * Shows the ranking board while a background job refreshes the stored tables. Each tick serves two
 * independent parts: the phase loads the resources and then turns pages, and the updater runs
 * whatever the phase is. Both meet in bEndRequested, set by the finished board or by the parent,
 * and the sequence is killed only when the updater is idle as well.
 */
#include "game/attract/SeqTARanking.h"

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Timer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/input/Ui.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTARanking.h"
#include "game/sequence/SeqCommon.h"

seqTARanking::seqTARanking() = default;

seqTARanking::~seqTARanking() {
  player.terminate();
  updater.terminate();
  if (pStorage != nullptr) pStorage->destroy();
}

void seqTARanking::makeName() { attract::nameSequence(*this, "Ranking"); }

void seqTARanking::onCreate(void*) {
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr) {
    // Saved here because onExit puts the scene's own background and clear setting back.
    savedColour = m->getBackgroundColor();
    bSavedClear = m->isEnableClearColor();
    m->setBackgroundColor(_sSerial::_sColor8::black);
    m->setEnableClearColor(true);
  }
  updater.initialize();
  updater.startJob(cRankingUpdater::kKIND_ALL, kDownloadTimeoutMs);
  bEndRequested = false;
  slPendingResult = 0;
  cResourceList list;
  list.initialize();
  list.addFile(VOST_GAMEPATH(kResource), cResourceList::kTYPE_VELOSTRA);
  cVostTARanking().addResourceList(list);
  pStorage = std::make_unique<cResourceStorage>();
  pStorage->initialize(&list);
  pStorage->load(false);
  list.destroy();
  setPhase(kPHASE_LOAD);
}

void seqTARanking::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOAD:
      if (pStorage->isCompletedLoad()) {
        player.initialize(1, attract::vostDataOf(pStorage.get(), VOST_GAMEPATH(kResource)), pStorage.get());
        slPageDeadline = seqcommon::deadlineIn(kPageMs);
        seqcommon::setLamps(kLamps);
        setPhase(kPHASE_SHOW);
      } else {
        pStorage->updateLoadingState(attract::kLoadBudgetMs);
      }
      break;
    case kPHASE_SHOW:
      player.tick();
      if (player.getState() == cTARankingPlayer::kSTATE_FINISHED) {
        // The board swept out after its last page, or for a signal whose code stays.
        if (!bEndRequested) slPendingResult = 0;
        bEndRequested = true;
      } else if (player.getState() == cTARankingPlayer::kSTATE_SHOWING) {
        if (bEndRequested) player.end();
        // The page turns one millisecond past its deadline: a deadline of 25000 is tested as
        // 25001.
        if (seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slPageDeadline) + 1u))) {
          const int32_t turn = player.turnOver();
          if (turn == cTARankingPlayer::kTURN_TURNED) {
            slPageDeadline = seqcommon::deadlineIn(kPageMs);
          } else if (turn == cTARankingPlayer::kTURN_ALL_SHOWN) {
            player.end();
          }
        }
        // Checked after the automatic turn, so that a button press in the same tick wins with its
        // longer time.
        if (player.isChanged()) slPageDeadline = seqcommon::deadlineIn(kChangedPageMs);
      }
      break;
    default:
      break;
  }
  // An end requested while still loading also arrives here, and ends the sequence without the
  // board having been shown.
  if (bEndRequested) updater.stopJob();
  updater.tick();
  if (bEndRequested && updater.isJobIdling()) {
    slResult = slPendingResult;
    kill();
  }
}

bool seqTARanking::parentSignalHandler(long sender, long signal, void*) {
  // Once an end is pending, including the board's own with result 0, only a start can change the
  // code. The handler just records it; onTick does the ending.
  if (sender == slParent && (signal == attract::kSignalStart || !bEndRequested)) {
    bEndRequested = true;
    slPendingResult = static_cast<int32_t>(signal);
  }
  return false;
}

void seqTARanking::onExit(void*) {
  player.terminate();
  updater.terminate();
  cUi::lightPatternMask[0] = 0;
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr) {
    m->setBackgroundColor(savedColour);
    m->setEnableClearColor(bSavedClear);
  }
  if (bEndRequested) slResult = slPendingResult;
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
}
