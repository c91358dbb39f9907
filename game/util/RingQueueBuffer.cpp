/*
 * Passes byte blocks between threads through two slot indices and a wrapped flag. add writes at
 * the write index and, when the ring is full, pushes the read index on, while the readers copy
 * from the read index or from the slot just behind the write index. They do so under a Hold on the
 * mutex, and copyOut relies on them for both the lock and a non-empty queue.
 */
#include "game/util/RingQueueBuffer.h"

#include <cstring>

namespace {

class Hold {
public:
  explicit Hold(pthread_mutex_t* mutex) : mutex_(mutex) { pthread_mutex_lock(mutex_); }
  ~Hold() { pthread_mutex_unlock(mutex_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

private:
  pthread_mutex_t* mutex_;
};

}  // namespace

cRingQueueBuffer::cRingQueueBuffer(int32_t slotSize, int32_t slotCount) {
  // Comes before the early return because the destructor destroys the mutex even for a ring
  // without slots.
  pthread_mutex_init(&mutex, nullptr);
  if (slotSize <= 0 || slotCount <= 0) return;
  pSlots = new Slot[slotCount];
  for (int32_t i = 0; i < slotCount; ++i) pSlots[i] = Slot{new unsigned char[slotSize](), 0};
  slSlotCount = slotCount;
  slSlotSize = slotSize;
}

cRingQueueBuffer::~cRingQueueBuffer() {
  for (int32_t i = 0; i < slSlotCount; ++i) delete[] pSlots[i].pData;
  delete[] pSlots;
  pthread_mutex_destroy(&mutex);
}

int32_t cRingQueueBuffer::add(const void* data, int32_t length) {
  // The count test catches an add of length 0 to a ring without slots, which passes the other
  // tests.
  if (length < 0 || length > slSlotSize || slSlotCount == 0 || (data == nullptr && length != 0)) return -1;
  Hold hold(&mutex);
  Slot& slot = pSlots[slWrite];
  if (length != 0) std::memcpy(slot.pData, data, static_cast<size_t>(length));
  slot.slLength = length;
  // Must run before the write index moves: with 3 slots full at index 2, the read index goes to 0
  // and clears the flag, then the write index goes to 0 and sets it again, so the ring stays full.
  if (isFullLocked()) {
    // Full: the oldest slot has just been overwritten.
    if (++slRead >= slSlotCount) {
      slRead = 0;
      bWrapped = false;
    }
  }
  if (++slWrite >= slSlotCount) {
    slWrite = 0;
    bWrapped = true;
  }
  return length;
}

bool cRingQueueBuffer::copyOut(int32_t index, void* out) const {
  if (out == nullptr) return false;
  std::memcpy(out, pSlots[index].pData, static_cast<size_t>(slSlotSize));
  return true;
}

bool cRingQueueBuffer::get(void* out) {
  Hold hold(&mutex);
  if (isEmptyLocked() || !copyOut(slRead, out)) return false;
  if (++slRead >= slSlotCount) {
    slRead = 0;
    bWrapped = false;
  }
  return true;
}

bool cRingQueueBuffer::read(void* out) {
  Hold hold(&mutex);
  return !isEmptyLocked() && copyOut(slRead, out);
}

bool cRingQueueBuffer::readTop(void* out) {
  Hold hold(&mutex);
  return !isEmptyLocked() && copyOut(topIndexLocked(), out);
}

bool cRingQueueBuffer::getTop(void* out) {
  Hold hold(&mutex);
  if (isEmptyLocked() || !copyOut(topIndexLocked(), out)) return false;
  slRead = slWrite;
  bWrapped = false;
  return true;
}

int32_t cRingQueueBuffer::getReadLength() {
  Hold hold(&mutex);
  return isEmptyLocked() ? -1 : pSlots[slRead].slLength;
}
