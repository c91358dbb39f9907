// The engine's worker pool on the thread library.
#include "engine/system/WorkerPool.h"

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
