// seqTestRanking: the load, the board with the downloads, and the way out.
#include "game/devtests/SeqTestRanking.h"

#include "engine/scene/zirn_scene_manager.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/devviewers/DevExit.h"
#include "game/input/Ui.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTARanking.h"
#include "game/sequence/SeqCommon.h"

// Loads the board's screen, then ticks the board and the downloads side by side until a stop is
// due. onTick dispatches on slPhase, and tickLoad starts the board only once the storage that
// backs its data has finished loading. A stop goes through bStopRequested and slStopResult, set by
// the parent's signal or by the board's final state, and tickRun then waits for the updater to
// idle before it kills the sequence. onExit and the destructor both free the storage, with the
// pointer nulled between them.
seqTestRanking::~seqTestRanking() {
  updater.terminate();
  board.terminate();
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void seqTestRanking::makeName() { attract::nameSequence(*this, "Ranking"); }

bool seqTestRanking::parentSignalHandler(long sender, long value, void*) {
  if (sender == slParent) {
    bStopRequested = true;
    slStopResult = static_cast<int32_t>(value);
  }
  return false;
}

bool seqTestRanking::requestLoad() {
  // A storage that already exists is kept and the call returns false, so the owned pointer is not
  // overwritten during a load.
  if (pStorage != nullptr) return false;
  cResourceList list;
  list.initialize();
  list.addFile(VOST_GAMEPATH(kResource), cResourceList::kTYPE_VELOSTRA);
  cVostTARanking().addResourceList(list);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  pStorage->load(false);
  list.destroy();
  return true;
}

bool seqTestRanking::isLoadAvaiable() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

void seqTestRanking::updateLoadResource() {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(attract::kLoadBudgetMs);
}

void seqTestRanking::onCreate(void*) {
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr) {
    // Saved before the next two lines overwrite them, because onExit restores the manager from
    // these two fields.
    savedColour = m->getBackgroundColor();
    bSavedClear = m->isEnableClearColor();
    m->setBackgroundColor(_sSerial::_sColor8::black);
    m->setEnableClearColor(true);
  }
  requestLoad();
  setPhase(kPHASE_LOAD);
}

void seqTestRanking::tickLoad() {
  if (!isLoadAvaiable()) {
    updateLoadResource();
    return;
  }
  board.initialize(1, attract::vostDataOf(pStorage, VOST_GAMEPATH(kResource)), pStorage);
  seqcommon::setLamps(kLamps);
  updater.initialize();
  updater.startJob(cRankingUpdater::kKIND_ALL, kDownloadTimeoutMs);
  bStopRequested = false;
  slStopResult = 0;
  setPhase(kPHASE_RUN);
}

void seqTestRanking::tickRun() {
  board.tick();
  // The board's final state is detected further down, so a stop it causes reaches the updater on
  // the following tick.
  if (bStopRequested) updater.stopJob();
  updater.tick();
  if (bStopRequested && updater.isJobIdling()) {
    slResult = slStopResult;
    kill();
    return;
  }
  const int32_t state = board.getState();
  if (state == kBOARD_SHOWN || state == kBOARD_STOPPED) {
    bStopRequested = true;
    slStopResult = 0;
  }
}

void seqTestRanking::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOAD:
      tickLoad();
      break;
    case kPHASE_RUN:
      tickRun();
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
  if (devexit::requested()) kill();
}

void seqTestRanking::onExit(void*) {
  board.terminate();
  updater.terminate();
  cUi::lightPatternMask[0] = 0;
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr) {
    m->setBackgroundColor(savedColour);
    m->setEnableClearColor(bSavedClear);
  }
  // A leave key pressed with no stop pending leaves slResult untouched; with one pending, its
  // result is reported even if the downloads had not idled yet.
  if (bStopRequested) slResult = slStopResult;
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}
