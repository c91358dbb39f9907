// _velmTranslateGoal (module 8): walks its leaf through a list of goal positions, each reached
// over its duration by its curve and applied by the goal's position mode (an offset in the
// leaf's axes, a position in the parent frame, an offset along the parent axes, or a point
// carried by a node of the branch's 3D object); steered by ControlCallback. The walk goes on
// over restarts; one that ended (a pass of goals of duration 0) stops applying until then.
//
// Block (8 bytes): goal list (record list of 44-byte goals), counter kind (the time to consume
// at the window's first frame). Goal: x, y, z (f32), curve, duration (f32), exponent (f32),
// ease flag, position mode, node index, continue flag, next-goal index.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTranslateGoal : public _velkMomBase, public VelmFixedGoals<_velmTranslateGoal, kVelmGoal44> {
public:
  static constexpr unsigned long kId = 8;
  static constexpr uint32_t kBlockBytes = 8;

  _velmTranslateGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmFixedGoals does.
  void walkLeave();
  void walkJumpFrom();
  void walkOnGoal(const QetMatrix* m);
  void walkBlend(float t, const QetMatrix* m);

  KfVector _vOutput = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vStart = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _bPrevRelative = 1;
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _remaining = 0.0f;
  float _consume = 0.0f;

private:
  int32_t mode() const { return _pGoal.wordS32(28); }
  int32_t node() const { return _pGoal.wordS32(32); }
};
