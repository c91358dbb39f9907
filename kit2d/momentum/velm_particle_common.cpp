// The particle modules' shared pieces: keys, colours, cells, flight angles, camera data.
#include "kit2d/momentum/velm_particle_common.h"

#include <cmath>
#include <new>

#include "engine/scene/zirn_camera.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_record_list.h"

namespace {

// Gathers the helpers that the particle modules build on: reading keys from the parameter block,
// the scale curve, texture-cell stepping, camera axes and allocation. Most keep no state;
// VelmScaleCurve owns its spline, and velmAllocate obeys one limit shared by its callers. The cell
// functions belong together, because velmPatternMode's result selects the branch in both
// velmPatternStep and velmRandomPattern.
constexpr uint32_t kColourKeyBytes = 20;
constexpr uint32_t kScaleKeyBytes = 32;

}  // namespace

int32_t velmDegreesToAngle(float degrees) { return QetTruncToInt32(degrees * kQetDegreeToAngle); }

void velmReadColourKeys(const VelkRecordList& list, VelmColourKey* out, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam k = list.record(i, kColourKeyBytes);
    out[i] = VelmColourKey{k.wordF32(0x00), k.wordF32(0x04), k.wordF32(0x08), k.wordF32(0x0C), k.wordF32(0x10)};
  }
}

void velmReadScaleKeys(const VelkRecordList& list, VelmScaleKey* out, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam k = list.record(i, kScaleKeyBytes);
    out[i] = VelmScaleKey{k.wordF32(0x00), k.wordF32(0x04), k.wordF32(0x08), k.wordF32(0x0C),
                          k.wordF32(0x10), k.wordF32(0x14), k.wordF32(0x18), k.wordF32(0x1C)};
  }
}

// Returns 1 once a curve is ready, and 0 for fewer than two keys, a failed allocation or a spline
// whose state is not 1. Releasing first lets it be called again without leaking the old spline.
int VelmScaleCurve::build(const VelkRecordList& list) {
  release();
  const uint32_t n = list.count();
  if (n < 2) return 0;
  VelmScaleKey* keys = velmAllocateArray<VelmScaleKey>(n);
  if (keys == nullptr) return 0;
  velmReadScaleKeys(list, keys, n);
  base[0] = keys[0].x;
  base[1] = keys[0].y;
  if (n == 2) {
    total = keys[0].time + keys[1].time;
    // Two keys need only a straight line: x going from 1 to 3 with a second key time of 10 gives
    // base 1 and slope 0.2.
    slope[0] = (keys[1].x - keys[0].x) / keys[1].time;
    slope[1] = (keys[1].y - keys[0].y) / keys[1].time;
    velmFree(keys);
    return 1;
  }
  auto* splineKeys = velmAllocateArray<QetInterpolationKBSpline::Key>(n);
  if (splineKeys == nullptr) {
    velmFree(keys);
    return 0;
  }
  float sum = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const VelmScaleKey& k = keys[i];
    // Key times are lengths, and the running sum turns them into spline times: 0, 5, 10 become 0,
    // 5, 15.
    sum += k.time;
    QetInterpolationKBSpline::SetKey(splineKeys[i], sum, k.x, k.y, 0.0f, k.tension, k.continuity, k.bias, k.easeIn,
                                     k.easeOut);
  }
  total = sum;
  velmFree(keys);
  auto* made = new (std::nothrow) QetInterpolationKBSpline(splineKeys, n);
  velmFree(splineKeys);
  if (made == nullptr) return 0;
  if (made->GetState() != 1) {
    delete made;
    return 0;
  }
  spline = made;
  return 1;
}

void VelmScaleCurve::release() {
  delete spline;
  spline = nullptr;
  total = 0.0f;
  slope[0] = slope[1] = 0.0f;
  base[0] = base[1] = 0.0f;
}

// Needs a spline, which build makes only for three or more keys; the two-key line leaves it null.
void VelmScaleCurve::onSpline(float out[2], float time) const {
  KfVector p = {0.0f, 0.0f, 0.0f, 0.0f};
  spline->GetPosition(p, time);
  out[0] = p.x;
  out[1] = p.y;
}

// Modes 0 and 1 count up, 2 and 3 count down; 1 and 2 cross the end of the texture. Direction 0
// from cell 6 to cell 1 is mode 1, and any other direction gives -1, which holds the cell still.
int32_t velmPatternMode(int32_t direction, int32_t first, int32_t last) {
  if (direction == 0) return last <= first ? 1 : 0;
  if (direction == 1) return last <= first ? 3 : 2;
  return -1;
}

