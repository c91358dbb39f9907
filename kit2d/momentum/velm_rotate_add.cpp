// Module 21: rate x counter, then + rate x step per frame.
#include "kit2d/momentum/velm_rotate_add.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Sets the rotation from the counter when the window opens, then grows it by one step's worth per
// frame; Exec applies the sum.
constexpr uint32_t kCounterAt = 12;

}  // namespace

_velkMomBase* _velmRotateAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateAdd(t, b, l);
}

_velmRotateAdd::_velmRotateAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateAdd::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _rotation = VelmRotationOf(VelmScaled(VelmBlockVector(_pMomParam, 0), VelmBlockCounter(*this, kCounterAt)));
  _rotationSpare = 0;
  VelmSetActive(*this);
}

void _velmRotateAdd::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // On the very first call the rotation already stands for the current counter, so only the mark
  // is set and no step is added.
  if ((_flags & kVelmFlagBit0) != 0) {
    // Each step is truncated before it is added, so fractions are lost: 1.5 degrees per frame adds
    // 273 units, and 100 frames give 27300 rather than 27306.
    VelmRotationAdd(&_rotation, VelmRotationOf(VelmScaled(VelmBlockVector(_pMomParam, 0), step)));
  }
  _flags |= kVelmFlagBit0;
}

void _velmRotateAdd::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateAdd::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
