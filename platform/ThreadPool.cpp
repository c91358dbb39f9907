// The worker pool: job queue, worker loop, start, cancel and orderly stop.
#include "platform/ThreadPool.h"

#include <cstdint>
#include <new>

namespace tavlo {

WorkerThread::WorkerThread(ThreadPool* pool) : _pPool(pool) {}

WorkerThread::~WorkerThread() {
  // The worker sleeps in the pool's monitor, which its own invalidate does not reach: wake it
  // there so that it sees it is no longer valid, then join it.
  Thread::invalidate();
  if (_pPool != nullptr) {
    CriticalLock lock(&_pPool->_monitor.getSection());
    _pPool->_monitor.notifyAll();
  }
  stop();
}

void WorkerThread::procThread() {
  if (_pPool == nullptr) return;
  ThreadPool& pool = *_pPool;
  CriticalSection& section = pool._monitor.getSection();
  while (isValid()) {
    section.enter();
    bool leaving = false;
    for (;;) {
      if (pool._bQuit || !isValid()) {
        leaving = true;
        break;
      }
      if (pool._numQueued > 0) break;
      pool._monitor.wait(-1);
    }
    if (leaving) {
      section.leave();
      break;
    }

    ThreadPool::Job* job = pool._pJobHead->pNext;
    pool._pJobHead->pNext = job->pNext;
    if (--pool._numQueued == 0) {
      pool._pJobTail = pool._pJobHead;
      pool._pJobHead->pNext = nullptr;
    }
    ++pool._numRunning;
    // A cancel that came while this worker was idle was meant for the jobs of that time, not
    // for this one.
    _cancelEvent.reset();
    section.leave();

    // The record may be gone once the callback has returned: nothing reads it afterwards.
    if (job->callback != nullptr) {
      job->callback(job->argument, this);
      _cancelEvent.reset();
    }

    section.enter();
    --pool._numRunning;
    if (pool._numRunning == 0 && pool._numQueued == 0) pool._pIdleEvent->set();
    pool._monitor.notifyAll();
    section.leave();
  }

  section.enter();
  pool._monitor.notifyAll();
  section.leave();
}

ThreadPool::ThreadPool() : _pIdleEvent(new Event(false)), _pJobHead(new Job{nullptr, nullptr, nullptr}) {
  _pJobTail = _pJobHead;
  _pIdleEvent->set();
}

ThreadPool::~ThreadPool() {
  terminate();
  delete _pJobHead;
  delete _pIdleEvent;
}

bool ThreadPool::initialize(long count, unsigned long stackSize) {
  if (_ppWorkers != nullptr) terminate();
  if (count <= 0) {
    _numThreads = 0;
    return true;
  }
  if (count > INT32_MAX) return false;

  auto** workers = new (std::nothrow) WorkerThread*[static_cast<size_t>(count)];
  if (workers == nullptr) return false;
  const uint32_t stack = stackSize > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(stackSize);

  for (long i = 0; i < count; ++i) {
    auto* worker = new (std::nothrow) WorkerThread(this);
    workers[i] = worker;
    bool started = worker != nullptr;
    if (started) {
      if (stack != 0) worker->setStackSize(stack);
      started = worker->create();
    }
    if (started) continue;

    {
      CriticalLock lock(&_monitor.getSection());
      _bQuit = true;
      _monitor.notifyAll();
    }
    for (long j = 0; j <= i; ++j) {
      if (workers[j] == nullptr) continue;
      workers[j]->stop();
      delete workers[j];
    }
    delete[] workers;
    CriticalLock lock(&_monitor.getSection());
    _bQuit = false;
    return false;
  }

  CriticalLock lock(&_monitor.getSection());
  _ppWorkers = workers;
  _numThreads = static_cast<int32_t>(count);
  return true;
}

bool ThreadPool::addJob(Job* job) {
  if (job == nullptr) return false;
  CriticalLock lock(&_monitor.getSection());
  job->pNext = nullptr;
  _pJobTail->pNext = job;
  _pJobTail = job;
  ++_numQueued;
  _pIdleEvent->reset();
  _monitor.notifyAll();
  return true;
}

bool ThreadPool::waitIdle(long ms) { return _pIdleEvent->wait(ms); }

void ThreadPool::cancel() {
  CriticalLock lock(&_monitor.getSection());
  _pJobTail = _pJobHead;
  _pJobHead->pNext = nullptr;
  _numQueued = 0;
  if (_numRunning == 0) _pIdleEvent->set();
  // Under the section, so that a worker taking a job after this cancel (it clears the event as
  // it takes one) does not see it.
  for (int32_t i = 0; i < _numThreads; ++i) _ppWorkers[i]->_cancelEvent.set();
}

void ThreadPool::terminate() {
  if (_ppWorkers == nullptr) return;
  {
    CriticalLock lock(&_monitor.getSection());
    _bQuit = true;
    _monitor.notifyAll();
  }
  // Every worker is asked first, so that running jobs on all of them can give up at once;
  // then they are joined in array order.
  for (int32_t i = 0; i < _numThreads; ++i) _ppWorkers[i]->invalidate();
  for (int32_t i = 0; i < _numThreads; ++i) {
    _ppWorkers[i]->stop();
    delete _ppWorkers[i];
  }
  delete[] _ppWorkers;

  CriticalLock lock(&_monitor.getSection());
  _ppWorkers = nullptr;
  _numThreads = 0;
  _bQuit = false;
}

int32_t ThreadPool::getNumThreads() const {
  CriticalLock lock(&_monitor.getSection());
  return _numThreads;
}

int32_t ThreadPool::getNumQueued() const {
  CriticalLock lock(&_monitor.getSection());
  return _numQueued;
}

int32_t ThreadPool::getNumRunning() const {
  CriticalLock lock(&_monitor.getSection());
  return _numRunning;
}

WorkerThread* ThreadPool::getWorker(int32_t index) const {
  CriticalLock lock(&_monitor.getSection());
  if (index < 0 || index >= _numThreads) return nullptr;
  return _ppWorkers[index];
}

}  // namespace tavlo
