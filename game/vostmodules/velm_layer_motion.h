// The timers of the layer draw modules: each runs over one colour or motion record of the
// module's shared data, from 0 to the record's duration D in frames, along the record's curve,
// wrapping, clamping or turning at the ends (ping-pong writes the record's direction word, so
// a module made later from the same record starts where this one turned). The record is read
// and written through the block reader, so a record shorter than what is read gives 0.
//
// Timing header (32-bit words): 0 duration D (f32), 4 curve (0 sine ease-in-out, 1 linear, 2
// ease-in, 3 ease-out, other: factor 0), 8 repeat mode (0 ping-pong, 1 wrap, 2 clamp, other:
// unbounded), 12 direction (1 backwards). A motion record then holds x and y offset start/end
// (s32) at 16 to 28, angles about X, Y, Z start/end (f32, degrees) at 32 to 52, and in the
// second version's record scale X, Y, Z start/end at 56 to 76.
//
// A duration of 0 (or less, or not a number) gives factor 0: the timer stays at its start.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/vostmodules/VostBlock.h"
#include "kit2d/math/qet_chunk_adr.h"

// What both timers share.
class cLayerTimer {
public:
  static constexpr uint32_t kHeaderBytes = 16;

  // Bound to the record; the time D when its direction word is 1, else 0.
  void initialize(const cVostBlock& record);
  // Advances by the step by the record's rules; the repeat mode. Inline, as getFactor: every
  // layer module runs its timers each frame.
  int32_t update(float step) {
    const cVostBlock& r = pRecord;
    const int32_t mode = r.s32(kRepeatAt);
    const bool backwards = r.s32(kDirectionAt) == 1;
    const float d = r.f32(kDurationAt);
    float a = backwards ? fTime - step : fTime + step;
    switch (mode) {
      case 1:
        if (backwards && a <= 0.0f) {
          a = d;
        } else if (!backwards && a >= d) {
          a = 0.0f;
        }
        break;
      case 2:
        if (backwards && a <= 0.0f) {
          a = 0.0f;
        } else if (!backwards && a >= d) {
          a = d;
        }
        break;
      case 0:
        if (!backwards && a >= d) {
          r.setS32(kDirectionAt, 1);
          a = d;
        } else if (backwards && a <= 0.0f) {
          r.setS32(kDirectionAt, 0);
          a = 0.0f;
        }
        break;
      default: break;
    }
    fTime = a;
    return mode;
  }
  // The curve's factor at the current time.
  float getFactor() const {
    const float d = pRecord.f32(kDurationAt);
    if (!(d > 0.0f)) return 0.0f;
    const float q = fTime / d;
    switch (pRecord.s32(kCurveAt)) {
      case 0: return (std::cos((q * 180.0f + 180.0f) * kRadiansPerDegree) + 1.0f) * 0.5f;
      case 1: return q;
      case 2: return q * q;
      case 3: {
        const float p = (d - fTime) / d;
        return 1.0f - p * p;
      }
      default: return 0.0f;
    }
  }
  // Unbound, time 0.
  void destroy();

  cVostBlock pRecord;
  float fTime = 0.0f;

  // The header's words.
  static constexpr uint32_t kDurationAt = 0x00;
  static constexpr uint32_t kCurveAt = 0x04;
  static constexpr uint32_t kRepeatAt = 0x08;
  static constexpr uint32_t kDirectionAt = 0x0C;
  static constexpr float kRadiansPerDegree = 0.017453292f;
};

// The second version's timer: its motion matrix scales.
class cLayerMotion2 : public cLayerTimer {
public:
  static constexpr uint32_t kMotionBytes = 80;

  // The motion at the current factor: translation (x, y, 0), rotation Rx Ry Rz, columns scaled.
  _sSerial::_sMatrix34* getMatrix(_sSerial::_sMatrix34* out) const;
};

// The first version's timer: no scale.
class cLayerMotion : public cLayerTimer {
public:
  static constexpr uint32_t kMotionBytes = 56;

  _sSerial::_sMatrix34* getMatrix(_sSerial::_sMatrix34* out) const;
};

// The n words from byte `at` of a record in one go (what the record does not hold reads 0).
// Callers give n as a constant where they can: the copy then becomes a few plain loads
// instead of a string move.
inline void vostReadWords(const cVostBlock& record, uint32_t at, uint32_t n, uint32_t* out) {
  const uint8_t* base = record.param().bytes();
  if (base != nullptr && at <= record.size() && n <= (record.size() - at) / 4) {
    for (uint32_t i = 0; i < n; ++i) out[i] = QetLoadU32(base + at + 4 * i);
    return;
  }
  for (uint32_t i = 0; i < n; ++i) out[i] = record.u32(at + 4 * i);
}
inline float vostWordFloat(uint32_t bits) {
  float f;
  __builtin_memcpy(&f, &bits, sizeof f);
  return f;
}

// The motion matrix of a record at factor f (the scale columns only when `scaled`).
void vostLayerMotionMatrix(const cVostBlock& record, float f, bool scaled, _sSerial::_sMatrix34* out);
