// cWallClock: the wall clock in seconds since the epoch, as the cabinet services read it (the
// bookkeeping's play times, the card copies' check-in times, the system time). Tests replace
// the source to move the clock by hand; local-time questions go through localTime so that all
// of them see the same clock.
#pragma once

#include <cstdint>
#include <ctime>

class cWallClock {
public:
  using Source = uint32_t (*)();

  static uint32_t getSeconds();
  // A null source returns to the system clock.
  static void setSource(Source source);
  // The local time of a time in seconds since the epoch.
  static std::tm localTime(uint32_t seconds);

private:
  static Source _source;
};
