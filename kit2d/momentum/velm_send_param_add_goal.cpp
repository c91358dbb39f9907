// Module 709: the sum of a rate that a goal walk drives.
#include "kit2d/momentum/velm_send_param_add_goal.h"

#include <new>

// Sums a rate that moves through a list of goals and sends the total. The constructor opens the
// walk and enters goal 0; ExecCalling1st only sets _consume from the counter, so it resets neither
// the walk's goal nor the sum in _fValue.
_velkMomBase* _velmSendParamAddGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamAddGoal(t, b, l);
}

namespace {

constexpr uint32_t kGoalsAt = 4;
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velmSendParamAddGoal::_velmSendParamAddGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {
  if (VelmBadData(*this)) return;
  _walk.openFixed(_pMomParam, kGoalsAt, 1.0f);
  // An empty list has no goal 0 to enter, so the module is marked as bad data first.
  if (_walk.walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  _walk.enter(0);
}

void _velmSendParamAddGoal::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _walk._consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmSendParamAddGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // When the walk ends, the return comes before the addition, and _fValue keeps its last sum.
  if (_walk.step(step, VelmWalkKind::kAddGoal) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  // A rate of 2 over a step of 0.5 adds 1.
  _fValue += step * _walk._output;
}

void _velmSendParamAddGoal::Exec(QetMatrix*, float) { send(_fValue); }

void _velmSendParamAddGoal::ControlCallback(long code, long value) {
  if (!VelmBadData(*this)) _walk.jump(code, value);
}
