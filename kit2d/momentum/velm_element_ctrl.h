// _ElementCtrl: a small companion of the sparkling tail module, a linear blend of a 4-float
// value from a start value to an end value over a range of frames. Its step takes effect one
// call late: each call consumes the step the call before it was given. No module of the kit
// makes one; it is the tail's helper for authored blends.
#pragma once

#include <cstdint>

struct _ElementCtrl {
  int32_t active;
  float start[4];
  float end[4];
  float current[4];
  float offset[4];  // current - start
  int32_t startFrame;
  int32_t endFrame;
  int32_t span;
  float remaining;
  float previousStep;

  // span := end frame - start frame, active while it is above 0; offset 0; current := start;
  // remaining := span; previous step 0.
  void _InitElement();
  // Nothing when inactive. Past the end frame: the end value, and inactive. Past the start
  // frame: the previous step taken off the remaining frames, this step kept for the next
  // call, and the value at (span - remaining) / span of the way.
  void _CalcCurElemnt(float frame, float step);
};
