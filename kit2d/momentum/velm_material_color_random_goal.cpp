// Module 205: a walk through drawn goals per channel.
#include "kit2d/momentum/velm_material_color_random_goal.h"

#include <new>

// Walks each channel through randomly drawn goals and blends the combined colour into the leaf.
// Unlike the window start of the fixed goal walk, the one here leaves the walks' position alone,
// because the constructor has already entered goal 0. Each frame then redraws if the mode asks for
// it, steps the running walks and copies their outputs, which Exec applies.
_velkMomBase* _velmMaterialColorRandomGoal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorRandomGoal(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 16;
constexpr uint32_t kCounterAt = 20;
constexpr uint32_t kTargetAt = 24;

}  // namespace

_velmMaterialColorRandomGoal::_velmMaterialColorRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                           _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {
  if (VelmBadData(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  for (uint32_t c = 0; c < 4; ++c) {
    // The channel number c serves both as the list's place in the block (4 x c) and as the seed
    // offset, so blue (c = 2) has its list at 8 and draws from offset 2 on.
    _walks[c].openDrawn(_pMomParam, 4 * c, this, mode, c, 1.0f);
    if (_walks[c].walkCount() == 0) VelmMarkBadData(*this);
  }
  // Checked again after the loop, so that no walk enters goal 0 when one of the lists turned out
  // empty.
  if (VelmBadData(*this)) return;
  float* out = &_colour.r;
  for (uint32_t c = 0; c < 4; ++c) {
    _walks[c]._start = 1.0f;
    _walks[c]._output = 1.0f;
    _walks[c].enter(0);
    out[c] = _walks[c]._output;
  }
}

void _velmMaterialColorRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float c = VelmBlockCounter(*this, kCounterAt);
  // Only the counter value is renewed; start, output and current goal keep what they had.
  for (VelmFloatWalk& w : _walks) w._consume = c;
  VelmSetActive(*this);
}

void _velmMaterialColorRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The flag must be read before the next line sets it, or the first frame would already count as
  // a later one and draw again over the goals just loaded.
  const bool redraw = VelmRedraws(_pMomParam.wordS32(kModeAt), (_flags & kVelmFlagBit0) != 0, step);
  _flags |= kVelmFlagBit0;
  float* out = &_colour.r;
  for (uint32_t c = 0; c < 4; ++c) {
    VelmFloatWalk& w = _walks[c];
    if (w._pGoal) {
      // Redrawing comes before the step, so this frame already moves towards the new goal value.
      if (redraw) w.redraw();
      if (w.step(step, VelmWalkKind::kGoal) == 0) {
        w._pGoal = _velqMomParam();
        w._output = w._goal;
      }
    }
    out[c] = w._output;
  }
}

void _velmMaterialColorRandomGoal::Exec(QetMatrix*, float) {
  if (!VelmInert(*this)) apply(kTargetAt);
}
