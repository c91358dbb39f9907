// Module 10: the velocity walk and its accumulated offset.
#include "kit2d/momentum/velm_translate_add_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kCounterAt = 4;

}  // namespace

_velmTranslateAddGoal::_velmTranslateAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  VelmWalkEnter(*this, 0);
}

_velkMomBase* _velmTranslateAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateAddGoal(t, b, l);
}

uint32_t _velmTranslateAddGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmTranslateAddGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  _vGoal = VelmBlockVector(_pGoal, 0);
  _remaining = walkDuration();
}

void _velmTranslateAddGoal::walkBlend(float t) {
  _vVelocity = VelmBlend(_vStart, _vGoal,
                         VelmGoalCurve(VelmGoalCurveOf(_pGoal), VelmGoalEaseOf(_pGoal), VelmGoalExponentOf(_pGoal), t));
}

void _velmTranslateAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmTranslateAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmWalkStep(*this, 1.0f, VelmWalkKind::kAddGoal) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  _vOffset.x += step * _vVelocity.x;
  _vOffset.y += step * _vVelocity.y;
  _vOffset.z += step * _vVelocity.z;
}

void _velmTranslateAddGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateAddGoal::Exec(QetMatrix* m, float) {
  if (!VelmActive(*this) || VelmInert(*this)) return;
  QetMatrixTranslate(m, &_vOffset);
}

void _velmTranslateAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) VelmWalkJump(*this, code, value);
}
