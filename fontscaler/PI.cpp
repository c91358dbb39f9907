// The scaler's platform interface: memory through a replaceable table over the platform heap,
// block moves and fills that go word by word whenever the alignment allows, and the 8-bit and
// 16-bit string helpers.
#include "fontscaler/PI.h"

#include <cstring>

#include "fontscaler/ZuvoMem.h"

namespace {

const tagSfPIMemory kPlatformHeap = {ZuvoMemAlloc, ZuvoMemFree, ZuvoMemRealloc};
const tagSfPIMemory* g_memory = &kPlatformHeap;

// Runs are moved in blocks of this many units so that the inner loop has a fixed trip count
// the compiler can unroll.
constexpr uint32_t kBlockUnits = 256;

template <typename Unit>
inline void copyUnit(const uint8_t* src, uint8_t* dst) {
  Unit u;
  std::memcpy(&u, src, sizeof u);
  std::memcpy(dst, &u, sizeof u);
}

// Moves n units upward in memory order (source at or after the destination, or disjoint).
template <typename Unit>
void moveForward(const uint8_t* src, uint8_t* dst, uint32_t n) {
  while (n >= kBlockUnits) {
    for (uint32_t i = 0; i < kBlockUnits; ++i) copyUnit<Unit>(src + i * sizeof(Unit), dst + i * sizeof(Unit));
    src += kBlockUnits * sizeof(Unit);
    dst += kBlockUnits * sizeof(Unit);
    n -= kBlockUnits;
  }
  for (uint32_t i = 0; i < n; ++i) copyUnit<Unit>(src + i * sizeof(Unit), dst + i * sizeof(Unit));
}

// Moves n units that end at src and dst, last unit first (the destination overlaps the
// source's end).
template <typename Unit>
void moveBackward(const uint8_t* srcEnd, uint8_t* dstEnd, uint32_t n) {
  while (n >= kBlockUnits) {
    for (uint32_t i = 1; i <= kBlockUnits; ++i) copyUnit<Unit>(srcEnd - i * sizeof(Unit), dstEnd - i * sizeof(Unit));
    srcEnd -= kBlockUnits * sizeof(Unit);
    dstEnd -= kBlockUnits * sizeof(Unit);
    n -= kBlockUnits;
  }
  for (uint32_t i = 1; i <= n; ++i) copyUnit<Unit>(srcEnd - i * sizeof(Unit), dstEnd - i * sizeof(Unit));
}

template <typename Unit>
void moveAligned(const uint8_t* src, uint8_t* dst, uint32_t count, bool backward) {
  constexpr uintptr_t mask = sizeof(Unit) - 1;
  if (!backward) {
    // Align both with single bytes, move whole units, finish with the bytes left over.
    while (count > 0 && (reinterpret_cast<uintptr_t>(src) & mask) != 0) {
      *dst++ = *src++;
      --count;
    }
    const uint32_t units = count / sizeof(Unit);
    moveForward<Unit>(src, dst, units);
    src += units * sizeof(Unit);
    dst += units * sizeof(Unit);
    count -= units * static_cast<uint32_t>(sizeof(Unit));
    while (count-- > 0) *dst++ = *src++;
    return;
  }
  const uint8_t* s = src + count;
  uint8_t* d = dst + count;
  while (count > 0 && (reinterpret_cast<uintptr_t>(s) & mask) != 0) {
    *--d = *--s;
    --count;
  }
  const uint32_t units = count / sizeof(Unit);
  moveBackward<Unit>(s, d, units);
  s -= units * sizeof(Unit);
  d -= units * sizeof(Unit);
  count -= units * static_cast<uint32_t>(sizeof(Unit));
  while (count-- > 0) *--d = *--s;
}

}  // namespace

const tagSfPIMemory* PISetMemory(const tagSfPIMemory* memory) {
  const tagSfPIMemory* previous = g_memory;
  g_memory = memory != nullptr ? memory : &kPlatformHeap;
  return previous;
}

// A zero-sized request still gets a block of its own, so that none always means exhaustion.
void* PIAlloc(uint32_t size) { return g_memory->alloc(size == 0 ? 1u : size); }

void* PIAllocClear(uint32_t size) {
  void* block = PIAlloc(size);
  if (block != nullptr) PIBlockSet(block, 0, size);
  return block;
}

void PIFree(void* block) {
  if (block != nullptr) g_memory->release(block);
}

void* PIRealloc(uint32_t size, void* block) { return g_memory->realloc(size == 0 ? 1u : size, block); }

void PIBlockMove(const void* src, void* dst, uint32_t count) {
  if (count == 0 || src == dst) return;
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  // Copy from the end when the destination starts inside the source block.
  const bool backward = s < d && d < s + count;
  const uintptr_t sa = reinterpret_cast<uintptr_t>(s);
  const uintptr_t da = reinterpret_cast<uintptr_t>(d);
  if (((sa ^ da) & 3u) == 0) {
    moveAligned<uint32_t>(s, d, count, backward);
  } else if (((sa ^ da) & 1u) == 0) {
    moveAligned<uint16_t>(s, d, count, backward);
  } else {
    moveAligned<uint8_t>(s, d, count, backward);
  }
}

void PIBlockSet(void* dst, int32_t value, uint32_t count) {
  auto* d = static_cast<uint8_t*>(dst);
  const auto byte = static_cast<uint8_t>(value);
  while (count > 0 && (reinterpret_cast<uintptr_t>(d) & 3u) != 0) {
    *d++ = byte;
    --count;
  }
  const uint32_t word = byte * 0x01010101u;
  while (count >= 4) {
    std::memcpy(d, &word, 4);
    d += 4;
    count -= 4;
  }
  while (count-- > 0) *d++ = byte;
}

uint32_t PIStringLengthA(const char* s) {
  uint32_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

int32_t PICopyStringA(char* dst, const char* src) {
  PIBlockMove(src, dst, PIStringLengthA(src) + 1);
  return 0;
}

int32_t PIConnectStringA(char* dst, const char* src) { return PICopyStringA(dst + PIStringLengthA(dst), src); }

int32_t PICompareStringA(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto ca = static_cast<int8_t>(*a);
    const auto cb = static_cast<int8_t>(*b);
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
}

uint32_t PIStringLengthW(const uint16_t* s) {
  uint32_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

int32_t PICopyStringW(uint16_t* dst, const uint16_t* src) {
  PIBlockMove(src, dst, (PIStringLengthW(src) + 1) * 2);
  return 0;
}

int32_t PIConnectStringW(uint16_t* dst, const uint16_t* src) { return PICopyStringW(dst + PIStringLengthW(dst), src); }

int32_t PICompareStringW(const uint16_t* a, const uint16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return static_cast<int32_t>(*a) - static_cast<int32_t>(*b);
    if (*a == 0) return 0;
  }
}
