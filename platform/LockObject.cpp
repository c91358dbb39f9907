// The monitor. A waiter record lives from the start to the end of one wait and is freed by the
// thread that waits in it: whoever else takes it out of the queue only unlinks it, so no record
// is freed while a thread still sleeps on its event.
#include "platform/LockObject.h"

#include <new>

#include "platform/Event.h"

namespace tavlo {

struct LockObject::WaitItem {
  Event event{false};
  THREAD_ID thread{};
  WaitItem* pNext = nullptr;
};

namespace {
bool sameThread(const THREAD_ID& a, const THREAD_ID& b) {
  return a.bValid && b.bValid && pthread_equal(a.id, b.id) != 0;
}
}  // namespace

LockObject::LockObject() : _pHead(new WaitItem), _pTail(_pHead) {}

LockObject::~LockObject() {
  // Records still queued belong to threads that wait in a monitor being destroyed, a fault of
  // the caller; they are freed with the sentinel.
  WaitItem* item = _pHead;
  while (item != nullptr) {
    WaitItem* next = item->pNext;
    delete item;
    item = next;
  }
}

void LockObject::append(WaitItem* item) {
  item->pNext = nullptr;
  _pTail->pNext = item;
  _pTail = item;
  ++_numWaiters;
}

bool LockObject::unlink(WaitItem* item) {
  for (WaitItem* prev = _pHead; prev->pNext != nullptr; prev = prev->pNext) {
    if (prev->pNext != item) continue;
    prev->pNext = item->pNext;
    if (_pTail == item) _pTail = prev;
    item->pNext = nullptr;
    --_numWaiters;
    return true;
  }
  return false;
}

bool LockObject::wait(long ms) {
  CriticalLock lock(&_section);
  auto* item = new (std::nothrow) WaitItem;
  if (item == nullptr) return false;
  item->thread = {pthread_self(), true};
  append(item);

  const int32_t held = _section.releaseAll();
  const bool woken = item->event.wait(ms);
  _section.reenter(held);

  unlink(item);
  delete item;
  return woken;
}

void LockObject::notify() {
  CriticalLock lock(&_section);
  for (WaitItem* item = _pHead->pNext; item != nullptr; item = item->pNext) {
    if (item->event.isSignal()) continue;
    item->event.set();
    return;
  }
}

void LockObject::notifyAll() {
  CriticalLock lock(&_section);
  for (WaitItem* item = _pHead->pNext; item != nullptr; item = item->pNext) item->event.set();
}

void LockObject::notifyWaitItemsByThreadID(THREAD_ID thread) {
  CriticalLock lock(&_section);
  for (WaitItem* item = _pHead->pNext; item != nullptr; item = item->pNext) {
    if (sameThread(item->thread, thread)) item->event.set();
  }
}

void LockObject::deleteWaitItemsByThreadID(THREAD_ID thread) {
  CriticalLock lock(&_section);
  WaitItem* prev = _pHead;
  while (WaitItem* item = prev->pNext) {
    if (!sameThread(item->thread, thread)) {
      prev = item;
      continue;
    }
    prev->pNext = item->pNext;
    if (_pTail == item) _pTail = prev;
    item->pNext = nullptr;
    --_numWaiters;
    item->event.set();
  }
}

}  // namespace tavlo
