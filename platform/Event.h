// tavlo::Event: a flag that threads wait for, with a time-out in milliseconds (-1 for ever).
#pragma once

#include <pthread.h>

#include <cstdint>
#include <ctime>

#include "kormelin/NonCopyable.h"
#include "platform/CriticalSection.h"

namespace tavlo {

class Event : public kormelin::NonCopyable {
public:
  // A latched event (pulse false, the only kind the program makes) stays signalled until
  // reset; a pulse event only wakes a thread that is waiting at the time of the set.
  explicit Event(bool pulse = false);
  virtual ~Event();

  void set();
  void reset();
  bool isSignal() const;
  // True at once when signalled, true when set while waiting, false when ms passed first.
  // Waiting does not clear the signal. Any negative ms waits for ever.
  bool wait(long ms);

  // The point ms milliseconds after now, nanoseconds carried into whole seconds.
  static timespec deadlineAfter(const timespec& now, long ms);

private:
  pthread_cond_t _cond;
  bool _bSignal = false;
  bool _bPulse;
  mutable CriticalSection _section;
  // Counts the sets, so that a waiter of a pulse event can tell a set from a spurious wake-up.
  uint32_t _sets = 0;
};

}  // namespace tavlo
