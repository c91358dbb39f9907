// The matrix recording module.
#include "game/kit2d_modules/velm_matrix.h"

// Sets every recorded matrix to the identity, so getMatrix returns a valid matrix before any phase
// runs.
_velmMatrix::_velmMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  for (QetMatrix& m : aMatrix) QetMatrixInit(&m);
}
