// What the kit's own particle modules share (the extended, PV and sparkling-tail particle
// billboards): colour keys and their lookup, scale keys and the scale curve, pattern cells and
// their stepping, the flight angle of a velocity on the screen, the current camera's eye and
// target, and the vector and time helpers their steps are written with.
//
// Keys are decoded from the parameter block's record lists once per start into arrays the
// module owns, so the per-particle step reads plain memory. A list entry that does not lie
// inside the image reads as a key of zeros.
#pragma once

#include <cmath>
#include <cstdint>

#include "kit2d/math/qet_matrix.h"

class QetInterpolationKBSpline;
class VelkRecordList;

// 2^-23: a squared length at or below it names no direction.
constexpr float kVelmTinySquared = 1.1920929e-7f;
// Times and totals at or below this are treated as none.
constexpr float kVelmTinyTime = 0.0001f;

// A colour key: its duration from the previous key and its colour.
struct VelmColourKey {
  float time;
  float r, g, b, a;
};

// A scale key: its duration from the previous key, the horizontal and vertical scale and the
// five shaping values of the spline key.
struct VelmScaleKey {
  float time;
  float x, y;
  float tension, continuity, bias, easeIn, easeOut;
};

// The colour keys of a 20-byte-key list; the scale keys of a 32-byte-key list. Entry i of out
// is element i of the list (zeros when it does not lie inside the image); n at most count().
void velmReadColourKeys(const VelkRecordList& list, VelmColourKey* out, uint32_t n);
void velmReadScaleKeys(const VelkRecordList& list, VelmScaleKey* out, uint32_t n);

// The packed colour word A << 24 | R << 16 | G << 8 | B of four channels in 0..1: each channel
// x 255 truncated toward zero, keeping its low 8 bits (wrapped) or clamped into 0..255.
uint32_t velmPackColour(float r, float g, float b, float a, bool clamp);
// The colour on the keys at time t: key 0 for a single key or a total below kVelmTinyTime;
// otherwise the walk over the keys' durations from key 1 on (key 0's duration counts in the
// total only), past the last key the last key's colour.
uint32_t velmKeyColour(const VelmColourKey* keys, uint32_t n, float total, float t, bool clamp);

// A particle module's scale curve, from a list of scale keys. Its total is the sum of the
// keys' durations. Two keys make a line from key 0's scale with the slopes over key 1's
// duration (infinite for a duration of 0); more make a spline whose key i lies at the running
// sum of the durations of keys 0 to i, with (x, y, 0) and the key's shaping values.
struct VelmScaleCurve {
  float total = 0.0f;
  float slope[2] = {0.0f, 0.0f};
  float base[2] = {0.0f, 0.0f};  // key 0's scale, where the line starts
  QetInterpolationKBSpline* spline = nullptr;

  VelmScaleCurve() = default;
  VelmScaleCurve(const VelmScaleCurve&) = delete;
  VelmScaleCurve& operator=(const VelmScaleCurve&) = delete;
  ~VelmScaleCurve() { release(); }

  // The curve of the list's keys (released first): 1, or 0 for fewer than two keys and when
  // the keys or the spline cannot be had.
  int build(const VelkRecordList& list);
  // The spline destroyed, everything 0.
  void release();
  // The line's scale at the time.
  void line(float out[2], float time) const {
    out[0] = base[0] + time * slope[0];
    out[1] = base[1] + time * slope[1];
  }
  // The scale at the time: the spline's position, or the line.
  void at(float out[2], float time) const {
    if (spline == nullptr) {
      line(out, time);
    } else {
      onSpline(out, time);
    }
  }
  void onSpline(float out[2], float time) const;
};

// The pattern mode of a direction: 0 forward (1 when wrapping through the grid's end, that is
// when last <= first), 1 backward (2, or 3 when last <= first); -1 for any other direction.
int32_t velmPatternMode(int32_t direction, int32_t first, int32_t last);
// The cell after `cell` in the mode (cells 0 .. count - 1, running from first toward last);
// a mode outside 0 to 3 keeps the cell.
int32_t velmPatternStep(int32_t mode, int32_t cell, int32_t first, int32_t last, int32_t count, bool loop);
// A random cell of the range from first toward last in the mode's direction, from the integer
// draw u (unsigned arithmetic); 0 for a mode outside 0 to 3.
int32_t velmRandomPattern(int32_t mode, int32_t first, int32_t last, int32_t count, uint32_t u);

// The turn of a quad that flies along v on the screen (65536 units per turn; 0 up, 32768
// down, 16384 sideways): the arc cosine when exact, else the kit's piecewise table. R and U
// are the screen's right and up axes.
int32_t velmFlightAngle(const KfVector& v, const KfVector& right, const KfVector& up, bool exact);

