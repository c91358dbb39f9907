// The load-matrix module.
#include "game/kit2d_modules/velm_matrix.h"

// Overwrites all or part of the matrix it is given with one from the slots shared through
// _velmSaveMatrix.
_velmLoadMatrix::_velmLoadMatrix(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmLoadMatrix::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  const cVostBlock b = block();
  const uint32_t slot = b.u32(4);
  // The slot is unsigned, so this one test also rejects a negative value before it indexes the
  // array.
  if (b.u32(0) == 0 || slot >= _velmSaveMatrix::kSlots) return;
  const QetMatrix& saved = _velmSaveMatrix::_aMatrixExec[slot];
  switch (b.s32(8)) {
    case 0:
      *m = saved;
      break;
    // Elements 3, 7 and 11 are the translation: this mode takes only the saved position.
    case 1:
      m->m[3] = saved.m[3];
      m->m[7] = saved.m[7];
      m->m[11] = saved.m[11];
      break;
    // Keeps the current position, which is set aside because the copy overwrites it.
    case 2: {
      const float x = m->m[3];
      const float y = m->m[7];
      const float z = m->m[11];
      *m = saved;
      m->m[3] = x;
      m->m[7] = y;
      m->m[11] = z;
      break;
    }
    default:
      break;
  }
}
