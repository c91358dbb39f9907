// The engine's worker pool as the engine system creates and destroys it: a tavlo::ThreadPool
// with the configured number of workers and the default stack size.
#pragma once

#include <cstdint>

namespace tavlo {
class ThreadPool;
}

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
