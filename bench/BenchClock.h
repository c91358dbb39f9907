// The one clock every benchmark times its rounds with.
#pragma once

#include <chrono>
#include <cstdint>

using Clock = std::chrono::steady_clock;

inline int64_t nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}
