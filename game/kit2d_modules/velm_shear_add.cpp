// The growing shear module.
#include "game/kit2d_modules/velm_shear.h"

// Scales the block's six shear rates by the GT counter that the block selects, so the shear is
// recomputed from the counter instead of accumulated; shear keeps a copy of the elements applied.
_velmShearAdd::_velmShearAdd(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  QetMatrixInit(&shear);
}

void _velmShearAdd::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  const cVostBlock b = block();
  const float t = GetGTCounter(static_cast<GT_COUNTER>(b.s32(0)));
  const sVelmShear s{t * b.f32(4), t * b.f32(8), t * b.f32(12), t * b.f32(16), t * b.f32(20), t * b.f32(24)};
  velmSetShear(&shear, s);
  velmApplyShear(m, s);
}
