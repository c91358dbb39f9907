// velm_laws: what the kit's value modules share (translate, rotate and scale here; the colour,
// parameter-sender and game modules reuse it): the bits of the object flag word the modules
// use, reading vectors out of parameter blocks, the integer angle and its sine, the sine law,
// the random modes and their draws, the goal curves and the goal walk with its jumps.
//
// A random module draws its values in one go, in its own listed order: modes 0 and 1 look the
// value up in the fixed table by a seed made of a counter, the leaf's index in its emission
// and a per-value offset, so leaves made together draw differently and a leaf draws again the
// same way; modes 2 and 3 take the engine's one shared generator, whose order of draws is
// therefore part of the result; mode 3 draws again in later frames. Any other mode draws 0.
//
// A goal walk steps through a list of goals, each reached over its duration by its curve,
// and moves on to the next goal (after the last, goal 0) when the goal says so; time left over
// at a goal's end is carried into the next one. Its owner keeps the walk's state in its own
// fields, in the order its layout gives, and tells the walk how to read and apply goals (see
// VelmWalkStep). Everything runs on the thread that drives the trunks.
#pragma once

#include <cmath>
#include <cstdint>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_mom_base.h"

// ---- Bits of the object flag word ----

// The module's value is applied by Exec; set by ExecCalling1st, cleared by the common
// ExecCallingAfter unless the record keeps its effect.
constexpr uint32_t kVelmFlagActive = kVelkFlagStarted;
// The module is inert (unusable data, or its walk has ended). The base's state reset clears it.
constexpr uint32_t kVelmFlagInvalid = kVelkFlagError;
// The module's own mark that its data is unusable (a short block, an empty list): the state
// reset leaves it, so such a module stays inert over restarts.
constexpr uint32_t kVelmFlagBadData = 0x20000000u;
// Bits 0 and 1: the draw-only mark and the first-ExecCallingNow-done mark, by module.
constexpr uint32_t kVelmFlagBit0 = 0x1u;
constexpr uint32_t kVelmFlagBit1 = 0x2u;

// Marks the module inert for good when its block is shorter than `bytes`; true when it is.
bool VelmCheckBlock(_velkMomBase& m, uint32_t bytes);
// Marks the module inert for good (invalid and bad data).
inline void VelmMarkBadData(_velkMomBase& m) { m._flags |= kVelmFlagBadData | kVelmFlagInvalid; }
// Whether the module's data is unusable; raises the invalid bit again after a state reset.
inline bool VelmBadData(_velkMomBase& m) {
  if ((m._flags & kVelmFlagBadData) == 0) return false;
  m._flags |= kVelmFlagInvalid;
  return true;
}
// Whether the module is inert: bad data or invalid.
inline bool VelmInert(_velkMomBase& m) { return VelmBadData(m) || (m._flags & kVelmFlagInvalid) != 0; }
inline bool VelmActive(const _velkMomBase& m) { return (m._flags & kVelmFlagActive) != 0; }
inline void VelmSetActive(_velkMomBase& m) { m._flags |= kVelmFlagActive; }
// The common ExecCallingAfter: the active bit goes unless the record keeps the effect.
inline void VelmCommonAfter(_velkMomBase& m) {
  if (m._isKeepAffection() == 0) m._flags &= ~kVelmFlagActive;
}

// ---- Block values ----

// Three floats at `at`, w 0.
inline KfVector VelmBlockVector(const _velqMomParam& block, uint32_t at) {
  return KfVector{block.wordF32(at), block.wordF32(at + 4), block.wordF32(at + 8), 0.0f};
}
// The counter of the kind stored at `at`. Kind 0, the module's own time since its window
// opened, which most blocks name, is read here without the getter table: the value modules of
// every leaf read it every frame.
inline float VelmBlockCounter(const _velkMomBase& m, uint32_t at) {
  const int32_t kind = m._pMomParam.wordS32(at);
  if (kind == _velkMomBase::GT_COUNTER_MY && m._pMomRecord) {
    const float start = m._pMomRecord.startTime();
    return m._localTime - (start > 0.0f ? start : 0.0f);
  }
  return m.GetGTCounter(static_cast<_velkMomBase::GT_COUNTER>(kind));
}
inline KfVector VelmScaled(const KfVector& v, float s) { return KfVector{v.x * s, v.y * s, v.z * s, 0.0f}; }

