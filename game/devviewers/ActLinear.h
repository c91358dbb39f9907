// What the linear animators share (cActColor8Linear and cActColor8Linear2, cActFloatLinear,
// cActVectorLinear and the interpolations): the count's step and the weight of a count, and the
// finished test for holders that embed one, configure it by its fields and restart it when it
// is over. To restart one, a holder writes the new start, end and duration, sets the value to
// the start and the count to 0.
#pragma once

#include <cstdint>

namespace act_linear {

// The count one frame on, held at the limit (and where 32 bits end).
inline void advance(int32_t& count, int32_t limit) {
  if (count < limit) {
    ++count;
  } else {
    count = limit;
  }
}

// count / duration in floating point.
inline float ratio(int32_t count, int32_t duration) { return static_cast<float>(count) / static_cast<float>(duration); }

// Over when there is no duration (below 1) or the count, divided by the duration in floating
// point, has reached 1.
template <class Linear>
bool isFinished(const Linear& a) {
  return a.slDuration < 1 || ratio(a.slCount, a.slDuration) >= 1.0f;
}

}  // namespace act_linear
