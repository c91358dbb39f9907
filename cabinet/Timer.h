// The platform's time-of-day call.
#pragma once

#include <sys/time.h>

// Fills tv with the time of day (seconds and microseconds) and returns it; null for a null
// argument or when the clock cannot be read.
struct timeval* amTimerGet(struct timeval* tv);
