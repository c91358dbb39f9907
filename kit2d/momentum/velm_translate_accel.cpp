// Module 2: 0.5 x c^2 x v.
#include "kit2d/momentum/velm_translate_accel.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Displaces a leaf by a vector that grows with the square of a counter. ExecCalling1st copies the
// vector out of the block, and ExecCallingNow rebuilds _vValue from that copy. Exec and Draw then
// hand the value on with 16, the block offset of the translate type.
_velmTranslateAccel::_velmTranslateAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  VelmMarkDrawType(*this, _pMomParam.wordS32(16), kVelmFlagBit0);
}

_velkMomBase* _velmTranslateAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateAccel(t, b, l);
}

void _velmTranslateAccel::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vBlock = VelmBlockVector(_pMomParam, 0);
  VelmSetActive(*this);
}

void _velmTranslateAccel::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, 12);
  // Replaced on each call, not added to: counter 4 with vector (1, 0, 0) gives 0.5 x 16 = 8 along
  // x.
  _vValue = VelmScaled(_vBlock, 0.5f * (c * c));
}

void _velmTranslateAccel::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateAccel::Exec(QetMatrix* m, float) { VelmTranslateExec(*this, m, _vValue, 16, kVelmFlagBit0); }

void _velmTranslateAccel::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, 16); }
