// The renderer's GPU time brackets: cTimerQuery is an array of GL time-elapsed queries, and
// cGPUTimer alternates between two of them, closing one frame's query as it opens the next's,
// so at most one is open at a time. The results are not read back: the brackets run, and the
// times read as 0.
#pragma once

#include <cstdint>

class cTimerQuery {
public:
  cTimerQuery() = default;
  ~cTimerQuery() { destroy(); }
  cTimerQuery(const cTimerQuery&) = delete;
  cTimerQuery& operator=(const cTimerQuery&) = delete;

  // Deletes the queries held, then makes n.
  void initialize(uint32_t n);
  void beginQuery(uint32_t i);
  void endQuery();
  // 0: no result is read back.
  uint64_t getTimer(uint32_t) const { return 0; }
  void destroy();

  uint32_t getQueryNumber() const { return ulCount; }
  uint32_t getQueryName(uint32_t i) const { return i < ulCount ? pNames[i] : 0; }

private:
  uint32_t* pNames = nullptr;
  uint32_t ulCount = 0;
};

class cGPUTimer {
public:
  cGPUTimer() = default;
  ~cGPUTimer() { destroy(); }
  cGPUTimer(const cGPUTimer&) = delete;
  cGPUTimer& operator=(const cGPUTimer&) = delete;

  // Two queries, not running.
  void initialize();
  // Closes the open query (a frame's bracket) and opens the other one; the first tick after
  // initialize opens query 1.
  void tick();
  // Closes the open query; not running, no previous frame.
  void stop();
  // 0: no result is read back.
  uint64_t getPastTimePrev() const { return 0; }
  void destroy();

  const cTimerQuery* getTimerQuery() const { return pTimerQuery; }
  uint32_t getIndex() const { return ulIndex; }
  bool isRunning() const { return bRunning; }
  bool hasPrevious() const { return bHasPrevious; }

private:
  cTimerQuery* pTimerQuery = nullptr;
  uint32_t ulIndex = 0;
  bool bRunning = false;
  bool bHasPrevious = false;
};
