// _velmSendParamRandomGoal (module 711): sends the output of a goal walk whose goals are drawn
// per leaf (duration, value, exponent, seed offsets 0 to 2) each time one is loaded; goal 0 is
// drawn at construction and a restart does not restart the walk. Mode 3 draws the current
// goal's value and exponent again from the second frame on in frames with a step. Steered by
// ControlCallback as module 708.
//
// Block (16 bytes): receiver list, drawn goal list (40-byte goals: value bounds, curve,
// duration bounds, exponent bounds, ease flag, continue flag, next index), random mode,
// counter kind.
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"
#include "kit2d/momentum/velm_value_walk.h"

class _velmSendParamRandomGoal : public _velmSendParamFused<_velmSendParamRandomGoal> {
public:
  static constexpr unsigned long kId = 711;
  static constexpr uint32_t kBlockBytes = 16;

  _velmSendParamRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;
  void ControlCallback(long code, long value) override;

  VelmFloatWalk _walk;
};
