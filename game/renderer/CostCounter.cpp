// cCostCounter: the ring and its sums.
#include "game/renderer/CostCounter.h"

#include "engine/system/System.h"

// Can be called again to change the size, since the old ring is freed first. With n 0 no array
// exists.
void cCostCounter::initialize(uint32_t n) {
  destroy();
  if (n != 0) pCosts = new uint32_t[n]();
  ulCapacity = n;
  ulCount = 0;
  ulWrite = 0;
  ulBeginTime = 0;
}

void cCostCounter::begin() { ulBeginTime = _sSystem::getTime(); }

// Unsigned arithmetic keeps the span right across one wrap of the clock: from 0xFFFFFFF0 to 0x10
// is 32.
void cCostCounter::end() { addCost(_sSystem::getTime() - ulBeginTime); }

void cCostCounter::addCost(uint32_t cost) {
  // No room: nothing to keep (the write index would be taken modulo 0).
  if (ulCapacity == 0) return;
  pCosts[ulWrite] = cost;
  ulWrite = (ulWrite + 1) % ulCapacity;
  if (ulCount < ulCapacity) ++ulCount;
}

uint32_t cCostCounter::getLastCost() const {
  if (ulCount == 0) return 0;
  // The capacity is added before subtracting so the index cannot go below zero: with capacity 4
  // and ulWrite 0 it is slot 3.
  return pCosts[(ulCapacity + ulWrite - 1) % ulCapacity];
}

// The callers ensure n is at most ulCount; beyond that it would add slots that hold no current
// cost.
uint32_t cCostCounter::sumRecent(uint32_t n) const {
  uint32_t sum = 0;
  for (uint32_t i = 1; i <= n; ++i) sum += pCosts[(ulCapacity + ulWrite - i) % ulCapacity];
  return sum;
}

float cCostCounter::getAverageTime() const {
  if (ulCount == 0) return 0.0f;
  return static_cast<float>(sumRecent(ulCount)) / static_cast<float>(ulCount);
}

float cCostCounter::getAverageTime(uint32_t n) const {
  if (n == 0 || ulCount < n) return 0.0f;
  return static_cast<float>(sumRecent(n)) / static_cast<float>(n);
}

float cCostCounter::getTotalTime() const {
  if (ulCount == 0) return 0.0f;
  return static_cast<float>(sumRecent(ulCount));
}

void cCostCounter::reset() {
  ulCount = 0;
  ulWrite = 0;
  ulBeginTime = 0;
}

void cCostCounter::destroy() {
  delete[] pCosts;
  pCosts = nullptr;
  ulCapacity = 0;
  ulCount = 0;
  ulWrite = 0;
}