// ---- Translate types ----

inline _velkMomBase::TRANS_VEC_TYPE VelmTransType(int32_t type) {
  return static_cast<_velkMomBase::TRANS_VEC_TYPE>(type);
}
// Types 5 and 6 are applied on the draw side, which moves nothing: the module sets its
// draw-only bit and becomes draw-phase (the leaf runs its draw side).
inline void VelmMarkDrawType(_velkMomBase& m, int32_t type, uint32_t drawOnlyBit) {
  if (type != _velkMomBase::TRANS_VEC_DRAW_LOCAL && type != _velkMomBase::TRANS_VEC_DRAW_CAMERA) return;
  m._flags |= drawOnlyBit;
  m._callState |= kVelkMomDraws;
}

// The translate family's Exec: when active and usable and not draw-only (drawOnlyBit), v
// applied to the matrix by the type at typeAt of the block.
inline void VelmTranslateExec(_velkMomBase& m, QetMatrix* matrix, const KfVector& v, uint32_t typeAt,
                              uint32_t drawOnlyBit) {
  if (!VelmActive(m) || VelmBadData(m) || (m._flags & drawOnlyBit) != 0) return;
  m.CalcTranslateVectorMain(matrix, VelmTransType(m._pMomParam.wordS32(typeAt)), &v, 0);
}
// Its Draw: when active and usable, v handed to the draw side with the type at typeAt and the
// word after it.
void VelmTranslateDraw(_velkMomBase& m, QetMatrix* matrix, const KfVector& v, uint32_t typeAt);

// ---- Angles ----

// Degrees into the kit's integer angle (65536 a turn), truncated toward zero; out-of-range
// values and NaN give INT32_MIN (QetTruncToInt32).
inline int32_t VelmDegreeToAngle(float degrees) { return QetTruncToInt32(degrees * kQetDegreeToAngle); }
inline float VelmAngleSin(int32_t angle) { return std::sin(static_cast<float>(angle) * kQetAngleToRadian); }
inline float VelmAngleCos(int32_t angle) { return std::cos(static_cast<float>(angle) * kQetAngleToRadian); }
// The sine of a degree value through the integer angle.
inline float VelmDegreeSin(float degrees) { return VelmAngleSin(VelmDegreeToAngle(degrees)); }

// ---- Rotations ----

// Angle sums wrap in 32 bits, as the cabinet's words do.
inline int32_t VelmAngleAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline void VelmRotationAdd(QetRotation* r, const QetRotation& d) {
  r->x = VelmAngleAdd(r->x, d.x);
  r->y = VelmAngleAdd(r->y, d.y);
  r->z = VelmAngleAdd(r->z, d.z);
}
// Each axis of a degree vector into the integer angle.
inline QetRotation VelmRotationOf(const KfVector& degrees) {
  return QetRotation{VelmDegreeToAngle(degrees.x), VelmDegreeToAngle(degrees.y), VelmDegreeToAngle(degrees.z)};
}
// The rotate family's Exec: when active and usable, M := M Rz Ry Rx.
inline void VelmRotateExec(_velkMomBase& m, QetMatrix* matrix, const QetRotation& r) {
  if (matrix != nullptr && VelmActive(m) && !VelmBadData(m)) QetMatrixRotate(matrix, &r);
}
// The scale family's Exec: when active and usable, M := M diag(x, y, z, 1).
inline void VelmScaleExec(_velkMomBase& m, QetMatrix* matrix, const KfVector& s) {
  if (matrix != nullptr && VelmActive(m) && !VelmBadData(m)) QetMatrixScale(matrix, &s);
}

// ---- The sine law ----

