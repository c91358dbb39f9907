// cCacheScheduler: a fixed array of slots addressed by a caller's 32-bit key, each free or
// holding one entry (key, priority, last use, references, the derived cache's object). Each
// frame update gives the loading time to the one unfinished entry asked for most recently
// (greater priority among equals); a new entry that finds no free slot evicts the least
// recently used entry nobody references (smaller priority among equals). Last use is the
// engine's frame counter _sSystem::ulCount at the last request or lookup. The derived caches
// say when a slot is ready, how it advances and how its object is freed. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

class cCacheScheduler {
public:
  static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

  struct sSlot {
    uint32_t ulKey = 0;
    uint32_t ulPriority = 0;
    uint32_t ulLastUse = 0;
    int32_t slReference = 0;
    void* pUserObject = nullptr;
  };

  cCacheScheduler() = default;
  // Frees the slot array only: owners call destroy, which frees the entries' objects.
  virtual ~cCacheScheduler() = default;
  cCacheScheduler(const cCacheScheduler&) = delete;
  cCacheScheduler& operator=(const cCacheScheduler&) = delete;

  // n free slots (what the cache held before is destroyed first).
  virtual void initialize(uint32_t n);
  // Every entry's object through deleteUserObject, then the entries and the array; n = 0.
  virtual void destroy();
  virtual void dump(long x, long y) const;
  // Advances the entry of the slot by one frame's loading time.
  virtual void updateSlot(uint32_t index, unsigned long ms) = 0;
  // True when the slot's entry needs no more loading time.
  virtual bool isAvailableSlot(uint32_t index) const = 0;
  virtual void deleteUserObject(void* object) = 0;

  // Gives the budget to the entry getPriorSlotIndex picks, if any.
  void update(unsigned long ms);
  bool isAlreadyExist(uint32_t key) const;
  bool getSlotIndex(uint32_t key, uint32_t& index) const;
  bool getFreeSlotIndex(uint32_t& index) const;
  // The unfinished entry with the greatest last use, then the greatest priority; kNoSlot none.
  bool getPriorSlotIndex(uint32_t& index) const;
  // The unreferenced entry with the smallest last use, then the smallest priority; kNoSlot none.
  bool getSubordinatedSlotIndex(uint32_t& index) const;
  void createInstance(uint32_t index);
  void releaseInstance(uint32_t index);
  // Evicts the entry getSubordinatedSlotIndex picks; true and its key when there was one.
  bool removeDeadSlot(uint32_t& key);

  uint32_t getSlotNumber() const { return ulSlotNumber; }
  // The entry of a slot; null for a free slot or an index outside the array.
  const sSlot* getSlot(uint32_t index) const { return index < ulSlotNumber ? ppSlots[index].get() : nullptr; }

protected:
  sSlot* slot(uint32_t index) const { return index < ulSlotNumber ? ppSlots[index].get() : nullptr; }
  // A new entry in the free slot: key, priority, last use = the current frame count, no
  // references, the object.
  sSlot* occupy(uint32_t index, uint32_t key, uint32_t priority, void* object);
  // Priority and last use of an existing key refreshed; false when the key is not cached.
  bool refresh(uint32_t key, uint32_t priority);
  // The first free slot, evicting one entry when there is none; false when all are held.
  // `evicted` is set when an entry was evicted for it, with its key.
  bool takeSlot(uint32_t& index, bool& evicted, uint32_t& evictedKey);
  // The entry of the key with its last use refreshed; null when the key is not cached.
  sSlot* touch(uint32_t key, uint32_t* index = nullptr);

private:
  uint32_t ulSlotNumber = 0;
  std::unique_ptr<std::unique_ptr<sSlot>[]> ppSlots;
};
