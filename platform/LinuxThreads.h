// The thread library's Linux half: tavlo::platform::LockObject, the OS mutex under every lock
// of the library, and the one place where OS threads are started.
#pragma once

#include <pthread.h>

namespace tavlo::platform {

// One recursive POSIX mutex. Not copyable: the mutex lives in the object.
class LockObject {
public:
  LockObject();
  ~LockObject();
  LockObject(const LockObject&) = delete;
  LockObject& operator=(const LockObject&) = delete;

  void lock();
  void unlock();
  // True when the mutex was free (or already held by the caller) and is now held once more.
  bool tryLock();

  // For condition variables, which wait on the mutex itself.
  pthread_mutex_t* native() { return &_mutex; }

private:
  pthread_mutex_t _mutex;
};

// pthread_create's signature. Threads are started through a replaceable starter so that tests
// can make a start fail, which the OS does only under exhaustion.
using ThreadStarter = int (*)(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* argument);

// Installs a starter (null brings back pthread_create) and returns the previous one.
ThreadStarter setThreadStarter(ThreadStarter starter);

// Starts a thread through the installed starter; 0 on success, an error number otherwise.
int startThread(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* argument);

}  // namespace tavlo::platform
