// _velmSendParamGoal (module 708): sends the output of a goal walk; the walk consumes the time
// step, goes on over restarts and ends (the module invalid until a restart) when a frame's
// moves come back to where they began over goals of duration 0 only. Steered by
// ControlCallback (code 1 jumps to goal `value`, code 0 to the current goal's next index).
//
// Block (12 bytes): receiver list, goal list (28-byte goals: value, curve, duration, exponent,
// ease flag, continue flag, next index), counter kind (the time to consume at the first frame).
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"
#include "kit2d/momentum/velm_value_walk.h"

class _velmSendParamGoal : public _velmSendParamFused<_velmSendParamGoal> {
public:
  static constexpr unsigned long kId = 708;
  static constexpr uint32_t kBlockBytes = 12;

  _velmSendParamGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;
  void ControlCallback(long code, long value) override;

  // The output is _walk._output; the walk's fields follow in its own order.
  VelmFloatWalk _walk;
};
