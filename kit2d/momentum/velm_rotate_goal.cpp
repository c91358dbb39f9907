// Module 28: the angle walk, restarted at every window start.
#include "kit2d/momentum/velm_rotate_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kCounterAt = 4;

}  // namespace

_velkMomBase* _velmRotateGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateGoal(t, b, l);
}

_velmRotateGoal::_velmRotateGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) VelmMarkBadData(*this);
}

uint32_t _velmRotateGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmRotateGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  _vGoal = VelmBlockVector(_pGoal, 0);
  _remaining = VelmGoalDurationOf(_pGoal);
}

bool _velmRotateGoal::walkInstant() const { return VelmGoalDurationOf(_pGoal) == 0.0f; }
float _velmRotateGoal::walkDuration() const { return VelmGoalDurationOf(_pGoal); }
bool _velmRotateGoal::walkContinues() const { return _pGoal.wordS32(kVelmGoal36.continueAt) != 0; }
int32_t _velmRotateGoal::walkNext() const { return _pGoal.wordS32(kVelmGoal36.nextAt); }

void _velmRotateGoal::walkOnGoal() {
  _vCurrent = _vGoal;
  _rotation = VelmRotationOf(_vCurrent);
}

void _velmRotateGoal::walkBlend(float t) {
  _vCurrent = VelmLerp(_vStart, _vGoal,
                       VelmGoalCurve(VelmGoalCurveOf(_pGoal), VelmGoalEaseOf(_pGoal), VelmGoalExponentOf(_pGoal), t));
  _rotation = VelmRotationOf(_vCurrent);
}

void _velmRotateGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _rotation = QetRotation{0, 0, 0};
  _rotationSpare = 0;
  _vStart = _vGoal = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
  VelmWalkEnter(*this, 0);
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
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
