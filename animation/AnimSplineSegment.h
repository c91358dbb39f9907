// What both spline key types share: the decoding of a slope word into a tangent, the cubic
// Hermite segment between two keys, and the saturating conversions into the 16-bit codes
// (a value outside a code's range, or not a number, must not reach a plain conversion). All
// constants are single precision, as the stored codes were made with them.
#pragma once

#include <cmath>
#include <cstdint>

namespace pelu::spline {

// The single-precision float nearest pi/2; it lies just above pi/2, so slope words of
// +-32767 decode to tangents of about -+2.29e7.
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kCodeScale = 32767.0f;
inline constexpr uint8_t kAttributeConstant = 8;
inline constexpr uint8_t kAttributeReverseSlope = 4;

// tan(slope / 32767 * pi/2), in value units per frame.
inline float tangentOf(int16_t slope) { return std::tan(static_cast<float>(slope) / kCodeScale * kHalfPi); }

// v truncated toward zero into a signed 16-bit code; NaN gives 0, values beyond the range the
// nearest end.
inline int16_t truncateToS16(float v) {
  if (!(v == v)) return 0;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<int16_t>(v);
}

// atan(tangent) / (pi/2) * 32767, truncated toward zero.
inline int16_t slopeOf(float tangent) { return truncateToS16(std::atan(tangent) / kHalfPi * kCodeScale); }

// The value at frame x of the segment that starts at the key (f0, v0, slope0, attribute0) and
// ends at the key (f1, v1, slope1). A segment whose end lies before its start (the one from the
// last key back to the first) is one frame long, and the cubic is not clamped beyond its end.
inline float segment(float x, float f0, float v0, int16_t slope0, uint8_t attribute0, float f1, float v1,
                     int16_t slope1) {
  if (x == f0) return v0;
  if (x == f1) return v1;
  if (attribute0 == kAttributeConstant) return v0;
  const float length = f0 > f1 ? 1.0f : f1 - f0;
  const float d = x - f0;
  const float t = d / length;
  const float u = t - 1.0f;
  float m0 = tangentOf(slope0);
  if ((attribute0 & kAttributeReverseSlope) != 0) m0 = -m0;
  const float m1 = tangentOf(slope1);
  return v0 + t * t * (2.0f * u - 1.0f) * (v0 - v1) + d * u * (m1 * t + m0 * u);
}

}  // namespace pelu::spline
