// Module 206: a colour by the distance to the camera.
#include "kit2d/momentum/velm_material_color_set_by_cam_dist.h"

#include <new>

#include "kit2d/render/xol_env.h"

// Picks a colour from a list of distance keys by how far the matrix's position is from the current
// camera, and blends it into the leaf. ExecCallingNow does the lookup each frame and raises a flag
// once it has found a colour; Exec applies nothing until that flag is up. The flag stays up, so a
// later frame without a camera reuses the last colour.
_velkMomBase* _velmMaterialColorSetByCamDist::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorSetByCamDist(t, b, l);
}

namespace {

constexpr uint32_t kTargetAt = 0;
// The word at 8 leads to the key list; target and blend mode take the two words before it.
constexpr uint32_t kKeysAt = 8;
constexpr uint32_t kKeyBytes = 20;
// The module has a colour of its own (it has met a camera with keys to read).
constexpr uint32_t kHasColour = kVelmFlagBit0;

}  // namespace

_velmMaterialColorSetByCamDist::_velmMaterialColorSetByCamDist(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                               _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {}

void _velmMaterialColorSetByCamDist::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmMaterialColorSetByCamDist::ExecCallingNow(QetMatrix* m, float) {
  if (VelmBadData(*this) || m == nullptr) return;
  XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  const VelkRecordList keys(_pMomParam, kKeysAt);
  const uint32_t n = keys.count();
  if (camera == nullptr || n == 0) return;
  KfVector eye;
  camera->GetPosition(&eye);
  // Elements 3, 7 and 11 hold the translation, the last column of a matrix stored row by row.
  const float dx = m->m[3] - eye.x;
  const float dy = m->m[7] - eye.y;
  const float dz = m->m[11] - eye.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  _velqMomParam previous = keys.record(0, kKeyBytes);
  // Set ahead of the search, so the first key's colour stands if the distance lies at or before
  // it.
  _colour = VelmBlockColour(previous, 4);
  _flags |= kHasColour;
  if (d <= previous.wordF32(0)) return;
  for (uint32_t i = 1; i < n; ++i) {
    const _velqMomParam key = keys.record(i, kKeyBytes);
    const float to = key.wordF32(0);
    // The earlier tests failed, so d is greater than the previous key's distance. That makes to
    // greater than from, and the division below cannot be by zero even if two keys share a
    // distance.
    if (d <= to) {
      const float from = previous.wordF32(0);
      // With keys at 10 and 20, a distance of 12.5 gives f = 0.25: a quarter of the way from the
      // first colour to the second.
      const float f = (d - from) / (to - from);
      const XolColorReal a = VelmBlockColour(previous, 4);
      const XolColorReal b = VelmBlockColour(key, 4);
      _colour = XolColorReal{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
      return;
    }
    previous = key;
  }
  // Reached beyond the last key, and also with a single key, where the loop does not run; previous
  // is then the last key read.
  _colour = VelmBlockColour(previous, 4);
}

void _velmMaterialColorSetByCamDist::Exec(QetMatrix*, float) {
  if ((_flags & kHasColour) != 0) apply(kTargetAt);
}
