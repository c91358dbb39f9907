// VelmParticlePVCore: the particle system that the PV particle billboard (module 103) and the
// sparkling tail (module 105) share: one record type, a fixed pool threaded on an active list
// (doubly linked, newest first) and an idle list, the removal rules, the scale keys (a line
// for two, a spline for more), the colour keys over each particle's age, the texture-grid
// cells, the flight angle, and the per-frame step and draw of every particle as one
// camera-facing quad of the render layer's particle store.
//
// The two modules differ in where their blocks hold the shared fields (VelmPVLayout), in how
// they make particles (a batch at an interval around an emitter, or a count per frame on the
// head's path), and in a few details the core takes as arguments: whether key colours wrap
// (low 8 bits) or clamp, and the surface index of the draw.
//
// A block is decoded into VelmPVParams at construction and at every start; the per-particle
// step reads that copy and the keys decoded at the start.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/velk_mom_base.h"

class QetInterpolationKBSpline;
class XolTexture;
struct XolParticleVertex;

// One particle.
struct VelmParticlePV {
  KfVector acceleration;  // w 0
  KfVector velocity;      // per frame; w 0
  KfVector position;      // w 0
  float scaleTime;
  float age;  // time on the colour keys
  float life;  // removal rule 0: frames left; else the speed threshold
  float patternTime;  // frames left in the current cell
  float widthFactor;
  float heightFactor;
  int32_t cell;
  int32_t angle;  // 65536 units per turn
  int32_t remove;
  VelmParticlePV* prev;
  VelmParticlePV* next;  // also the idle list's link
};

// The byte offsets of the fields both blocks carry.
struct VelmPVLayout {
  uint32_t size;  // the block's length
  uint32_t widthMin, widthMax, heightMin, heightMax, keepRatio;
  uint32_t scaleFlag, scaleList, scaleLoop, colourSource, blend, capacity;
  uint32_t limitKind, limitValue, rotationMin, rotationMax, alignMode;
  uint32_t velocityMode, velocity, speedMin, speedMax, acceleration, removal, life;
  uint32_t colourList, colourLoop, patternFlag, resourceIndex, surfaceIndex, frameTime;
  uint32_t patternLoop, grid, startCell, endCell, direction, randomStart;
};

// The shared fields of a block, as words. Ranges are (minimum, maximum) per axis X, Y, Z.
struct VelmPVParams {
  float widthMin, widthMax, heightMin, heightMax;
  uint32_t keepRatio;
  uint32_t scaleFlag;
  uint32_t scaleLoop;
  uint32_t colourSource;
  int32_t blend;
  int32_t capacity;
  int32_t limitKind;
  float limitValue;
  float rotationMin, rotationMax;
  int32_t alignMode;
  int32_t velocityMode;
  float velocity[3][2];
  float speedMin, speedMax;
  float acceleration[3][2];
  int32_t removal;
  float life;
  uint32_t colourLoop;
  uint32_t patternFlag;
  int32_t resourceIndex;
  int32_t surfaceIndex;
  float frameTime;
  uint32_t patternLoop;
  int32_t grid;
  int32_t startCell, endCell;
  int32_t direction;
  uint32_t randomStart;
};

class VelmParticlePVCore : public _velkMomBase {
public:
  using _stParticlePV = VelmParticlePV;

  // Frees the pool and the keys and destroys the scale spline.
  ~VelmParticlePVCore() override;

  // ---- The shared operations ----

  // Record i links to record i + 1, the last to none: the idle list; the active list empty.
  void _InitParticleList();
  // The idle head taken off the idle list (its links cleared); null when the list is empty.
  VelmParticlePV* _GetIdlingParticle();
  // The removal rule with the step: 0 life -= step, marked at 0 or below; 1 marked when the
  // speed reaches the threshold; 2 when it falls to it; any other rule never.
  void _CheckDelete(VelmParticlePV* p, float step);
  // Every marked particle of the active list pushed on the idle head (in list order).
  void _DeleteParticle();
  // Marks the particle for removal (counted once).
  void _mark(VelmParticlePV* p) {
    if (p->remove != 0) return;
    p->remove = 1;
    ++_markedNum;
  }
  // The colour on the colour keys at the age.
  uint32_t _getParticleColor(float age) const;
  // The two-key line's scale at the time.
  void _GetLinearScale(float out[2], float time) const;
  // The scale curve of the keys: 1, or 0 when it cannot be made.
  int _CreateSplineObject();
  // A start cell of the pattern range (one integer draw of the engine generator).
  int32_t _getRandomPattern();
  // The particle's cell advanced by the step, and the cell's texture rectangle: u = (u0, u1),
  // v = (v0, v1).
  void _SetPatternAnimation(VelmParticlePV* p, float step, float u[2], float v[2]);
  void _setUVParam(int32_t cell, float u[2], float v[2]) const;
  // The flight angle of the velocity on the frame's screen axes.
  int32_t _Vector2Angle(const KfVector& v) const;
  // a + (b - a) x the kit table's next value.
  static float _getBetweenValue(float a, float b);
  // One particle's step and draw with the step: cell, size, motion, flight angle, removal,
  // colour, then its particle vertex.
  void _ParticleMainExec(VelmParticlePV* p, QetMatrix* m, float step);