// A sine between two extremes per axis: the speed in degrees per counter unit (360 / period),
// the centre and the half-range (taken positive, so the value first moves toward the larger
// extreme).
struct VelmSinShape {
  float speed;
  KfVector centre;
  KfVector amplitude;
};
VelmSinShape VelmSinShapeOf(float period, const KfVector& first, const KfVector& second);
// The same from a block that holds the period at 0, then per axis the first and the second
// extreme (x 4 and 8, y 12 and 16, z 20 and 24).
VelmSinShape VelmBlockSinShape(const _velqMomParam& block);
// sin(counter x speed + phase) through the integer angle. A speed that is not finite (a period
// of 0, which names no angle) gives 0, leaving the value on its centre.
inline float VelmSinAt(float counter, float speed, float phaseDegrees) {
  if (!std::isfinite(speed)) return 0.0f;
  return VelmDegreeSin(counter * speed + phaseDegrees);
}

// ---- Random modes ----

class VelmRandom {
public:
  // The draws of one go for a module: the seed base of modes 0 and 1 (the module's own
  // counter, or the branch counter, truncated, plus the leaf's index in its emission) is
  // taken now.
  VelmRandom(const _velkMomBase& m, int32_t mode);
  // lo + (hi - lo) x r: r from the table at base + k (modes 0, 1) or from the shared generator
  // (modes 2, 3); 0 in any other mode.
  float draw(uint32_t k, float lo, float hi) const;
  // The same with the bounds at `at` and `at + 4` of a block.
  float draw(uint32_t k, const _velqMomParam& block, uint32_t at) const {
    return draw(k, block.wordF32(at), block.wordF32(at + 4));
  }
  // A vector from the bounds x, y, z at lowAt and highAt: drawn z (k 2), y (1), x (0);
  // uniform (the scale family): one value from the x bounds (0) for all three axes.
  KfVector drawVector(const _velqMomParam& block, uint32_t lowAt, uint32_t highAt, bool uniform = false) const;

private:
  int32_t _mode;
  uint32_t _base;
};

// Mode 3 draws again in a frame after the first ExecCallingNow whose step is not 0.
inline bool VelmRedraws(int32_t mode, bool firstNowDone, float step) {
  return mode == 3 && firstNowDone && step != 0.0f;
}

// The period, the extremes and the phase of a random sine, from the bounds of the layout the
// families share (period 0, x first 8, x second 16, y first 24, y second 32, z first 40, z
// second 48, phase 56, each a pair of bounds), drawn in the order period (k 0), second z, y, x
// (3, 2, 1), first z, y, x (6, 5, 4), phase (7). Uniform (the scale family): period (0), x
// second (1), x first (2), phase (3), the x extremes serving all axes.
struct VelmSinDraw {
  float period;
  KfVector first;
  KfVector second;
  float phase;
};
VelmSinDraw VelmDrawSin(const VelmRandom& r, const _velqMomParam& block, bool uniform = false);

// ---- Goal curves ----

// The weight of the goal at progress t (0 to 1): curve 0 t; 1 sin(90 t degrees), with the ease
// flag 1 - cos; 2 1 - (1 - t)^p, with the ease flag t^p; any other curve 0.
float VelmGoalCurve(int32_t curve, int32_t ease, float exponent, float t);

// ---- Goal walks ----

// The two stop rules: a Goal walk ends when a frame's moves come back to the goal where the
// frame began and every goal loaded on the way had duration 0; an AddGoal walk (its clock
// counts calls) ends as soon as a move comes back there.
enum class VelmWalkKind { kGoal, kAddGoal };

// More moves than this in one call are data gone wrong (durations that consume nothing, a
// time to consume that is not a number or beyond the floats' steps): the walk stops for the
// frame and keeps its time to consume.
constexpr uint32_t kVelmWalkMovesMax = 65536;

