// cWorkerThread: one POSIX thread of the job pool. It takes jobs from the front of the pool's
// queue, marks each running, calls its function and marks it done, and takes the next one at
// once; with no job queued it waits on the queue condition, which addJob signals, so a job
// starts as soon as a worker is free and no worker polls. The statics are shared by all
// workers, so there is one pool per process; cJobThread::initialize sets them up.
#pragma once

#include <pthread.h>

#include <atomic>

class cJobDesc;
class cJobThread;

class cWorkerThread {
public:
  static std::atomic<bool> _bAlive;  // the pool runs
  static cJobThread* _pBossThread;   // the pool whose queue the workers serve
  static pthread_mutex_t _queueMutex;
  static pthread_cond_t _queueCondition;

  // Starts the thread at once (default attributes) on threadBaseFunc.
  cWorkerThread();
  // Joins the thread.
  virtual ~cWorkerThread();
  cWorkerThread(const cWorkerThread&) = delete;
  cWorkerThread& operator=(const cWorkerThread&) = delete;

  // The worker loop. The pool may cancel the thread while a job runs (POSIX cancellation,
  // which unwinds these frames): nothing on the way may be noexcept or swallow the unwind, and
  // no mutex is held across a cancellation point without a cleanup handler.
  static void* threadBaseFunc(void* worker);

  bool isStarted() const { return bStarted; }

  pthread_t thread;
  // Written by the worker; read by the pool on the main thread.
  std::atomic<cJobDesc*> pCurrentJob{nullptr};

private:
  void run();
  bool bStarted = false;
};
