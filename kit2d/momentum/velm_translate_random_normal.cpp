// Module 3: step x a drawn vector; mode 3 draws again every later frame that has a step.
#include "kit2d/momentum/velm_translate_random_normal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Translates a leaf by a randomly drawn vector scaled by the step. ExecCalling1st makes the first
// draw, ExecCallingNow redraws when the mode asks for it and sets _vValue, and Exec and Draw pass
// that value on.
constexpr uint32_t kModeAt = 24;
constexpr uint32_t kTypeAt = 28;

}  // namespace

_velmTranslateRandomNormal::_velmTranslateRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  // Bit 1 carries the draw type mark, since bit 0 records that ExecCallingNow has run.
  VelmMarkDrawType(*this, _pMomParam.wordS32(kTypeAt), kVelmFlagBit1);
}

_velkMomBase* _velmTranslateRandomNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateRandomNormal(t, b, l);
}

void _velmTranslateRandomNormal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12);
  VelmSetActive(*this);
}

void _velmTranslateRandomNormal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  // Bit 0 is still clear on the first pass, which tells VelmRedraws that the vector from
  // ExecCalling1st has not been used yet.
  if (VelmRedraws(mode, (_flags & kVelmFlagBit0) != 0, step))
    _vDrawn = VelmRandom(*this, mode).drawVector(_pMomParam, 0, 12);
  // Replaces the last value: drawn x 6 at step 0.5 gives 3, and the next frame starts over from
  // the vector.
  _vValue = VelmScaled(_vDrawn, step);
  _flags |= kVelmFlagBit0;
}

void _velmTranslateRandomNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateRandomNormal::Exec(QetMatrix* m, float) {
  VelmTranslateExec(*this, m, _vValue, kTypeAt, kVelmFlagBit1);
}

void _velmTranslateRandomNormal::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, kTypeAt); }
