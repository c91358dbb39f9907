// tavlo::LockObject: a monitor. A critical section plus a queue of waiter records, one per
// waiting thread, each with its own event; tavlo::THREAD_ID names the waiting threads.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "kormelin/NonCopyable.h"
#include "platform/CriticalSection.h"

namespace tavlo {

struct THREAD_ID {
  pthread_t id;
  bool bValid;  // the id belongs to a started thread
};

class LockObject : public kormelin::NonCopyable {
public:
  LockObject();
  virtual ~LockObject();

  // Waits until notified or ms milliseconds passed (-1 for ever); false only on time-out.
  // The caller normally holds the section around the wait and its condition check; the wait
  // gives up all of the caller's entries while it sleeps and takes them back before it returns.
  bool wait(long ms);
  // Wakes the first waiter that has not been woken yet.
  void notify();
  void notifyAll();
  void notifyWaitItemsByThreadID(THREAD_ID thread);
  // Takes the records of that thread out of the queue; a thread still waiting in one is woken,
  // since no notify could reach it any more.
  void deleteWaitItemsByThreadID(THREAD_ID thread);

  CriticalSection& getSection() { return _section; }

private:
  struct WaitItem;

  void append(WaitItem* item);
  bool unlink(WaitItem* item);

  CriticalSection _section;
  WaitItem* _pHead;  // sentinel, never removed
  WaitItem* _pTail;
  int32_t _numWaiters = 0;
};

}  // namespace tavlo