  // ---- State ----
  VelmPVParams _params = {};
  VelmParticlePV* _pPool = nullptr;
  uint32_t _poolNum = 0;
  VelmParticlePV* _pActive = nullptr;
  VelmParticlePV* _pIdle = nullptr;
  // The active list's last (oldest) particle, and how many active particles are marked.
  VelmParticlePV* _pTail = nullptr;
  uint32_t _markedNum = 0;
  XolTexture* _pTexture = nullptr;
  int32_t _blendMode = 0;
  VelmScaleCurve _scale;
  VelmColourKey* _pColourKeys = nullptr;
  uint32_t _colourKeyNum = 0;
  float _colourTotal = 0.0f;
  int32_t _patternNum = 0;
  int32_t _patternMode = -1;  // -1 none, else 0 to 3
  int32_t _patternGrid = 1;   // the grid the cells were checked against
  float _cellSize = 1.0f;
  uint32_t _madeNum = 0;  // never decreased
  float _elapsed = 0.0f;
  float _frameStep = 0.0f;
  KfVector _right = {1.0f, 0.0f, 0.0f, 0.0f};
  KfVector _up = {0.0f, 1.0f, 0.0f, 0.0f};
  int32_t _drawSurface = 0;  // the surface index of the draw under way

protected:
  // clampColour: key colours clamp (else they keep their low 8 bits).
  VelmParticlePVCore(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                     const VelmPVLayout& layout, bool clampColour);

  // The block's shared fields into _params; false when the block is shorter than its layout.
  bool _decode();
  // The scale list's stored count (unsigned) below 2 with the flag exactly 1: the error set
  // at construction.
  bool _scaleKeysMissing() const;
  // What a start does before its own steps: everything held released, totals anew; the cells
  // checked, the pool linked, the texture taken, the blend mode, the scale curve, the colour
  // keys and the cell size. False (the caller sets the error flag) on any failure.
  bool _startCommon();
  void _releaseAll();
  // Steps 6 to 11 of making a particle: acceleration, size factors, angle, start cell, times,
  // life, insertion at the head of the active list, one more made.
  void _finishParticle(VelmParticlePV* p);
  // The emission limit: kind 2 and the elapsed time at the value, or kind 1 and the number
  // made at the value truncated.
  bool _limitReached() const;
  // The frame's camera axes (flight angles on) and the removal pass.
  void _axesAndRemoval();
  // Every active particle stepped by the stored step and drawn as one particle packet of the
  // surface; the stored step is 0 afterwards. Nothing without active particles.
  void _drawParticles(QetMatrix* m, int32_t surface);
  // Velocity += step x acceleration, then position += step x velocity.
  static void _move(VelmParticlePV* p, float s) {
    p->velocity.x += s * p->acceleration.x;
    p->velocity.y += s * p->acceleration.y;
    p->velocity.z += s * p->acceleration.z;
    p->position.x += s * p->velocity.x;
    p->position.y += s * p->velocity.y;
    p->position.z += s * p->velocity.z;
  }
  // A velocity (or direction) drawn per axis from the kit table, Z first.
  static KfVector _rangeVector(const float range[3][2]);
  // A direction of three engine-generator draws (2r - 1 each, Z first), made unit length with
  // the (0, 1, 0) fallback.
  static KfVector _randomDirection();

  const VelmPVLayout& _layout;
  bool _clampColour;

private:
  struct Frame;
  Frame _frame(float step) const;
  // _ParticleMainExec's steps with the draw's values; the particle's vertex.
  XolParticleVertex _step(const Frame& f, VelmParticlePV* p);
};
