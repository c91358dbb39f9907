// Module 11: the position walk through drawn goals.
#include "kit2d/momentum/velm_translate_random_goal.h"

#include <new>

namespace {

// Moves a leaf through positions drawn at random, blending from a start to a goal. ExecCallingNow
// may redraw the current goal first, then steps the shared walk, whose callbacks fill _vOutput for
// Exec to apply by the goal's mode. ControlCallback makes the walk jump.
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velmTranslateRandomGoal::_velmTranslateRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  const QetMatrix* none = nullptr;
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0, none);
}

_velkMomBase* _velmTranslateRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateRandomGoal(t, b, l);
}

void _velmTranslateRandomGoal::walkLeave() {
  // Taken from the goal still in _pGoal, so it must be set before _pGoal moves on.
  _bPrevRelative = mode() == 0 ? 1 : 0;
  _vStart = _vGoal;
}

void _velmTranslateRandomGoal::walkJumpFrom() {
  _bPrevRelative = mode() == 0 ? 1 : 0;
  // Start and goal both take the current output, so a jump made in mid-blend goes on from where
  // the leaf stands.
  _vStart = _vOutput;
  _vGoal = _vOutput;
}

void _velmTranslateRandomGoal::walkOnGoal(const QetMatrix* m) {
  _vOutput = VelmGoalEnd(*this, m, mode(), node(), _vGoal);
}

void _velmTranslateRandomGoal::walkBlend(float t, const QetMatrix* m) {
  // Both ends are worked out again from this call's matrix; only _vStart, _vGoal and the relative
  // mark are carried between calls.
  _vOutput = VelmBlend(VelmGoalStart(m, mode(), _bPrevRelative, _vStart), VelmGoalEnd(*this, m, mode(), node(), _vGoal),
                       walkWeight(t));
}

void _velmTranslateRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmTranslateRandomGoal::ExecCallingNow(QetMatrix* m, float step) {
  if (VelmInert(*this)) return;
  const QetMatrix* matrix = m;
  if (walkRedraw(step)) {
    // The start converts between relative and absolute by the kind of the goal it came from.
    _bPrevRelative = mode() == 0 ? 1 : 0;
    // An instant goal has no blend to bring in the new position, so it is written to the output
    // here, before the walk steps.
    if (walkInstant()) walkOnGoal(matrix);
  }
  _flags |= kVelmFlagBit0;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal, matrix) == 0) _flags |= kVelmFlagInvalid;
}

void _velmTranslateRandomGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateRandomGoal::Exec(QetMatrix* m, float) {
  if (VelmActive(*this) && !VelmInert(*this)) VelmGoalApply(m, mode(), _vOutput);
}

void _velmTranslateRandomGoal::ControlCallback(long code, long value) {
  const QetMatrix* none = nullptr;
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value, none);
}
