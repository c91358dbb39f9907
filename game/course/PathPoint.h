// Whole path points from fractional path positions. Positions come from course records,
// path files and car poses: truncation toward zero as the course counts them, with values a
// 32-bit point cannot hold clamped and a value that is not a number taken as 0, so no bad
// record can make the conversion undefined.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t truncatePathPoint(float x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483520.0f) return INT32_MAX;
  if (x <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(x);
}
