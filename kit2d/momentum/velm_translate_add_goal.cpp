// Module 10: the velocity walk and its accumulated offset.
#include "kit2d/momentum/velm_translate_add_goal.h"

#include <new>

namespace {

// Integrates a velocity into an offset and translates the leaf by it. ExecCallingNow first lets
// the shared walk update _vVelocity through the walk methods, then adds that velocity to _vOffset,
// which Exec applies. ControlCallback redirects the walk without touching the offset.
constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmTranslateAddGoal::_velmTranslateAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0);
}

_velkMomBase* _velmTranslateAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateAddGoal(t, b, l);
}

void _velmTranslateAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmTranslateAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmWalkStep(*this, 1.0f, VelmWalkKind::kAddGoal) == 0) {
    // Leaving here skips the addition below, so the call that ends the walk adds nothing to the
    // offset.
    _flags |= kVelmFlagInvalid;
    return;
  }
  // The frame's step scales the velocity here, although the walk above was given 1: velocity 2 at
  // step 0.5 adds 1.
  _vOffset.x += step * _vVelocity.x;
  _vOffset.y += step * _vVelocity.y;
  _vOffset.z += step * _vVelocity.z;
}

void _velmTranslateAddGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateAddGoal::Exec(QetMatrix* m, float) {
  if (VelmActive(*this) && !VelmInert(*this)) QetMatrixTranslate(m, &_vOffset);
}

void _velmTranslateAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
