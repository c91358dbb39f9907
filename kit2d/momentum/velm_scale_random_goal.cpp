// Module 49: the scale walk through drawn goals.
#include "kit2d/momentum/velm_scale_random_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kModeAt = 4;
constexpr uint32_t kCounterAt = 8;
constexpr uint32_t kUniformAt = 12;

}  // namespace

_velkMomBase* _velmScaleRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleRandomGoal(t, b, l);
}

_velmScaleRandomGoal::_velmScaleRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  VelmWalkEnter(*this, 0);
}

uint32_t _velmScaleRandomGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmScaleRandomGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  const VelmGoalDraw d =
      VelmDrawGoal(VelmRandom(*this, _pMomParam.wordS32(kModeAt)), _pGoal, _pMomParam.word(kUniformAt) != 0);
  _fDrawnDuration = d.duration;
  _remaining = d.duration;
  _vGoal = d.value;
  _fDrawnExponent = d.exponent;
}

bool _velmScaleRandomGoal::walkInstant() const { return _fDrawnDuration == 0.0f; }
float _velmScaleRandomGoal::walkDuration() const { return _fDrawnDuration; }
bool _velmScaleRandomGoal::walkContinues() const { return _pGoal.wordS32(kVelmRandomGoal56.continueAt) != 0; }
int32_t _velmScaleRandomGoal::walkNext() const { return _pGoal.wordS32(kVelmRandomGoal56.nextAt); }

void _velmScaleRandomGoal::walkBlend(float t) {
  _vScale = VelmBlend(_vStart, _vGoal,
                      VelmGoalCurve(VelmRandomGoalCurveOf(_pGoal), VelmRandomGoalEaseOf(_pGoal), _fDrawnExponent, t));
}

void _velmScaleRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmScaleRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  if (VelmRedraws(_pMomParam.wordS32(kModeAt), (_flags & kVelmFlagBit0) != 0, step)) {
    _vStart = _vGoal;
    VelmGoalDraw d = {_fDrawnDuration, _vGoal, _fDrawnExponent};
    VelmRedrawGoal(VelmRandom(*this, 3), _pGoal, &d, _pMomParam.word(kUniformAt) != 0);
    _vGoal = d.value;
    _fDrawnExponent = d.exponent;
    if (_remaining == 0.0f) _vScale = _vGoal;
  }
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
