/*
 * Downloads the requested ranking kinds one after another through a single job object. startJob
 * keeps the kinds whose service is ready and starts the first; tick then watches the job, strikes
 * each finished or late kind from ulKinds and lets startNextJob pick the next until none is left.
 * A late job or stopJob leads through a stop request, which needs further ticks to complete.
 * terminate instead blocks until the job has stopped.
 */
#include "game/attract/RankingUpdater.h"

#include <chrono>
#include <thread>

#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerDB_C.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

namespace {

constexpr uint32_t kNetworkKinds = cRankingUpdater::kKIND_NET_TEN_BEST | cRankingUpdater::kKIND_NET_CAR_BEST;
// The current event's flags that ask for the ten-best with the player's data.
constexpr uint16_t kEventPlayerTenBest = 0x09;

// The download of a kind; a missing player database refuses it as the database does.
void refuse(cJobDesc& job) {
  job.slResult = cPlayerDB::kRESULT_REFUSED;
  job.setState(cJobDesc::kSTATE_DONE);
}

}  // namespace

bool cRankingUpdater::isStoreLinkReady() { return cPlayerDB_C::isStoreReady(); }
bool cRankingUpdater::isNetworkServiceReady() { return cPlayerDB_C::isOnlineRanking(); }

void cRankingUpdater::initialize() {
  slState = kSTATE_CLEARED;
  ulKinds = 0;
  ulCurrent = 0;
  slTimeout = 0;
  slDeadline = 0;
  // Only a finished job is reset; one still queued or running is left alone.
  if (job.isFinished()) job.reset();
}

bool cRankingUpdater::startJob(uint32_t kinds, int32_t timeoutMs) {
  if (!isJobIdling()) return false;
  uint32_t accepted = 0;
  const bool network = isNetworkServiceReady();
  const bool store = isStoreLinkReady();
  if (network) accepted |= kinds & kNetworkKinds;
  if (store) accepted |= kinds & (kKIND_STORE_TEN_BEST | kKIND_STORE_CAR_BEST);
  // The current-event bit only modifies the network ten-best, so on its own it starts nothing. A
  // refused call returns before any member is changed.
  if ((accepted & kKIND_NET_TEN_BEST) != 0) accepted |= kinds & kKIND_CURRENT_EVENT;
  if ((accepted & kKIND_ALL) == 0) return false;
  ulKinds = accepted;
  slTimeout = timeoutMs;
  ulCurrent = 0;
  slDeadline = 0;
  startNextJob();
  return true;
}

void cRankingUpdater::startNextJob() {
  if (job.isFinished()) job.reset();
  job.setState(cJobDesc::kSTATE_IDLE);
  job.slResult = 0;
  // Each kind gets the full timeout afresh, not a share of one total.
  slDeadline = seqcommon::deadlineIn(slTimeout);
  slState = kSTATE_RUNNING;
  cPlayerDB* db = cPlayerDB::getInstance();
  if ((ulKinds & (kKIND_NET_TEN_BEST | kKIND_CURRENT_EVENT)) == (kKIND_NET_TEN_BEST | kKIND_CURRENT_EVENT)) {
    ulCurrent = kKIND_NET_TEN_BEST;
    // A refused job is marked done, so the next tick strikes the kind and moves on instead of
    // waiting for the deadline.
    if (db == nullptr) return refuse(job);
    const cEventManager* events = cEventManager::getInstance();
    const cEventInfo* current = events != nullptr ? const_cast<cEventManager*>(events)->getCurrentEventInfo() : nullptr;
    const cGameSession* session = cGameSession::getInstance();
    cPlayerData* data = session != nullptr && session->pPlayer != nullptr ? &session->pPlayer->playerData : nullptr;
    // Without a play there is no player to send: the plain ten-best then.
    if (current != nullptr && (current->usFlags & kEventPlayerTenBest) == kEventPlayerTenBest && data != nullptr) {
      // Both bits of 0x09 have to be set to get here; 0x01 or 0x08 alone takes the plain call.
      db->updateTenBestRecord(&job, true, data);
    } else {
      db->updateTenBestRecord(&job);
    }
  } else if ((ulKinds & kKIND_NET_TEN_BEST) != 0) {
    ulCurrent = kKIND_NET_TEN_BEST;
    if (db == nullptr) return refuse(job);
    db->updateTenBestRecord(&job);
  } else if ((ulKinds & kKIND_NET_CAR_BEST) != 0) {
    ulCurrent = kKIND_NET_CAR_BEST;
    if (db == nullptr) return refuse(job);
    db->updateCarBestRecord(&job);
  } else if ((ulKinds & kKIND_STORE_TEN_BEST) != 0) {
    ulCurrent = kKIND_STORE_TEN_BEST;
    if (db == nullptr) return refuse(job);
    db->updateLocalTenBestRecord(&job);
  } else if ((ulKinds & kKIND_STORE_CAR_BEST) != 0) {
    ulCurrent = kKIND_STORE_CAR_BEST;
    if (db == nullptr) return refuse(job);
    db->updateLocalCarBestRecord(&job);
  } else {
    // No kind is left. A remaining current-event bit also ends here, since tick strikes only the
    // ten-best bit it was paired with.
    slState = kSTATE_IDLE;
    ulCurrent = 0;
    slDeadline = 0;
  }
}

