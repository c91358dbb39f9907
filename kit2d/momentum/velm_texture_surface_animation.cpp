// Module 250: textures and surfaces from a timed list.
#include "kit2d/momentum/velm_texture_surface_animation.h"

#include <new>

// Steps through a timed list of texture and surface entries, with the position and timing held in
// _walk. The constructor opens the list, ExecCalling1st takes the current entry, and each
// ExecCallingNow advances the walk by its step.
_velkMomBase* _velmTextureSurfaceAnimation::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTextureSurfaceAnimation(t, b, l);
}

_velmTextureSurfaceAnimation::_velmTextureSurfaceAnimation(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                           _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  _walk.open(*this, kBlockBytes, _pMomParam.wordS32(8) == 1);
}

void _velmTextureSurfaceAnimation::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || (_flags & kVelkFlagEnded) != 0) return;
  _walk.take(*this, VelmEntryKind::kSurface, nullptr);
  // Seeds the walk with the counter's value at the start.
  _walk._consume = GetMyCounter();
}

void _velmTextureSurfaceAnimation::ExecCallingNow(QetMatrix*, float step) {
  _walk.advance(*this, VelmEntryKind::kSurface, step, nullptr);
}
