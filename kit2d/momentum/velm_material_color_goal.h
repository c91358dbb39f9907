// _velmMaterialColorGoal (module 204): one goal walk per channel (red, green, blue, alpha),
// each over its own list, started afresh at every window start from 1. A channel whose frame
// came back to where it began over goals of duration 0 only stops on its goal value; the
// others go on. A curve outside 0 to 2 puts the channel on the goal value. ControlCallback
// steers the channels the value's low four bits select (bit 0 red ... bit 3 alpha): code 1
// jumps to the goal index in the value's upper 16 bits (a stopped channel too), code 0 each
// running channel to its next index.
//
// Block (28 bytes): goal lists of red, green, blue, alpha (28-byte goals: value, curve,
// duration, exponent, ease flag, continue flag, next index), counter kind, target, blend mode.
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"
#include "kit2d/momentum/velm_value_walk.h"

class _velmMaterialColorGoal : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 204;
  static constexpr uint32_t kBlockBytes = 28;

  _velmMaterialColorGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // Walk c's goal record is null once the channel has stopped.
  VelmFloatWalk _walks[4];
};