int32_t velmPatternStep(int32_t mode, int32_t cell, int32_t first, int32_t last, int32_t count, bool loop) {
  switch (mode) {
    case 0: {
      const int32_t next = cell + 1;
      if (next > last || next >= count) return loop ? first : cell;
      return next;
    }
    case 1: {
      // With 8 cells, first 6 and last 1, the order is 6, 7, 0, 1, then 6 again when looping or 1
      // held.
      int32_t next = cell + 1;
      if (next >= count) next = 0;
      if (next == last + 1) return loop ? first : last;
      return next;
    }
    case 2: {
      int32_t next = cell - 1;
      if (next < 0) next = count - 1;
      if (next == last - 1) return loop ? first : last;
      return next;
    }
    case 3: {
      const int32_t next = cell - 1;
      if (next < last) return loop ? first : cell;
      return next;
    }
    default:
      return cell;
  }
}

int32_t velmRandomPattern(int32_t mode, int32_t first, int32_t last, int32_t count, uint32_t u) {
  const auto f = static_cast<uint32_t>(first);
  const auto l = static_cast<uint32_t>(last);
  const auto n = static_cast<uint32_t>(count);
  uint32_t base = 0;
  uint32_t span = 0;
  switch (mode) {
    case 0:
      base = f;
      span = l - f + 1;
      break;
    case 1:
      base = f;
      // With 8 cells, first 6 and last 1, the span is 4; u % 4 = 3 gives 9, which the wrap below
      // brings to cell 1.
      span = n - f + l + 1;
      break;
    case 2:
      base = l;
      span = n - l + f + 1;
      break;
    case 3:
      base = l;
      span = f - l + 1;
      break;
    default:
      return 0;
  }
  // The start checks keep every span at 1 or more; a span of 0 would divide by zero.
  uint32_t cell = base + (span != 0 ? u % span : 0);
  if ((mode == 1 || mode == 2) && cell >= n) cell -= n;
  return static_cast<int32_t>(cell);
}

// On false neither output has been written, so callers must test the result before reading them.
bool velmCameraEyeTarget(KfVector* eye, KfVector* target) {
  if (g_pEnv == nullptr || g_pEnv->_pCurrentCamera == nullptr || g_pEnv->_pCurrentCamera->_pCamera == nullptr) {
    return false;
  }
  const XolCamera* camera = g_pEnv->_pCurrentCamera;
  camera->GetPosition(eye);
  camera->GetTarget(target);
  return true;
}

void velmScreenAxes(KfVector* right, KfVector* up) {
  KfVector eye;
  KfVector target;
  if (!velmCameraEyeTarget(&eye, &target)) {
    *right = KfVector{1.0f, 0.0f, 0.0f, 0.0f};
    *up = KfVector{0.0f, 1.0f, 0.0f, 0.0f};
    return;
  }
  const KfVector f = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
  const KfVector r = velmCross(f, KfVector{0.0f, 1.0f, 0.0f, 0.0f});
  // Looking along -z gives right +x and up +y; both are scaled to unit length only afterwards.
  KfVector u = velmCross(r, f);
  *right = r;
  velmUnitOrUp(right);
  velmUnitOrUp(&u);
  *up = u;
}

void velmUnitOrUp(KfVector* v) {
  const float len2 = v->x * v->x + v->y * v->y + v->z * v->z;
  // The negated test also catches NaN, so a vector without a usable length becomes world up
  // instead of being divided by almost nothing.
  if (!(len2 > kVelmTinySquared)) {
    *v = KfVector{0.0f, 1.0f, 0.0f, 0.0f};
    return;
  }
  const float inv = 1.0f / std::sqrt(len2);
  *v = KfVector{v->x * inv, v->y * inv, v->z * inv, 0.0f};
}

// One subtraction settles the usual case, 13 with total 10 giving 3; fmod handles longer jumps, 37
// giving 7. The total must be above 0, since fmod by 0 yields NaN.
float velmWrapTime(float t, float total) {
  if (!(t >= total)) return t;
  t -= total;
  if (t >= total) t = std::fmod(t, total);
  return t;
}

namespace {
uint64_t g_allocationLimit = UINT64_MAX;
}

void* velmAllocate(uint64_t bytes) {
  // The SIZE_MAX test keeps the cast below from cutting off a large size where size_t is narrower
  // than 64 bits.
  if (bytes > g_allocationLimit || bytes > SIZE_MAX) return nullptr;
  // The block is zero-filled, and a request for 0 bytes still gets one, so null always means
  // failure.
  return new (std::nothrow) uint8_t[bytes == 0 ? 1 : static_cast<size_t>(bytes)]();
}

// Only for blocks from velmAllocate, or null; they are released as plain bytes, so no element
// destructors run.
void velmFree(void* block) { delete[] static_cast<uint8_t*>(block); }

void velmSetAllocationLimit(uint64_t bytes) { g_allocationLimit = bytes; }

uint64_t velmAllocationLimit() { return g_allocationLimit; }
