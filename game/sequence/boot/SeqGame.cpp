// The play's root: session, shared screens, the steps of one play, and the card-job wait.
#include "game/sequence/boot/SeqGame.h"

#include <chrono>
#include <thread>

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/attract/SeqLogo.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/CardIF.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/SeqGameAfter.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/sequence/entry/SeqGameEntry.h"
#include "game/sequence/entry/SeqGameModeSelect.h"
#include "game/sequence/event/SeqEventMode.h"
#include "game/sequence/seam/RaceModes.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "service/ovAbEx.h"

namespace {

// Runs one play as a chain of child sequences. onCreate builds the session and the shared screens
// and starts the entry; after that each child's end reaches childTerminationHandler, which picks
// the next child from the current phase and, after the mode select, from the result. onTick runs
// beside the children for the force feedback and the rating logo's input. The card job descriptor
// is a member lent by pointer to the entry and after-game children, so onExit and the destructor
// both stop the job before it can go.
int32_t coins() {
  const cSystem* system = cSystem::_pInstance;
  return system != nullptr && system->pCredit != nullptr ? system->pCredit->getCoins() : 0;
}

}  // namespace

seqGame::seqGame() = default;

seqGame::~seqGame() {
  // A play ended without its exit (the tree deleted): the descriptor is still never freed
  // under a running worker.
  seqcommon::stopJob(cardJob);
}

void seqGame::makeName() { setName("Game"); }

// The phase is set before the child is registered, because childTerminationHandler uses the phase
// to tell which child has ended.
void seqGame::next(int32_t phase, cSequence* child) {
  setPhase(phase);
  boot::startChild(*this, child);
}

// Builds everything the children rely on before the entry starts. What is locked, made or flagged
// here is undone in onExit, so an addition needs its counterpart there.
void seqGame::onCreate(void*) {
  seqcommon::lampsOff();
  if (cTimer* t = cTimer::_pInstance) slTimer = t->createTimer();
  ovAbExLockAuthRevalidation();
  if (cOstravWrapper* w = cOstravWrapper::_pInstance) w->_bInGame = true;
  // A session left from an earlier play is deleted first; deleting null does nothing.
  delete cGameSession::_pInstance;
  (new cGameSession)->initialize();
  if (cVostPackManager::g_pVostPackManager != nullptr) {
    // The entry type is made current before its pack is asked for.
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
    if (cVostPack* pack = cVostPackManager::getEntryPack()) pack->initialize();
  }
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->makeVostGuide();
    m->makeVostTopBar();
    m->makeVostBackGround();
    m->makeVostBackGroundBlend();
    m->makeVostBackGroundWipe();
    m->makeVostBackGroundResult();
    m->makeVostBackGroundResultBlend();
    m->makeVostNewChallenger();
  }
  // The descriptor is put in its start state before a child receives its address.
  seqcommon::resetJob(cardJob);
  if (cVostManager* m = cVostManager::g_pVostManager) m->createMessageDialog();
  if (cBookKeeping* book = boot::bookKeeping()) {
    book->updateMonthlyStatistics();
    book->inGame();
  }
  // Written after both bookkeeping calls, so one write covers the monthly statistics and the new
  // play.
  boot::backupUpdate();
  if (const cCameraInterface* cameras = cCameraInterface::_pInstance) {
    cCameraChannel* channel = cameras->getMainChannel();
    cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
    if (camera != nullptr) {
      // Places the active camera and its point of interest, then updates it so that the new values
      // are taken up before the entry starts.
      camera->v3Position = {1.2f, 1.8f, 5.5f};
      camera->v3Interest = {0.6f, 1.0f, 0.0f};
      camera->update(false);
    }
  }
  next(kPHASE_ENTRY, new seqGameEntry(&cardJob));
}

void seqGame::onTick(void*) {
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  // No race counts as -1, which lies outside the range tested next. States 2, 3 and 4 leave the
  // feedback alone; 1 or 5 asks for centering on each tick.
  const int32_t state = race != nullptr ? static_cast<int32_t>(race->slState) : -1;
  if (race == nullptr || state < 2 || state > 4) {
    if (cFeedback* f = boot::feedback()) f->centering();
  }
  if (!isRegionUSA() || slPhase != kPHASE_RATING) return;
  cSequenceManager* m = boot::sequences();
  if (m == nullptr) return;
  if (seqcommon::isStartPressed()) {
    // A start press goes out as signal 1 and ends the tick, so a coin arriving in the same tick
    // does not also send signal 4.
    m->relaySignal(slHandle, slHandle, 1, nullptr);
    return;
  }
  const int32_t now = coins();
  // Signals a rise once: with slCoins at 2, a reading of 3 is stored and signalled, and the next
  // reading of 3 does nothing.
  if (now > slCoins) {
    slCoins = now;
    m->relaySignal(slHandle, slHandle, 4, nullptr);
  }
}

