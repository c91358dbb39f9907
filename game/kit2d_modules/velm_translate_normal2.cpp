// The fixed translate module, second version.
#include "game/kit2d_modules/velm_transform_normal2.h"

// Applies the block's per-frame vector, times the step, by one of two routes. Most types translate
// the matrix in Exec; the two draw-side types set kDrawOnly, which silences Exec, and join the
// draw pass so that Draw does the work. The route is fixed by the type at construction, although
// both methods read the type again from the block.
_velmTranslateNormal2::_velmTranslateNormal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                             _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  const int32_t type = block().s32(12);
  if (!isInert() && (type == TRANS_VEC_DRAW_LOCAL || type == TRANS_VEC_DRAW_CAMERA)) {
    _flags |= kDrawOnly;
    joinDrawPass();
  }
}

void _velmTranslateNormal2::Exec(QetMatrix* m, float step) {
  if (!isApplying() || (_flags & kDrawOnly) != 0 || m == nullptr) return;
  const cVostBlock b = block();
  const KfVector v{b.f32(0) * step, b.f32(4) * step, b.f32(8) * step, 0.0f};
  CalcTranslateVectorMain(m, static_cast<TRANS_VEC_TYPE>(b.s32(12)), &v, 0);
}

void _velmTranslateNormal2::Draw(QetMatrix* m, float step) {
  if (!isApplying() || m == nullptr) return;
  const cVostBlock b = block();
  const KfVector v{b.f32(0) * step, b.f32(4) * step, b.f32(8) * step, 0.0f};
  CalcTranslateVectorDraw(m, static_cast<TRANS_VEC_TYPE>(b.s32(12)), &v, b.s32(16));
}
