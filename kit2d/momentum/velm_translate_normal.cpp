// Module 0: step x block vector.
#include "kit2d/momentum/velm_translate_normal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Translates a leaf by the block's vector scaled by the step. It keeps no value between frames:
// Exec and Draw each read the vector from the block again and scale it by the step they are given.
_velmTranslateNormal::_velmTranslateNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  VelmMarkDrawType(*this, _pMomParam.wordS32(12), kVelmFlagBit0);
}

_velkMomBase* _velmTranslateNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateNormal(t, b, l);
}

void _velmTranslateNormal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmSetActive(*this);
}

void _velmTranslateNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateNormal::Exec(QetMatrix* m, float step) {
  // Vector (4, 0, 0) at step 0.5 gives (2, 0, 0). The 12 is the block offset of the translate
  // type, right after the three floats.
  VelmTranslateExec(*this, m, VelmScaled(VelmBlockVector(_pMomParam, 0), step), 12, kVelmFlagBit0);
}

void _velmTranslateNormal::Draw(QetMatrix* m, float step) {
  VelmTranslateDraw(*this, m, VelmScaled(VelmBlockVector(_pMomParam, 0), step), 12);
}
