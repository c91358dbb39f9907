// The OS mutex wrapper and thread start of the thread library on POSIX threads.
#include "platform/LinuxThreads.h"

#include <atomic>

namespace tavlo::platform {

LockObject::LockObject() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // Recursive because CriticalSection::enter locks again for every nested entry of the owner; a
  // normal mutex would deadlock on the second.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

LockObject::~LockObject() { pthread_mutex_destroy(&_mutex); }

void LockObject::lock() { pthread_mutex_lock(&_mutex); }

// Undoes one lock only: after three locks by a thread, the third unlock frees the mutex.
void LockObject::unlock() { pthread_mutex_unlock(&_mutex); }

bool LockObject::tryLock() { return pthread_mutex_trylock(&_mutex) == 0; }

namespace {
std::atomic<ThreadStarter> gStarter{nullptr};
}  // namespace

// Swaps in one atomic step, so the returned starter is exactly the one replaced and can be
// reinstalled later.
ThreadStarter setThreadStarter(ThreadStarter starter) { return gStarter.exchange(starter); }

int startThread(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* argument) {
  // Loaded once into a local, so a concurrent reset to null cannot slip between the test and the
  // call.
  if (ThreadStarter starter = gStarter.load()) return starter(thread, attr, entry, argument);
  return pthread_create(thread, attr, entry, argument);
}

}  // namespace tavlo::platform
