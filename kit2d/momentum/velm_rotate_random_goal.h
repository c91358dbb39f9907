// _velmRotateRandomGoal (module 29): the angle walk of module 28 through goals drawn between
// bounds (random mode of the block): goal 0 at construction, each further goal as the walk or
// a jump reaches it; mode 3 also draws the current goal's angles and exponent again every later
// frame that has a step. The walk goes on over restarts; an ended walk stops applying. A goal
// whose duration range ends at 0 is taken at once.
//
// Block (12 bytes): goal list (record list of 56-byte goals), random mode, counter kind. Goal:
// bounds (minimum, maximum, f32) of x, y, z (degrees), curve, bounds of the duration and of the
// exponent, ease flag, continue flag, next-goal index. Draws per goal: duration (0), z, y, x
// (3, 2, 1), exponent (4).
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmRotateRandomGoal : public _velkMomBase, public VelmRandomGoals<_velmRotateRandomGoal, kVelmRandomGoal56> {
public:
  static constexpr unsigned long kId = 29;
  static constexpr uint32_t kBlockBytes = 12;

  _velmRotateRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmRandomGoals does. The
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
  float _fDrawnDuration = 0.0f;
  float _remaining = 0.0f;
  float _consume = 0.0f;
  float _fDrawnExponent = 0.0f;

private:
  void setOutput(const KfVector& v) {
    _vCurrent = v;
    _rotation = VelmRotationOf(v);
  }
};
