// Module 48: the scale walk, restarted at every window start.
#include "kit2d/momentum/velm_scale_goal.h"

#include <new>

namespace {

// Moves a scale through the block's goals with the shared walk functions, which work on this
// object's own fields. ExecCalling1st resets and opens the walk, ExecCallingNow advances it by the
// step, and Exec applies the _vScale it leaves behind.
constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmScaleGoal::_velmScaleGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckGoalBlock(*this, kBlockBytes);
}

_velkMomBase* _velmScaleGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleGoal(t, b, l);
}

void _velmScaleGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  // Without this reset a new window would blend from the start vector left by the goals of the
  // previous one.
  _vStart = KfVector{1.0f, 1.0f, 1.0f, 0.0f};
  VelmWalkEnter(*this, 0);
  VelmWalkOpen(*this, kCounterAt);
}

void _velmScaleGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // A result of 0 means the walk has ended, and the flag records that for the later calls.
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
}

void _velmScaleGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmScaleExec(*this, m, _vScale);
}

void _velmScaleGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
