// The pool: an address-ordered circular free list behind a sentinel in the pool header.
#include "service/gbMalloc.h"

#include <pthread.h>

#include <cstddef>

namespace {

struct Block {
  Block* next;     // next free block (address order; the sentinel closes the circle)
  uint32_t units;  // size in 64-byte units, the header unit included
};

struct PoolHeader {
  Block sentinel;     // size 0: never taken, never merged
  Block* entry;       // where every walk starts; never moved
  uint32_t usable;    // bytes of blocks
  unsigned char* first;
};
static_assert(sizeof(PoolHeader) + alignof(PoolHeader) - 1 <= kGbHeaderReserve, "the pool header must fit its reserve");

pthread_mutex_t gbCs = PTHREAD_MUTEX_INITIALIZER;

unsigned char* end(Block* b) { return reinterpret_cast<unsigned char*>(b) + static_cast<size_t>(b->units) * kGbUnit; }

// The header sits at the first address of its alignment in the area (inside the reserve), so
// that a pool works on an area of any alignment.
PoolHeader* header(void* pool) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(pool);
  const uintptr_t align = alignof(PoolHeader);
  return reinterpret_cast<PoolHeader*>((a + align - 1) & ~(align - 1));
}

}  // namespace

void gbMallocInit() { pthread_mutex_init(&gbCs, nullptr); }
void gbMallocFinish() { pthread_mutex_destroy(&gbCs); gbCs = PTHREAD_MUTEX_INITIALIZER; }
void gbSysCsIn() { pthread_mutex_lock(&gbCs); }
void gbSysCsOut() { pthread_mutex_unlock(&gbCs); }
void gbMallocDestroy() {}

void* gbMallocCreate(void* area, uint32_t size) {
  if (area == nullptr) return nullptr;
  const uintptr_t base = reinterpret_cast<uintptr_t>(area);
  const uintptr_t first = (base + kGbHeaderReserve + kGbUnit - 1) & ~static_cast<uintptr_t>(kGbUnit - 1);
  const uintptr_t headerPart = first - base;
  if (size < headerPart + 2 * kGbUnit) return nullptr;
  const uint32_t usable = static_cast<uint32_t>((size - headerPart) / kGbUnit * kGbUnit);
  PoolHeader* pool = header(area);
  auto* block = reinterpret_cast<Block*>(first);
  block->units = usable / kGbUnit;
  block->next = &pool->sentinel;
  pool->sentinel.next = block;
  pool->sentinel.units = 0;
  pool->entry = &pool->sentinel;
  pool->usable = usable;
  pool->first = reinterpret_cast<unsigned char*>(first);
  return area;
}

void* gbMalloc(void* poolArea, uint32_t n) {
  if (poolArea == nullptr) return nullptr;
  PoolHeader* pool = header(poolArea);
  const uint64_t want = (static_cast<uint64_t>(n) + kGbUnit - 1) / kGbUnit + 1;
  if (want > pool->usable / kGbUnit) return nullptr;
  const auto units = static_cast<uint32_t>(want);
  gbSysCsIn();
  Block* bestPrev = nullptr;
  Block* prev = pool->entry;
  for (Block* b = prev->next;; prev = b, b = b->next) {
    if (b->units >= units && (bestPrev == nullptr || b->units < bestPrev->next->units)) bestPrev = prev;
    if (b == pool->entry) break;
  }
  void* result = nullptr;
  if (bestPrev != nullptr) {
    Block* best = bestPrev->next;
    Block* taken;
    if (best->units == units) {
      bestPrev->next = best->next;
      taken = best;
    } else {
      // Cut from the high end: the free block keeps its place in the list.
      best->units -= units;
      taken = reinterpret_cast<Block*>(end(best));
      taken->units = units;
    }
    taken->next = nullptr;
    result = reinterpret_cast<unsigned char*>(taken) + kGbUnit;
  }
  gbSysCsOut();
  return result;
}

void gbFree(void* poolArea, void* p) {
  if (poolArea == nullptr || p == nullptr) return;
  PoolHeader* pool = header(poolArea);
  auto* block = reinterpret_cast<Block*>(static_cast<unsigned char*>(p) - kGbUnit);
  gbSysCsIn();
  // The sentinel lies below every block, so the walk finds the last free block below this
  // one (or the sentinel) and inserts after it.
  Block* prev = pool->entry;
  while (prev->next != pool->entry && prev->next < block) prev = prev->next;
  Block* next = prev->next;
  if (next != pool->entry && end(block) == reinterpret_cast<unsigned char*>(next)) {
    block->units += next->units;
    block->next = next->next;
  } else {
    block->next = next;
  }
  if (prev != pool->entry && end(prev) == reinterpret_cast<unsigned char*>(block)) {
    prev->units += block->units;
    prev->next = block->next;
  } else {
    prev->next = block;
  }
  gbSysCsOut();
}

void gbMallocStat(void* poolArea, int32_t* freeBytes, int32_t* largest) {
  int32_t total = 0;
  int32_t big = 0;
  if (poolArea != nullptr) {
    PoolHeader* pool = header(poolArea);
    gbSysCsIn();
    for (Block* b = pool->entry->next; b != pool->entry; b = b->next) {
      const auto bytes = static_cast<int32_t>((b->units - 1) * kGbUnit);
      total += bytes;
      if (bytes > big) big = bytes;
    }
    gbSysCsOut();
  }
  if (freeBytes != nullptr) *freeBytes = total;
  if (largest != nullptr) *largest = big;
}
