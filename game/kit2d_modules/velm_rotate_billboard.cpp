// The camera-facing module.
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/velm_billboard.h"
#include "game/util/Utility.h"

// Turns the leaf matrix in place toward the current camera, in one of three ways picked by the
// block's word at 0, then may shift it by the distance at 4. ExecCallingNow chooses the turn
// method on each call and stores nothing in the module, so a block change shows at once. A mode
// outside 0..2 leaves the matrix as it was.
_velmRotateBillboard::_velmRotateBillboard(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                           _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

void _velmRotateBillboard::_TurnRotateOnly(QetMatrix* m) {
  sVelmCamera camera;
  if (!velmCurrentCamera(&camera) || velmIsBehindCamera(m, camera)) return;
  const KfVector z = velmTurnToCamera(m, camera, true);
  const float distance = block().f32(4);
  if (distance != 0.0f) velmMoveAlong(m, z, distance);
}

void _velmRotateBillboard::_TurnSameUpVec(QetMatrix* m) {
  sVelmCamera camera;
  if (!velmCurrentCamera(&camera)) return;
  const KfVector z = velmTurnToCamera(m, camera, false);
  const float distance = block().f32(4);
  if (!FloatValueIsEPSILON(distance)) velmMoveAlong(m, z, distance);
}

void _velmRotateBillboard::_TurnFixAxis(QetMatrix* m) {
  sVelmCamera camera;
  if (!velmCurrentCamera(&camera)) return;
  // Taken before the turn changes the matrix: this mode moves along the direction to the camera,
  // not along a vector handed back by the turn.
  const KfVector toCamera = velmToCamera(m, camera);
  velmTurnAboutAxis(m, camera, block().s32(8));
  const float distance = block().f32(4);
  if (distance != 0.0f) velmMoveAlong(m, toCamera, distance);
}

void _velmRotateBillboard::ExecCallingNow(QetMatrix* m, float) {
  if (isInert() || m == nullptr) return;
  switch (block().s32(0)) {
    case 0: _TurnRotateOnly(m); break;
    case 1: _TurnSameUpVec(m); break;
    case 2: _TurnFixAxis(m); break;
    default: break;
  }
}
