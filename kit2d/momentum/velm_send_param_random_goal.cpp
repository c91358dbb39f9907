// Module 711: the output of a walk through drawn goals.
#include "kit2d/momentum/velm_send_param_random_goal.h"

#include <new>

// Walks through goals whose figures are drawn as they load. The constructor opens the walk and
// enters goal 0, ExecCalling1st finds the receiver and the time to consume, and each frame then
// redraws if the mode asks, steps the walk and sends its output.
_velkMomBase* _velmSendParamRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamRandomGoal(t, b, l);
}

namespace {

constexpr uint32_t kGoalsAt = 4;
constexpr uint32_t kModeAt = 8;
constexpr uint32_t kCounterAt = 12;

}  // namespace

_velmSendParamRandomGoal::_velmSendParamRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {
  if (VelmBadData(*this)) return;
  _walk.openDrawn(_pMomParam, kGoalsAt, this, _pMomParam.wordS32(kModeAt), 0, 0.0f);
  if (_walk.walkCount() == 0) {
    VelmMarkBadData(*this);
    return;
  }
  _walk.enter(0);
}

void _velmSendParamRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _walk._consume = VelmBlockCounter(*this, kCounterAt);
  VelmSetActive(*this);
}

void _velmSendParamRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The redraw comes before the step so that this frame's output already follows the new figures.
  // Bit 0 is set just after it, which keeps the first pass on the goal as loaded.
  if (VelmRedraws(_walk._mode, (_flags & kVelmFlagBit0) != 0, step)) _walk.redraw();
  _flags |= kVelmFlagBit0;
  if (_walk.step(step, VelmWalkKind::kGoal) == 0) _flags |= kVelmFlagInvalid;
  _fValue = _walk._output;
}

void _velmSendParamRandomGoal::Exec(QetMatrix*, float) { send(_fValue); }

void _velmSendParamRandomGoal::ControlCallback(long code, long value) {
  // Copies the output at once, so _fValue matches the goal jumped to without waiting for the next
  // step.
  if (!VelmBadData(*this) && _walk.jump(code, value) != 0) _fValue = _walk._output;
}
