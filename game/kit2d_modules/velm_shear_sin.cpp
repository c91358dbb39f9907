// The swinging shear module.
#include <cmath>

#include "game/kit2d_modules/velm_shear.h"

// Swings six shear elements, each between its own pair of block values, on one shared sine of a GT
// counter. When valuesAt returns false, Exec leaves both the matrix and shear as they were.
_velmShearSin::_velmShearSin(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  QetMatrixInit(&shear);
}

bool _velmShearSin::valuesAt(float t, sVelmShear* out) const {
  const cVostBlock b = block();
  const float period = b.f32(0);
  // A period of 0 gives no rate: no shear rather than an undefined angle.
  if (period == 0.0f) return false;
  const float degrees = (360.0f / period) * t + b.f32(4);
  const float s = std::sin(static_cast<float>(velmDegreesToAngle(degrees)) * kQetAngleToRadian);
  const auto value = [&](uint32_t at) {
    const float e1 = b.f32(at);
    const float e2 = b.f32(at + 4);
    const float half = (e1 - e2) * 0.5f;
    // The sine moves the value about the midpoint of the pair: e1 = 3 and e2 = 1 give 2 + s, from
    // 1 to 3. The fabs makes a positive sine raise the value whichever end is larger.
    return e2 + half + std::fabs(half) * s;
  };
  *out = sVelmShear{value(12), value(20), value(28), value(36), value(44), value(52)};
  return true;
}

void _velmShearSin::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  sVelmShear s;
  if (!valuesAt(GetGTCounter(static_cast<GT_COUNTER>(block().s32(8))), &s)) return;
  velmSetShear(&shear, s);
  velmApplyShear(m, s);
}
