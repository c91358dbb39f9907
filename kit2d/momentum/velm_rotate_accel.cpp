// Module 22: accumulated increments of 0.5 x rate x counter^2.
#include "kit2d/momentum/velm_rotate_accel.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Sums a rotation that grows with the square of the counter and applies it in Exec. ExecCallingNow
// adds the increment prepared on its previous call and then prepares the next one, so _rotation
// belongs to the current counter and _increment to the step ahead.
constexpr uint32_t kCounterAt = 12;

}  // namespace

_velkMomBase* _velmRotateAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateAccel(t, b, l);
}

_velmRotateAccel::_velmRotateAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateAccel::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  if (_pMomParam.word(kCounterAt) != 0) {
    const float c = VelmBlockCounter(*this, kCounterAt);
    const KfVector rate = VelmBlockVector(_pMomParam, 0);
    // With c = 10 and a rate of 2 this is 100 degrees, or 18204 units after truncation.
    _rotation = QetRotation{QetTruncToInt32(c * 0.5f * c * rate.x * kQetDegreeToAngle),
                            QetTruncToInt32(c * 0.5f * c * rate.y * kQetDegreeToAngle),
                            QetTruncToInt32(c * 0.5f * c * rate.z * kQetDegreeToAngle)};
    _rotationSpare = 0;
  }
  VelmSetActive(*this);
}

void _velmRotateAccel::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  VelmRotationAdd(&_rotation, _increment);
  const float c = VelmBlockCounter(*this, kCounterAt);
  // For rate 2 and step 1, counters 0 and 1 give d = 0.5 and 1.5, so increments of 1 and 3
  // degrees; the frames show 0, 1 and 4 degrees.
  const float d = ((c + step) * (c + step) - c * c) * 0.5f;
  _increment = VelmRotationOf(VelmScaled(VelmBlockVector(_pMomParam, 0), d));
  _incrementSpare = 0;
}

void _velmRotateAccel::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateAccel::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
