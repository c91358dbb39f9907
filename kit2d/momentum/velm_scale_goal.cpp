// Module 48: the scale walk, restarted at every window start.
#include "kit2d/momentum/velm_scale_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kCounterAt = 4;

}  // namespace

_velkMomBase* _velmScaleGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleGoal(t, b, l);
}

_velmScaleGoal::_velmScaleGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) VelmMarkBadData(*this);
}

uint32_t _velmScaleGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmScaleGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  _vGoal = VelmBlockVector(_pGoal, 0);
  _remaining = VelmGoalDurationOf(_pGoal);
}

bool _velmScaleGoal::walkInstant() const { return VelmGoalDurationOf(_pGoal) == 0.0f; }
float _velmScaleGoal::walkDuration() const { return VelmGoalDurationOf(_pGoal); }
bool _velmScaleGoal::walkContinues() const { return _pGoal.wordS32(kVelmGoal36.continueAt) != 0; }
int32_t _velmScaleGoal::walkNext() const { return _pGoal.wordS32(kVelmGoal36.nextAt); }

void _velmScaleGoal::walkBlend(float t) {
  _vScale = VelmBlend(_vStart, _vGoal,
                      VelmGoalCurve(VelmGoalCurveOf(_pGoal), VelmGoalEaseOf(_pGoal), VelmGoalExponentOf(_pGoal), t));
}

void _velmScaleGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vStart = KfVector{1.0f, 1.0f, 1.0f, 0.0f};
  VelmWalkEnter(*this, 0);
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmScaleGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
}

void _velmScaleGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmScaleExec(*this, m, _vScale);
}

void _velmScaleGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
