// Module 8: the position walk.
#include "kit2d/momentum/velm_translate_goal.h"

#include <new>

namespace {

// Moves a leaf through a list of positions by blending from a start to a goal. ExecCallingNow
// drives the shared walk, which calls back into the walk methods to fill _vOutput, and Exec
// applies that output by the current goal's mode. ControlCallback makes the walk jump.
constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmTranslateGoal::_velmTranslateGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  // The constructor receives no leaf matrix, so the walk is entered with a null one.
  const QetMatrix* none = nullptr;
  if (VelmCheckGoalBlock(*this, kBlockBytes)) VelmWalkEnter(*this, 0, none);
}

_velkMomBase* _velmTranslateGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateGoal(t, b, l);
}

void _velmTranslateGoal::walkLeave() {
  // mode() reads through _pGoal, so this has to run while _pGoal still refers to the goal being
  // left. Mode 0 gives 1, any other mode 0.
  _bPrevRelative = mode() == 0 ? 1 : 0;
  _vStart = _vGoal;
}

void _velmTranslateGoal::walkJumpFrom() {
  _bPrevRelative = mode() == 0 ? 1 : 0;
  // A jump can come in the middle of a blend, so the start is the output reached so far, not the
  // old goal.
  _vStart = _vOutput;
  _vGoal = _vOutput;
}

void _velmTranslateGoal::walkOnGoal(const QetMatrix* m) { _vOutput = VelmGoalEnd(*this, m, mode(), node(), _vGoal); }

void _velmTranslateGoal::walkBlend(float t, const QetMatrix* m) {
  _vOutput = VelmBlend(VelmGoalStart(m, mode(), _bPrevRelative, _vStart), VelmGoalEnd(*this, m, mode(), node(), _vGoal),
                       walkWeight(t));
}

void _velmTranslateGoal::ExecCalling1st(QetMatrix*, float) {
  if (!VelmBadData(*this)) VelmWalkOpen(*this, kCounterAt);
}

void _velmTranslateGoal::ExecCallingNow(QetMatrix* m, float step) {
  if (VelmInert(*this)) return;
  const QetMatrix* matrix = m;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal, matrix) == 0) _flags |= kVelmFlagInvalid;
}

void _velmTranslateGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateGoal::Exec(QetMatrix* m, float) {
  if (VelmActive(*this) && !VelmInert(*this)) VelmGoalApply(m, mode(), _vOutput);
}

void _velmTranslateGoal::ControlCallback(long code, long value) {
  const QetMatrix* none = nullptr;
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value, none);
}
