// The thread object: start with an explicit stack size, the thread entry, stop and join.
#include "platform/Thread.h"

#include <sched.h>

#include <cerrno>
#include <ctime>

namespace tavlo {

void sleep(long usec) {
  if (usec <= 0) return;
  timespec rest{static_cast<time_t>(usec / 1000000), (usec % 1000000) * 1000L};
  // A signal handler interrupting the sleep does not shorten it.
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

Thread::Thread() = default;

Thread::~Thread() {
  // No virtual call here: the derived parts are gone. A thread that deleted its own object
  // cannot be joined; it is detached so that its resources go when it ends.
  stopSteps(false);
  if (_bJoinable) pthread_detach(_handle);
}

void Thread::procThread() {}

bool Thread::isCallerThisThread() const { return _bValid && pthread_equal(_id, pthread_self()) != 0; }

bool Thread::create() {
  CriticalLock lock(&_section);
  if (_bJoinable && isCallerThisThread()) return false;
  stop();

  _invalidateEvent.reset();
  _startedEvent.reset();
  _executeEvent.reset();
  _finishedEvent.reset();

  _ulStackSize =
      _ulStackSize == 0 ? kDefaultStackSize : (_ulStackSize < kMinimumStackSize ? kMinimumStackSize : _ulStackSize);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, _ulStackSize);
  pthread_attr_setschedpolicy(&attr, SCHED_OTHER);
  sched_param param{};
  param.sched_priority = 0;
  pthread_attr_setschedparam(&attr, &param);

  _bJoinable = true;
  pthread_t handle;
  const int result = platform::startThread(&handle, &attr, entry, this);
  pthread_attr_destroy(&attr);
  if (result != 0) {
    _bJoinable = false;
    return false;
  }
  // The entry stores the handle, the id and the valid flag before it signals the start, so
  // nothing here writes them while the new thread may read them.
  _startedEvent.wait(-1);
  return true;
}

bool Thread::create(Function fn) {
  CriticalLock lock(&_section);
  _pFunction = fn;
  return create();
}

void Thread::setFunction(Function fn) {
  CriticalLock lock(&_section);
  _pFunction = fn;
}

void* Thread::entry(void* argument) {
  auto* self = static_cast<Thread*>(argument);
  self->_handle = pthread_self();
  self->_id = pthread_self();
  self->_bValid = true;
  // Taken before the start is signalled: the creator holds the section until then, so no
  // setFunction can meet this, and a function stored for a later start is never lost.
  const Function fn = self->_pFunction;
  self->_pFunction = nullptr;
  self->_executeEvent.set();
  self->_startedEvent.set();

  if (fn != nullptr) {
    fn();
  } else {
    self->procThread();
  }

  self->_finishedEvent.set();
  self->invalidate();
  return nullptr;
}

bool Thread::stop() { return stopSteps(true); }

bool Thread::stopSteps(bool virtualInvalidate) {
  CriticalLock lock(&_section);
  if (virtualInvalidate) {
    invalidate();
  } else {
    Thread::invalidate();
  }
  if (!_bValid || isCallerThisThread()) return false;

  // Joined also when the body has finished: the thread still runs its last invalidate on this
  // object, and an unjoined thread keeps its stack.
  if (_bJoinable) {
    _bJoinable = false;
    const pthread_t handle = _handle;
    // The ending thread takes the section in its final invalidate.
    const int32_t held = _section.releaseAll();
    pthread_join(handle, nullptr);
    _section.reenter(held);
  }
  _bValid = false;
  return true;
}

void Thread::invalidate() {
  CriticalLock lock(&_section);
  CriticalLock monitorLock(&_monitor.getSection());
  _monitor.notifyWaitItemsByThreadID(THREAD_ID{_id, _bValid});
  _invalidateEvent.set();
}

bool Thread::isExecute() const { return _executeEvent.isSignal(); }

bool Thread::isFinished() const { return _finishedEvent.isSignal(); }

bool Thread::isValid() const { return !_invalidateEvent.isSignal(); }

pthread_t Thread::getHandle() const { return _handle; }

THREAD_ID Thread::getID() const { return THREAD_ID{_id, _bValid}; }

bool Thread::wait(long ms) {
  // Checked under the monitor's section, which invalidate holds while it wakes and marks the
  // thread: an invalidation cannot slip in between this test and the wait.
  CriticalLock lock(&_monitor.getSection());
  if (_invalidateEvent.isSignal()) return true;
  return _monitor.wait(ms);
}

void Thread::notify() { _monitor.notify(); }

void Thread::notifyAll() { _monitor.notifyAll(); }

bool Thread::sleep(long ms) { return _invalidateEvent.wait(ms); }

void Thread::setStackSize(uint32_t bytes) {
  CriticalLock lock(&_section);
  _ulStackSize = bytes;
}

uint32_t Thread::getStackSize() const { return _ulStackSize; }

}  // namespace tavlo
