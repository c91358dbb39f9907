// cRingQueueBuffer: a thread-safe ring of fixed-size byte slots that keeps the newest data when
// it overflows (the oldest slot is dropped). The UDP receivers fill it on their job thread and
// the network cars read it on the main thread; every operation holds the ring's mutex for its
// whole check and copy. The queue is empty when the wrapped flag is clear and the two indices are
// equal, full when the flag is set and they are equal.
#pragma once

#include <pthread.h>

#include <cstdint>

class cRingQueueBuffer {
public:
  // slotCount slots of slotSize zeroed bytes. A ring made with a count or a size of 0 or less
  // holds nothing: every add gives -1 and every reader false.
  cRingQueueBuffer(int32_t slotSize, int32_t slotCount);
  virtual ~cRingQueueBuffer();
  cRingQueueBuffer(const cRingQueueBuffer&) = delete;
  cRingQueueBuffer& operator=(const cRingQueueBuffer&) = delete;

  // Stores length bytes in the next slot and returns length; -1 (nothing stored) for a length
  // above the slot size or below 0, or a null data pointer with a length above 0.
  int32_t add(const void* data, int32_t length);
  // Each reader copies a whole slot (the slot size, whatever length was written) into out and
  // is false, copying nothing, when the queue is empty:
  bool get(void* out);      // takes the oldest slot out
  bool read(void* out);     // copies the oldest slot, leaves it queued
  bool readTop(void* out);  // copies the newest slot, leaves the queue unchanged
  bool getTop(void* out);   // copies the newest slot and empties the queue

  int32_t getSlotSize() const { return slSlotSize; }
  int32_t getSlotCount() const { return slSlotCount; }
  // The length last written into the oldest queued slot; -1 when the queue is empty.
  int32_t getReadLength();

private:
  struct Slot {
    unsigned char* pData;
    int32_t slLength;
  };

  bool isEmptyLocked() const { return !bWrapped && slWrite == slRead; }
  bool isFullLocked() const { return bWrapped && slWrite == slRead; }
  int32_t topIndexLocked() const { return slWrite == 0 ? slSlotCount - 1 : slWrite - 1; }
  bool copyOut(int32_t index, void* out) const;

  int32_t slWrite = 0;
  int32_t slRead = 0;
  bool bWrapped = false;
  int32_t slSlotCount = 0;
  int32_t slSlotSize = 0;
  Slot* pSlots = nullptr;
  pthread_mutex_t mutex;
};