// One ExecCallingNow of a walk. W holds the walk's fields
//   int32_t _goalIndex; float _remaining; float _consume;
// and answers
//   uint32_t walkCount() const;          the goals in the list
//   void walkLoad(uint32_t index);       record, goal value and remaining := goal index's
//                                        (drawn) ones; _goalIndex is set already
//   void walkLeave();                    a move: start := the goal being left
//   bool walkInstant() const;            the current goal counts as of duration 0
//   float walkDuration() const;          its duration D
//   bool walkContinues() const;          its continue flag
//   void walkOnGoal(A...);               output := the goal value
//   void walkBlend(float t, A...);       output := the blend at progress t = elapsed / D
// clock is what the time to consume becomes after each interpolation step (the step, or 1).
// Returns 0 when the walk ended in this call (the owner sets its invalid mark), else 1.
template <class W, class... A>
int VelmWalkStep(W& w, float clock, VelmWalkKind kind, A&... a) {
  const uint32_t n = w.walkCount();
  if (n == 0) return 0;
  const int32_t first = w._goalIndex;
  bool allInstant = true;
  float passStart = w._consume;
  for (uint32_t moves = 0; moves < kVelmWalkMovesMax; ++moves) {
    if (w._consume < w._remaining) {
      w._remaining -= w._consume;
      w._consume = clock;
      const float d = w.walkDuration();
      if (w.walkInstant() || d == 0.0f) {
        w.walkOnGoal(a...);
      } else {
        w.walkBlend((d - w._remaining) / d, a...);
      }
      return 1;
    }
    if (!w.walkContinues()) {
      w.walkOnGoal(a...);
      return 1;
    }
    w._consume -= w._remaining;
    const auto next = static_cast<int32_t>((static_cast<uint32_t>(w._goalIndex) + 1u) % n);
    if (kind == VelmWalkKind::kAddGoal && next == first) {
      // Back where the frame began: the index has moved, the goal is not loaded.
      w._goalIndex = next;
      return 0;
    }
    w.walkLeave();
    w._goalIndex = next;
    w.walkLoad(static_cast<uint32_t>(next));
    const bool instant = w.walkInstant();
    if (instant) w.walkOnGoal(a...);
    allInstant = allInstant && instant;
    if (next == first) {
      if (kind == VelmWalkKind::kGoal && allInstant) return 0;
      // A whole pass that consumed nothing would only repeat itself.
      if (!(w._consume < passStart)) return 1;
      passStart = w._consume;
    }
  }
  return 1;
}

// Loads goal `index` as the walk's current goal, the output on its value when it is instant.
template <class W, class... A>
void VelmWalkEnter(W& w, uint32_t index, A&... a) {
  w._goalIndex = static_cast<int32_t>(index);
  w.walkLoad(index);
  if (w.walkInstant()) w.walkOnGoal(a...);
}

// ControlCallback of the goal kinds: code 1 jumps to goal `value`, code 0 to the current
// goal's next-goal index (W answers int32_t walkNext() const); other codes, and indexes
// outside the list, do nothing. A jump makes the current output the start and goal value
// (W: void walkJumpFrom()) and enters the new goal; the time to consume and the invalid bit
// stay. Returns 1 when it jumped.
template <class W, class... A>
int VelmWalkJump(W& w, long code, long value, A&... a) {
  int64_t target;
  if (code == 1) {
    target = static_cast<int64_t>(value);
  } else if (code == 0) {
    target = w.walkNext();
  } else {
    return 0;
  }
  if (target < 0 || target >= static_cast<int64_t>(w.walkCount())) return 0;
  w.walkJumpFrom();
  VelmWalkEnter(w, static_cast<uint32_t>(target), a...);
  return 1;
}

