// cJobDesc: one piece of blocking work for the job thread pool, owned by whoever asked for it
// (usually embedded in a sequence, a screen or a service object). The requester fills in the
// function and arguments, hands the descriptor to cJobThread::addJob and polls ulState once per
// frame until it reads done or cancelled, then reads slResult and its argument data.
//
// ulState is the only field the pool writes. The worker's write of done is a release and a
// poller's read an acquire, so whatever the function wrote before it returned is visible to a
// requester that has read done. A job function polls its own ulState between its steps and
// stops at once on terminate requested, cancelled or idle.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

class cJobDesc {
public:
  // The state word.
  enum STATE : uint32_t {
    kSTATE_IDLE = 0x12340,                 // never handed to the pool since construction or reset
    kSTATE_QUEUED = 0x12341,               // waiting in the queue
    kSTATE_RUNNING = 0x12342,              // a worker holds it; its function is about to run or runs
    kSTATE_TERMINATE_REQUESTED = 0x12343,  // still running; asked to stop
    kSTATE_CANCELLED = 0x12344,            // final: taken out of the queue before it ran
    kSTATE_DONE = 0x12345,                 // final: the function has returned
  };

  // The return value is ignored: a job reports through slResult and its argument data.
  using JobFunc = int32_t (*)(cJobDesc* job);

  cJobDesc();
  virtual ~cJobDesc();
  cJobDesc(const cJobDesc&) = delete;
  cJobDesc& operator=(const cJobDesc&) = delete;

  // Back to the constructed state before the descriptor is added again; only while the job is
  // not running (idle, cancelled or done). The mutex is destroyed and made anew.
  void reset();

  uint32_t getState() const { return ulState.load(std::memory_order_acquire); }
  void setState(uint32_t state) { ulState.store(state, std::memory_order_release); }
  // Idle, cancelled and done alike: the job is not running.
  bool isFinished() const;
  // What a job function looks at between its steps: terminate requested, cancelled or idle.
  bool isStopRequested() const;

  std::atomic<uint32_t> ulState{kSTATE_IDLE};
  bool bFlag = false;    // left to the owner
  int32_t slCode = -1;   // left to the owner
  uint32_t ulParam = 0;  // a parameter the requester passes to the job
  int32_t slResult = 0;  // the job's result for the requester
  JobFunc pJobFunc = nullptr;
  void* pArg = nullptr;
  void* pArg2 = nullptr;
  // Taken when the pool marks the job terminate requested or done, and by job functions around
  // data they share with their requester (briefly: terminateJob blocks on it).
  pthread_mutex_t mutex;
};
