// Module 5: accumulated increments of 0.5 x c^2 x a drawn.
#include "kit2d/momentum/velm_translate_random_accel.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Sums per-frame increments of a squared-counter law over a randomly drawn acceleration.
// ExecCalling1st draws the vector and may set the starting value; ExecCallingNow adds the
// increment prepared by the previous call, then prepares the next. Exec and Draw use only the sum.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kCounterAt = 28;
constexpr uint32_t kTypeAt = 32;

}  // namespace

_velmTranslateRandomAccel::_velmTranslateRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  // The draw type is marked with bit 1 because ExecCallingNow uses bit 0 to tell whether an
  // increment is waiting.
  VelmMarkDrawType(*this, _pMomParam.wordS32(kTypeAt), kVelmFlagBit1);
}

_velkMomBase* _velmTranslateRandomAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateRandomAccel(t, b, l);
}

void _velmTranslateRandomAccel::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12);
  if (_pMomParam.word(kCounterAt) != 0) {
    const float c = VelmBlockCounter(*this, kCounterAt);
    _vValue = VelmScaled(_vDrawn, 0.5f * (c * c));
  }
  VelmSetActive(*this);
}

void _velmTranslateRandomAccel::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  if ((_flags & kVelmFlagBit0) != 0) {
    const int32_t mode = _pMomParam.wordS32(kModeAt);
    // The increment added below was made with the old vector, so a new draw first reaches _vValue
    // one call later.
    if (VelmRedraws(mode, true, step)) _vDrawn = VelmRandom(*this, mode).drawVector(_pMomParam, 0, 12);
    _vValue.x += _vIncrement.x;
    _vValue.y += _vIncrement.y;
    _vValue.z += _vIncrement.z;
  }
  const float c = VelmBlockCounter(*this, kCounterAt);
  const float next = c + step;
  // With c 2, step 1 and acceleration 1 this is 0.5 x (9 - 4) = 2.5; added to the 2 held at c 2 it
  // gives 4.5, which is 0.5 x 3^2.
  _vIncrement = VelmScaled(_vDrawn, 0.5f * (next * next - c * c));
  _flags |= kVelmFlagBit0;
}

void _velmTranslateRandomAccel::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateRandomAccel::Exec(QetMatrix* m, float) {
  VelmTranslateExec(*this, m, _vValue, kTypeAt, kVelmFlagBit1);
}

void _velmTranslateRandomAccel::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, kTypeAt); }
