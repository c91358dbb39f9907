// VelmParticlePool: the fixed pool of the game's particle modules. The records of one start
// are one array, allocated without throwing and cleared; each record is on exactly one of two
// doubly linked lists: the free list (idle records, taken from its head) and the live list
// (the newest record at its head). A record type carries at least
//   int32_t dead;  P* prev;  P* next;
// and the pool touches nothing else of it.
//
// Records come from the particle modules' memory (velmAllocate: zero-filled, never
// throwing, limited by velmSetAllocationLimit in tests and fuzzers), so a record type is
// trivial.
//
// Use: allocate(n) at a module's start (false: disable it; a pool of an earlier start is
// released first, and every record starts idle, chained in array order), take() the head of
// the free list (null when none is left), fill the record, makeLive() it, walk live() ..
// ->next every frame, set dead on the records whose life ends, and recycle() them back to
// the free list in the next exec phase.
#pragma once

#include <cstdint>
#include <type_traits>


// The particle modules' memory of the 2D kit (kit2d/momentum/velm_particle_common.h, not
// included here: its helpers share names with the game modules' own).
void* velmAllocate(uint64_t bytes);
void velmFree(void* block);

// The most records a pool holds: six vertices per record must fit one engine primitive,
// which counts its vertices in 16 bits.
inline constexpr int32_t kVelmMaxParticles = 0xFFFF / 6;

template <class P>
class VelmParticlePool {
  static_assert(std::is_trivial_v<P>, "records are zero-filled memory");

public:
  VelmParticlePool() = default;
  VelmParticlePool(const VelmParticlePool&) = delete;
  VelmParticlePool& operator=(const VelmParticlePool&) = delete;
  ~VelmParticlePool() { release(); }

  // A fresh pool of n cleared records, all free (_InitParticleList); false, with no pool,
  // for n below 1 or above kVelmMaxParticles, or when the memory cannot be had.
  bool allocate(int32_t n) {
    release();
    if (n < 1 || n > kVelmMaxParticles) return false;
    _records = static_cast<P*>(velmAllocate(static_cast<uint64_t>(n) * sizeof(P)));
    if (_records == nullptr) return false;
    _size = n;
    initLists();
    return true;
  }
  void release() {
    velmFree(_records);
    _records = nullptr;
    _size = 0;
    _live = _free = nullptr;
    liveCount = madeCount = 0;
  }
  // Every record on the free list in array order; the live list empty; the counts 0.
  void initLists() {
    _live = nullptr;
    _free = nullptr;
    for (int32_t i = _size - 1; i >= 0; --i) {
      P* p = &_records[i];
      p->prev = nullptr;
      p->next = _free;
      if (_free != nullptr) _free->prev = p;
      _free = p;
    }
    liveCount = madeCount = 0;
  }
  // The free list's head taken off it (_GetIdlingParticle); null when it is empty.
  P* take() {
    P* p = _free;
    if (p == nullptr) return nullptr;
    _free = p->next;
    if (_free != nullptr) _free->prev = nullptr;
    p->prev = p->next = nullptr;
    return p;
  }
  // The record at the live list's head, counted as made and live.
  void makeLive(P* p) {
    p->prev = nullptr;
    p->next = _live;
    if (_live != nullptr) _live->prev = p;
    _live = p;
    ++liveCount;
    ++madeCount;
  }
  // Every live record whose dead flag is set moved to the free list's head (_DeleteParticle).
  void recycle() {
    P* p = _live;
    while (p != nullptr) {
      P* next = p->next;
      if (p->dead != 0) {
        if (p->prev != nullptr) p->prev->next = p->next;
        if (p->next != nullptr) p->next->prev = p->prev;
        if (_live == p) _live = p->next;
        p->prev = nullptr;
        p->next = _free;
        if (_free != nullptr) _free->prev = p;
        _free = p;
        --liveCount;
      }
      p = next;
    }
  }

  P* live() const { return _live; }
  P* idle() const { return _free; }
  bool empty() const { return _live == nullptr; }
  bool allocated() const { return _records != nullptr; }
  int32_t size() const { return _size; }
  P* records() const { return _records; }

  int32_t liveCount = 0;
  int32_t madeCount = 0;

private:
  P* _records = nullptr;
  int32_t _size = 0;
  P* _live = nullptr;
  P* _free = nullptr;
};
