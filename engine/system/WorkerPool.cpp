// The engine's worker pool on the thread library.
#include "engine/system/WorkerPool.h"

#include "engine/system/System.h"
#include "platform/ThreadPool.h"

tavlo::ThreadPool* sWorkerPool_create(int32_t workers) {
  auto* pool = new tavlo::ThreadPool;
  if (pool == nullptr) return nullptr;
  if (!pool->initialize(workers, 0)) {
    delete pool;
    return nullptr;
  }
  return pool;
}

void sWorkerPool_destroy(tavlo::ThreadPool* pool) {
  if (pool == nullptr) return;
  pool->terminate();
  delete pool;
}

void sWorkerPool_waitForJob(const tavlo::ThreadPool* queuedOn, bool (*finished)(const void* request),
                            const void* request) {
  while (!finished(request)) {
    tavlo::ThreadPool* pool = _sSystem::pThreadPool;
    // The pool the job was queued on is gone: it never runs.
    if (pool == nullptr || pool != queuedOn) return;
    // Idle with the job unfinished: the pool dropped it.
    if (pool->waitIdle(10) && !finished(request)) return;
  }
}

bool sWorkerPoolTicket::queue(tavlo::ThreadPool::Job* job, void (*callback)(void*, tavlo::WorkerThread*),
                              void* argument) {
  tavlo::ThreadPool* pool = _sSystem::pThreadPool;
  if (pool == nullptr) return false;
  job->callback = callback;
  job->argument = argument;
  job->pNext = nullptr;
  pPool = pool;
  bQueued = true;
  pool->addJob(job);
  return true;
}

void sWorkerPoolTicket::wait(bool (*finished)(const void*), const void* request) {
  if (!bQueued) return;
  sWorkerPool_waitForJob(pPool, finished, request);
  bQueued = false;
}
