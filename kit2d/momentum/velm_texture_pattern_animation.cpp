// Module 251: sheet cells from a timed list.
#include "kit2d/momentum/velm_texture_pattern_animation.h"

#include <new>

// Animates sheet cells from a timed list: the walk picks the entry and fills _rect, and the frame
// call then applies that rectangle to the leaf. The walk's index survives a restart.
_velkMomBase* _velmTexturePatternAnimation::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTexturePatternAnimation(t, b, l);
}

_velmTexturePatternAnimation::_velmTexturePatternAnimation(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                           _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  _walk.open(*this, kBlockBytes, _pMomParam.wordS32(8) == 1);
}

void _velmTexturePatternAnimation::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || (_flags & kVelkFlagEnded) != 0) return;
  _walk.take(*this, VelmEntryKind::kPattern, &_rect);
  _walk._consume = GetMyCounter();
}

void _velmTexturePatternAnimation::ExecCallingNow(QetMatrix*, float step) {
  // When the walk stops, the leaf is left with the rectangle it last received.
  if (_walk.advance(*this, VelmEntryKind::kPattern, step, &_rect)) VelmShowRect(*this, _rect);
}
