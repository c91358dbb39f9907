// tavlo::ThreadPool: a fixed set of worker threads that run queued jobs first in, first out;
// tavlo::WorkerThread, the worker handed to each job; tavlo::ThreadPool::Job, the job record.
#pragma once

#include <cstdint>

#include "platform/Event.h"
#include "platform/LockObject.h"
#include "platform/Thread.h"

namespace tavlo {

class ThreadPool;

class WorkerThread : public Thread {
public:
  explicit WorkerThread(ThreadPool* pool);
  ~WorkerThread() override;

  // Set by ThreadPool::cancel while this worker runs a job; a job that can stop early looks at
  // it (or at isValid, which turns false when the pool stops) between its steps.
  bool isCancelled() const { return _cancelEvent.isSignal(); }
  Event& getCancelEvent() { return _cancelEvent; }
  ThreadPool* getPool() const { return _pPool; }

protected:
  void procThread() override;

private:
  friend class ThreadPool;

  ThreadPool* _pPool;
  Event _cancelEvent{false};
};

// Not polymorphic and not copyable. Every member below `_monitor` is guarded by the monitor's
// critical section; the workers wait on the monitor.
class ThreadPool {
public:
  // One unit of work, owned by the caller (usually inside its request object), linked into the
  // queue while it waits. It must stay alive and untouched until its callback has run or the
  // pool has dropped it.
  struct Job {
    void (*callback)(void* argument, WorkerThread* worker);
    void* argument;
    Job* pNext;
  };

  ThreadPool();
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Starts count workers (replacing any running ones) with stackSize bytes of stack each
  // (0 = 1 MiB). A count of 0 or less gives a pool without workers. False, with no workers,
  // when the array or a worker could not be had.
  bool initialize(long count, unsigned long stackSize);
  // Queues a job at the tail and wakes the waiting workers. False only for a null job.
  bool addJob(Job* job);
  // True once no job is queued or running; false when ms passed first (-1 waits for ever).
  bool waitIdle(long ms);
  // Drops the queued jobs (they are not run and not touched again) and sets the cancel event of
  // the workers running jobs.
  void cancel();
  // Asks every worker to stop (running jobs see isValid turn false), joins and deletes them.
  // Jobs still queued are not run; they stay queued, so a later initialize runs them and a
  // cancel drops them. Owners shut down with cancel(), waitIdle(-1), then delete.
  void terminate();

  int32_t getNumThreads() const;
  int32_t getNumQueued() const;
  int32_t getNumRunning() const;
  // Worker `index`, or null outside 0 .. getNumThreads() - 1.
  WorkerThread* getWorker(int32_t index) const;

private:
  friend class WorkerThread;

  int32_t _numThreads = 0;
  WorkerThread** _ppWorkers = nullptr;
  mutable LockObject _monitor;
  int32_t _numRunning = 0;
  int32_t _numQueued = 0;
  bool _bQuit = false;
  Event* _pIdleEvent;
  Job* _pJobHead;
  Job* _pJobTail;
};

}  // namespace tavlo
