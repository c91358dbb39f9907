// Module 29: the angle walk through drawn goals.
#include "kit2d/momentum/velm_rotate_random_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kModeAt = 4;
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velkMomBase* _velmRotateRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateRandomGoal(t, b, l);
}

_velmRotateRandomGoal::_velmRotateRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  VelmWalkEnter(*this, 0);
}

uint32_t _velmRotateRandomGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmRotateRandomGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  const VelmGoalDraw d = VelmDrawGoal(VelmRandom(*this, _pMomParam.wordS32(kModeAt)), _pGoal);
  _fDrawnDuration = d.duration;
  _remaining = d.duration;
  _vGoal = d.value;
  _fDrawnExponent = d.exponent;
}

bool _velmRotateRandomGoal::walkInstant() const { return VelmRandomGoalDurationMax(_pGoal) == 0.0f; }
float _velmRotateRandomGoal::walkDuration() const { return _fDrawnDuration; }
bool _velmRotateRandomGoal::walkContinues() const { return _pGoal.wordS32(kVelmRandomGoal56.continueAt) != 0; }
int32_t _velmRotateRandomGoal::walkNext() const { return _pGoal.wordS32(kVelmRandomGoal56.nextAt); }

void _velmRotateRandomGoal::walkOnGoal() {
  _vCurrent = _vGoal;
  _rotation = VelmRotationOf(_vCurrent);
}

void _velmRotateRandomGoal::walkBlend(float t) {
  const float f = VelmGoalCurve(VelmRandomGoalCurveOf(_pGoal), VelmRandomGoalEaseOf(_pGoal), _fDrawnExponent, t);
  _vCurrent = VelmLerp(_vStart, _vGoal, f);
  _rotation = VelmRotationOf(_vCurrent);
}

void _velmRotateRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmRotateRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmRedraws(_pMomParam.wordS32(kModeAt), (_flags & kVelmFlagBit0) != 0, step)) {
    _vStart = _vGoal;
    VelmGoalDraw d = {_fDrawnDuration, _vGoal, _fDrawnExponent};
    VelmRedrawGoal(VelmRandom(*this, 3), _pGoal, &d);
    _vGoal = d.value;
    _fDrawnExponent = d.exponent;
    if (walkInstant()) walkOnGoal();
  }
  _flags |= kVelmFlagBit0;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
}

void _velmRotateRandomGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateRandomGoal::Exec(QetMatrix* m, float) {
  if (!VelmInert(*this)) VelmRotateExec(*this, m, _rotation);
}

void _velmRotateRandomGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
