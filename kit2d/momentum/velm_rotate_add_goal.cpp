// Module 30: the angular-speed walk and its summed rotation.
#include "kit2d/momentum/velm_rotate_add_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kCounterAt = 4;

}  // namespace

_velkMomBase* _velmRotateAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateAddGoal(t, b, l);
}

_velmRotateAddGoal::_velmRotateAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  VelmWalkEnter(*this, 0);
}

uint32_t _velmRotateAddGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmRotateAddGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  _vGoal = VelmBlockVector(_pGoal, 0);
  _remaining = VelmGoalDurationOf(_pGoal);
}

bool _velmRotateAddGoal::walkInstant() const { return VelmGoalDurationOf(_pGoal) == 0.0f; }
float _velmRotateAddGoal::walkDuration() const { return VelmGoalDurationOf(_pGoal); }
bool _velmRotateAddGoal::walkContinues() const { return _pGoal.wordS32(kVelmGoal36.continueAt) != 0; }
int32_t _velmRotateAddGoal::walkNext() const { return _pGoal.wordS32(kVelmGoal36.nextAt); }
void _velmRotateAddGoal::walkOnGoal() { _vCurrent = _vGoal; }

void _velmRotateAddGoal::walkBlend(float t) {
  _vCurrent = VelmLerp(_vStart, _vGoal,
                       VelmGoalCurve(VelmGoalCurveOf(_pGoal), VelmGoalEaseOf(_pGoal), VelmGoalExponentOf(_pGoal), t));
}

void _velmRotateAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmRotateAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmWalkStep(*this, 1.0f, VelmWalkKind::kAddGoal) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  VelmRotationAdd(&_rotation, VelmRotationOf(VelmScaled(_vCurrent, step)));
}

void _velmRotateAddGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateAddGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmRotateExec(*this, m, _rotation);
}

void _velmRotateAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
