// Module 29: the angle walk through drawn goals.
#include "kit2d/momentum/velm_rotate_random_goal.h"

#include <new>

namespace {

// Turns a leaf by angles that walk through randomly drawn goals. Goal 0 is entered at
// construction, if the block passes its check, so ExecCalling1st reopens the walk without going
// back to it. ExecCallingNow redraws if due, then steps the walk; Exec applies the rotation until
// the walk ends.
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velmRotateRandomGoal::_velmRotateRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0);
}

_velkMomBase* _velmRotateRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateRandomGoal(t, b, l);
}

void _velmRotateRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmRotateRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // An instant goal has no blend to pick up the redrawn angles, so walkOnGoal copies them to
  // _vCurrent and _rotation here.
  if (walkRedraw(step) && walkInstant()) walkOnGoal();
  _flags |= kVelmFlagBit0;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
}

void _velmRotateRandomGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateRandomGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmRotateExec(*this, m, _rotation);
}

void _velmRotateRandomGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
