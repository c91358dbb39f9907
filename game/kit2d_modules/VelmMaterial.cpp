// The material modules' colour application, random draw and goal walk.
#include "game/kit2d_modules/VelmMaterial.h"

#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"

namespace {

// A walk that spends a held-over time through goals stops after this many loads in one call:
// authored lists reach their end long before; goals of negative or not-a-number durations
// would otherwise turn for ever.
constexpr int32_t kMaxLoadsPerCall = 65536;

}  // namespace

// Any target other than 0 selects color2. The pointer leads into the leaf itself, so writing
// through it changes the leaf.
XolColorReal* velmMaterialTarget(_velkLeafStatus* leaf, int32_t target) {
  if (leaf == nullptr) return nullptr;
  return target == 0 ? &leaf->color : &leaf->color2;
}

XolColorReal* velmApplyMaterialColour(const _velkMomBase* module, int32_t target, int32_t blendMode,
                                      const XolColorReal& colour, const XolColorReal* base) {
  XolColorReal* out = velmMaterialTarget(module->_pLeafStatus, target);
  if (out == nullptr) return nullptr;
  module->SetColor(out, static_cast<_velkMomBase::COLOR_BLEND_MODE>(blendMode), &colour, base);
  // Only the first colour raises the flag; a write to color2 leaves the leaf's flags alone.
  if (target == 0) module->_pLeafStatus->flags |= kVelkLeafColorSet;
  return out;
}

// The counter is truncated, so the seed stays the same while the counter is within one whole
// number: madeIndex 5 with a counter of 12.7 gives 17. Kinds other than 0 and 1 have no seed and
// get 0.
uint32_t velmMaterialSeedBase(const _velkMomBase* module, int32_t randomKind) {
  const uint32_t index = module->_pLeafStatus != nullptr ? module->_pLeafStatus->madeIndex : 0u;
  if (randomKind == 0) return index + static_cast<uint32_t>(QetTruncToInt32(module->GetMyCounter()));
  if (randomKind == 1) return static_cast<uint32_t>(QetTruncToInt32(module->GetBranchCounter())) + index;
  return 0;
}

float velmMaterialDraw(const _velkMomBase* module, int32_t randomKind, float minimum, float maximum,
                       uint32_t seedOffset) {
  float r;
  if (randomKind == 0 || randomKind == 1) {
    r = _velkGetEasyRndFloat(velmMaterialSeedBase(module, randomKind) + seedOffset);
  } else if (randomKind == 2 || randomKind == 3) {
    // These kinds ignore the seed and advance a shared generator, so adding, dropping or
    // reordering draws changes the values that later draws receive.
    r = _sRandom::getRandMT_F32();
  } else {
    return 0.0f;
  }
  return minimum + r * (maximum - minimum);
}

float velmMaterialCounter(const _velkMomBase* module, int32_t counterKind) {
  return module->GetGTCounter(static_cast<_velkMomBase::GT_COUNTER>(counterKind));
}

// Returns the part of distance covered at time t. The duration must not be zero, which walk checks
// before calling. Halfway with power 2, easing in gives 0.25 of the distance and easing out 0.75;
// an unknown easing gives the whole distance at once.
float velmGoalEase(float t, float duration, float distance, int32_t easing, float power, bool easeIn) {
  const float u = t / duration;
  switch (easing) {
    case 0:
      return u * distance;
    case 1: {
      const int32_t a = QetTruncToInt32(u * 90.0f * kQetDegreeToAngle);
      const float theta = static_cast<float>(a) * kQetAngleToRadian;
      return easeIn ? (1.0f - std::cos(theta)) * distance : std::sin(theta) * distance;
    }
    case 2:
      return easeIn ? std::pow(u, power) * distance
                    : (1.0f - std::pow((duration - t) / duration, power)) * distance;
    default:
      return distance;
  }
}

// The numbers are byte offsets into a goal record. Channel values are single floats, so channel 2
// is read at byte 8.
sVelmGoalFields velmColourGoalFields(uint32_t channel) {
  sVelmGoalFields f{36, 4 * channel, 12, 16, 20, 24, 28, 32, false};
  return f;
}

// Here each channel takes 8 bytes, a minimum and a maximum, so channel 2 has them at bytes 16 and
// 20. The -1 marks a layout without a jump field, which control tests for.
sVelmGoalFields velmRandomColourGoalFields(uint32_t channel) {
  sVelmGoalFields f{52, 8 * channel, 24, 28, 36, 44, 48, -1, true};
  return f;
}

void sVelmGoalWalk::reset(float v) {
  goal = cVostBlock();
  current = start = target = v;
  index = 0;
  remaining = 0.0f;
  heldOver = 0.0f;
}

bool sVelmGoalWalker::isZero(float d) const { return epsilonZero ? std::fabs(d) < kVelmEpsilon : d == 0.0f; }

// A random goal's record holds only a range, so the value drawn at load is reused; drawing again
// in each step would alter the curve midway.
float sVelmGoalWalker::duration(const sVelmGoalWalk& w) const {
  return fields.random ? w.drawnDuration : w.goal.f32(fields.duration);
}