// The current environment's camera: eye and target (w 0). False, writing nothing, without an
// environment, a camera or its engine camera.
bool velmCameraEyeTarget(KfVector* eye, KfVector* target);
// The screen axes seen from the current camera: F = target - eye, R = F x (0, 1, 0), U = R x F
// (from the unnormalised R), each normalised with the (0, 1, 0) fallback. Without a camera
// R = (1, 0, 0) and U = (0, 1, 0).
void velmScreenAxes(KfVector* right, KfVector* up);

// v normalised; (0, 1, 0) when its squared length is at or below kVelmTinySquared. w := 0.
void velmUnitOrUp(KfVector* v);
// a x b (w 0). Inline: the ribbons turn every point of every frame with it.
inline KfVector velmCross(const KfVector& a, const KfVector& b) {
  return KfVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline float velmDot(const KfVector& a, const KfVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// t with the total taken off while it is at least the total (total above 0): a repeated
// subtraction, which a time far past the total (or a total below its precision) would never
// end, finished by the remainder.
float velmWrapTime(float t, float total);
// Degrees as kit angle units (x 65536 / 360, truncated toward zero; out of range 0x80000000). Out
// of line so that the compiler cannot fold a constant argument's conversion to another result.
int32_t velmDegreesToAngle(float degrees);

// The particle modules' memory: zero-filled blocks of `bytes` (counted in 64 bits, from sizes
// that parameter blocks set), or null when the block is larger than the limit or cannot be
// had. Nothing throws. The limit (none at start) lets tests and fuzzers stand for a heap that
// runs out.
void* velmAllocate(uint64_t bytes);
void velmFree(void* block);
void velmSetAllocationLimit(uint64_t bytes);
uint64_t velmAllocationLimit();
// n zero-filled records of a trivial type, or null (n x the record size counted in 64 bits).
template <class T>
T* velmAllocateArray(uint64_t n) {
  constexpr uint64_t kMax = UINT64_MAX / sizeof(T);
  return n <= kMax ? static_cast<T*>(velmAllocate(n * sizeof(T))) : nullptr;
}

// ---- The per-particle pieces, inline: every live particle runs them every frame ----

inline uint32_t velmColourChannel(float v, bool clamp) {
  const int32_t i = QetTruncToInt32(v * 255.0f);
  if (!clamp) return static_cast<uint32_t>(i) & 0xFFu;
  if (i < 0) return 0;
  return i > 255 ? 255u : static_cast<uint32_t>(i);
}

inline uint32_t velmPackColour(float r, float g, float b, float a, bool clamp) {
  return velmColourChannel(a, clamp) << 24 | velmColourChannel(r, clamp) << 16 | velmColourChannel(g, clamp) << 8 |
         velmColourChannel(b, clamp);
}

inline uint32_t velmKeyColour(const VelmColourKey* keys, uint32_t n, float total, float t, bool clamp) {
  if (n == 0) return 0;
  if (n == 1 || total < kVelmTinyTime) return velmPackColour(keys[0].r, keys[0].g, keys[0].b, keys[0].a, clamp);
  float x = t;
  for (uint32_t i = 1; i < n; ++i) {
    const VelmColourKey& k = keys[i];
    if (k.time > x) {
      const VelmColourKey& p = keys[i - 1];
      const float f = x / k.time;
      return velmPackColour(p.r + (k.r - p.r) * f, p.g + (k.g - p.g) * f, p.b + (k.b - p.b) * f,
                            p.a + (k.a - p.a) * f, clamp);
    }
    x -= k.time;
  }
  const VelmColourKey& last = keys[n - 1];
  return velmPackColour(last.r, last.g, last.b, last.a, clamp);
}

inline int32_t velmFlightAngle(const KfVector& v, const KfVector& right, const KfVector& up, bool exact) {
  const float sx = velmDot(v, right);
  const float sy = velmDot(v, up);
  const float len2 = sx * sx + sy * sy;
  float ny = 1.0f;
  if (len2 > kVelmTinySquared) ny = sy / std::sqrt(len2);
  float c = sx <= 0.0f ? ny : -ny;
  // A normalised component may round just past 1, where the arc cosine has no value.
  c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
  if (exact) return QetTruncToInt32(std::acos(c) * kQetRadianToAngle);
  const float a = std::fabs(c);
  const bool same = sx * sy > 0.0f;
  const float f = a > 0.9f   ? 16384.0f
                  : a > 0.8f ? (same ? 15000.0f : 21500.0f)
                  : a > 0.6f ? (same ? 14200.0f : 27000.0f)
                  : a > 0.4f ? (same ? 15000.0f : 23500.0f)
                  : a > 0.2f ? (same ? 15600.0f : 20000.0f)
                             : 16384.0f;
  return QetTruncToInt32((1.0f - c) * f);
}
