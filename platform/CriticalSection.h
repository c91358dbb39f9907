// tavlo::CriticalSection, the thread library's recursive lock, and tavlo::CriticalLock, the
// scoped holder that leaves it as often as it entered.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <ctime>

#include "kormelin/NonCopyable.h"
#include "platform/LinuxThreads.h"

namespace tavlo {

class CriticalSection : public kormelin::NonCopyable {
public:
  CriticalSection() = default;
  virtual ~CriticalSection() = default;

  // Nests in the owning thread: every enter needs its leave.
  void enter();
  // A leave by a thread that does not hold the section is ignored, so that an unbalanced call
  // cannot corrupt the count of the thread that does.
  void leave();
  bool isLockedByThisThread() const;

  // Gives up every entry the calling thread holds and returns their number (0 when it holds
  // none); reenter takes that many again. Used around blocking waits that must not keep the
  // section, however deeply the caller has nested it.
  int32_t releaseAll();
  void reenter(int32_t count);

  // Waits on a condition variable whose mutex is this section's; the caller holds the section.
  // The deadline is on the monotonic clock; null waits for ever. Returns 0, ETIMEDOUT, or EPERM
  // (without waiting) when the caller does not hold the section.
  int waitCondition(pthread_cond_t* cond, const timespec* deadline);

private:
  platform::LockObject _lock;
  // Written by the owner under the mutex, read by any thread in isLockedByThisThread.
  std::atomic<pthread_t> _owner{};
  std::atomic<bool> _bLocked{false};
  int32_t _count = 0;
};

// Not polymorphic; holds `_count` entries of one section and leaves them when destroyed.
class CriticalLock {
public:
  explicit CriticalLock(CriticalSection* section);
  ~CriticalLock();
  CriticalLock(const CriticalLock&) = delete;
  CriticalLock& operator=(const CriticalLock&) = delete;

  void enter();
  void leave();

private:
  CriticalSection* _pSection;
  int32_t _count;
};

}  // namespace tavlo
