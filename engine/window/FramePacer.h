// sFramePacer: paces frames by a monotonic clock when the display offers no vertical sync.
// Frame boundaries lie on a fixed 60 Hz schedule (interval refreshes apart) that does not
// drift with the time the frames take; a frame that ends more than one interval late starts a
// new schedule instead of rushing to catch up.
#pragma once

#include <cstdint>

class sFramePacer {
public:
  static constexpr int64_t kNanosecondsPerSecond = 1000000000;
  static constexpr int64_t kRefreshRate = 60;
  // The last part of a sleep to a boundary is spun on the clock.
  static constexpr int64_t kSpinNanoseconds = 1000000;

  // Where the pacer takes its time from; tests drive it by hand.
  struct Clock {
    int64_t (*now)();                   // nanoseconds, monotonic
    void (*sleepUntil)(int64_t when);  // returns at or after `when`
  };

  // A wait with a stop check asks it at least this often while it sleeps (and at every look at
  // the clock while it spins), so that a long interval never outlasts a request to end.
  static constexpr int64_t kStopCheckNanoseconds = 50000000;

  explicit sFramePacer(const Clock* clock = nullptr);

  // stop, when set, is asked during every wait: true ends the wait at once (and the next one
  // starts a new schedule).
  void setStop(bool (*stop)()) { _stop = stop; }

  // The next wait starts a new schedule.
  void reset() { _started = false; }
  // Waits for the end of this frame's interval (0: returns at once). Without `sleep` the wait
  // spins on the clock.
  void wait(uint32_t interval, bool sleep);
  // The same with the frame's own step in nanoseconds (0 or less: returns at once), for
  // cadences that are not whole refreshes (16, 17, 17 ms).
  void waitFor(int64_t step, bool sleep);

  // Nanoseconds of `refreshes` display refreshes.
  static int64_t refreshTime(int64_t refreshes) { return refreshes * kNanosecondsPerSecond / kRefreshRate; }
  static int64_t monotonicNow();
  static void monotonicSleepUntil(int64_t when);

private:
  // Ends the wait for a boundary at deadline that the frame reached at now.
  void finish(int64_t now, int64_t deadline, int64_t step, bool sleep);

  // Whether a stop was asked for (then the schedule starts anew).
  bool stopped();

  const Clock* _clock;
  bool (*_stop)() = nullptr;
  bool _started = false;
  int64_t _base = 0;       // start of the schedule
  int64_t _refreshes = 0;  // refreshes from the base to the next frame boundary
  int64_t _offset = 0;     // nanoseconds from the base to the next boundary (waitFor)
};
