// _velmUvSet (module 303): a receiver of parameter senders. Parameters 0 to 3 sum what the
// senders before it sent this frame (cleared after every frame); inside its window it moves
// a quad leaf's rectangle by parameters 0 and 1 (u, v), or, with the corner flag, its left
// top corner by 0 and 1 and its right bottom corner by 2 and 3; a 3D object's layer offset by
// 0 and 1.
//
// Block (8 bytes): texture layer of a 3D object, corner flag.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmUvSet : public _velkMomBase {
public:
  static constexpr unsigned long kId = 303;
  static constexpr uint32_t kBlockBytes = 8;

  _velmUvSet(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  // final: _externParamSlot answers for what this hook does.
  void SetExternControlParam(unsigned long index, float value) final;
  float* _externParamSlot(unsigned long index) final;
  void ClearExternControlParam() override;

  float _fParam[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
