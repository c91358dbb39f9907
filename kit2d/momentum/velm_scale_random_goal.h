// _velmScaleRandomGoal (module 49): the scale walk of module 48 through goals drawn between
// bounds (random mode of the block), from (1, 1, 1): goal 0 at construction, each further goal
// as the walk or a jump reaches it; mode 3 also draws the current goal's vector and exponent
// again every later frame that has a step. The walk goes on over restarts. A goal whose drawn
// duration is 0 is taken at once.
//
// Block (16 bytes): goal list (record list of 56-byte goals), random mode, counter kind,
// uniform flag (one value from the x range serves all axes). Goal: bounds (minimum, maximum,
// f32) of x, y, z, curve, bounds of the duration and of the exponent, ease flag, continue flag,
// next-goal index. Draws per goal: duration (0), z, y, x (3, 2, 1), exponent (4); uniform:
// duration, x (1), exponent.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmScaleRandomGoal : public _velkMomBase, public VelmRandomGoals<_velmScaleRandomGoal, kVelmRandomGoal56> {
public:
  static constexpr unsigned long kId = 49;
  static constexpr uint32_t kBlockBytes = 16;

  _velmScaleRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  // The walk (kit2d/momentum/velm_laws.h); it reads the goals as VelmRandomGoals does.
  void walkLeave() { _vStart = _vGoal; }
  void walkJumpFrom() { _vStart = _vGoal = _vScale; }
  void walkOnGoal() { _vScale = _vGoal; }
  void walkBlend(float t) { _vScale = VelmBlend(_vStart, _vGoal, walkWeight(t)); }
  bool walkInstant() const { return _fDrawnDuration == 0.0f; }
  bool walkUniform() const { return _pMomParam.word(12) != 0; }

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};  // the walk's output
  KfVector _vStart = {1.0f, 1.0f, 1.0f, 0.0f};
  KfVector _vGoal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;
  float _fDrawnDuration = 0.0f;
  float _remaining = 0.0f;
  float _consume = 0.0f;
  float _fDrawnExponent = 0.0f;
};
