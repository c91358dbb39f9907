// _velmScaleGoal (module 48): walks its leaf's scale through a list of goal vectors, each
// reached over its duration (in summed time steps) by its curve, from (1, 1, 1) at every window
// start; steered by ControlCallback. A pass through goals of duration 0 ends the walk and the
// module stops scaling.
//
// Block (8 bytes): goal list (record list of 36-byte goals), counter kind. Goal: x, y, z (f32),
// curve, duration (f32), exponent (f32), ease flag, continue flag, next-goal index.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmScaleGoal : public _velkMomBase, public VelmFixedGoals<_velmScaleGoal, kVelmGoal36> {
public:
  static constexpr unsigned long kId = 48;
  static constexpr uint32_t kBlockBytes = 8;

  _velmScaleGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmFixedGoals does.
  void walkLeave() { _vStart = _vGoal; }
  void walkJumpFrom() { _vStart = _vGoal = _vScale; }
  void walkOnGoal() { _vScale = _vGoal; }
  void walkBlend(float t) { _vScale = VelmBlend(_vStart, _vGoal, walkWeight(t)); }

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};  // the walk's output
  KfVector _vStart = {1.0f, 1.0f, 1.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _remaining = 0.0f;
  float _consume = 0.0f;
};
