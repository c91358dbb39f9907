// What the custom particle module (2001) and the particle system module (2041) share: their
// key records and the five interpolation codes, the per-particle curves (a segment between two
// keys, advanced by the particle's clock and entered key by key), the two emitter-level curves
// that give the colour and the scale new particles start with, the model-frame steps and the
// blend codes of model particles.
//
// Key records are read in place from the parameter block's record lists (cVostBlock::item):
// a record that does not lie inside the image reads as zeros. Every key begins with the same
// head: key time (or segment length) minimum and maximum, continue flag (or next rule),
// interpolation and power; value ranges follow from byte 20.
//
// Interpolation codes: 0 linear, 1 sine (a quarter wave over the segment), 2 ease in (t^p), 3
// ease out (1 - (1 - t)^p), 4 step (the start value until the segment ends). Codes above 4
// act as code 4.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/vostmodules/VostBlock.h"
#include "kit2d/math/qet_matrix.h"

// Key record sizes by kind.
inline constexpr uint32_t kVelmScaleKeyBytes = 56;
inline constexpr uint32_t kVelmColourKeyBytes = 44;
inline constexpr uint32_t kVelmValueKeyBytes = 28;
inline constexpr uint32_t kVelmInitScaleKeyBytes = 56;
inline constexpr uint32_t kVelmInitColourKeyBytes = 60;

inline constexpr float kVelmKeyDegree = 0.017453292f;

// The value between a and b of a segment `length` long, `elapsed` into it. In line, as the
// curve steps below: every live particle evaluates four curves a frame.
inline float velmInterpolate(int32_t code, float a, float b, float elapsed, float length, float power) {
  const float t = elapsed / length;
  switch (code) {
    case 0:
      return a + (b - a) * t;
    case 1:
      return a + (b - a) * std::sin(90.0f / length * elapsed * kVelmKeyDegree);
    case 2:
      return a + (b - a) * std::pow(t, power);
    case 3:
      return a + (b - a) * (1.0f - std::pow(1.0f - t, power));
    default:
      return a;
  }
}

// Value ranges of one key, as a particle copies them at birth.
struct VelmScaleRange {  // CUSTOM_VECTOR: minimum, maximum, pivot offset (x, y, z, 1)
  float min[4];
  float max[4];
  float offset[4];
};
struct VelmColourRange {  // CUSTOM_COLOR: minimum red, green, blue, maximum red, green, blue
  float min[3];
  float max[3];
};
struct VelmValueRange {  // CUSTOM_FLOAT
  float min;
  float max;
};
VelmScaleRange velmScaleRangeOf(const cVostBlock& key);
VelmColourRange velmColourRangeOf(const cVostBlock& key);
VelmValueRange velmValueRangeOf(const cVostBlock& key);

// The scale axis lock: 1 y takes x, 2 z takes x, 3 z takes y, 4 y and z take x.
void velmLockScale(float s[4], int32_t lock);

// A per-particle curve's segment.
struct VelmCurve {
  int32_t running;
  int32_t interp;
  float power;
  int32_t key;
  float endTime;
  float startTime;
};

// Where a particle's key times come from: frames since birth, or percentages of life - 3.
struct VelmKeyTime {
  bool percent;
  float lifeLess3;
};

// Key i's time head entered into the segment (entering a key, steps 1 to 3): the start time
// takes the end time, the end time is drawn (easy random) from the key's range, interpolation
// and power are key i's, and from key 1 on the running flag is the previous key's continue
// flag. The caller draws the end values afterwards.
void velmEnterKeyTime(VelmCurve* c, const cVostBlock& block, uint32_t listAt, uint32_t keyBytes, int32_t i,
                      const VelmKeyTime& time);

// A segment whose clock has passed its end, over `count` keys: the key to enter (-1 none),
// with *loop set when the curve went back to key 0 (the caller sets the start time to 0 after
// entering it).
int32_t velmAdvanceCurvePast(VelmCurve* c, float* clock, int32_t count, const cVostBlock& block, uint32_t listAt,
                             uint32_t keyBytes, bool* loop);

