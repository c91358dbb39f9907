// The colour goal modules.
#include "game/kit2d_modules/velm_material_color_goal2.h"

#include <cmath>

#include "kit2d/velk_leaf.h"

// Drives a leaf's colour with four independent walks whose state lives in walks, while the walker
// that moves them is built from the block at each call. A window start runs startWalks, each frame
// steps the walks and gathers them with putValues, and Exec combines the colour into the leaf. For
// colour target 0, Exec also stores the leaf's colour in color3, from which keptColour feeds the
// next start. bDisabled is settled in the constructor and checked by every callback.
_velmMaterialColorGoalBase::_velmMaterialColorGoalBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                       _velkLeafStatus* leaf, uint32_t layoutBytes, bool random)
    : _velmMotionModule(trunk, branch, leaf, layoutBytes, Filing::kUnfiled),
      _random(random),
      _counterAt(random ? 12 : 8) {
  const cVostBlock b = block();
  bDisabled = isInert() || b.list(0).count() == 0 || b.list(4).count() == 0;
}

sVelmGoalWalker _velmMaterialColorGoalBase::walker(uint32_t c) const {
  const cVostBlock b = block();
  sVelmGoalFields fields;
  // Red, green and blue read different fields of the same records in the list at 0; alpha has its
  // own list at 4.
  if (c < 3) {
    fields = _random ? velmRandomColourGoalFields(c) : velmColourGoalFields(c);
  } else {
    fields = _random ? kVelmRandomValueGoal : kVelmValueGoal;
  }
  sVelmGoalWalker w{this, b, c < 3 ? 0u : 4u, fields};
  w.randomKind = _random ? b.s32(8) : 0;
  w.seedOffset = _random ? c : 0;
  w.epsilonZero = true;
  return w;
}

void _velmMaterialColorGoalBase::putValues() {
  color = XolColorReal{walks[0].current, walks[1].current, walks[2].current, walks[3].current};
}

XolColorReal _velmMaterialColorGoalBase::keptColour() const {
  if (_pLeafStatus == nullptr) return XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  return _pLeafStatus->color3;
}

void _velmMaterialColorGoalBase::startWalks() {
  const XolColorReal kept = keptColour();
  const float from[kChannels] = {kept.r, kept.g, kept.b, kept.a};
  for (uint32_t c = 0; c < kChannels; ++c) {
    walks[c].reset(from[c]);
    walker(c).load(walks[c], true);
  }
  color = kept;
  // Has to follow the resets, which clear the held-over amount. All four walks read the same
  // counter.
  for (sVelmGoalWalk& w : walks) w.heldOver = velmMaterialCounter(this, block().s32(_counterAt));
  setStarted();
}

// ---- 2072 ----

_velmMaterialColorGoal2::_velmMaterialColorGoal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                 _velkLeafStatus* leaf)
    : _velmMaterialColorGoalBase(trunk, branch, leaf, kLayoutBytes, false) {}

bool _velmMaterialColorGoal2::_SetParam(long channel) {
  // The range is checked on the signed value, before the cast and the array index could turn a
  // negative channel into a wild one.
  if (channel < 0 || channel >= static_cast<long>(kChannels)) return false;
  return walker(static_cast<uint32_t>(channel)).load(walks[channel], false);
}

void _velmMaterialColorGoal2::ExecCalling1st(QetMatrix*, float) {
  if (!bDisabled) startWalks();
}

void _velmMaterialColorGoal2::ExecCallingNow(QetMatrix*, float step) {
  if (bDisabled) return;
  for (uint32_t c = 0; c < kChannels; ++c) walker(c).walk(walks[c], step);
  putValues();
}

void _velmMaterialColorGoal2::Exec(QetMatrix*, float) {
  if (!isApplying() || bDisabled) return;
  const cVostBlock b = block();
  const XolColorReal white{1.0f, 1.0f, 1.0f, 1.0f};
  const int32_t target = b.s32(12);
  velmApplyMaterialColour(this, target, b.s32(16), color, &white);
  // Has to come after the combine, so that the kept colour includes this module's result.
  if (target == 0 && _pLeafStatus != nullptr) _pLeafStatus->color3 = _pLeafStatus->color;
}

void _velmMaterialColorGoal2::ControlCallback(long mode, long argument) {
  if (bDisabled) return;
  for (uint32_t c = 0; c < kChannels; ++c) {
    // Bit c selects channel c: an argument whose low bits are 5 selects red and blue.
    walker(c).control(walks[c], mode, argument, (argument & (1L << c)) != 0);
  }
}

// ---- 2073 ----

_velmMaterialColorRandomGoal2::_velmMaterialColorRandomGoal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                             _velkLeafStatus* leaf)
    : _velmMaterialColorGoalBase(trunk, branch, leaf, kLayoutBytes, true) {}

float _velmMaterialColorRandomGoal2::_GetValueRandom(float minimum, float maximum, unsigned long seed) const {
  return velmMaterialDraw(this, block().s32(8), minimum, maximum, static_cast<uint32_t>(seed));
}

bool _velmMaterialColorRandomGoal2::_SetParam(long channel, unsigned long drawDuration) {
  if (channel < 0 || channel >= static_cast<long>(kChannels)) return false;
  return walker(static_cast<uint32_t>(channel)).load(walks[channel], drawDuration != 0);
}

void _velmMaterialColorRandomGoal2::ExecCalling1st(QetMatrix*, float) {
  if (!bDisabled) startWalks();
}

void _velmMaterialColorRandomGoal2::ExecCallingNow(QetMatrix*, float step) {
  if (bDisabled) return;
  // Random kind 3 draws new goal values on every frame that moves time. The very first run is left
  // out because startWalks has just drawn them; nothing here clears bHasRun, so the first frame of
  // a later window does redraw.
  const bool redraw = block().s32(8) == 3 && std::fabs(step) >= kVelmEpsilon && bHasRun;
  for (uint32_t c = 0; c < kChannels; ++c) {
    if (!walks[c].goal) continue;
    // The 0 keeps the duration already drawn, so only the goal changes under a walk in progress.
    if (redraw) _SetParam(static_cast<long>(c), 0);
    walker(c).walk(walks[c], step);
  }
  putValues();
  bHasRun = true;
}

void _velmMaterialColorRandomGoal2::Exec(QetMatrix*, float) {
  if (!isApplying() || bDisabled) return;
  const cVostBlock b = block();
  const int32_t target = b.s32(16);
  velmApplyMaterialColour(this, target, b.s32(20), color);
  if (target == 0 && _pLeafStatus != nullptr) _pLeafStatus->color3 = _pLeafStatus->color;
}
