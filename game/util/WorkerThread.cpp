// The worker loop of the job pool.
#include "game/util/WorkerThread.h"

#include <pthread.h>

#include <cstddef>

#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

std::atomic<bool> cWorkerThread::_bAlive{false};
cJobThread* cWorkerThread::_pBossThread = nullptr;
pthread_mutex_t cWorkerThread::_queueMutex;
pthread_cond_t cWorkerThread::_queueCondition;

namespace {

void unlockQueue(void*) { pthread_mutex_unlock(&cWorkerThread::_queueMutex); }

#if defined(__SANITIZE_ADDRESS__)
#define WORKER_THREAD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORKER_THREAD_ASAN 1
#endif
#endif

#if defined(WORKER_THREAD_ASAN)
}  // namespace
extern "C" void __asan_unpoison_memory_region(void const volatile* address, size_t size);
namespace {
#endif

// Runs when the pool cancels the worker's thread, after the unwind has left every frame below
// the worker loop. Under AddressSanitizer the frames it abandoned keep their poisoned guard
// zones (a forced unwind runs no function epilogue), and the thread's own exit would then
// write into them: the abandoned part of the stack is cleared here. Otherwise it does nothing.
void releaseAbandonedStack(void* top) {
#if defined(WORKER_THREAD_ASAN)
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_destroy(&attributes);
  if (low != nullptr && top > low) {
    __asan_unpoison_memory_region(low, static_cast<size_t>(static_cast<char*>(top) - static_cast<char*>(low)));
  }
#else
  (void)top;
#endif
}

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
  pthread_cleanup_push(releaseAbandonedStack, __builtin_frame_address(0));
  static_cast<cWorkerThread*>(worker)->run();
  pthread_cleanup_pop(0);
  return nullptr;
}

void cWorkerThread::run() {
  cJobDesc* job = nullptr;
  while (_bAlive.load(std::memory_order_acquire)) {
    job = _pBossThread->pickJob();
    pCurrentJob.store(job, std::memory_order_release);
    if (job != nullptr) {
      const cJobDesc::JobFunc function = job->pJobFunc;
      job->setState(cJobDesc::kSTATE_RUNNING);
      // The pool stopped between the pick and the start: the job is cancelled below.
      if (!_bAlive.load(std::memory_order_acquire)) break;
      if (function != nullptr) function(job);
      finishJob(pCurrentJob, job, cJobDesc::kSTATE_DONE);
      job = nullptr;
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
  // The function never ran.
  if (job != nullptr) finishJob(pCurrentJob, job, cJobDesc::kSTATE_CANCELLED);
}
