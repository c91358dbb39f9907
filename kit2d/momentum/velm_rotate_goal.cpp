// Module 28: the angle walk, restarted at every window start.
#include "kit2d/momentum/velm_rotate_goal.h"

#include <new>

namespace {

// Turns a leaf by angles that travel from goal to goal. The window start zeroes the angles and
// opens the walk at goal 0, later frames advance it by their step, and Exec applies the rotation
// that walkOnGoal or walkBlend stored. A jump through ControlCallback starts from the current
// output.
constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmRotateGoal::_velmRotateGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckGoalBlock(*this, kBlockBytes);
}

_velkMomBase* _velmRotateGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateGoal(t, b, l);
}

void _velmRotateGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  // walkLeave copies _vGoal into _vStart, so clearing both keeps the last window's goal out of the
  // new walk's start.
  _rotation = QetRotation{0, 0, 0};
  _rotationSpare = 0;
  _vStart = _vGoal = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
  VelmWalkEnter(*this, 0);
  VelmWalkOpen(*this, kCounterAt);
}

void _velmRotateGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
}

void _velmRotateGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

// An ended walk keeps turning the leaf by the goal it stopped on.
void _velmRotateGoal::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }

void _velmRotateGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
