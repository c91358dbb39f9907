// The scaler's platform interface: memory through a replaceable table over the platform heap,
// block moves and fills, and the 8-bit and 16-bit string helpers.
#include "fontscaler/PI.h"

#include <cstring>

#include "fontscaler/ZuvoMem.h"

namespace {

const tagSfPIMemory kPlatformHeap = {ZuvoMemAlloc, ZuvoMemFree, ZuvoMemRealloc};
const tagSfPIMemory* g_memory = &kPlatformHeap;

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

// The C library's move and fill: overlap-safe, and as wide as the machine's moves go.
void PIBlockMove(const void* src, void* dst, uint32_t count) {
  if (count == 0 || src == dst) return;
  std::memmove(dst, src, count);
}

void PIBlockSet(void* dst, int32_t value, uint32_t count) {
  if (count == 0) return;
  std::memset(dst, static_cast<uint8_t>(value), count);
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
