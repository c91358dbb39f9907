// The brightness and alpha goal modules.
#include "game/kit2d_modules/velm_material_goal.h"

#include "game/vostmodules/seam/GlobalSpace.h"

// Walks one value through a goal list and combines it into the leaf's colour as a grey or as an
// alpha. The base holds the walk, builds the walker from the block, and applies the colour in
// Exec; the two derived classes differ in when the walk is set up. The authored walk is set up
// again at each window start and is filed in the global space, while the drawn walk is set up in
// its constructor and keeps going. An inert module or an empty list sets bDisabled, and the
// callbacks then do nothing.
_velmMaterialGoalBase::_velmMaterialGoalBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                             _velkLeafStatus* leaf, uint32_t layoutBytes, Channel channel,
                                             bool random)
    : _velmMotionModule(trunk, branch, leaf, layoutBytes, Filing::kUnfiled),
      _channel(channel),
      _random(random),
      _counterAt(random ? 8 : 4) {
  bDisabled = isInert() || block().list(0).count() == 0;
}

_velmMaterialGoalBase::~_velmMaterialGoalBase() {
  // Only a module that filed itself is removed; _filed stays false for drawn walks and disabled
  // modules.
  if (_filed) iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
}

sVelmGoalWalker _velmMaterialGoalBase::walker() const {
  const cVostBlock b = block();
  sVelmGoalWalker w{this, b, 0, _random ? kVelmRandomValueGoal : kVelmValueGoal};
  w.randomKind = _random ? b.s32(4) : 0;
  return w;
}

float _velmMaterialGoalBase::counter() const { return velmMaterialCounter(this, block().s32(_counterAt)); }

void _velmMaterialGoalBase::putValue() {
  if (_channel == Channel::kAlpha) {
    // Red, green and blue are left as the setup put them, at 1, so that only alpha changes.
    color.a = walk.current;
  } else {
    color = XolColorReal{walk.current, walk.current, walk.current, 1.0f};
  }
}

void _velmMaterialGoalBase::Exec(QetMatrix*, float) {
  if (!isApplying() || bDisabled) return;
  const cVostBlock b = block();
  // Target and blend mode follow the counter kind in both layouts: 8 and 12 for authored goals, 12
  // and 16 for drawn ones.
  velmApplyMaterialColour(this, b.s32(_counterAt + 4), b.s32(_counterAt + 8), color);
}

// ---- The authored walk ----

_velmMaterialGoal::_velmMaterialGoal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                     Channel channel)
    : _velmMaterialGoalBase(trunk, branch, leaf, kLayoutBytes, channel, false) {
  if (!bDisabled) {
    iVostGlobalSpace::current().Insert(trunk, this);
    _filed = true;
  }
}

bool _velmMaterialGoal::_SetParam(long index) {
  walk.index = static_cast<int32_t>(index);
  return walker().load(walk, false);
}

void _velmMaterialGoal::ExecCalling1st(QetMatrix*, float) {
  if (bDisabled) return;
  if (_channel == Channel::kAlpha) color = XolColorReal{0.0f, 0.0f, 0.0f, 0.0f};
  walk = sVelmGoalWalk{};
  walk.reset(1.0f);
  walk.current = 0.0f;
  _SetParam(0);
  color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  // Read after the walk has been replaced, which would otherwise wipe the held-over counter.
  walk.heldOver = counter();
  setStarted();
}

void _velmMaterialGoal::ExecCallingNow(QetMatrix*, float step) {
  if (bDisabled) return;
  walker().walk(walk, step);
  putValue();
}

void _velmMaterialGoal::ControlCallback(long mode, long argument) {
  if (bDisabled) return;
  walker().control(walk, mode, argument, (argument & 1) != 0);
}

// ---- The drawn walk ----

_velmMaterialRandomGoal::_velmMaterialRandomGoal(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                 _velkLeafStatus* leaf, Channel channel)
    : _velmMaterialGoalBase(trunk, branch, leaf, kLayoutBytes, channel, true) {
  if (bDisabled) return;
  color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  walk.reset(1.0f);
  walk.current = 0.0f;
  // Can run in the constructor because the base has already set _random, which walker() uses to
  // choose the record layout.
  _SetParam(0, 1);
  color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
}

float _velmMaterialRandomGoal::_GetValueRandom(float minimum, float maximum, unsigned long seed) const {
  return velmMaterialDraw(this, block().s32(4), minimum, maximum, static_cast<uint32_t>(seed));
}

// Unlike the authored _SetParam, the first argument is not a goal index: it only shifts the seed,
// and walk.index still chooses the goal.
bool _velmMaterialRandomGoal::_SetParam(long seedOffset, unsigned long drawDuration) {
  sVelmGoalWalker w = walker();
  w.seedOffset = static_cast<uint32_t>(seedOffset);
  return w.load(walk, drawDuration != 0);
}

void _velmMaterialRandomGoal::ExecCalling1st(QetMatrix*, float) {
  if (bDisabled) return;
  // Only the counter is read afresh here; index and current value carry over from the last window.
  walk.heldOver = counter();
  setStarted();
}

void _velmMaterialRandomGoal::ExecCallingNow(QetMatrix*, float step) {
  if (bDisabled) return;
  if (walk.goal) {
    // Random kind 3 draws the goal value again on each frame with a non-zero step, except on the
    // first run, whose goal the constructor drew. The duration is kept.
    if (block().s32(4) == 3 && step != 0.0f && bHasRun) _SetParam(0, 0);
    walker().walk(walk, step);
  }
  putValue();
  bHasRun = true;
}
