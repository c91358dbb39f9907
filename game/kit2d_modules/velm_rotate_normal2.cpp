// The fixed rotate module, second version.
#include "game/kit2d_modules/velm_transform_normal2.h"

// Turns the leaf by three block angles in degrees, each multiplied by the step. ExecCallingNow
// replaces the kept rotation instead of adding to it, so 90 degrees at step 0.5 gives 45; Exec
// then applies it.
_velmRotateNormal2::_velmRotateNormal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmRotateNormal2::ExecCallingNow(QetMatrix*, float step) {
  if (isInert()) return;
  const cVostBlock b = block();
  rotation.x = velmDegreesToAngle(b.f32(0) * step);
  rotation.y = velmDegreesToAngle(b.f32(4) * step);
  rotation.z = velmDegreesToAngle(b.f32(8) * step);
}

void _velmRotateNormal2::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  QetMatrixRotateKept(m, rotation, &turns);
}
