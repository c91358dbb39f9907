// _velmRotateAddGoal (module 30): walks an angular speed through a list of goal speeds (its
// goal clock counts frames, not time) and turns its leaf by what the speeds add up to: every
// frame rotation += trunc(step x speed x 182.04445). The walk goes on over restarts and ends as
// soon as it comes back to the goal where a frame began; the module then turns the leaf no
// more.
//
// Block (8 bytes): goal list (record list of 36-byte goals), counter kind. Goal: x, y, z
// (degrees per step unit, f32), curve, duration (frames, f32), exponent (f32), ease flag,
// continue flag, next-goal index.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmRotateAddGoal : public _velkMomBase, public VelmFixedGoals<_velmRotateAddGoal, kVelmGoal36> {
public:
  static constexpr unsigned long kId = 30;
  static constexpr uint32_t kBlockBytes = 8;

  _velmRotateAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmFixedGoals does.
  void walkLeave() { _vStart = _vGoal; }
  void walkJumpFrom() { _vStart = _vGoal = _vCurrent; }
  void walkOnGoal() { _vCurrent = _vGoal; }
  void walkBlend(float t) { _vCurrent = VelmLerp(_vStart, _vGoal, walkWeight(t)); }

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  KfVector _vCurrent = {0.0f, 0.0f, 0.0f, 0.0f};  // the walk's output (degrees; 30: degrees per step unit)
  KfVector _vStart = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _remaining = 0.0f;
  float _consume = 0.0f;
};
