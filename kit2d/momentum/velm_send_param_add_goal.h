// _velmSendParamAddGoal (module 709): a goal walk drives a rate, and the value sent is the sum
// of step x rate over the frames. The walk consumes the time step; it ends (the module
// invalid) as soon as a frame's moves come back to the goal where the frame began; a curve
// outside 0 to 2 puts the rate on the goal value. Steered by ControlCallback as module 708.
//
// Block (12 bytes): as module 708.
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"
#include "kit2d/momentum/velm_value_walk.h"

class _velmSendParamAddGoal : public _velmSendParamFused<_velmSendParamAddGoal> {
public:
  static constexpr unsigned long kId = 709;
  static constexpr uint32_t kBlockBytes = 12;

  _velmSendParamAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;
  void ControlCallback(long code, long value) override;

  // The rate is _walk._output.
  VelmFloatWalk _walk;
};
