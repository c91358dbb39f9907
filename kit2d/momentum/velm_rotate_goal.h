// _velmRotateGoal (module 28): walks its leaf's angles through a list of goal angles, each
// reached over its duration (in summed time steps) by its curve; steered by ControlCallback.
// The walk starts over at goal 0 at every window start. A pass through goals of duration 0
// ends the walk, which then holds the goal it stopped on: unlike the other goal kinds, this
// module goes on applying its last rotation.
//
// Block (8 bytes): goal list (record list of 36-byte goals), counter kind. Goal: x, y, z
// (degrees, f32), curve, duration (f32), exponent (f32), ease flag, continue flag, next-goal
// index.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmRotateGoal : public _velkMomBase, public VelmFixedGoals<_velmRotateGoal, kVelmGoal36> {
public:
  static constexpr unsigned long kId = 28;
  static constexpr uint32_t kBlockBytes = 8;

  _velmRotateGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmFixedGoals does. The
  // rotation follows every output.
  void walkLeave() { _vStart = _vGoal; }
  void walkJumpFrom() { _vStart = _vGoal = _vCurrent; }
  void walkOnGoal() { setOutput(_vGoal); }
  void walkBlend(float t) { setOutput(VelmLerp(_vStart, _vGoal, walkWeight(t))); }

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  KfVector _vCurrent = {0.0f, 0.0f, 0.0f, 0.0f};  // the walk's output (degrees; 30: degrees per step unit)
  KfVector _vStart = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _remaining = 0.0f;
  float _consume = 0.0f;

private:
  void setOutput(const KfVector& v) {
    _vCurrent = v;
    _rotation = VelmRotationOf(v);
  }
};
