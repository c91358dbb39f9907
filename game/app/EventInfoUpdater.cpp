// The event updater: refreshes the current and next event in one background job, at most once
// per one to two hours unless forced.
#include "game/app/EventDB.h"
#include "game/app/EventManager.h"
#include "game/app/seam/OnlineService.h"
#include "game/util/JobThread.h"
#include "game/util/WallClock.h"
#include "platform/Platform.h"

namespace {

constexpr unsigned kWaitMs = 10;
constexpr unsigned kStopLookMs = 500;

bool isEnded(uint32_t state) {
  return state == cJobDesc::kSTATE_DONE || state == cJobDesc::kSTATE_CANCELLED || state == cJobDesc::kSTATE_IDLE;
}

// Cancels a queued job, or asks a running one to end.
void stopJob(cJobDesc* job) {
  cJobThread* pool = cJobThread::_pInstance;
  if (pool != nullptr && !pool->cancelJob(job)) pool->terminateJob(job);
}

// An idle caller job reads done at once, so that a poller sees it finished.
void finishIdle(cJobDesc* job, int32_t result) {
  job->slResult = result;
  if (job->getState() == cJobDesc::kSTATE_IDLE) job->setState(cJobDesc::kSTATE_DONE);
}

}  // namespace

std::atomic<uint32_t> cEventInfoUpdater::_lastUpdateTime{0};

cEventInfoUpdater::cEventInfoUpdater(bool force) : bForce(force) {}

cEventInfoUpdater::~cEventInfoUpdater() {
  for (;;) {
    // The caller's job still queued, or running for this updater, would use a deleted updater:
    // it is cancelled, or asked to end and waited for like the inner job.
    cJobDesc* outer = pOuter_.load();
    if (outer != nullptr && (outer->pJobFunc != updaterThread || outer->pArg != this)) outer = nullptr;
    if (outer != nullptr && !isEnded(outer->getState())) stopJob(outer);
    const bool outerActive = outer != nullptr && !isEnded(outer->getState());
    if (isEnded(job.getState()) && !bBusy.load() && !outerActive) return;
    stopJob(&job);
    zuvo::Platform::sleep(kStopLookMs);
  }
}

int32_t cEventInfoUpdater::decide() const {
  const iNetworkStatus* status = iNetworkStatus::get();
  if (status == nullptr || !status->isReadyForEvents()) return -1;
  const uint32_t last = _lastUpdateTime.load();
  if (last == 0 || bForce) return 1;
  const iOnlineValues* values = iOnlineValues::get();
  const uint32_t place = values != nullptr ? values->getPlaceId() : 0;
  // Unsigned throughout: each store refreshes at its own offset within the second hour.
  const uint32_t due = last + kUpdateInterval + place % kUpdateInterval;
  return due < cWallClock::getSeconds() ? 1 : 0;
}

bool cEventInfoUpdater::requestUpdater(cJobDesc* outer) {
  const int32_t decision = decide();
  cJobThread* pool = cJobThread::_pInstance;
  if (decision == 1 && pool != nullptr) {
    pOuter_.store(outer);
    outer->pArg = this;
    outer->pJobFunc = updaterThread;
    pool->addJob(outer);
    return true;
  }
  finishIdle(outer, decision < 0 ? kRESULT_NOT_READY : kRESULT_UP_TO_DATE);
  return false;
}

bool cEventInfoUpdater::checkUpdater(cJobDesc* outer) {
  const int32_t decision = decide();
  if (decision == 1) return true;
  outer->slResult = decision < 0 ? kRESULT_NOT_READY : kRESULT_UP_TO_DATE;
  return false;
}

bool cEventInfoUpdater::waitInner(cJobDesc* outer) {
  for (;;) {
    zuvo::Platform::sleep(kWaitMs);
    // Once the updater job is asked to stop, a request that ends, even as done, fails the
    // update: else a stop that catches the request between two looks would go unnoticed.
    const bool stopping = outer->isStopRequested();
    if (!stopping && job.getState() == cJobDesc::kSTATE_DONE) return true;
    if (stopping) stopJob(&job);
    if (isEnded(job.getState())) return false;
  }
}

int32_t cEventInfoUpdater::updaterThread(cJobDesc* outer) {
  auto* self = static_cast<cEventInfoUpdater*>(outer->pArg);
  self->bBusy.store(true);
  outer->slResult = kRESULT_RUNNING;
  cEventManager* manager = cEventManager::_pInstance;

  // The requests' own results are not looked at: a failed request still counts as ended.
  if (manager == nullptr || !manager->requestEventInfo(&self->job) || !self->waitInner(outer)) {
    outer->slResult = kRESULT_FAILED;
    self->bBusy.store(false);
    self->pOuter_.store(nullptr);
    return 0;
  }
  manager->calcEventRunningMinutes();
  _lastUpdateTime.store(cWallClock::getSeconds());
  self->job.reset();
  if (!manager->requestAdvertiseEventInfo(&self->job) || !self->waitInner(outer)) {
    outer->slResult = kRESULT_FAILED;
    self->bBusy.store(false);
    self->pOuter_.store(nullptr);
    return 0;
  }
  outer->slResult = kRESULT_DONE;
  self->bBusy.store(false);
  self->pOuter_.store(nullptr);
  return 0;
}
