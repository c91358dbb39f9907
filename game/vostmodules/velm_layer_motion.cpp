// The layer timers.
#include "game/vostmodules/velm_layer_motion.h"

#include <cmath>

namespace {

constexpr uint32_t kDuration = 0x00;
constexpr uint32_t kCurve = 0x04;
constexpr uint32_t kRepeat = 0x08;
constexpr uint32_t kDirection = 0x0C;
constexpr float kRadiansPerDegree = 0.017453292f;

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// The integer offsets: b - a formed in 64 bits, so that no pair of words overflows.
float lerpInt(int32_t a, int32_t b, float f) {
  return static_cast<float>(a) + static_cast<float>(int64_t{b} - int64_t{a}) * f;
}

}  // namespace

void cLayerTimer::initialize(const cVostBlock& record) {
  pRecord = record;
  fTime = record.s32(kDirection) == 1 ? record.f32(kDuration) : 0.0f;
}

int32_t cLayerTimer::update(float step) {
  const cVostBlock& r = pRecord;
  const int32_t mode = r.s32(kRepeat);
  const bool backwards = r.s32(kDirection) == 1;
  const float d = r.f32(kDuration);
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
        r.setS32(kDirection, 1);
        a = d;
      } else if (backwards && a <= 0.0f) {
        r.setS32(kDirection, 0);
        a = 0.0f;
      }
      break;
    default: break;
  }
  fTime = a;
  return mode;
}

float cLayerTimer::getFactor() const {
  const float d = pRecord.f32(kDuration);
  if (!(d > 0.0f)) return 0.0f;
  const float q = fTime / d;
  switch (pRecord.s32(kCurve)) {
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

void cLayerTimer::destroy() {
  pRecord = cVostBlock();
  fTime = 0.0f;
}

void vostLayerMotionMatrix(const cVostBlock& r, float f, bool scaled, _sSerial::_sMatrix34* out) {
  const float p = lerp(r.f32(0x20), r.f32(0x24), f) * kRadiansPerDegree;
  const float q = lerp(r.f32(0x28), r.f32(0x2C), f) * kRadiansPerDegree;
  const float s = lerp(r.f32(0x30), r.f32(0x34), f) * kRadiansPerDegree;
  const float cp = std::cos(p), sp = std::sin(p), cq = std::cos(q), sq = std::sin(q), cs = std::cos(s),
              ss = std::sin(s);
  // Rx(p) x Ry(q) x Rz(s).
  const float rxy[3][3] = {{cq, 0.0f, sq}, {sp * sq, cp, -sp * cq}, {-cp * sq, sp, cp * cq}};
  float rot[3][3];
  for (int i = 0; i < 3; ++i) {
    rot[i][0] = rxy[i][0] * cs + rxy[i][1] * ss;
    rot[i][1] = -rxy[i][0] * ss + rxy[i][1] * cs;
    rot[i][2] = rxy[i][2];
  }
  float scale[3] = {1.0f, 1.0f, 1.0f};
  if (scaled) {
    scale[0] = lerp(r.f32(0x38), r.f32(0x3C), f);
    scale[1] = lerp(r.f32(0x40), r.f32(0x44), f);
    scale[2] = lerp(r.f32(0x48), r.f32(0x4C), f);
  }
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) out->m[i][k] = rot[i][k] * scale[k];
  }
  out->m[0][3] = lerpInt(r.s32(0x10), r.s32(0x14), f);
  out->m[1][3] = lerpInt(r.s32(0x18), r.s32(0x1C), f);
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
