// The one clock every benchmark times its rounds with.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

using Clock = std::chrono::steady_clock;

inline int64_t nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The calling thread's processor time: on a shared machine a round is not charged for the time
// other processes held the processor.
inline int64_t threadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
