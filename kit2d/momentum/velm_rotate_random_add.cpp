// Module 24: drawn rate x counter, then + drawn rate x step per frame.
#include "kit2d/momentum/velm_rotate_random_add.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Turns a leaf at a drawn rate. ExecCalling1st draws the rate and sets the angle for the counter
// so far. Once bit 0 is set, ExecCallingNow adds rate x step to _rotation, and Exec applies the
// sum.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kCounterAt = 28;

}  // namespace

_velkMomBase* _velmRotateRandomAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateRandomAdd(t, b, l);
}

_velmRotateRandomAdd::_velmRotateRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateRandomAdd::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12);
  // Assignment drops the sum of an earlier window: rate 3 at counter 10 starts at 30 degrees.
  _rotation = VelmRotationOf(VelmScaled(_vDrawn, VelmBlockCounter(*this, kCounterAt)));
  _rotationSpare = 0;
  VelmSetActive(*this);
}

void _velmRotateRandomAdd::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  if ((_flags & kVelmFlagBit0) != 0) {
    const int32_t mode = _pMomParam.wordS32(kModeAt);
    // The redraw comes before the add, so this frame's step already uses the new rate, while the
    // angle summed so far stays.
    if (VelmRedraws(mode, true, step)) _vDrawn = VelmRandom(*this, mode).drawVector(_pMomParam, 0, 12);
    VelmRotationAdd(&_rotation, VelmRotationOf(VelmScaled(_vDrawn, step)));
  }
  _flags |= kVelmFlagBit0;
}

void _velmRotateRandomAdd::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateRandomAdd::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
