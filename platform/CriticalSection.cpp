// The recursive critical section and its scoped lock.
#include "platform/CriticalSection.h"

#include <cerrno>

namespace tavlo {

void CriticalSection::enter() {
  _lock.lock();
  // The owner goes first and the flag is released after it, so that a thread that sees the flag
  // also sees who holds it and never mistakes another thread's entry for its own.
  _owner.store(pthread_self(), std::memory_order_relaxed);
  _bLocked.store(true, std::memory_order_release);
  ++_count;
}

void CriticalSection::leave() {
  if (!isLockedByThisThread()) return;
  if (--_count == 0) _bLocked.store(false, std::memory_order_release);
  _lock.unlock();
}

bool CriticalSection::isLockedByThisThread() const {
  return _bLocked.load(std::memory_order_acquire) &&
         pthread_equal(_owner.load(std::memory_order_relaxed), pthread_self()) != 0;
}

int32_t CriticalSection::releaseAll() {
  if (!isLockedByThisThread()) return 0;
  const int32_t count = _count;
  for (int32_t i = 0; i < count; ++i) leave();
  return count;
}

void CriticalSection::reenter(int32_t count) {
  for (int32_t i = 0; i < count; ++i) enter();
}

int CriticalSection::waitCondition(pthread_cond_t* cond, const timespec* deadline) {
  // A condition wait unlocks the mutex only once, so extra nesting is given up first; the
  // bookkeeping is cleared meanwhile because other threads enter while this one waits.
  if (!isLockedByThisThread()) return EPERM;
  const int32_t count = _count;
  for (int32_t i = 1; i < count; ++i) _lock.unlock();
  _count = 0;
  _bLocked.store(false, std::memory_order_release);

  const int result = deadline == nullptr ? pthread_cond_wait(cond, _lock.native())
                                         : pthread_cond_timedwait(cond, _lock.native(), deadline);

  _owner.store(pthread_self(), std::memory_order_relaxed);
  _bLocked.store(true, std::memory_order_release);
  _count = count;
  for (int32_t i = 1; i < count; ++i) _lock.lock();
  return result == ETIMEDOUT ? ETIMEDOUT : 0;
}

CriticalLock::CriticalLock(CriticalSection* section) : _pSection(section), _count(1) { _pSection->enter(); }

CriticalLock::~CriticalLock() {
  for (; _count > 0; --_count) _pSection->leave();
}

void CriticalLock::enter() {
  _pSection->enter();
  ++_count;
}

void CriticalLock::leave() {
  if (_count <= 0) return;
  _pSection->leave();
  --_count;
}

}  // namespace tavlo
