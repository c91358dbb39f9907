// The fixed shear module, and the shear elements all three shear modules write.
#include "game/kit2d_modules/velm_shear.h"

#include "game/kit2d_modules/VelmMatrixMath.h"

void velmSetShear(QetMatrix* h, const sVelmShear& s) {
  h->m[1] = s.xy;
  h->m[4] = s.yx;
  h->m[2] = s.xz;
  h->m[6] = s.yz;
  h->m[8] = s.zx;
  h->m[9] = s.zy;
}

void velmApplyShear(QetMatrix* m, const sVelmShear& s) { velmPostShear(m, s.xy, s.yx, s.xz, s.yz, s.zx, s.zy); }

_velmShearNormal::_velmShearNormal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmShearNormal::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  const cVostBlock b = block();
  // H afresh from the identity each frame: only its six shear elements differ from it.
  velmApplyShear(m, sVelmShear{b.f32(0), b.f32(4), b.f32(8), b.f32(12), b.f32(16), b.f32(20)});
}
