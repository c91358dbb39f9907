// Module 50: the rate walk and its summed scale.
#include "kit2d/momentum/velm_scale_add_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kCounterAt = 4;

}  // namespace

_velkMomBase* _velmScaleAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleAddGoal(t, b, l);
}

_velmScaleAddGoal::_velmScaleAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  VelmWalkEnter(*this, 0);
}

uint32_t _velmScaleAddGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmScaleAddGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  _vGoal = VelmBlockVector(_pGoal, 0);
  _remaining = VelmGoalDurationOf(_pGoal);
}

bool _velmScaleAddGoal::walkInstant() const { return VelmGoalDurationOf(_pGoal) == 0.0f; }
float _velmScaleAddGoal::walkDuration() const { return VelmGoalDurationOf(_pGoal); }
bool _velmScaleAddGoal::walkContinues() const { return _pGoal.wordS32(kVelmGoal36.continueAt) != 0; }
int32_t _velmScaleAddGoal::walkNext() const { return _pGoal.wordS32(kVelmGoal36.nextAt); }

void _velmScaleAddGoal::walkBlend(float t) {
  _vRate = VelmBlend(_vStart, _vGoal,
                     VelmGoalCurve(VelmGoalCurveOf(_pGoal), VelmGoalEaseOf(_pGoal), VelmGoalExponentOf(_pGoal), t));
}

void _velmScaleAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmScaleAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmWalkStep(*this, 1.0f, VelmWalkKind::kAddGoal) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  _vScale.x += step * _vRate.x;
  _vScale.y += step * _vRate.y;
  _vScale.z += step * _vRate.z;
}

void _velmScaleAddGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleAddGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmScaleExec(*this, m, _vScale);
}

void _velmScaleAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