// Where a segment stands at a clock, for every value it carries: its end (a segment within eps
// of no length), its start (step), or a + (b - a) x f.
struct VelmCurveAt {
  enum Kind : int32_t { kEnd, kStart, kBetween };
  Kind kind;
  float f;
  float of(float a, float b) const { return kind == kEnd ? b : (kind == kStart ? a : a + (b - a) * f); }
};
inline VelmCurveAt velmCurveAt(const VelmCurve& c, float clock, float eps) {
  const float length = c.endTime - c.startTime;
  if (std::fabs(length) <= eps) return VelmCurveAt{VelmCurveAt::kEnd, 0.0f};
  const float elapsed = clock - c.startTime;
  const float t = elapsed / length;
  switch (c.interp) {
    case 0:
      return VelmCurveAt{VelmCurveAt::kBetween, t};
    case 1:
      return VelmCurveAt{VelmCurveAt::kBetween, std::sin(90.0f / length * elapsed * kVelmKeyDegree)};
    case 2:
      return VelmCurveAt{VelmCurveAt::kBetween, std::pow(t, c.power)};
    case 3:
      return VelmCurveAt{VelmCurveAt::kBetween, 1.0f - std::pow(1.0f - t, c.power)};
    default:
      return VelmCurveAt{VelmCurveAt::kStart, 0.0f};
  }
}

// The segment's value at clock T between a and b: b when the segment is within eps of no
// length.
inline float velmCurveValue(const VelmCurve& c, float clock, float a, float b, float eps) {
  const float length = c.endTime - c.startTime;
  if (std::fabs(length) <= eps) return b;
  return velmInterpolate(c.interp, a, b, clock - c.startTime, length, c.power);
}

// The emitter-level initial colour curve (colour bytes blue, green, red, alpha).
struct VelmInitColour {
  int32_t interp;
  float power;
  float length;
  float elapsed;
  int32_t key;
  uint8_t start[4];
  uint8_t current[4];
  uint8_t end[4];
  float startBright;
  float currentBright;
  float endBright;
};
// The emitter-level initial scale curve.
struct VelmInitScale {
  int32_t key;
  int32_t interp;
  float power;
  float length;
  float elapsed;
  float start[4];
  float current[4];
  float end[4];
  float startOffset[4];
  float currentOffset[4];
  float endOffset[4];
};

// Preparing the curves at construction (with more than one key): interpolation and power of
// key 0, start and end drawn from key 0.
void velmPrepareInitColour(VelmInitColour* c, const cVostBlock& block, uint32_t listAt);
void velmPrepareInitScale(VelmInitScale* c, const cVostBlock& block, uint32_t listAt);
// Once per emitting exec step: with fewer than two keys the current values drawn from key 0;
// otherwise the segment advanced by the step and, at its end, the next by the finished key's
// rule (0 stop, 1 next key, 2 random key); a segment within eps of no length gives its end.
void velmAdvanceInitColour(VelmInitColour* c, const cVostBlock& block, uint32_t listAt, float step, float eps);
void velmAdvanceInitScale(VelmInitScale* c, const cVostBlock& block, uint32_t listAt, float step, float eps);

// A colour channel of 0.0 .. 1.0 as a byte: x 255 truncated, clamped to 0 .. 255.
inline uint32_t velmChannelByte(float v) {
  const int32_t i = QetTruncToInt32(v * 255.0f);
  if (i < 0) return 0;
  return i > 255 ? 255 : static_cast<uint32_t>(i);
}
// The particle's channels (bytes) combined with the leaf's colour (0.0 .. 1.0 each): add for
// blend code 4, subtract for 5, multiply otherwise; each channel clamped. Returns the word
// A << 24 | R << 16 | G << 8 | B.
uint32_t velmCombineLeafColour(uint32_t word, const float leaf[4], int32_t blendCode);

// The model-frame step (rules 0 to 3 of the frame direction; any other keeps the frame).
int32_t velmModelFrameStep(int32_t rule, int32_t frame, int32_t first, int32_t last, int32_t count, bool loop);

// The kit blend code of a model particle's blend code 0 to 4 (3, 4, 5, 7, 6; others as 0).
uint8_t velmModelBlendCode(int32_t blendCode);
