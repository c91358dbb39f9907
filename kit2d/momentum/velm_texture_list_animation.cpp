// Module 255: textures from a timed list.
#include "kit2d/momentum/velm_texture_list_animation.h"

#include <new>

// Steps a leaf through a timed list of textures by handing the work to a VelmTextureEntries walk.
// Construction checks the list, each start takes the current entry, and each frame advances the
// walk.
_velkMomBase* _velmTextureListAnimation::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTextureListAnimation(t, b, l);
}

_velmTextureListAnimation::_velmTextureListAnimation(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  _walk.open(*this, kBlockBytes, false);
}

void _velmTextureListAnimation::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || (_flags & kVelkFlagEnded) != 0) return;
  _walk.take(*this, VelmEntryKind::kList, nullptr);
  // Time already on the counter is spent by the first advance.
  _walk._consume = GetMyCounter();
}

void _velmTextureListAnimation::ExecCallingNow(QetMatrix*, float step) {
  _walk.advance(*this, VelmEntryKind::kList, step, nullptr);
}
