// _velmScaleAddGoal (module 50): walks a rate through a list of goal vectors, from (1, 1, 1)
// (its goal clock counts calls, not time), and scales its leaf by what the rates add up to:
// every frame scale += step x rate, from (0, 0, 0) at construction. The walk goes on over
// restarts and ends as soon as it comes back to the goal where a frame began; the module then
// scales the leaf no more.
//
// Block (8 bytes): goal list (record list of 36-byte goals), counter kind. Goal: x, y, z (f32),
// curve, duration (calls, f32), exponent (f32), ease flag, continue flag, next-goal index.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmScaleAddGoal : public _velkMomBase, public VelmFixedGoals<_velmScaleAddGoal, kVelmGoal36> {
public:
  static constexpr unsigned long kId = 50;
  static constexpr uint32_t kBlockBytes = 8;

  _velmScaleAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmFixedGoals does.
  void walkLeave() { _vStart = _vGoal; }
  void walkJumpFrom() { _vStart = _vGoal = _vRate; }
  void walkOnGoal() { _vRate = _vGoal; }
  void walkBlend(float t) { _vRate = VelmBlend(_vStart, _vGoal, walkWeight(t)); }

  KfVector _vScale = {0.0f, 0.0f, 0.0f, 0.0f};  // the sum
  KfVector _vRate = {0.0f, 0.0f, 0.0f, 0.0f};   // the walk's output
  KfVector _vStart = {1.0f, 1.0f, 1.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _remaining = 0.0f;
  float _consume = 0.0f;
};
