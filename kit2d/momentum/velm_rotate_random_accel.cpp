// Module 25: accumulated increments of 0.5 x drawn x counter^2.
#include "kit2d/momentum/velm_rotate_random_accel.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Turns a leaf under a drawn angular acceleration. ExecCalling1st draws it and, for a nonzero
// counter kind, sets the angle reached by that counter. ExecCallingNow works out the change over
// the coming step and leaves it in _vIncrement for the next call to add.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kCounterAt = 28;

}  // namespace

_velkMomBase* _velmRotateRandomAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateRandomAccel(t, b, l);
}

_velmRotateRandomAccel::_velmRotateRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateRandomAccel::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12);
  // With counter kind 0 the rotation is left as it was, so a restarted window goes on from the
  // angle already summed.
  if (_pMomParam.word(kCounterAt) != 0) {
    const float c = VelmBlockCounter(*this, kCounterAt);
    _rotation = QetRotation{QetTruncToInt32(c * 0.5f * c * _vDrawn.x * kQetDegreeToAngle),
                            QetTruncToInt32(c * 0.5f * c * _vDrawn.y * kQetDegreeToAngle),
                            QetTruncToInt32(c * 0.5f * c * _vDrawn.z * kQetDegreeToAngle)};
    _rotationSpare = 0;
  }
  VelmSetActive(*this);
}

void _velmRotateRandomAccel::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  if ((_flags & kVelmFlagBit0) != 0) {
    const int32_t mode = _pMomParam.wordS32(kModeAt);
    if (VelmRedraws(mode, true, step)) _vDrawn = VelmRandom(*this, mode).drawVector(_pMomParam, 0, 12);
    // This increment was stored by an earlier call, so the redraw above does not alter it.
    VelmRotationAdd(&_rotation, VelmRotationOf(_vIncrement));
  }
  const float c = VelmBlockCounter(*this, kCounterAt);
  // Half the difference of the squares makes the increments add up to 0.5 x drawn x counter^2:
  // drawn 4, counter 2, step 1 gives 0.5 x (9 - 4) x 4 = 10 degrees, from 8 to 18.
  _vIncrement = VelmScaled(_vDrawn, ((c + step) * (c + step) - c * c) * 0.5f);
  _flags |= kVelmFlagBit0;
}

void _velmRotateRandomAccel::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateRandomAccel::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
