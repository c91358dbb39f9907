// The save-matrix module and the shared slots.
#include "game/kit2d_modules/velm_matrix.h"

// Keeps copies of leaf matrices in one static array shared by all instances, so a later Exec
// naming the same slot overwrites the earlier copy.
QetMatrix _velmSaveMatrix::_aMatrixExec[_velmSaveMatrix::kSlots] = {};

void _velmSaveMatrix::resetSlots() {
  for (QetMatrix& m : _aMatrixExec) m = QetMatrix{};
}

_velmSaveMatrix::_velmSaveMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmSaveMatrix::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  const cVostBlock b = block();
  const uint32_t slot = b.u32(4);
  // Slot is unsigned, so a negative number also fails this range check.
  if (b.u32(0) == 0 || slot >= kSlots) return;
  _aMatrixExec[slot] = *m;
}