// The goal records the families share. Fixed goals: x, y, z at 0, curve 12, duration 16,
// exponent 20, ease 24, then the continue flag and the next-goal index at the offsets the
// record's layout gives. Random goals: bounds of x, y, z at 0, 8, 16, curve 24, duration bounds
// 28, exponent bounds 36, ease 44, then continue and next.
struct VelmGoalLayout {
  uint32_t bytes;
  uint32_t continueAt;
  uint32_t nextAt;
};
inline constexpr VelmGoalLayout kVelmGoal36 = {36, 28, 32};
inline constexpr VelmGoalLayout kVelmGoal44 = {44, 36, 40};
inline constexpr VelmGoalLayout kVelmRandomGoal56 = {56, 48, 52};
inline constexpr VelmGoalLayout kVelmRandomGoal64 = {64, 56, 60};

// What a walk reads of its current goal record.
inline int32_t VelmGoalCurveOf(const _velqMomParam& g) { return g.wordS32(12); }
inline float VelmGoalDurationOf(const _velqMomParam& g) { return g.wordF32(16); }
inline float VelmGoalExponentOf(const _velqMomParam& g) { return g.wordF32(20); }
inline int32_t VelmGoalEaseOf(const _velqMomParam& g) { return g.wordS32(24); }
inline int32_t VelmRandomGoalCurveOf(const _velqMomParam& g) { return g.wordS32(24); }
inline float VelmRandomGoalDurationMax(const _velqMomParam& g) { return g.wordF32(32); }
inline int32_t VelmRandomGoalEaseOf(const _velqMomParam& g) { return g.wordS32(44); }

// A random goal's draws, in the order duration (k 0), z (3), y (2), x (1), exponent (4);
// uniform (the scale family): duration, one value from the x range (1) for all axes,
// exponent. The redraw of mode 3 skips the duration.
struct VelmGoalDraw {
  float duration;
  KfVector value;
  float exponent;
};
VelmGoalDraw VelmDrawGoal(const VelmRandom& r, const _velqMomParam& goal, bool uniform = false);
void VelmRedrawGoal(const VelmRandom& r, const _velqMomParam& goal, VelmGoalDraw* out, bool uniform = false);

// A goal kind's block check at construction: a block shorter than blockBytes or a goal list
// (at word 0) without entries makes it inert for good; true when it is usable.
bool VelmCheckGoalBlock(_velkMomBase& m, uint32_t blockBytes);

// The window's first frame of a goal kind: the time to consume := the counter of the kind at
// counterAt (a window that opens late catches up), and the active bit.
template <class W>
void VelmWalkOpen(W& w, uint32_t counterAt) {
  w._consume = VelmBlockCounter(w, counterAt);
  VelmSetActive(w);
}

// How a goal module reads the goal list at word 0 of its block, for VelmWalkStep: D (the module)
// holds _pGoal (the current record), _vGoal (the goal value) and _remaining. L is the record's
// layout.
template <class D, VelmGoalLayout L>
class VelmFixedGoals {
public:
  uint32_t walkCount() const { return VelkRecordList(self()._pMomParam, 0).count(); }
  void walkLoad(uint32_t index) {
    D& d = self();
    d._pGoal = VelkRecordList(d._pMomParam, 0).record(index, L.bytes);
    d._vGoal = VelmBlockVector(d._pGoal, 0);
    d._remaining = VelmGoalDurationOf(d._pGoal);
  }
  bool walkInstant() const { return walkDuration() == 0.0f; }
  float walkDuration() const { return VelmGoalDurationOf(self()._pGoal); }
  bool walkContinues() const { return self()._pGoal.wordS32(L.continueAt) != 0; }
  int32_t walkNext() const { return self()._pGoal.wordS32(L.nextAt); }
  // The weight of the goal at progress t by the current goal's curve.
  float walkWeight(float t) const {
    const _velqMomParam& g = self()._pGoal;
    return VelmGoalCurve(VelmGoalCurveOf(g), VelmGoalEaseOf(g), VelmGoalExponentOf(g), t);
  }

private:
  D& self() { return static_cast<D&>(*this); }
  const D& self() const { return static_cast<const D&>(*this); }
};

