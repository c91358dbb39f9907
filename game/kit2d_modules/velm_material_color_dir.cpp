// The colour by direction module.
#include "game/kit2d_modules/velm_material_color_dir.h"

#include <algorithm>
#include <cmath>

#include "game/kit2d_modules/VelmCameraTurn.h"
#include "kit2d/velk_leaf.h"

namespace {

// Turns the angle between the camera's view and a direction on the leaf into a colour. The start
// stores the direction and the target's colour as baseColor; each frame calcColor gets the angle
// from calcRad and passes it in degrees to colourAt, and Exec combines the result into the leaf.
// The angle keys are read from the block at each lookup, so only the direction and the two colours
// are state.
XolColorReal keyColour(const cVostBlock& k) {
  return XolColorReal{k.f32(16), k.f32(20), k.f32(24), k.f32(28)};
}

XolColorReal mix(const XolColorReal& a, const XolColorReal& b, float t) {
  return XolColorReal{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

_velmMaterialColorDir::_velmMaterialColorDir(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                             _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled) {}

void _velmMaterialColorDir::ExecCalling1st(QetMatrix*, float) {
  setStarted();
  if (isInert()) return;
  const cVostBlock b = block();
  vDirection = _sSerial::_sVector3d{b.f32(0), b.f32(4), b.f32(8)};
  const XolColorReal* target = velmMaterialTarget(_pLeafStatus, b.s32(12));
  if (target != nullptr) color = baseColor = *target;
}

void _velmMaterialColorDir::ExecCallingNow(QetMatrix* m, float) {
  if (isInert()) return;
  _sSerial::_sMatrix34 m34 = matrix34Of(m);
  color = calcColor(&m34);
}

void _velmMaterialColorDir::Exec(QetMatrix*, float) {
  if (!isApplying()) return;
  const cVostBlock b = block();
  velmApplyMaterialColour(this, b.s32(12), b.s32(16), color);
}

bool _velmMaterialColorDir::calcRad(_sSerial::_sMatrix34* m, float* radians) const {
  sVelmCamera camera;
  if (!velmCurrentCamera(&camera)) return false;
  float v[3] = {camera.target.x - camera.position.x, camera.target.y - camera.position.y,
                camera.target.z - camera.position.z};
  float d[3];
  const float dir[3] = {vDirection.x, vDirection.y, vDirection.z};
  // Uses only the 3x3 part of the matrix, so the leaf's position has no effect on the angle.
  for (int i = 0; i < 3; ++i) d[i] = m->m[i][0] * dir[0] + m->m[i][1] * dir[1] + m->m[i][2] * dir[2];
  const float lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  const float ld = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  *radians = 0.0f;
  // A zero-length view or direction names no angle.
  if (!(lv > 0.0f) || !(ld > 0.0f)) return true;
  for (int i = 0; i < 3; ++i) {
    v[i] /= lv;
    d[i] /= ld;
  }
  const float h = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (h == 0.0f) return true;
  float c = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / h;
  // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
  if (std::fabs(c) > 1.0f) c = c > 0.0f ? 1.0f : -1.0f;
  *radians = std::acos(c);
  return true;
}

// A missing camera gives 0 here, the same as a true zero angle; calcColor uses the other overload
// to tell them apart.
float _velmMaterialColorDir::calcRad(_sSerial::_sMatrix34* m) const {
  float r = 0.0f;
  calcRad(m, &r);
  return r;
}

XolColorReal _velmMaterialColorDir::calcColor(_sSerial::_sMatrix34* m) const {
  float radians = 0.0f;
  if (!calcRad(m, &radians)) return color;
  return colourAt(radians * 57.29578f);
}

// With keys at 30 and 90 degrees, an angle of 60 selects j = 1 and u = (60 - 30) / 60 = 0.5, while
// 100 gives j = 2 and so the last key's colour.
XolColorReal _velmMaterialColorDir::colourAt(float a) const {
  const cVostBlock b = block();
  const uint32_t n = b.list(20).count();
  if (n == 0) return baseColor;
  uint32_t j = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // The comparison is strict, so an angle equal to a key's ends that key's segment with u = 1
    // instead of starting the next one.
    if (a > b.item(20, i, kKeyBytes).f32(12)) j = i + 1;
  }
  if (j == n) return keyColour(b.item(20, n - 1, kKeyBytes));
  const cVostBlock k1 = b.item(20, j, kKeyBytes);
  float a0 = 0.0f;
  XolColorReal c0 = baseColor;
  if (j > 0) {
    const cVostBlock k0 = b.item(20, j - 1, kKeyBytes);
    a0 = k0.f32(12);
    c0 = keyColour(k0);
  }
  const float a1 = k1.f32(12);
  const float len = a1 - a0;
  float t = 0.0f;
  // From angle 0 to a key at angle 0 (or any segment of no length) the start colour holds.
  if (len != 0.0f) {
    const float u = (a - a0) / len;
    const int32_t easing = k1.s32(0);
    if (easing == 0) {
      t = std::min(1.0f, u);
    } else if (easing == 1) {
      const float p = k1.f32(4);
      // With power 2 and u = 0.5 the first form gives 0.25 and the second 0.75. Any easing other
      // than 0 or 1 leaves t at 0, which holds the earlier colour until the angle passes this key.
      t = k1.s32(8) != 0 ? std::min(1.0f, std::pow(u, p)) : std::min(1.0f, 1.0f - std::pow(1.0f - u, p));
    }
  }
  return mix(c0, keyColour(k1), t);
}
