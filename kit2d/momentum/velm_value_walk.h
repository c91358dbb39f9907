// VelmFloatWalk: the goal walk of kit2d/momentum/velm_laws.h on one float, for the modules
// that walk a single value (the parameter senders) or one walk per channel (the colour walks).
// It reads its goal list in place through the list it was opened on, in one of two record
// layouts:
//   fixed goals (28 bytes): value, curve, duration, exponent, ease flag, continue flag,
//     next-goal index;
//   drawn goals (40 bytes, the colour walks read 36): value bounds, curve, duration bounds,
//     exponent bounds, ease flag, continue flag, next-goal index.
// A drawn walk draws each goal it loads in the order duration, value, exponent, with the seed
// offsets k, k + 1 and k + 2, the seed base taken from its owner at that moment.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_record_list.h"

struct VelmFloatWalk {
  static constexpr uint32_t kFixedBytes = 28;
  static constexpr uint32_t kDrawnBytes = 40;

  float _output = 0.0f;
  float _start = 0.0f;
  float _goal = 0.0f;
  int32_t _goalIndex = 0;
  _velqMomParam _pGoal;  // null: the walk has stopped (a colour channel)
  float _drawnDuration = 0.0f;
  float _remaining = 0.0f;
  float _consume = 0.0f;
  float _drawnExponent = 1.0f;

  // How it reads: the list, and for drawn goals the owner, its random mode and the seed offset.
  VelkRecordList _list;
  const _velkMomBase* _owner = nullptr;
  int32_t _mode = 0;
  uint32_t _k = 0;
  bool _drawn = false;
  // The weight a curve outside 0 to 2 gives: 0 (the value stays on the start) or 1 (on the goal).
  float _otherCurveWeight = 0.0f;

  // Fixed goals from the list at byte `at` of the block.
  void openFixed(const _velqMomParam& block, uint32_t at, float otherCurveWeight);
  // Drawn goals, drawn for `owner` in `mode` with seed offset k.
  void openDrawn(const _velqMomParam& block, uint32_t at, const _velkMomBase* owner, int32_t mode, uint32_t k,
                 float otherCurveWeight);

  // ---- What VelmWalkStep asks ----
  uint32_t walkCount() const { return _list.count(); }
  void walkLoad(uint32_t index);
  void walkLeave() { _start = _goal; }
  void walkJumpFrom() {
    _start = _output;
    _goal = _output;
  }
  bool walkInstant() const { return walkDuration() == 0.0f; }
  float walkDuration() const { return _drawn ? _drawnDuration : _pGoal.wordF32(8); }
  bool walkContinues() const { return _pGoal.wordS32(_drawn ? 32 : 20) != 0; }
  int32_t walkNext() const { return _pGoal.wordS32(_drawn ? 36 : 24); }
  void walkOnGoal() { _output = _goal; }
  void walkBlend(float t);

  // One frame of the walk; 0 when it ended (VelmWalkStep).
  int step(float clock, VelmWalkKind kind) { return VelmWalkStep(*this, clock, kind); }
  // Mode 3's redraw of the current goal: start := the old goal, a new goal value and exponent
  // (duration and remaining time stay); on the goal when no time remains.
  void redraw();
  // Loads goal `index` as the current goal (the output on it when it is instant).
  void enter(uint32_t index) { VelmWalkEnter(*this, index); }
  // The jumps of ControlCallback (velm_laws.h): 1 when it jumped.
  int jump(long code, long value) { return VelmWalkJump(*this, code, value); }
};