// The same for a list of drawn goals (random mode at word 1 of the block): D also holds
// _fDrawnDuration and _fDrawnExponent, and may answer walkUniform() (one value from the x
// range for all axes; none by default). A goal counts as instant when its duration range ends
// at 0 (a module may answer otherwise).
template <class D, VelmGoalLayout L>
class VelmRandomGoals {
public:
  uint32_t walkCount() const { return VelkRecordList(self()._pMomParam, 0).count(); }
  void walkLoad(uint32_t index) {
    D& d = self();
    d._pGoal = VelkRecordList(d._pMomParam, 0).record(index, L.bytes);
    const VelmGoalDraw draw = VelmDrawGoal(VelmRandom(d, d._pMomParam.wordS32(4)), d._pGoal, d.walkUniform());
    d._fDrawnDuration = draw.duration;
    d._remaining = draw.duration;
    d._vGoal = draw.value;
    d._fDrawnExponent = draw.exponent;
  }
  bool walkInstant() const { return VelmRandomGoalDurationMax(self()._pGoal) == 0.0f; }
  float walkDuration() const { return self()._fDrawnDuration; }
  bool walkContinues() const { return self()._pGoal.wordS32(L.continueAt) != 0; }
  int32_t walkNext() const { return self()._pGoal.wordS32(L.nextAt); }
  bool walkUniform() const { return false; }
  float walkWeight(float t) const {
    const _velqMomParam& g = self()._pGoal;
    return VelmGoalCurve(VelmRandomGoalCurveOf(g), VelmRandomGoalEaseOf(g), self()._fDrawnExponent, t);
  }
  // Mode 3's redraw before a frame's walk, from the second ExecCallingNow on in frames with a
  // step: the walk starts again from the goal value, which is drawn again with the exponent
  // (the duration and the remaining time stay). True when it drew.
  bool walkRedraw(float step) {
    D& d = self();
    if (!VelmRedraws(d._pMomParam.wordS32(4), (d._flags & kVelmFlagBit0) != 0, step)) return false;
    d._vStart = d._vGoal;
    VelmGoalDraw draw = {d._fDrawnDuration, d._vGoal, d._fDrawnExponent};
    VelmRedrawGoal(VelmRandom(d, 3), d._pGoal, &draw, d.walkUniform());
    d._vGoal = draw.value;
    d._fDrawnExponent = draw.exponent;
    return true;
  }

private:
  D& self() { return static_cast<D&>(*this); }
  const D& self() const { return static_cast<const D&>(*this); }
};

// The position modes of the translate goal walks (m the current goal's mode, P the
// previous-goal-relative flag: whether the goal left last had mode 0). The start: m != 0 with
// P set turns the start from the leaf's axes into the parent frame through M; m = 0 with P
// clear turns it back through M's inverse; otherwise it stays. The end: m 0 or 1 the goal
// value; 2 M's translation plus the goal value; -1 the goal value as a point of the node of
// the branch's 3D object (through the trunk's matrix for a branch that follows the trunk's
// object, else through M). Without M (a jump between frames), without a 3D object, or for any
// other mode, both stay the plain values.
KfVector VelmGoalStart(const QetMatrix* matrix, int32_t mode, int32_t previousRelative, const KfVector& start);
KfVector VelmGoalEnd(const _velkMomBase& m, const QetMatrix* matrix, int32_t mode, int32_t node, const KfVector& goal);
// Mode 0 moves M in its own frame by the output; every other mode sets M's translation.
void VelmGoalApply(QetMatrix* matrix, int32_t mode, const KfVector& output);

// The blend of a walk's start and goal: (1 - f) start + f goal per axis.
inline KfVector VelmBlend(const KfVector& start, const KfVector& goal, float f) {
  const float g = 1.0f - f;
  return KfVector{g * start.x + f * goal.x, g * start.y + f * goal.y, g * start.z + f * goal.z, 0.0f};
}
// start + (goal - start) f per axis.
inline KfVector VelmLerp(const KfVector& start, const KfVector& goal, float f) {
  return KfVector{start.x + (goal.x - start.x) * f, start.y + (goal.y - start.y) * f, start.z + (goal.z - start.z) * f,
                  0.0f};
}
