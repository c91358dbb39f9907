// The position module.
#include "game/kit2d_modules/velm_translate_soft.h"

// Sets the leaf's position outright: Exec overwrites the matrix's translation with three block
// floats and keeps its other elements.
_velmPositionSoft::_velmPositionSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmPositionSoft::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  const cVostBlock b = block();
  m->m[3] = b.f32(0);
  m->m[7] = b.f32(4);
  m->m[11] = b.f32(8);
}
