// What the material modules share (brightness, alpha and colour goals, colour by direction):
//
//   - the colour application: a module colour combined into the leaf colour (target 0) or its
//     second colour (any other target) by the kit's blend modes, the leaf colour marked as
//     changed so that the leaf draws with it this frame;
//   - the random draw: minimum + r x (maximum - minimum), r from the kit's table by seed for
//     random kinds 0 and 1 (seed base: the leaf's emission index plus its own time, or the
//     branch counter plus the index, truncated), from the engine's generator for kinds 2 and
//     3, and 0 for any other kind;
//   - the goal walk: a value walked through a counted list of goal records, each reached over
//     its duration with its easing, one frame behind the step (the step of a call is spent by
//     the next), with jumps by control code. The walk reads its records in place through a
//     field layout, so brightness, alpha and each channel of a colour goal share one walker;
//     random goals draw their value, duration and power when they are loaded.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

// Combines colour into the target of the module's leaf by the blend mode (0 multiply, 1 add,
// 2 subtract, other nothing); base null combines the target with itself, else target := base op
// colour. Target 0 also marks the leaf colour as changed. Returns the target (null without a
// leaf).
XolColorReal* velmApplyMaterialColour(const _velkMomBase* module, int32_t target, int32_t blendMode,
                                      const XolColorReal& colour, const XolColorReal* base = nullptr);
// The colour a target names: the leaf colour (0) or the second colour; null without a leaf.
XolColorReal* velmMaterialTarget(_velkLeafStatus* leaf, int32_t target);

// The random draw of a module: minimum + r x (maximum - minimum) by random kind; seed offset
// added to the seed base for kinds 0 and 1; 0 for any other kind.
float velmMaterialDraw(const _velkMomBase* module, int32_t randomKind, float minimum, float maximum,
                       uint32_t seedOffset);
// The seed base of random kinds 0 (emission index + own time) and 1 (branch counter + index);
// 0 for the others.
uint32_t velmMaterialSeedBase(const _velkMomBase* module, int32_t randomKind);

// The counter of a counter kind read from a block (any kind outside 0 to 3 reads kind 0).
float velmMaterialCounter(const _velkMomBase* module, int32_t counterKind);

// The easing of a goal: t of D frames passed, d the distance to go; easing 0 linear, 1
// quarter sine (through the kit's angle units), 2 power p (direction non-zero eases in), any
// other the whole distance.
float velmGoalEase(float t, float duration, float distance, int32_t easing, float power, bool easeIn);

// Where a goal record keeps its fields. A random record keeps ranges: minimum at the offset,
// maximum 4 bytes after it.
struct sVelmGoalFields {
  uint32_t bytes;      // the record's size
  uint32_t value;      // the goal value (or its minimum)
  uint32_t easing;
  uint32_t duration;   // (or its minimum)
  uint32_t power;      // (or its minimum)
  uint32_t direction;
  uint32_t proceed;    // the continue flag
  int32_t jump;        // the jump index, or -1 for records without one
  bool random;         // ranges drawn at each load
};

// The value goal, random value goal, colour goal (value of channel c at 4 c) and random colour
// goal records (range of channel c at 8 c).
inline constexpr sVelmGoalFields kVelmValueGoal{28, 0, 4, 8, 12, 16, 20, 24, false};
inline constexpr sVelmGoalFields kVelmRandomValueGoal{36, 0, 8, 12, 20, 28, 32, -1, true};
sVelmGoalFields velmColourGoalFields(uint32_t channel);
sVelmGoalFields velmRandomColourGoalFields(uint32_t channel);

// One walked value.
struct sVelmGoalWalk {
  cVostBlock goal;  // the current goal record; null: none
  float current = 0.0f;
  float start = 0.0f;
  float target = 0.0f;
  int32_t index = 0;
  float drawnDuration = 0.0f;
  float remaining = 0.0f;
  float heldOver = 0.0f;
  float drawnPower = 0.0f;

  // Back to no goal at index 0 from the value v (start, target and current), nothing held over.
  void reset(float v);
};

// A walker over one goal list: the module (for the random draws and counters), the list's
// reference in the block, the record layout, the random kind, the seed offset the loads add
// (the channel of a random colour goal) and how a zero duration is recognised (exactly, or
// below the float epsilon).
struct sVelmGoalWalker {
  const _velkMomBase* module;
  cVostBlock block;
  uint32_t listAt;
  sVelmGoalFields fields;
  int32_t randomKind = 0;
  uint32_t seedOffset = 0;
  bool epsilonZero = false;

  uint32_t count() const { return block.list(listAt).count(); }
  cVostBlock record(uint32_t i) const { return block.item(listAt, i, fields.bytes); }
  bool isZero(float d) const;
  // Loads goal w.index: start := target, the record, the remaining time (drawn with
  // drawDuration for a random record), the target (and power) drawn; current := target when
  // the duration is zero. Whether the goal moves (a non-zero duration); a record that does not
  // resolve leaves no current goal and does not move.
  bool load(sVelmGoalWalk& w, bool drawDuration) const;
  // One call's walk by the step (nothing without a current goal).
  void walk(sVelmGoalWalk& w, float step) const;
  // A jump to goal i: start and target := current, then the load; the held-over time stays.
  void jump(sVelmGoalWalk& w, int32_t i) const;
  // The control code of the goal modules: mode 1 jumps to goal (argument >> 16) when it lies
  // in the list, mode 0 to the current goal's jump index when it lies in the list; only when
  // selected. Other modes nothing.
  void control(sVelmGoalWalk& w, long mode, long argument, bool selected) const;

private:
  float duration(const sVelmGoalWalk& w) const;
  float power(const sVelmGoalWalk& w) const;
};
