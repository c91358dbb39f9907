// The layer timers.
#include "game/vostmodules/velm_layer_motion.h"

#include <cmath>

namespace {

constexpr float kRadiansPerDegree = cLayerTimer::kRadiansPerDegree;

// f is not clamped, so a timer with an unbounded repeat mode carries the value past its end: 10 to
// 20 at f = 1.5 gives 25.
float lerp(float a, float b, float f) { return a + (b - a) * f; }

// The integer offsets: b - a formed in 64 bits, so that no pair of words overflows.
float lerpInt(int32_t a, int32_t b, float f) {
  return static_cast<float>(a) + static_cast<float>(int64_t{b} - int64_t{a}) * f;
}

}  // namespace

void cLayerTimer::initialize(const cVostBlock& record) {
  pRecord = record;
  // A backwards record of duration 60 starts at 60, where the linear curve gives factor 1, and
  // then counts down.
  fTime = record.s32(kDirectionAt) == 1 ? record.f32(kDurationAt) : 0.0f;
}

void cLayerTimer::destroy() {
  pRecord = cVostBlock();
  fTime = 0.0f;
}

void vostLayerMotionMatrix(const cVostBlock& r, float f, bool scaled, _sSerial::_sMatrix34* out) {
  // Offsets x, y (start, end), angles X, Y, Z and, scaled, scales X, Y, Z (start, end).
  uint32_t w[16];
  // Ten words from byte 16 end at byte 56, sixteen at byte 80, which are the two record sizes.
  // Without scaling w[10] to w[15] stay unset and must not be read.
  if (scaled) {
    vostReadWords(r, 0x10, 16, w);
  } else {
    vostReadWords(r, 0x10, 10, w);
  }
  const auto wf = [&w](int i) { return vostWordFloat(w[i]); };
  const float p = lerp(wf(4), wf(5), f) * kRadiansPerDegree;
  const float q = lerp(wf(6), wf(7), f) * kRadiansPerDegree;
  const float s = lerp(wf(8), wf(9), f) * kRadiansPerDegree;
  const float cp = std::cos(p), sp = std::sin(p), cq = std::cos(q), sq = std::sin(q), cs = std::cos(s),
              ss = std::sin(s);
  // Rx(p) x Ry(q) x Rz(s).
  const float rxy[3][3] = {{cq, 0.0f, sq}, {sp * sq, cp, -sp * cq}, {-cp * sq, sp, cp * cq}};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  if (scaled) {
    scale[0] = lerp(wf(10), wf(11), f);
    scale[1] = lerp(wf(12), wf(13), f);
    scale[2] = lerp(wf(14), wf(15), f);
  }
  // Multiplying by Rz(s) mixes only the first two columns; at s = 90 degrees the new first column
  // is the old second one. The scales multiply whole columns, so a point is scaled along its own
  // axes before it is turned.
  for (int i = 0; i < 3; ++i) {
    out->m[i][0] = (rxy[i][0] * cs + rxy[i][1] * ss) * scale[0];
    out->m[i][1] = (-rxy[i][0] * ss + rxy[i][1] * cs) * scale[1];
    out->m[i][2] = rxy[i][2] * scale[2];
  }
  // The offsets are signed integers, not float bits like the other words, and they are set apart
  // from the scaled columns, so scaling does not change them.
  out->m[0][3] = lerpInt(static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1]), f);
  out->m[1][3] = lerpInt(static_cast<int32_t>(w[2]), static_cast<int32_t>(w[3]), f);
  out->m[2][3] = 0.0f;
}

_sSerial::_sMatrix34* cLayerMotion2::getMatrix(_sSerial::_sMatrix34* out) const {
  vostLayerMotionMatrix(pRecord, getFactor(), true, out);
  return out;
}

_sSerial::_sMatrix34* cLayerMotion::getMatrix(_sSerial::_sMatrix34* out) const {
  vostLayerMotionMatrix(pRecord, getFactor(), false, out);
  return out;
}
