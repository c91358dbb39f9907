// Module 30: the angular-speed walk and its summed rotation.
#include "kit2d/momentum/velm_rotate_add_goal.h"

#include <new>

namespace {

// Lets the shared walk helpers move an angular speed, _vCurrent, from goal to goal and sums that
// speed into _rotation, which Exec applies. The constructor enters goal 0 once the block passes
// its check.
constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmRotateAddGoal::_velmRotateAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0);
}

_velkMomBase* _velmRotateAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateAddGoal(t, b, l);
}

void _velmRotateAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmRotateAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The fixed 1.0 makes the goal clock advance one unit per call, even when step is 0. A result of
  // 0 ends the walk, and this frame then adds no rotation.
  if (VelmWalkStep(*this, 1.0f, VelmWalkKind::kAddGoal) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  // The walk has to move first, as it updates _vCurrent. A speed of 20 with step 0.5 adds 10
  // degrees, or 1820 units.
  VelmRotationAdd(&_rotation, VelmRotationOf(VelmScaled(_vCurrent, step)));
}

void _velmRotateAddGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateAddGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmRotateExec(*this, m, _rotation);
}

void _velmRotateAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
