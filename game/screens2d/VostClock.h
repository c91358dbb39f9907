// The frame step of a record of the game clock, as the 2D layer and its packs measure it: the
// record's elapsed time refreshed, then (elapsed - (previous - start)) ms in frames of 1/60 s.
// While the clock is paused (or the record frozen) both times are the same and the step is 0.
// Differences are taken modulo 2^32 (the clock wraps).
#pragma once

#include <cstdint>

// 0 for a handle that holds no record (or without a clock).
float vostClockStep(int32_t handle);
