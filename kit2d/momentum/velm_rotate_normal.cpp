// Module 20: step x the block's angles.
#include "kit2d/momentum/velm_rotate_normal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Turns a leaf by the block's angles scaled by the frame's step. ExecCalling1st activates the
// module, ExecCallingNow replaces the stored rotation, and Exec applies it. A null from SetUp
// means that the allocation failed.
_velkMomBase* _velmRotateNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateNormal(t, b, l);
}

_velmRotateNormal::_velmRotateNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateNormal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmRotateNormal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // Assigned, not summed: an angle of 90 with step 0.5 gives 45 degrees.
  _rotation = VelmRotationOf(VelmScaled(VelmBlockVector(_pMomParam, 0), step));
  _rotationSpare = 0;
}

void _velmRotateNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateNormal::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
