// Module 44: 1 + counter x drawn vector, then + step x drawn vector per frame.
#include "kit2d/momentum/velm_scale_random_add.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Changes the scale at a randomly drawn rate: _vDrawn holds the rate per unit of step and _vScale
// the running sum. ExecCalling1st draws the rate and sets the sum, ExecCallingNow adds to it, and
// Exec applies it.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kCounterAt = 28;
constexpr uint32_t kUniformAt = 32;

}  // namespace

_velkMomBase* _velmScaleRandomAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleRandomAdd(t, b, l);
}

_velmScaleRandomAdd::_velmScaleRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleRandomAdd::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn =
      VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12, _pMomParam.word(kUniformAt) != 0);
  const KfVector d = VelmScaled(_vDrawn, VelmBlockCounter(*this, kCounterAt));
  // This assigns rather than adds, so a new window drops the earlier sum. Counter 3 and a drawn
  // component of 0.2 start that axis at 1.6.
  _vScale = KfVector{1.0f + d.x, 1.0f + d.y, 1.0f + d.z, 0.0f};
  VelmSetActive(*this);
}

void _velmScaleRandomAdd::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // The first call only sets the bit, leaving the scale from ExecCalling1st in place for that
  // frame.
  if ((_flags & kVelmFlagBit0) != 0) {
    // A redraw changes the rate from this frame on, while what was summed with the old rate stays.
    if (VelmRedraws(_pMomParam.wordS32(kModeAt), true, step))
      _vDrawn = VelmRandom(*this, 3).drawVector(_pMomParam, 0, 12, _pMomParam.word(kUniformAt) != 0);
    _vScale.x += step * _vDrawn.x;
    _vScale.y += step * _vDrawn.y;
    _vScale.z += step * _vDrawn.z;
  }
  _flags |= kVelmFlagBit0;
}

void _velmScaleRandomAdd::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleRandomAdd::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
