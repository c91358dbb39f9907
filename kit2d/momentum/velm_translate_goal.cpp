// Module 8: the position walk.
#include "kit2d/momentum/velm_translate_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmTranslateGoal::_velmTranslateGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  const QetMatrix* none = nullptr;
  VelmWalkEnter(*this, 0, none);
}

_velkMomBase* _velmTranslateGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateGoal(t, b, l);
}

uint32_t _velmTranslateGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmTranslateGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  _vGoal = VelmBlockVector(_pGoal, 0);
  _remaining = VelmGoalDurationOf(_pGoal);
}

void _velmTranslateGoal::walkLeave() {
  _bPrevRelative = mode() == 0 ? 1 : 0;
  _vStart = _vGoal;
}

void _velmTranslateGoal::walkJumpFrom() {
  _bPrevRelative = mode() == 0 ? 1 : 0;
  _vStart = _vOutput;
  _vGoal = _vOutput;
}

float _velmTranslateGoal::walkDuration() const { return VelmGoalDurationOf(_pGoal); }
bool _velmTranslateGoal::walkContinues() const { return _pGoal.wordS32(36) != 0; }
int32_t _velmTranslateGoal::walkNext() const { return _pGoal.wordS32(40); }

void _velmTranslateGoal::walkOnGoal(const QetMatrix* m) {
  _vOutput = VelmGoalEnd(*this, m, mode(), _pGoal.wordS32(32), _vGoal);
}

void _velmTranslateGoal::walkBlend(float t, const QetMatrix* m) {
  const float f = VelmGoalCurve(VelmGoalCurveOf(_pGoal), VelmGoalEaseOf(_pGoal), VelmGoalExponentOf(_pGoal), t);
  const KfVector s = VelmGoalStart(m, mode(), _bPrevRelative, _vStart);
  const KfVector e = VelmGoalEnd(*this, m, mode(), _pGoal.wordS32(32), _vGoal);
  _vOutput = VelmBlend(s, e, f);
}

void _velmTranslateGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmTranslateGoal::ExecCallingNow(QetMatrix* m, float step) {
  if (VelmInert(*this)) return;
  const QetMatrix* matrix = m;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal, matrix) == 0) _flags |= kVelmFlagInvalid;
}

void _velmTranslateGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateGoal::Exec(QetMatrix* m, float) {
  if (!VelmActive(*this) || VelmInert(*this)) return;
  VelmGoalApply(m, mode(), _vOutput);
}

void _velmTranslateGoal::ControlCallback(long code, long value) {
  if (VelmBadData(*this)) return;
  const QetMatrix* none = nullptr;
  VelmWalkJump(*this, code, value, none);
}