void cRankingUpdater::markNetworkFailure() {
  if (cGameSession* s = cGameSession::getInstance(); s != nullptr) s->ulFlags |= kSessionOffline;
  if (cNetStatMonitor* m = cNetStatMonitor::getInstance(); m != nullptr) m->abServerAlive[iNetStatHost::kSERVER_DB] = false;
}

// Queued, running and terminate-requested do not count as stopped: a worker may still use the job
// then.
bool cRankingUpdater::isJobStopped() const {
  const uint32_t s = job.getState();
  return s == cJobDesc::kSTATE_IDLE || s == cJobDesc::kSTATE_CANCELLED || s == cJobDesc::kSTATE_DONE;
}

void cRankingUpdater::cancelJob() {
  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr) return;
  // A job still in the queue is taken out of it; if that fails, the pool is asked to terminate it,
  // which the callers follow through the job's state.
  if (!pool->cancelJob(&job)) pool->terminateJob(&job);
}

void cRankingUpdater::tick() {
  switch (slState) {
    case kSTATE_RUNNING: {
      // Late once the game time is past the deadline.
      if (slDeadline != 0 && seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slDeadline) + 1u))) {
        if ((ulCurrent & kNetworkKinds) != 0) markNetworkFailure();
        ulKinds &= ~ulCurrent;
        ulCurrent = 0;
        if (cSystem* s = cSystem::getInstance(); s != nullptr) {
          // Late store downloads are counted here too, though only network kinds mark the session
          // offline.
          s->Backup.getBookKeeping().incNetError(kNetErrorLate);
          s->Backup.update();
        }
        slState = kSTATE_STOP_REQUESTED;
      }
      // This is checked even after a timeout in the same tick: if the job is done by then,
      // startNextJob replaces the stop request with its own state. ulCurrent is already 0 in that
      // case, so the failure is not marked twice.
      if (job.getState() == cJobDesc::kSTATE_DONE) {
        if (job.slResult != 0 && (ulCurrent & kNetworkKinds) != 0) markNetworkFailure();
        ulKinds &= ~ulCurrent;
        ulCurrent = 0;
        startNextJob();
      }
      break;
    }
    case kSTATE_STOP_REQUESTED:
      if (isJobStopped()) {
        // The job stopped by itself, so the remaining kinds go on; after stopJob there are none
        // and this ends in idle.
        startNextJob();
      } else {
        cancelJob();
        slState = kSTATE_WAITING;
      }
      break;
    case kSTATE_WAITING:
      if (isJobStopped()) {
        // After a cancel the updater goes idle without trying the remaining kinds; the next
        // accepted startJob overwrites them.
        slState = kSTATE_IDLE;
        ulCurrent = 0;
        slDeadline = 0;
      } else if (job.getState() == cJobDesc::kSTATE_RUNNING) {
        // A worker took the job off the queue after the cancel missed it there and before it
        // marked the job running, so the stop request found nothing to stop: ask again.
        cancelJob();
      }
      break;
    case kSTATE_CLEARED:
    case kSTATE_IDLE:
      break;
    default:
      slState = kSTATE_IDLE;
      break;
  }
}

void cRankingUpdater::stopJob() {
  // With no kinds left, the startNextJob that tick may call cannot begin another download. The job
  // itself is cancelled by the next tick, not here.
  ulKinds = 0;
  ulCurrent = 0;
  slState = kSTATE_STOP_REQUESTED;
}

void cRankingUpdater::terminate() {
  const uint32_t s = job.getState();
  if (s != cJobDesc::kSTATE_QUEUED && s != cJobDesc::kSTATE_RUNNING && s != cJobDesc::kSTATE_TERMINATE_REQUESTED) return;
  cancelJob();
  // The job is a member of this object, so the caller is held until no worker uses it any more.
  while (!isJobStopped()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A worker may have taken the job between the cancel and the stop request.
    if (job.getState() == cJobDesc::kSTATE_RUNNING) cancelJob();
  }
}
