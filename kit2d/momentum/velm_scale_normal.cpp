// Module 40: step x the block vector.
#include "kit2d/momentum/velm_scale_normal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Rebuilds the scale from the block vector and the step on each ExecCallingNow, so no sum has to
// be reset between windows. Exec applies the product kept in _vScale.
_velkMomBase* _velmScaleNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleNormal(t, b, l);
}

_velmScaleNormal::_velmScaleNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleNormal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmScaleNormal::ExecCallingNow(QetMatrix*, float step) {
  // A block vector of (2, 1, 0.5) at step 0.5 gives (1, 0.5, 0.25); a step of 0 gives 0 on all
  // axes.
  if (!VelmBadData(*this)) _vScale = VelmScaled(VelmBlockVector(_pMomParam, 0), step);
}

void _velmScaleNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleNormal::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
