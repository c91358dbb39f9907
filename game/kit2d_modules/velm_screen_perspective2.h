// _velmScreenPerspective2 (2074, unfiled): sets the field of view of the render layer's current
// camera, every frame inside its window, from the value a sender module before it in the
// chain sends with id 0 (the last one sent wins and is kept from frame to frame; 0 until one
// arrives). Only the field of view changes: aspect, near and far stay the camera's. No block.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

class _velmScreenPerspective2 : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2074;
  static constexpr uint32_t kLayoutBytes = 0;

  _velmScreenPerspective2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmScreenPerspective2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix*, float) override {}
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix*, float) override {}
  void SetExternControlParam(unsigned long id, float value) override;
  // The value is kept: nothing to forget.
  void ClearExternControlParam() override {}

  float fFovy = 0.0f;
};
