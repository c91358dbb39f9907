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

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/vostmodules/VostBlock.h"

// What both timers share.
class cLayerTimer {
public:
  static constexpr uint32_t kHeaderBytes = 16;

  // Bound to the record; the time D when its direction word is 1, else 0.
  void initialize(const cVostBlock& record);
  // Advances by the step by the record's rules; the repeat mode.
  int32_t update(float step);
  // The curve's factor at the current time.
  float getFactor() const;
  // Unbound, time 0.
  void destroy();

  cVostBlock pRecord;
  float fTime = 0.0f;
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
void vostReadWords(const cVostBlock& record, uint32_t at, uint32_t n, uint32_t* out);
inline float vostWordFloat(uint32_t bits) {
  float f;
  __builtin_memcpy(&f, &bits, sizeof f);
  return f;
}

// The motion matrix of a record at factor f (the scale columns only when `scaled`).
void vostLayerMotionMatrix(const cVostBlock& record, float f, bool scaled, _sSerial::_sMatrix34* out);
