// The one-float goal walk.
#include "kit2d/momentum/velm_value_walk.h"

// Reads goals from a record list and blends one float from a start to a goal, with _drawn, set by
// the two open calls, choosing the byte offsets. An open call must come before walkLoad, and
// walkLoad before walkBlend, since walkBlend reads the record, goal and exponent that the load
// left behind.
void VelmFloatWalk::openFixed(const _velqMomParam& block, uint32_t at, float otherCurveWeight) {
  _list = VelkRecordList(block, at);
  _drawn = false;
  _otherCurveWeight = otherCurveWeight;
}

void VelmFloatWalk::openDrawn(const _velqMomParam& block, uint32_t at, const _velkMomBase* owner, int32_t mode,
                              uint32_t k, float otherCurveWeight) {
  _list = VelkRecordList(block, at);
  _owner = owner;
  _mode = mode;
  _k = k;
  _drawn = true;
  _otherCurveWeight = otherCurveWeight;
}

void VelmFloatWalk::walkLoad(uint32_t index) {
  if (!_drawn) {
    _pGoal = _list.record(index, kFixedBytes);
    _goal = _pGoal.wordF32(0);
    _remaining = _pGoal.wordF32(8);
    return;
  }
  _pGoal = _list.record(index, kDrawnBytes);
  const VelmRandom r(*_owner, _mode);
  _drawnDuration = r.draw(_k, _pGoal, 12);
  _goal = r.draw(_k + 1, _pGoal, 0);
  _drawnExponent = r.draw(_k + 2, _pGoal, 20);
  _remaining = _drawnDuration;
}

void VelmFloatWalk::walkBlend(float t) {
  const int32_t curve = _pGoal.wordS32(_drawn ? 8 : 4);
  float f;
  if (curve < 0 || curve > 2) {
    f = _otherCurveWeight;
  } else {
    const int32_t ease = _pGoal.wordS32(_drawn ? 28 : 16);
    const float exponent = _drawn ? _drawnExponent : _pGoal.wordF32(12);
    f = VelmGoalCurve(curve, ease, exponent, t);
  }
  // A linear mix: start 10, goal 20 and f = 0.25 give 12.5.
  _output = (1.0f - f) * _start + f * _goal;
}

void VelmFloatWalk::redraw() {
  // Fixed goals have no bounds to draw between, and a stopped walk has no record to read.
  if (!_drawn || !_pGoal) return;
  const VelmRandom r(*_owner, 3);
  _start = _goal;
  _goal = r.draw(_k + 1, _pGoal, 0);
  _drawnExponent = r.draw(_k + 2, _pGoal, 20);
  if (_remaining == 0.0f) _output = _goal;
}
