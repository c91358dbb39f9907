// _velmTranslateRandomGoal (module 11): the position walk of module 8 with goals drawn between
// bounds (random mode of the block): goal 0 at construction, each further goal as the walk or
// a jump reaches it; mode 3 also draws the current goal's position and exponent again every
// later frame that has a step. A goal whose duration range ends at 0 is taken at once.
//
// Block (12 bytes): goal list (record list of 64-byte goals), random mode, counter kind. Goal:
// bounds (lower, upper, f32) of x, y, z, curve, bounds of the duration and of the exponent,
// ease flag, position mode, node index, continue flag, next-goal index. Draws per goal:
// duration (0), z, y, x (3, 2, 1), exponent (4).
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTranslateRandomGoal : public _velkMomBase,
                                 public VelmRandomGoals<_velmTranslateRandomGoal, kVelmRandomGoal64> {
public:
  static constexpr unsigned long kId = 11;
  static constexpr uint32_t kBlockBytes = 12;

  _velmTranslateRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmRandomGoals does.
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
  float _fDrawnDuration = 0.0f;
  float _remaining = 0.0f;
  float _consume = 0.0f;
  float _fDrawnExponent = 0.0f;

private:
  int32_t mode() const { return _pGoal.wordS32(48); }
  int32_t node() const { return _pGoal.wordS32(52); }
};
