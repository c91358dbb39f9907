// Module 23: step x drawn angles.
#include "kit2d/momentum/velm_rotate_random_normal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Turns a leaf by randomly drawn angles scaled by the frame's step. ExecCalling1st makes the draw,
// ExecCallingNow may renew it and rebuilds the rotation, and Exec applies that. Nothing is summed
// over frames.
constexpr uint32_t kModeAt = 24;

}  // namespace

_velkMomBase* _velmRotateRandomNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateRandomNormal(t, b, l);
}

_velmRotateRandomNormal::_velmRotateRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateRandomNormal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12);
  VelmSetActive(*this);
}

void _velmRotateRandomNormal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  // Bit 0 is still clear on the first call, so that call keeps the draw of ExecCalling1st; the
  // flag is set after this test.
  if (VelmRedraws(mode, (_flags & kVelmFlagBit0) != 0, step))
    _vDrawn = VelmRandom(*this, mode).drawVector(_pMomParam, 0, 12);
  // Drawn 40 with step 0.5 gives 20 degrees.
  _rotation = VelmRotationOf(VelmScaled(_vDrawn, step));
  _rotationSpare = 0;
  _flags |= kVelmFlagBit0;
}

void _velmRotateRandomNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateRandomNormal::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
