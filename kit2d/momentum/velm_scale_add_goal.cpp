// Module 50: the rate walk and its summed scale.
#include "kit2d/momentum/velm_scale_add_goal.h"

#include <new>

namespace {

// Scales a leaf by the running sum of a rate that walks from goal to goal. Goal 0 is entered at
// construction, and a window start resets neither the walk nor _vScale. ExecCallingNow steps the
// walk first, then adds the rate it left in _vRate.
constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmScaleAddGoal::_velmScaleAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0);
}

_velkMomBase* _velmScaleAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleAddGoal(t, b, l);
}

void _velmScaleAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmScaleAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The walk moves on by 1 per call whatever the frame's step, so a duration of 10 takes ten
  // calls.
  if (VelmWalkStep(*this, 1.0f, VelmWalkKind::kAddGoal) == 0) {
    _flags |= kVelmFlagInvalid;
    // The call that ends the walk adds nothing to the sum.
    return;
  }
  _vScale.x += step * _vRate.x;
  _vScale.y += step * _vRate.y;
  _vScale.z += step * _vRate.z;
}

void _velmScaleAddGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleAddGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmScaleExec(*this, m, _vScale);
}

void _velmScaleAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
