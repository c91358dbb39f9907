// _velmTextureSurfaceAnimationEasy (module 253): steps through every surface of the leaf's
// textures from a first (texture, surface) to a last one, a fixed number of frames each,
// looping or finishing at the last; the start may be drawn.
//
// Block (28 bytes): frames per surface (f32, at least 0.0001), first texture and surface,
// last texture and surface, loop flag, start (1 drawn, else the first).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTextureSurfaceAnimationEasy : public _velkMomBase {
public:
  static constexpr unsigned long kId = 253;
  static constexpr uint32_t kBlockBytes = 28;

  _velmTextureSurfaceAnimationEasy(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;

  int32_t _textureCount = 0;
  XolTexture* _pTexture = nullptr;
  int32_t _textureIndex = 0;
  int32_t _surfaceCount = 0;
  int32_t _surface = 0;
  float _remaining = 0.0f;

private:
  // The texture of _textureIndex and its surface count.
  void lookUp();
};
