// Module 204: a goal walk per channel.
#include "kit2d/momentum/velm_material_color_goal.h"

#include <new>

// Runs four independent goal walks, one per colour channel, and copies their outputs into the
// shared colour. The constructor opens the lists, the window start puts the walks back on goal 0,
// each frame steps them, and Exec blends the result into the leaf. A control call can move chosen
// channels between frames and writes their outputs at once.
_velkMomBase* _velmMaterialColorGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorGoal(t, b, l);
}

namespace {

constexpr uint32_t kCounterAt = 16;
constexpr uint32_t kTargetAt = 20;

}  // namespace

_velmMaterialColorGoal::_velmMaterialColorGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {
  if (VelmBadData(*this)) return;
  for (uint32_t c = 0; c < 4; ++c) {
    _walks[c].openFixed(_pMomParam, 4 * c, 1.0f);
    // One empty list marks the whole module bad, so the other three channels do not run either.
    if (_walks[c].walkCount() == 0) VelmMarkBadData(*this);
  }
}

void _velmMaterialColorGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, kCounterAt);
  for (VelmFloatWalk& w : _walks) {
    // 1 leaves a multiplied target unchanged, so each channel sets out from neutral towards its
    // first goal.
    w._start = 1.0f;
    w._output = 1.0f;
    w.enter(0);
    w._consume = c;
  }
  VelmSetActive(*this);
}

void _velmMaterialColorGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // Indexing from r relies on XolColorReal holding r, g, b and a as four consecutive floats, in
  // the same order as the walks.
  float* out = &_colour.r;
  for (uint32_t c = 0; c < 4; ++c) {
    VelmFloatWalk& w = _walks[c];
    if (w._pGoal && w.step(step, VelmWalkKind::kGoal) == 0) {
      // Clearing the record is what marks the channel as stopped: later frames skip the step and
      // keep copying the goal value set here.
      w._pGoal = _velqMomParam();
      w._output = w._goal;
    }
    out[c] = w._output;
  }
}

void _velmMaterialColorGoal::Exec(QetMatrix*, float) {
  if (!VelmInert(*this)) apply(kTargetAt);
}

void _velmMaterialColorGoal::ControlCallback(long code, long value) {
  if (VelmBadData(*this) || (code != 0 && code != 1)) return;
  // With code 1, a value of 0x00020005 gives index 2 and low bits 0101, so red and blue jump to
  // goal 2 while green and alpha walk on. The unsigned cast keeps the shift from dragging in a
  // sign bit.
  const auto bits = static_cast<uint32_t>(value);
  const uint32_t index = bits >> 16;
  float* out = &_colour.r;
  for (uint32_t c = 0; c < 4; ++c) {
    if ((bits & (1u << c)) == 0) continue;
    VelmFloatWalk& w = _walks[c];
    if (code == 1) {
      // An index past the end of one channel's list skips that channel alone, as the lists may
      // differ in length.
      if (index >= w.walkCount()) continue;
      w.walkJumpFrom();
      w.enter(index);
    } else if (w._pGoal) {
      w.jump(0, 0);
    }
    out[c] = w._output;
  }
}
