// cJobThread: the game's job thread pool. Every piece of blocking work (card unit commands,
// server requests, uploads, monitors) runs here so that the main thread never waits. The pool
// keeps one first-in-first-out queue of descriptors and a fixed set of workers; it never owns a
// descriptor. The application creates it with eight workers and publishes it as
// tSingletonSupport<cJobThread>::_pInstance.
//
// A requester stops its job by calling cancelJob while it is queued and terminateJob while it
// runs, looking again after a sleep until the state reads done, cancelled or idle; only then may
// it destroy the descriptor.
#pragma once

#include <cstdint>
#include <deque>

#include "game/util/SingletonSupport.h"

class cJobDesc;
class cWorkerThread;

class cJobThread : public tSingletonSupport<cJobThread> {
public:
  cJobThread() = default;
  // Stops the pool: alive cleared, queued jobs cancelled, idle workers woken to end; a worker
  // still running a job has it marked terminate requested and, 100 ms later, its thread
  // cancelled; then every worker is joined.
  virtual ~cJobThread();

  // Sets up the shared statics (so pools can be made one after another) and starts n workers.
  void initialize(int32_t n);

  // Marks the job queued and appends it; wakes one waiting worker. A job is added only while it
  // is idle, cancelled or done, and with its function set. Always true.
  bool addJob(cJobDesc* job);
  // The front descriptor, taken out of the queue (its state unchanged); null when empty.
  cJobDesc* pickJob();
  // Null: false. Idle or cancelled: true. Queued: taken out, marked cancelled, true. Otherwise
  // (running, terminate requested, done, or just taken by a worker): false, nothing changed.
  bool cancelJob(cJobDesc* job);
  // Null: false. Running: marked terminate requested (true) when a worker holds it, else false.
  // Any other state: true, nothing changed (a queued job is cancelled with cancelJob).
  bool terminateJob(cJobDesc* job);
  // Every queued job taken out and marked cancelled; running jobs are untouched.
  void cancelQueuedJobs();

  int32_t getWorkerCount() const { return slWorkerCount; }
  cWorkerThread* getWorker(int32_t index) const;
  int32_t getQueuedCount();

private:
  friend class cWorkerThread;
  // Under the queue mutex.
  bool isQueueEmptyLocked() const { return queue.empty(); }

  int32_t slWorkerCount = 0;
  cWorkerThread** ppWorkers = nullptr;
  std::deque<cJobDesc*> queue;
};
