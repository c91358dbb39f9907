// cCostCounter: a ring of the latest costs in milliseconds (of the engine clock) with their
// averages, for the renderer's measuring aids. One thread uses one counter. A counter of
// capacity 0 holds nothing.
#pragma once

#include <cstdint>

class cCostCounter {
public:
  cCostCounter() = default;
  ~cCostCounter() { destroy(); }
  cCostCounter(const cCostCounter&) = delete;
  cCostCounter& operator=(const cCostCounter&) = delete;

  // Room for n costs, all empty.
  void initialize(uint32_t n);
  // The start of a measured span, then its end recorded as one cost.
  void begin();
  void end();
  void addCost(uint32_t cost);
  // The most recent cost; 0 when empty.
  uint32_t getLastCost() const;
  // The mean of all held costs, or of the n most recent; 0 when empty, for n 0 or when fewer
  // than n are held.
  float getAverageTime() const;
  float getAverageTime(uint32_t n) const;
  // The sum of the held costs.
  float getTotalTime() const;
  // Empty again; the room stays.
  void reset();
  void destroy();

  uint32_t getCapacity() const { return ulCapacity; }
  uint32_t getCount() const { return ulCount; }

private:
  // The sum of the n most recent costs, wrapping as 32-bit words do.
  uint32_t sumRecent(uint32_t n) const;

  uint32_t* pCosts = nullptr;
  uint32_t ulCapacity = 0;
  uint32_t ulCount = 0;
  uint32_t ulWrite = 0;
  uint32_t ulBeginTime = 0;
};
