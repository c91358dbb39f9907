// Module 45: accumulated increments of 0.5 x counter^2 x drawn vector.
#include "kit2d/momentum/velm_scale_random_accel.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Grows the scale by increments whose sum follows a square law in the counter. ExecCallingNow
// works one call ahead: it adds the increment prepared by the call before, then prepares the next
// from the current counter and step. kVelmFlagBit0 tells it that such an increment exists.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kCounterAt = 28;
constexpr uint32_t kUniformAt = 32;

}  // namespace

_velkMomBase* _velmScaleRandomAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleRandomAccel(t, b, l);
}

_velmScaleRandomAccel::_velmScaleRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleRandomAccel::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn =
      VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12, _pMomParam.word(kUniformAt) != 0);
  if (_pMomParam.word(kCounterAt) != 0) {
    const float c = VelmBlockCounter(*this, kCounterAt);
    // With counter 4 and a drawn component of 0.1 the offset is 0.5 x 16 x 0.1 = 0.8, so that axis
    // starts at 1.8.
    const KfVector d = VelmScaled(_vDrawn, 0.5f * (c * c));
    _vScale = KfVector{1.0f + d.x, 1.0f + d.y, 1.0f + d.z, 0.0f};
  }
  VelmSetActive(*this);
}

void _velmScaleRandomAccel::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  if ((_flags & kVelmFlagBit0) != 0) {
    // A new vector does not touch the pending increment, which was formed from the old one; it
    // first shows in the scale a call later.
    if (VelmRedraws(_pMomParam.wordS32(kModeAt), true, step))
      _vDrawn = VelmRandom(*this, 3).drawVector(_pMomParam, 0, 12, _pMomParam.word(kUniformAt) != 0);
    _vScale.x += _vIncrement.x;
    _vScale.y += _vIncrement.y;
    _vScale.z += _vIncrement.z;
  }
  const float c = VelmBlockCounter(*this, kCounterAt);
  const float next = c + step;
  // The difference of squares makes the sum telescope: for 0.1 at counters 0, 1 and 2 with step 1
  // the increments are 0.05, 0.15 and 0.25, together 0.45 = 0.5 x 9 x 0.1.
  _vIncrement = VelmScaled(_vDrawn, 0.5f * (next * next - c * c));
  _flags |= kVelmFlagBit0;
}

void _velmScaleRandomAccel::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleRandomAccel::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
