// Module 4: counter x drawn vector, then + step x drawn vector per frame.
#include "kit2d/momentum/velm_translate_random_add.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Sums steps along a randomly drawn vector. ExecCalling1st draws the vector and sets the starting
// value from the counter; ExecCallingNow then extends the sum, and Exec and Draw pass it on.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kCounterAt = 28;
constexpr uint32_t kTypeAt = 32;

}  // namespace

_velmTranslateRandomAdd::_velmTranslateRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  VelmMarkDrawType(*this, _pMomParam.wordS32(kTypeAt), kVelmFlagBit1);
}

_velkMomBase* _velmTranslateRandomAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateRandomAdd(t, b, l);
}

void _velmTranslateRandomAdd::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12);
  // Assigned, not added, so a sum left from an earlier window is dropped here.
  _vValue = VelmScaled(_vDrawn, VelmBlockCounter(*this, kCounterAt));
  VelmSetActive(*this);
}

void _velmTranslateRandomAdd::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // While bit 0 is clear the call adds nothing and only sets the bit, which leaves the starting
  // value as it is for that frame.
  if ((_flags & kVelmFlagBit0) != 0) {
    const int32_t mode = _pMomParam.wordS32(kModeAt);
    // Drawn before the sum grows, so a new vector already counts in this call.
    if (VelmRedraws(mode, true, step)) _vDrawn = VelmRandom(*this, mode).drawVector(_pMomParam, 0, 12);
    // Counter 2 and drawn x 3 start the value at 6; a step of 0.5 then takes it to 7.5.
    _vValue.x += step * _vDrawn.x;
    _vValue.y += step * _vDrawn.y;
    _vValue.z += step * _vDrawn.z;
  }
  _flags |= kVelmFlagBit0;
}

void _velmTranslateRandomAdd::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateRandomAdd::Exec(QetMatrix* m, float) {
  VelmTranslateExec(*this, m, _vValue, kTypeAt, kVelmFlagBit1);
}

void _velmTranslateRandomAdd::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, kTypeAt); }