void seqGame::end() {
  slResult = 1;
  kill();
}

// The child's slot is not used. The result matters only after the mode select and the in-store
// battle; the other phases go on whatever it is.
void seqGame::childTerminationHandler(long, long result) {
  switch (slNextPhase) {
    case kPHASE_ENTRY:
      next(kPHASE_MODE_SELECT, new seqGameModeSelect(0));
      return;
    case kPHASE_MODE_SELECT:
      switch (result) {
        case kMODE_TIME_ATTACK:
          next(kPHASE_TIME_ATTACK, race_modes::makeTimeAttackMode(0));
          return;
        case kMODE_STORY:
          next(kPHASE_STORY, race_modes::makeStoryMode(0));
          return;
        case kMODE_VS_BATTLE:
          next(kPHASE_VS_BATTLE, race_modes::makeVSBattleMode());
          return;
        case kMODE_NET_BATTLE:
          next(kPHASE_NET_BATTLE, race_modes::makeNetBattleMode(0));
          return;
        case kMODE_EVENT:
          next(kPHASE_EVENT, new seqEventMode);
          return;
        default:
          // Results 0, 1 and above 6 (10 after an incoming match) start no child.
          return;
      }
    case kPHASE_STORY:
    case kPHASE_TIME_ATTACK:
    case kPHASE_NET_BATTLE:
    case kPHASE_EVENT:
      next(kPHASE_AFTER, new seqGameAfter(&cardJob));
      return;
    case kPHASE_VS_BATTLE:
      // Unlike the other modes, the in-store battle leads to the after-game steps only with result
      // 0.
      if (result == 0) next(kPHASE_AFTER, new seqGameAfter(&cardJob));
      return;
    case kPHASE_AFTER:
      if (isRegionUSA()) {
        // Takes the coin count before the logo starts, so coins already in do not count as a new
        // insertion in onTick.
        slCoins = coins();
        next(kPHASE_RATING, new seqLogo(VOST_GAMEPATH(kRatingLogo), kRatingMask, kRatingMs, 1.0f));
        return;
      }
      end();
      return;
    case kPHASE_RATING:
      end();
      return;
    default:
      return;
  }
}

// Blocks the calling thread while it waits: with the defaults up to 99 x 100 ms, or 9.9 seconds.
// Cancel is requested once, and the loop ends early when the job is no longer busy. With rounds at
// 0 a busy job is cancelled and stopped without a wait.
void seqGame::waitCardJob(cJobDesc& job, int32_t rounds, uint32_t roundMs) {
  if (seqcommon::isJobBusy(job)) {
    if (cCardIF* card = Card()) card->reqCancel();
    for (int32_t i = 0; i < rounds && seqcommon::isJobBusy(job); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(roundMs));
    }
  }
  // A job still running after the rounds is stopped before its descriptor can go.
  seqcommon::stopJob(job);
}

void seqGame::onExit(void*) {
  // The card job's work lives in the session's player data: it ends first.
  waitCardJob(cardJob);
  delete cGameSession::_pInstance;
  // Cleared at once, because onTick and the next onCreate read this pointer.
  cGameSession::_pInstance = nullptr;
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) m->disposeMessageDialog();
  boot::silenceMusic();
  if (cVostPackManager::g_pVostPackManager != nullptr) {
    cVostPackManager::destroyCurrent();
    cVostPackManager::resetCurrent();
  }
  ovAbExUnlockAuthRevalidation();
  if (cOstravWrapper* w = cOstravWrapper::_pInstance) w->_bInGame = false;
  // Without a timer service at creation slTimer is still -1 and there is nothing to delete.
  // Setting it back to -1 afterwards keeps a second exit from deleting the same timer again.
  if (cTimer* t = cTimer::_pInstance; t != nullptr && slTimer >= 0) t->deleteTimer(slTimer);
  slTimer = -1;
  if (m != nullptr) {
    m->releaseVostGuide();
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->releaseVostBackGroundBlend();
    m->releaseVostBackGroundWipe();
    m->releaseVostBackGroundResult();
    m->releaseVostBackGroundResultBlend();
    m->releaseVostNewChallenger();
  }
}
