// _velmMaterialColorRandomGoal (module 205): module 204's channel walks with every goal's
// value, duration and exponent drawn as it is loaded (channel c with seed offsets c, c + 1,
// c + 2); the walks are loaded once at construction, so a restart goes on where they were.
// Mode 3 draws each running channel's current goal value and exponent again from the second
// frame on in frames with a step. Not steered.
//
// Block (32 bytes): drawn goal lists of red, green, blue, alpha (goals: value bounds, curve,
// duration bounds, exponent bounds, ease flag, continue flag), random mode, counter kind,
// target, blend mode.
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"
#include "kit2d/momentum/velm_value_walk.h"

class _velmMaterialColorRandomGoal : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 205;
  static constexpr uint32_t kBlockBytes = 32;

  _velmMaterialColorRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  VelmFloatWalk _walks[4];
};
