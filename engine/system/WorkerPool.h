// The engine's worker pool as the engine system creates and destroys it: a tavlo::ThreadPool
// with the configured number of workers and the default stack size; and the owner's side of a
// load or copy request whose job runs on it.
#pragma once

#include <cstdint>

#include "platform/ThreadPool.h"

// Null when the pool cannot be started (the engine then runs without one and refuses
// asynchronous loads).
tavlo::ThreadPool* sWorkerPool_create(int32_t workers);
void sWorkerPool_destroy(tavlo::ThreadPool* pool);

// Waits, on the owner's thread, until a job that the owner queued on `queuedOn` can no longer
// touch its request: finished(request) turned true, or the job will never run (the engine's pool
// is no longer `queuedOn`, or the pool went idle without finishing it: a cancel dropped it).
// Load and copy requests call it before they are reset or destroyed.
void sWorkerPool_waitForJob(const tavlo::ThreadPool* queuedOn, bool (*finished)(const void* request),
                            const void* request);

// The owner's side of a request whose job record runs on the engine's pool: the pool it was
// queued on and whether it was. Owner's thread only.
struct sWorkerPoolTicket {
  const tavlo::ThreadPool* pPool = nullptr;
  bool bQueued = false;

  // Queues the job record (callback, argument, no next job) on the engine's pool; false, with
  // nothing queued, when the engine has none.
  bool queue(tavlo::ThreadPool::Job* job, void (*callback)(void* argument, tavlo::WorkerThread* worker),
             void* argument);
  // sWorkerPool_waitForJob for a queued job; not queued afterwards.
  void wait(bool (*finished)(const void* request), const void* request);
};
