// seqSample: the sample jobs and the timer keys.
#include "game/devtests/SeqSample.h"

#include <unistd.h>

#include "engine/system/Interface.h"
#include "game/devtests/SeqTimer.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/RingQueueBuffer.h"

// Uses the static descriptor table as a stack: jobCnt is the next free slot and jobCnt - 1 the
// last job queued, so queueing and taking back work at the same end. Table and counter are static
// and outlive the sequence, because a worker may still be running a job after onExit. Each key
// calls its own helper from onTick.
int32_t seqSample::jobCnt = 0;
std::atomic<uint32_t> seqSample::ulSleepUs{1000000};

cJobDesc* seqSample::desc() {
  static cJobDesc table[kDescCount];
  return table;
}

int32_t seqSample::tempThread(cJobDesc* job) {
  for (int32_t i = 0; i < kSleeps; ++i) {
    // Tested before each sleep, so a request that arrives during one is noticed only when that
    // sleep ends.
    if (job->getState() == cJobDesc::kSTATE_TERMINATE_REQUESTED) return 0;
    usleep(ulSleepUs.load());
  }
  return 0;
}

seqSample::seqSample() = default;
seqSample::~seqSample() = default;

void seqSample::onCreate(void*) {
  slTimer = seqtimer::create();
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();
  slToggles = 0;
  pRing = std::make_unique<cRingQueueBuffer>(kRingSlotSize, kRingSlots);
}

void seqSample::queueJob() {
  cJobThread* pool = cJobThread::_pInstance;
  if (pool == nullptr || jobCnt >= kDescCount) return;
  cJobDesc& job = desc()[jobCnt];
  // A descriptor taken back by a termination may still run: it is not queued a second time.
  if (!job.isFinished()) return;
  // A finished descriptor from an earlier use has to be reset before it can be queued again.
  if (job.getState() != cJobDesc::kSTATE_IDLE) job.reset();
  job.ulParam = static_cast<uint32_t>(jobCnt);
  job.pJobFunc = tempThread;
  if (pool->addJob(&job)) ++jobCnt;
}

void seqSample::cancelLast() {
  cJobThread* pool = cJobThread::_pInstance;
  if (pool == nullptr || jobCnt <= 0) return;
  if (pool->cancelJob(&desc()[jobCnt - 1])) --jobCnt;
}

void seqSample::takeBackLast() {
  cJobThread* pool = cJobThread::_pInstance;
  if (pool == nullptr || jobCnt <= 0) return;
  cJobDesc* job = &desc()[jobCnt - 1];
  // Cancelling is tried first and termination only if that fails. The count drops once either
  // succeeds, though a terminated job may still be running in its slot.
  if (pool->cancelJob(job) || pool->terminateJob(job)) --jobCnt;
}

void seqSample::onTick(void*) {
  const auto down = [](uint32_t key) { return _sInterface::checkTrgOn(_sInterface::kPORT_1, key); };
  if (down(kKEY_PAUSE)) seqtimer::press(slTimer, slToggles);
  if (down(kKEY_QUEUE)) queueJob();
  if (down(kKEY_CANCEL)) cancelLast();
  if (down(kKEY_TAKE_BACK)) takeBackLast();
  if (down(kKEY_RETURN)) kill();
}

void seqSample::onDraw(void*) { seqtimer::elapsed(slTimer); }

void seqSample::onExit(void*) {
  if (cJobThread* pool = cJobThread::_pInstance) pool->cancelQueuedJobs();
  seqtimer::release(slTimer);
  pRing.reset();
}
