// _velmTranslateAddGoal (module 10): walks a velocity through a list of goal velocities (its
// goal clock counts calls, not time) and moves its leaf in its own axes by the offset those
// velocities add up to, step by step. The offset survives restarts; the walk ends as soon as
// it comes back to the goal where a frame began, and the offset is then no longer applied.
//
// Block (8 bytes): goal list (record list of 36-byte goals), counter kind. Goal: x, y, z
// (f32), curve, duration (f32, calls), exponent (f32), ease flag, continue flag, next-goal
// index.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTranslateAddGoal : public _velkMomBase, public VelmFixedGoals<_velmTranslateAddGoal, kVelmGoal36> {
public:
  static constexpr unsigned long kId = 10;
  static constexpr uint32_t kBlockBytes = 8;

  _velmTranslateAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmFixedGoals does.
  void walkLeave() { _vStart = _vGoal; }
  void walkJumpFrom() { _vStart = _vGoal = _vVelocity; }
  void walkOnGoal() { _vVelocity = _vGoal; }
  void walkBlend(float t) { _vVelocity = VelmBlend(_vStart, _vGoal, walkWeight(t)); }

  KfVector _vOffset = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vVelocity = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vStart = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _remaining = 0.0f;
  float _consume = 0.0f;
};
