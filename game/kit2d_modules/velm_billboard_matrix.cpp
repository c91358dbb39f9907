// The billboard switch module.
#include "game/kit2d_modules/velm_billboard.h"

// Resets the upper 3x3 of the leaf's matrix to identity while the module applies and block word 0
// is nonzero; the other elements, position included, stay.
_velmBillBoardMatrix::_velmBillBoardMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                           _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmBillBoardMatrix::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr || block().u32(0) == 0) return;
  m->m[0] = m->m[5] = m->m[10] = 1.0f;
  m->m[1] = m->m[2] = m->m[4] = m->m[6] = m->m[8] = m->m[9] = 0.0f;
}