float sVelmGoalWalker::power(const sVelmGoalWalk& w) const {
  return fields.random ? w.drawnPower : w.goal.f32(fields.power);
}

// Starts from the previous target, not from the shown value, so consecutive goals join exactly.
// The result is true only when the goal takes time; a missing record or a zero duration gives
// false. Without drawDuration a random goal keeps the duration and remaining time already in w.
bool sVelmGoalWalker::load(sVelmGoalWalk& w, bool drawDuration) const {
  w.start = w.target;
  w.goal = w.index >= 0 ? record(static_cast<uint32_t>(w.index)) : cVostBlock();
  if (!w.goal) return false;
  const cVostBlock& g = w.goal;
  if (fields.random) {
    if (drawDuration) {
      w.drawnDuration = velmMaterialDraw(module, randomKind, g.f32(fields.duration), g.f32(fields.duration + 4),
                                         seedOffset + 0);
      w.remaining = w.drawnDuration;
    }
    // The offsets 0, 1 and 2 give duration, target and power different seeds; with a common seed
    // the seeded kinds would draw the same fraction for all three.
    w.target = velmMaterialDraw(module, randomKind, g.f32(fields.value), g.f32(fields.value + 4), seedOffset + 1);
    w.drawnPower = velmMaterialDraw(module, randomKind, g.f32(fields.power), g.f32(fields.power + 4), seedOffset + 2);
  } else {
    w.remaining = g.f32(fields.duration);
    w.target = g.f32(fields.value);
  }
  if (isZero(w.remaining)) {
    w.current = w.target;
    return false;
  }
  return true;
}

// Each call spends the time held over from the call before and then stores its own step, so time
// acts one call late. After a reset and a load of duration 10, the first walk with step 1 still
// shows the start and the second shows t = 1.
void sVelmGoalWalker::walk(sVelmGoalWalk& w, float step) const {
  if (!w.goal) return;
  const int32_t i0 = w.index;
  bool moved = false;
  for (int32_t loads = 0;; ++loads) {
    if (w.heldOver < w.remaining) {
      w.remaining -= w.heldOver;
      w.heldOver = step;
      const float d = duration(w);
      if (isZero(d)) {
        w.current = w.target;
      } else {
        w.current = w.start + velmGoalEase(d - w.remaining, d, w.target - w.start, w.goal.s32(fields.easing),
                                           power(w), w.goal.s32(fields.direction) != 0);
      }
      return;
    }
    // A goal that does not proceed stays at its target. The times are left as they are, so later
    // calls end here again until a jump loads another goal.
    if (w.goal.s32(fields.proceed) == 0) {
      w.current = w.target;
      return;
    }
    // The excess carries on into the next goal: with 3 held over and 1 remaining, 2 are left to
    // spend there.
    w.heldOver -= w.remaining;
    const uint32_t n = count();
    w.index = static_cast<uint32_t>(w.index) + 1 >= n ? 0 : w.index + 1;
    if (load(w, true)) moved = true;
    // A full turn through goals that all take no time ends the walk, as does a list whose
    // goals never take the held-over time in (see kMaxLoadsPerCall) or a record that does not
    // resolve.
    if (!w.goal || (w.index == i0 && !moved) || loads >= kMaxLoadsPerCall || !std::isfinite(w.heldOver)) {
      // Stopping on the load limit or a non-finite time drops only the held-over time and keeps
      // the goal, so the next call goes on. The other endings clear the goal, after which walk
      // returns at once and the value rests at the last target.
      if (w.goal && (loads >= kMaxLoadsPerCall || !std::isfinite(w.heldOver))) {
        w.heldOver = 0.0f;
        return;
      }
      w.goal = cVostBlock();
      w.current = w.target;
      return;
    }
  }
}

void sVelmGoalWalker::jump(sVelmGoalWalk& w, int32_t i) const {
  w.index = i;
  // load copies target into start, so setting target to the shown value first makes the new goal
  // ease from there without a leap. The index is not checked here; control does that before
  // calling.
  w.start = w.target = w.current;
  load(w, true);
}

void sVelmGoalWalker::control(sVelmGoalWalk& w, long mode, long argument, bool selected) const {
  if (!selected) return;
  const uint32_t n = count();
  // The index sits in the upper half of the low 32 bits: 0x00030000 selects goal 3. Mode 1 uses
  // it, while mode 0 follows the current goal's own jump field; an index outside the list is
  // ignored.
  const uint32_t index = static_cast<uint32_t>(argument) >> 16;
  if (mode == 1) {
    if (index < n) jump(w, static_cast<int32_t>(index));
  } else if (mode == 0) {
    if (!w.goal || fields.jump < 0) return;
    const int32_t j = w.goal.s32(static_cast<uint32_t>(fields.jump));
    if (j >= 0 && static_cast<uint32_t>(j) < n) jump(w, j);
  }
}
