// The worker loop of the job pool.
#include "game/util/WorkerThread.h"

#include <time.h>

#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

std::atomic<bool> cWorkerThread::_bAlive{false};
cJobThread* cWorkerThread::_pBossThread = nullptr;
pthread_mutex_t cWorkerThread::_queueMutex;
pthread_cond_t cWorkerThread::_queueCondition;

namespace {

// A cancellation point (nanosleep), as the pool's shutdown expects.
void sleepOneMillisecond() {
  timespec pause{0, 1000000};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

void unlockQueue(void*) { pthread_mutex_unlock(&cWorkerThread::_queueMutex); }

// The job's last touch by this worker. The current job is cleared under the descriptor's mutex
// (so terminateJob never marks a job that no worker holds any more), and the final state is
// written after the mutex is released: once a requester reads it, it may destroy the
// descriptor, mutex included.
void finishJob(std::atomic<cJobDesc*>& current, cJobDesc* job, uint32_t state) {
  pthread_mutex_lock(&job->mutex);
  current.store(nullptr, std::memory_order_release);
  pthread_mutex_unlock(&job->mutex);
  job->setState(state);
}

}  // namespace

cWorkerThread::cWorkerThread() {
  pCurrentJob.store(nullptr);
  bStarted = pthread_create(&thread, nullptr, &cWorkerThread::threadBaseFunc, this) == 0;
}

cWorkerThread::~cWorkerThread() {
  if (bStarted) pthread_join(thread, nullptr);
}

void* cWorkerThread::threadBaseFunc(void* worker) {
  static_cast<cWorkerThread*>(worker)->run();
  return nullptr;
}

void cWorkerThread::run() {
  cJobDesc* job = nullptr;
  cJobDesc::JobFunc function = nullptr;
  while (_bAlive.load(std::memory_order_acquire)) {
    sleepOneMillisecond();
    if (job != nullptr && function != nullptr) {
      function(job);
      finishJob(pCurrentJob, job, cJobDesc::kSTATE_DONE);
      job = nullptr;
      function = nullptr;
      continue;
    }
    job = _pBossThread->pickJob();
    pCurrentJob.store(job, std::memory_order_release);
    if (job != nullptr) {
      function = job->pJobFunc;
      job->setState(cJobDesc::kSTATE_RUNNING);
      continue;
    }
    // Alive and empty are looked at under the queue mutex, so a signal from addJob or the
    // shutdown broadcast between the empty pick and the wait is not lost. cond_wait is a
    // cancellation point: the cleanup handler gives the mutex back if the thread ends there.
    pthread_mutex_lock(&_queueMutex);
    pthread_cleanup_push(unlockQueue, nullptr);
    while (_bAlive.load(std::memory_order_acquire) && _pBossThread->isQueueEmptyLocked()) {
      pthread_cond_wait(&_queueCondition, &_queueMutex);
    }
    pthread_cleanup_pop(1);
  }
  // The pool stopped between taking a job and starting it: the function never ran.
  if (job != nullptr) finishJob(pCurrentJob, job, cJobDesc::kSTATE_CANCELLED);
}
