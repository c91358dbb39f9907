// The platform's time-of-day call.
#include "cabinet/Timer.h"

struct timeval* amTimerGet(struct timeval* tv) {
  if (tv == nullptr) return nullptr;
  return ::gettimeofday(tv, nullptr) == 0 ? tv : nullptr;
}
