// The event: a latched (or pulse) flag over a condition variable that shares the mutex of the
// event's own critical section. Time-outs run on the monotonic clock, so a change of the time
// of day (the cabinet sets its clock from the network) neither stretches nor cuts a wait.
#include "platform/Event.h"

#include <cerrno>

namespace tavlo {

namespace {
constexpr long kNanosPerSecond = 1000000000L;
}  // namespace

Event::Event(bool pulse) : _bPulse(pulse) {
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(&_cond, &attr);
  pthread_condattr_destroy(&attr);
}

Event::~Event() { pthread_cond_destroy(&_cond); }

void Event::set() {
  CriticalLock lock(&_section);
  if (!_bPulse) _bSignal = true;
  ++_sets;
  // A latched event wakes every waiter: the program has one per event, but two threads waiting
  // for a pool to go idle must not leave one of them asleep for ever.
  if (_bPulse) {
    pthread_cond_signal(&_cond);
  } else {
    pthread_cond_broadcast(&_cond);
  }
}

void Event::reset() {
  CriticalLock lock(&_section);
  _bSignal = false;
}

bool Event::isSignal() const {
  CriticalLock lock(&_section);
  return _bSignal;
}

timespec Event::deadlineAfter(const timespec& now, long ms) {
  timespec deadline;
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(ms / 1000);
  long nanos = now.tv_nsec + (ms % 1000) * 1000000L;
  if (nanos >= kNanosPerSecond) {
    nanos -= kNanosPerSecond;
    ++deadline.tv_sec;
  }
  deadline.tv_nsec = nanos;
  return deadline;
}

bool Event::wait(long ms) {
  CriticalLock lock(&_section);
  if (_bSignal) return true;
  if (ms == 0) return false;

  timespec deadline{};
  const bool forever = ms < 0;
  if (!forever) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    deadline = deadlineAfter(now, ms);
  }
  // Spurious wake-ups go back to waiting; only a set ends the wait before its time.
  const uint32_t sets = _sets;
  while (!_bSignal && _sets == sets) {
    const int result = _section.waitCondition(&_cond, forever ? nullptr : &deadline);
    if (result == ETIMEDOUT) return _bSignal || _sets != sets;
  }
  return true;
}

}  // namespace tavlo
