// The fixed scale module, second version.
#include "game/kit2d_modules/velm_transform_normal2.h"

// Scales the leaf matrix by three block factors. ExecCallingNow copies them into the kept scale,
// ignoring the step, and Exec applies that scale while the module is applying.
_velmScaleNormal2::_velmScaleNormal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmScaleNormal2::ExecCallingNow(QetMatrix*, float) {
  if (isInert()) return;
  const cVostBlock b = block();
  scale = KfVector{b.f32(0), b.f32(4), b.f32(8), 0.0f};
}

void _velmScaleNormal2::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  QetMatrixScale(m, &scale);
}
