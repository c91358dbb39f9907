// The job pool: its queue, cancelling and terminating jobs, and its stop sequence.
#include "game/util/JobThread.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>

#include "game/util/JobDesc.h"
#include "game/util/WorkerThread.h"

namespace {

// Whether the shared queue mutex and condition have been initialised by an earlier pool: they
// are destroyed before being initialised again (re-initialising a live one is undefined).
bool g_bQueueSyncReady = false;

class QueueHold {
public:
  QueueHold() { pthread_mutex_lock(&cWorkerThread::_queueMutex); }
  ~QueueHold() { pthread_mutex_unlock(&cWorkerThread::_queueMutex); }
  QueueHold(const QueueHold&) = delete;
  QueueHold& operator=(const QueueHold&) = delete;
};

void sleepMilliseconds(long ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

}  // namespace

void cJobThread::initialize(int32_t n) {
  if (ppWorkers != nullptr) return;  // started once already
  if (g_bQueueSyncReady) {
    pthread_cond_destroy(&cWorkerThread::_queueCondition);
    pthread_mutex_destroy(&cWorkerThread::_queueMutex);
  }
  pthread_mutex_init(&cWorkerThread::_queueMutex, nullptr);
  pthread_cond_init(&cWorkerThread::_queueCondition, nullptr);
  g_bQueueSyncReady = true;
  cWorkerThread::_pBossThread = this;
  cWorkerThread::_bAlive.store(true, std::memory_order_release);
  const int32_t count = n > 0 ? n : 0;
  ppWorkers = new cWorkerThread*[count > 0 ? count : 1]();
  for (int32_t i = 0; i < count; ++i) ppWorkers[i] = new cWorkerThread();
  slWorkerCount = count;
}

cJobThread::~cJobThread() {
  if (ppWorkers == nullptr) return;  // never started
  {
    QueueHold hold;
    cWorkerThread::_bAlive.store(false, std::memory_order_release);
  }
  cancelQueuedJobs();
  pthread_cond_broadcast(&cWorkerThread::_queueCondition);
  for (int32_t i = 0; i < slWorkerCount; ++i) {
    cWorkerThread* const worker = ppWorkers[i];
    cJobDesc* const job = worker->pCurrentJob.load(std::memory_order_acquire);
    if (job == nullptr) continue;
    pthread_mutex_lock(&job->mutex);
    if (worker->pCurrentJob.load(std::memory_order_acquire) == job &&
        job->getState() == cJobDesc::kSTATE_RUNNING) {
      job->setState(cJobDesc::kSTATE_TERMINATE_REQUESTED);
    }
    pthread_mutex_unlock(&job->mutex);
    for (int tenth = 0; tenth < 10; ++tenth) sleepMilliseconds(10);
    // Whether or not the job has returned meanwhile: a job that ignores the request is cut off
    // at its next cancellation point.
    if (worker->isStarted()) pthread_cancel(worker->thread);
  }
  for (int32_t i = 0; i < slWorkerCount; ++i) {
    delete ppWorkers[i];
    ppWorkers[i] = nullptr;
  }
  delete[] ppWorkers;
  ppWorkers = nullptr;
  slWorkerCount = 0;
  std::deque<cJobDesc*>().swap(queue);
}

bool cJobThread::addJob(cJobDesc* job) {
  if (job == nullptr) return false;
  {
    QueueHold hold;
    job->setState(cJobDesc::kSTATE_QUEUED);
    queue.push_back(job);
  }
  pthread_cond_signal(&cWorkerThread::_queueCondition);
  return true;
}

cJobDesc* cJobThread::pickJob() {
  QueueHold hold;
  if (queue.empty()) return nullptr;
  cJobDesc* const job = queue.front();
  queue.pop_front();
  return job;
}

bool cJobThread::cancelJob(cJobDesc* job) {
  if (job == nullptr) return false;
  const uint32_t state = job->getState();
  if (state == cJobDesc::kSTATE_IDLE || state == cJobDesc::kSTATE_CANCELLED) return true;
  QueueHold hold;
  const auto found = std::find(queue.begin(), queue.end(), job);
  if (found == queue.end()) return false;
  job->setState(cJobDesc::kSTATE_CANCELLED);
  queue.erase(found);
  return true;
}

bool cJobThread::terminateJob(cJobDesc* job) {
  if (job == nullptr) return false;
  if (job->getState() != cJobDesc::kSTATE_RUNNING) return true;
  bool held = false;
  pthread_mutex_lock(&job->mutex);
  for (int32_t i = 0; i < slWorkerCount && !held; ++i) {
    held = ppWorkers[i]->pCurrentJob.load(std::memory_order_acquire) == job;
  }
  // Under the mutex the worker cannot mark the job done meanwhile; it clears its current job
  // there first, so a job that has finished is never marked terminate requested.
  if (held && job->getState() == cJobDesc::kSTATE_RUNNING) job->setState(cJobDesc::kSTATE_TERMINATE_REQUESTED);
  pthread_mutex_unlock(&job->mutex);
  return held;
}

void cJobThread::cancelQueuedJobs() {
  while (cJobDesc* job = pickJob()) job->setState(cJobDesc::kSTATE_CANCELLED);
}

cWorkerThread* cJobThread::getWorker(int32_t index) const {
  return index >= 0 && index < slWorkerCount ? ppWorkers[index] : nullptr;
}

int32_t cJobThread::getQueuedCount() {
  QueueHold hold;
  return static_cast<int32_t>(queue.size());
}
