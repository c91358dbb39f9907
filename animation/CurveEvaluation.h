// The two evaluations every curve form uses: the halving key search over a key range, shared by
// the full-form keyed curves and the compact keyed and packed curves, and the blend of the two
// samples around a fractional frame of a sampled curve.
//
// The search is defined for frames at or after the range's first key, over ranges of two keys
// or more. It never settles for an earlier frame or a NaN (its backward step sticks at the
// range's start), so such frames give the first key's value before it starts; a range of one
// key gives that key's value and an empty range 0, without reading past it. With those cases
// out of the way it always ends, sorted keys or not: once its step is 1 it walks one way only.
#pragma once

#include <cstdint>

namespace pelu::curve {

// The value at frame f of the keys [s, e) of keys, taken as one keyed curve: the segment that
// holds the frame, or after the last key the segment from the last key back to the range's
// first. KEY has frame (u16), decoded() and calcValue(frame, next).
template <class KEY>
float keyed(const KEY* keys, uint32_t s, uint32_t e, float f) {
  if (e <= s) return 0.0f;
  const KEY& first = keys[s];
  if (!(f >= static_cast<float>(first.frame)) || e - s == 1) return first.decoded();
  uint32_t step = (e - s) / 2;
  uint32_t i = s + step;
  if (i >= e - 1) i = e - 2;
  uint32_t k = 0;
  for (;;) {
    bool up = false;
    if (!(f < static_cast<float>(keys[i].frame))) {
      if (i == e - 1) {
        k = i;
        break;
      }
      const float next = static_cast<float>(keys[i + 1].frame);
      if (next > f) {
        k = i;
        break;
      }
      if (next == f) {
        k = i + 1 == e - 1 ? i : i + 1;
        break;
      }
      up = true;
    }
    if (step > 1) step /= 2;
    if (up) {
      i += step;
      if (i >= e) {
        k = e - 1;
        break;
      }
    } else {
      i = i - s < step ? s : i - step;
    }
  }
  return keys[k].calcValue(f, k + 1 == e ? first : keys[k + 1]);
}

// The value at frame f of n samples (sample i at frame i), each decoded by decode: linear
// between consecutive samples, the last blending toward the first. The sample index is kept in
// [0, n]: frames before 0 (and NaN) read sample 0, and frames from n on read the wrap value of n,
// sample 0. No samples give 0.
template <class SAMPLE, class DECODE>
float sampled(const SAMPLE* samples, int32_t n, float f, DECODE decode) {
  if (n <= 0) return 0.0f;
  if (!(f > 0.0f) || f >= static_cast<float>(n)) return decode(samples[0]);
  const int32_t i = static_cast<int32_t>(f);
  if (i >= n) return decode(samples[0]);
  if (f == static_cast<float>(i)) return decode(samples[i]);
  const float t = f - static_cast<float>(i);
  const int32_t j = i + 1 == n ? 0 : i + 1;
  return (1.0f - t) * decode(samples[i]) + t * decode(samples[j]);
}

}  // namespace pelu::curve
