// Module 11: the position walk through drawn goals.
#include "kit2d/momentum/velm_translate_random_goal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

constexpr uint32_t kModeAt = 4;
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velmTranslateRandomGoal::_velmTranslateRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  if (walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  const QetMatrix* none = nullptr;
  VelmWalkEnter(*this, 0, none);
}

_velkMomBase* _velmTranslateRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateRandomGoal(t, b, l);
}

uint32_t _velmTranslateRandomGoal::walkCount() const { return VelkRecordList(_pMomParam, 0).count(); }

void _velmTranslateRandomGoal::walkLoad(uint32_t index) {
  _pGoal = VelkRecordList(_pMomParam, 0).record(index, kGoalBytes);
  const VelmGoalDraw d = VelmDrawGoal(VelmRandom(*this, _pMomParam.wordS32(kModeAt)), _pGoal);
  _fDrawnDuration = d.duration;
  _remaining = d.duration;
  _vGoal = d.value;
  _fDrawnExponent = d.exponent;
}

void _velmTranslateRandomGoal::walkLeave() {
  _bPrevRelative = mode() == 0 ? 1 : 0;
  _vStart = _vGoal;
}

void _velmTranslateRandomGoal::walkJumpFrom() {
  _bPrevRelative = mode() == 0 ? 1 : 0;
  _vStart = _vOutput;
  _vGoal = _vOutput;
}

bool _velmTranslateRandomGoal::walkInstant() const { return VelmRandomGoalDurationMax(_pGoal) == 0.0f; }

void _velmTranslateRandomGoal::walkOnGoal(const QetMatrix* m) {
  _vOutput = VelmGoalEnd(*this, m, mode(), _pGoal.wordS32(52), _vGoal);
}

void _velmTranslateRandomGoal::walkBlend(float t, const QetMatrix* m) {
  const float f = VelmGoalCurve(VelmRandomGoalCurveOf(_pGoal), VelmRandomGoalEaseOf(_pGoal), _fDrawnExponent, t);
  const KfVector s = VelmGoalStart(m, mode(), _bPrevRelative, _vStart);
  const KfVector e = VelmGoalEnd(*this, m, mode(), _pGoal.wordS32(52), _vGoal);
  _vOutput = VelmBlend(s, e, f);
}

void _velmTranslateRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmTranslateRandomGoal::ExecCallingNow(QetMatrix* m, float step) {
  if (VelmInert(*this)) return;
  const QetMatrix* matrix = m;
  if (VelmRedraws(_pMomParam.wordS32(kModeAt), (_flags & kVelmFlagBit0) != 0, step)) {
    // The current goal moves: the walk starts again from where the goal stood.
    _vStart = _vGoal;
    _bPrevRelative = mode() == 0 ? 1 : 0;
    VelmGoalDraw d = {_fDrawnDuration, _vGoal, _fDrawnExponent};
    VelmRedrawGoal(VelmRandom(*this, 3), _pGoal, &d);
    _vGoal = d.value;
    _fDrawnExponent = d.exponent;
    if (walkInstant()) walkOnGoal(matrix);
  }
  _flags |= kVelmFlagBit0;
  if (VelmWalkStep(*this, step, VelmWalkKind::kGoal, matrix) == 0) _flags |= kVelmFlagInvalid;
}

void _velmTranslateRandomGoal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateRandomGoal::Exec(QetMatrix* m, float) {
  if (!VelmActive(*this) || VelmInert(*this)) return;
  VelmGoalApply(m, mode(), _vOutput);
}

void _velmTranslateRandomGoal::ControlCallback(long code, long value) {
  if (VelmBadData(*this)) return;
  const QetMatrix* none = nullptr;
  VelmWalkJump(*this, code, value, none);
}
