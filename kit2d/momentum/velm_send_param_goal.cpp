// Module 708: the output of a goal walk.
#include "kit2d/momentum/velm_send_param_goal.h"

#include <new>

// Opens a walk over the block's goals at construction, advances it in ExecCallingNow and sends its
// output in Exec. ExecCalling1st renews only the receiver and the time to consume, which is why a
// restart keeps the walk's position.
_velkMomBase* _velmSendParamGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamGoal(t, b, l);
}

namespace {

constexpr uint32_t kGoalsAt = 4;
constexpr uint32_t kCounterAt = 8;

}  // namespace

_velmSendParamGoal::_velmSendParamGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {
  if (VelmBadData(*this)) return;
  _walk.openFixed(_pMomParam, kGoalsAt, 0.0f);
  if (_walk.walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  _walk.enter(0);
}

void _velmSendParamGoal::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _walk._consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmSendParamGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The output is still copied below, but send() checks for an invalid module and hands nothing
  // on.
  if (_walk.step(step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
  _fValue = _walk._output;
}

void _velmSendParamGoal::Exec(QetMatrix*, float) { send(_fValue); }

void _velmSendParamGoal::ControlCallback(long code, long value) {
  // A bad block returned from the constructor before the walk was ready, so no jump is tried on
  // it.
  if (!VelmBadData(*this) && _walk.jump(code, value) != 0) _fValue = _walk._output;
}
