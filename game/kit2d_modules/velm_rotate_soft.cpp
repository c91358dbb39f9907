// The value-driven rotate module.
#include <cmath>

#include "game/kit2d_modules/velm_rotate_soft.h"

// ExecCallingNow turns the block's value into three angles, and Exec applies the kept result to
// the leaf matrix.
_velmRotateSoft::_velmRotateSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmRotateSoft::ExecCallingNow(QetMatrix*, float) {
  if (isInert()) return;
  const cVostBlock b = block();
  const float range = b.f32(28) - b.f32(24);
  const float value = b.f32(32);
  const auto angle = [&](uint32_t at) {
    float slope = b.f32(at + 12) - b.f32(at);
    // With angles 0 and 90 and a range of 10 to 20, the slope is 9 degrees per unit, so a value of
    // 5 gives 45.
    if (std::fabs(range) >= kVelmEpsilon) slope /= range;
    return velmDegreesToAngle(slope * value + b.f32(at));
  };
  rotation.x = angle(0);
  rotation.y = angle(4);
  rotation.z = angle(8);
}

void _velmRotateSoft::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  QetMatrixRotateKept(m, rotation, &turns);
}
