// Module 1: c x v.
#include "kit2d/momentum/velm_translate_add.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Displaces a leaf in proportion to a counter. ExecCalling1st keeps a copy of the block's vector,
// so ExecCallingNow has to run after it to turn copy and counter into _vValue. Exec and Draw only
// pass that value on.
_velmTranslateAdd::_velmTranslateAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  VelmMarkDrawType(*this, _pMomParam.wordS32(16), kVelmFlagBit0);
}

_velkMomBase* _velmTranslateAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateAdd(t, b, l);
}

void _velmTranslateAdd::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vBlock = VelmBlockVector(_pMomParam, 0);
  VelmSetActive(*this);
}

void _velmTranslateAdd::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, 12);
  // Counter 3 with vector (2, 0, 0) gives (6, 0, 0). No sum is kept, so a counter that falls back
  // to 1 brings the offset back to (2, 0, 0).
  _vValue = VelmScaled(_vBlock, c);
}

void _velmTranslateAdd::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateAdd::Exec(QetMatrix* m, float) { VelmTranslateExec(*this, m, _vValue, 16, kVelmFlagBit0); }

void _velmTranslateAdd::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, 16); }
