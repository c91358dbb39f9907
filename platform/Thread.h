// tavlo::Thread: one OS thread run by an object, with its interruptible sleep, its own monitor
// and four events (invalidated, executing, started, finished); tavlo::sleep in microseconds.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "kormelin/NonCopyable.h"
#include "platform/CriticalSection.h"
#include "platform/Event.h"
#include "platform/LockObject.h"

namespace tavlo {

// Suspends the calling thread for usec microseconds (nothing for 0 or less).
void sleep(long usec);

class Thread : public kormelin::NonCopyable {
public:
  using Function = void (*)();

  static constexpr uint32_t kDefaultStackSize = 1048576;
  static constexpr uint32_t kMinimumStackSize = 16384;

  Thread();
  // Stops the thread (joining it) before the object goes. By then the derived parts are gone,
  // so a derived class whose body uses them calls stop() in its own destructor.
  virtual ~Thread();

protected:
  // The body when no function is set; empty here.
  virtual void procThread();

public:
  // Starts the thread and returns once it runs; false when the OS refused, or when called by
  // the object's own running thread, which cannot stop itself to start again.
  virtual bool create();
  virtual bool create(Function fn);
  // The body for the next start instead of procThread; it runs once.
  virtual void setFunction(Function fn);
  // True when it stopped a started thread from another thread.
  virtual bool stop();
  virtual bool isExecute() const;
  virtual bool isFinished() const;
  virtual bool isValid() const;
  // Asks the thread to end: wakes its sleep and its waits on its own monitor.
  virtual void invalidate();
  virtual pthread_t getHandle() const;
  virtual THREAD_ID getID() const;
  // The thread's own monitor. A wait returns true at once once the thread is invalidated.
  virtual bool wait(long ms);
  virtual void notify();
  virtual void notifyAll();
  // Waits up to ms milliseconds (-1 for ever); true when the thread was invalidated.
  virtual bool sleep(long ms);

  // The stack size of the next start in bytes; 0 means the 1 MiB default, smaller sizes are
  // raised to 16 KiB. After a start it reads the size used.
  void setStackSize(uint32_t bytes);
  uint32_t getStackSize() const;

private:
  static void* entry(void* self);
  bool stopSteps(bool virtualInvalidate);
  bool isCallerThisThread() const;

  pthread_t _handle{};
  pthread_t _id{};
  bool _bValid = false;
  Event _invalidateEvent{false};
  Event _executeEvent{false};
  Event _startedEvent{false};
  Event _finishedEvent{false};
  CriticalSection _section;
  LockObject _monitor;
  Function _pFunction = nullptr;
  bool _bJoinable = false;
  uint32_t _ulStackSize = 0;
};

}  // namespace tavlo
