// Module 49: the scale walk through drawn goals.
#include "kit2d/momentum/velm_scale_random_goal.h"

#include <new>

namespace {

// Runs the shared goal walk over randomly drawn goals. The constructor enters goal 0 and
// ExecCalling1st only opens the walk with the counter, so it does not reset the start vector or
// the scale when a window restarts. ExecCallingNow advances the walk and Exec applies _vScale.
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velmScaleRandomGoal::_velmScaleRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  // Goal 0 is entered only if the block passed its check, since its data comes from the block's
  // goal list.
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0);
}

_velkMomBase* _velmScaleRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleRandomGoal(t, b, l);
}

void _velmScaleRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmScaleRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The redraw comes first because it can replace _vGoal; with no time remaining, the new vector
  // is taken over at once instead of being blended in.
  if (walkRedraw(step) && _remaining == 0.0f) _vScale = _vGoal;
  _flags |= kVelmFlagBit0;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
}

void _velmScaleRandomGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleRandomGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmScaleExec(*this, m, _vScale);
}

void _velmScaleRandomGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
