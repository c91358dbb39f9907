// The monotonic-clock frame pacer.
#include "engine/window/FramePacer.h"

#include <errno.h>
#include <time.h>

namespace {
const sFramePacer::Clock kMonotonicClock = {sFramePacer::monotonicNow, sFramePacer::monotonicSleepUntil};
}

sFramePacer::sFramePacer(const Clock* clock) : _clock(clock != nullptr ? clock : &kMonotonicClock) {}

int64_t sFramePacer::monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void sFramePacer::monotonicSleepUntil(int64_t when) {
  // The kernel wakes a sleeper late by up to a few milliseconds on a busy machine: sleep to
  // shortly before the boundary and spin the rest.
  const int64_t wake = when - kSpinNanoseconds;
  timespec until;
  until.tv_sec = static_cast<time_t>(wake / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(wake % kNanosecondsPerSecond);
  // A signal (SIGTERM) cuts the sleep short; the wait still ends at the boundary.
  while (monotonicNow() < wake && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
  while (monotonicNow() < when) {
  }
}

void sFramePacer::wait(uint32_t interval, bool sleep) {
  if (interval == 0) {
    _started = false;
    return;
  }
  const int64_t now = _clock->now();
  if (!_started) {
    _started = true;
    _base = now;
    _refreshes = 0;
    _offset = 0;
  }
  _refreshes += interval;
  finish(now, _base + refreshTime(_refreshes), refreshTime(interval), sleep);
}

void sFramePacer::waitFor(int64_t step, bool sleep) {
  if (step <= 0) {
    _started = false;
    return;
  }
  const int64_t now = _clock->now();
  if (!_started) {
    _started = true;
    _base = now;
    _refreshes = 0;
    _offset = 0;
  }
  _offset += step;
  finish(now, _base + _offset, step, sleep);
}

void sFramePacer::finish(int64_t now, int64_t deadline, int64_t step, bool sleep) {
  if (now >= deadline) {
    if (now - deadline > step) {
      _base = now;
      _refreshes = 0;
      _offset = 0;
    }
    return;
  }
  if (_stop == nullptr) {
    if (sleep) {
      _clock->sleepUntil(deadline);
      return;
    }
    while (_clock->now() < deadline) {
    }
    return;
  }
  // In slices: the request to end may come from any thread while this one sleeps.
  for (int64_t at = now; at < deadline; at = _clock->now()) {
    if (stopped()) return;
    if (sleep) _clock->sleepUntil(deadline - at > kStopCheckNanoseconds ? at + kStopCheckNanoseconds : deadline);
  }
}

bool sFramePacer::stopped() {
  if (_stop == nullptr || !_stop()) return false;
  _started = false;
  return true;
}
