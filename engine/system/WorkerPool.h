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
