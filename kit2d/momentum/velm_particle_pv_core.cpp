// The PV particle core: the pool and its lists, the start both modules share, the removal
// rules, the curves, the cells, and the per-particle step and draw.
#include "kit2d/momentum/velm_particle_pv_core.h"

#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_mom_lib.h"

namespace {

// The length of the piece taken at the scale list's offset in the start-up check; the key count is
// its first word.
constexpr uint32_t kListBytes = 8;

}  // namespace

// The layout is held by reference, not copied, so the object passed in must outlive the core: each
// later start decodes through it again. Decoding here serves to raise the error flag early; the
// pool, keys and curve wait for _startCommon.
VelmParticlePVCore::VelmParticlePVCore(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                       const VelmPVLayout& layout, bool clampColour)
    : _velkMomBase(trunk, branch, leaf, layout.size), _layout(layout), _clampColour(clampColour) {
  _callState |= kVelkMomDraws;
  if (!_decode() || _scaleKeysMissing()) _flags |= kVelkFlagError;
}

VelmParticlePVCore::~VelmParticlePVCore() { _releaseAll(); }

bool VelmParticlePVCore::_decode() {
  const _velqMomParam& b = _pMomParam;
  // Tested before any field is read, so a short block leaves _params exactly as they were.
  if (b.size() < _layout.size) return false;
  const VelmPVLayout& l = _layout;
  VelmPVParams& p = _params;
  p.widthMin = b.wordF32(l.widthMin);
  p.widthMax = b.wordF32(l.widthMax);
  p.heightMin = b.wordF32(l.heightMin);
  p.heightMax = b.wordF32(l.heightMax);
  p.keepRatio = b.word(l.keepRatio);
  p.scaleFlag = b.word(l.scaleFlag);
  p.scaleLoop = b.word(l.scaleLoop);
  p.colourSource = b.word(l.colourSource);
  p.blend = b.wordS32(l.blend);
  p.capacity = b.wordS32(l.capacity);
  p.limitKind = b.wordS32(l.limitKind);
  p.limitValue = b.wordF32(l.limitValue);
  p.rotationMin = b.wordF32(l.rotationMin);
  p.rotationMax = b.wordF32(l.rotationMax);
  p.alignMode = b.wordS32(l.alignMode);
  p.velocityMode = b.wordS32(l.velocityMode);
  for (uint32_t axis = 0; axis < 3; ++axis) {
    for (uint32_t end = 0; end < 2; ++end) {
      // A range triple takes 24 bytes, minimum then maximum for X, Y and Z: the Z maximum (axis 2,
      // end 1) lies at offset 8 * 2 + 4 * 1 = 20 from the field's start.
      p.velocity[axis][end] = b.wordF32(l.velocity + 8 * axis + 4 * end);
      p.acceleration[axis][end] = b.wordF32(l.acceleration + 8 * axis + 4 * end);
    }
  }
  p.speedMin = b.wordF32(l.speedMin);
  p.speedMax = b.wordF32(l.speedMax);
  p.removal = b.wordS32(l.removal);
  p.life = b.wordF32(l.life);
  p.colourLoop = b.word(l.colourLoop);
  p.patternFlag = b.word(l.patternFlag);
  p.resourceIndex = b.wordS32(l.resourceIndex);
  p.surfaceIndex = b.wordS32(l.surfaceIndex);
  p.frameTime = b.wordF32(l.frameTime);
  p.patternLoop = b.word(l.patternLoop);
  p.grid = b.wordS32(l.grid);
  p.startCell = b.wordS32(l.startCell);
  p.endCell = b.wordS32(l.endCell);
  p.direction = b.wordS32(l.direction);
  p.randomStart = b.word(l.randomStart);
  return true;
}

bool VelmParticlePVCore::_scaleKeysMissing() const {
  // Narrower than the start, which builds a curve for any nonzero flag: a flag of 2 with one key
  // passes here and fails later in _startCommon.
  if (_params.scaleFlag != 1) return false;
  // The stored count as an unsigned word: a negative count is not "fewer than two" here.
  const _velqMomParam list = _pMomParam.block(_layout.scaleList, kListBytes);
  return list.word(0) < 2;
}

void VelmParticlePVCore::_releaseAll() {
  _scale.release();
  // The active, idle and tail pointers all point into this block, so they are cleared along with
  // it. Nulling what was freed lets a start and then the destructor both run this.
  velmFree(_pPool);
  _pPool = nullptr;
  _poolNum = 0;
  _pActive = nullptr;
  _pIdle = nullptr;
  _pTail = nullptr;
  _markedNum = 0;
  velmFree(_pColourKeys);
  _pColourKeys = nullptr;
  _colourKeyNum = 0;
}

// A failure part way returns with whatever was already allocated still held; the next start or the
// destructor releases it. The block is decoded before anything else because the checks and
// allocations below read _params.
bool VelmParticlePVCore::_startCommon() {
  _releaseAll();
  _colourTotal = 0.0f;
  _patternMode = -1;
  if (!_decode()) return false;
  const VelmPVParams& p = _params;

  // Cells.
  if (p.patternFlag == 1) {
    const float grid = static_cast<float>(p.grid);
    // The number of cells in a square grid: a grid of 4 gives 16, so cells 0 to 15 pass the checks
    // below. A grid of 0 gives 0 cells and fails for any start cell.
    const int32_t n = QetTruncToInt32(grid * grid);
    const int64_t resources = _pLeafCtrlRecord ? static_cast<int32_t>(_pLeafCtrlRecord.resourceNum()) : 0;
    if (resources == 0 || resources <= p.resourceIndex) return false;
    if (p.startCell < 0 || p.startCell >= n || p.endCell < 0 || p.endCell >= n) return false;
    _patternNum = n;
    _patternGrid = p.grid;
    _patternMode = velmPatternMode(p.direction, p.startCell, p.endCell);
  }

  // The pool: a capacity below 1 is an empty pool.
  if (p.capacity > 0) {
    _pPool = velmAllocateArray<VelmParticlePV>(static_cast<uint64_t>(p.capacity));
    if (_pPool == nullptr) return false;
    _poolNum = static_cast<uint32_t>(p.capacity);
  }
  // Run for an empty pool too: the idle head is then null, and _GetIdlingParticle hands out
  // nothing.
  _InitParticleList();

  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (_pTexture == nullptr) return false;
  _blendMode = p.blend;

  if (p.scaleFlag != 0 && _CreateSplineObject() == 0) return false;

  // Colour keys: every duration counts, none may be negative; the lookup needs a key.
  const VelkRecordList colours(_pMomParam, _layout.colourList);
  const uint32_t n = colours.count();
  // Without keys a start succeeds only when the colour comes from the leaf (colourSource not 0).
  if (n == 0 && p.colourSource == 0) return false;
  if (n != 0) {
    _pColourKeys = velmAllocateArray<VelmColourKey>(n);
    if (_pColourKeys == nullptr) return false;
    velmReadColourKeys(colours, _pColourKeys, n);
    _colourKeyNum = n;
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (_pColourKeys[i].time < 0.0f) return false;
    // Key 0's duration is included although the lookup walks from key 1. Durations 10, 20 and 30
    // total 60, but the walk covers 50, so ages from 50 to 60 show the last key's colour.
    _colourTotal += _pColourKeys[i].time;
  }

  // A cell's side in texture units, 0.25 for a grid of 4. With patternFlag other than 1, _step
  // does not use it and takes the whole texture, 0 to 1.
  _cellSize = 1.0f / static_cast<float>(p.grid);
  return true;
}

int VelmParticlePVCore::_CreateSplineObject() { return _scale.build(VelkRecordList(_pMomParam, _layout.scaleList)); }

// ---- Lists ----

void VelmParticlePVCore::_InitParticleList() {
  for (uint32_t i = 0; i < _poolNum; ++i) {
    _pPool[i].prev = nullptr;
    _pPool[i].next = i + 1 < _poolNum ? &_pPool[i + 1] : nullptr;
  }
  _pIdle = _poolNum != 0 ? _pPool : nullptr;
  _pActive = nullptr;
  _pTail = nullptr;
  _markedNum = 0;
}

VelmParticlePV* VelmParticlePVCore::_GetIdlingParticle() {
  VelmParticlePV* p = _pIdle;
  if (p == nullptr) return nullptr;
  // The idle list is linked through next alone, so taking its head needs no repair of a
  // neighbour's prev.
  _pIdle = p->next;
  p->next = nullptr;
  p->prev = nullptr;
  return p;
}

void VelmParticlePVCore::_DeleteParticle() {
  if (_markedNum == 0) return;
  // The walk runs from the head; it starts at the marked particle nearest the head, found from
  // the tail, where the oldest (and so mostly the marked) particles are.
  VelmParticlePV* p = _pTail;
  // Example: active A, B, C, D from head to tail, with B and D marked. The backward walk counts D,
  // passes C and stops at B. The forward walk then unlinks B and D, leaving A, C with C as the
  // tail, and the idle list begins D, B.
  for (uint32_t found = 0; p != nullptr; p = p->prev) {
    if (p->remove != 0 && ++found == _markedNum) break;
  }
  // If the walk met fewer marked particles than were counted, the pass covers the whole list from
  // the head.
  if (p == nullptr) p = _pActive;
  while (p != nullptr) {
    // Saved first, because p->next is reused as the idle link below.
    VelmParticlePV* next = p->next;
    if (p->remove != 0) {
      if (p->prev != nullptr) {
        p->prev->next = next;
      } else {
        _pActive = next;
      }
      if (next != nullptr) {
        next->prev = p->prev;
      } else {
        _pTail = p->prev;
      }
      p->prev = nullptr;
      p->next = _pIdle;
      _pIdle = p;
    }
    p = next;
  }
  _markedNum = 0;
}

// ---- Making a particle ----

float VelmParticlePVCore::_getBetweenValue(float a, float b) { return a + (b - a) * _velkGetEasyRndFloatAuto(); }

KfVector VelmParticlePVCore::_rangeVector(const float range[3][2]) {
  // Separate statements fix the order of the draws. Calls placed inside the braces would run X
  // first and give each axis a different random value.
  const float z = _getBetweenValue(range[2][0], range[2][1]);
  const float y = _getBetweenValue(range[1][0], range[1][1]);
  const float x = _getBetweenValue(range[0][0], range[0][1]);
  return KfVector{x, y, z, 0.0f};
}

KfVector VelmParticlePVCore::_randomDirection() {
  const float z = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
  const float y = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
  const float x = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
  KfVector d = {x, y, z, 0.0f};
  velmUnitOrUp(&d);
  return d;
}

int32_t VelmParticlePVCore::_getRandomPattern() {
  // The draw is taken even when the pattern mode is -1 and the result is 0, so the generator
  // advances the same way with cells on or off.
  const uint32_t u = _sRandom::getRandMT_U32();
  return velmRandomPattern(_patternMode, _params.startCell, _params.endCell, _patternNum, u);
}

void VelmParticlePVCore::_finishParticle(VelmParticlePV* p) {
  const VelmPVParams& s = _params;
  p->acceleration = _rangeVector(s.acceleration);
  p->widthFactor = _getBetweenValue(s.widthMin, s.widthMax);
  // With the ratio kept, the height follows the width: minimum width 10, minimum height 20 and a
  // drawn width of 15 give 15 / 10 * 20 = 30. The maximum height is then unused and one table
  // value fewer is drawn.
  p->heightFactor = s.keepRatio != 0 ? p->widthFactor / s.widthMin * s.heightMin
                                      : _getBetweenValue(s.heightMin, s.heightMax);
  p->angle = velmDegreesToAngle(_getBetweenValue(s.rotationMin, s.rotationMax));
  // A random start also draws a random part of the frame time, so particles made together do not
  // change cells in step.
  if (s.randomStart != 0) {
    p->cell = _getRandomPattern();
    p->patternTime = _sRandom::getRandMT_F32() * s.frameTime;
  } else {
    p->cell = s.startCell;
    p->patternTime = s.frameTime;
  }
  p->scaleTime = 0.0f;
  p->age = 0.0f;
  // Under removal rules 1 and 2 this value is a speed threshold and is not counted down.
  p->life = s.life;
  p->prev = nullptr;
  // Inserting at the head keeps the list newest first, which _DeleteParticle's search from the
  // tail relies on for speed. The tail changes only when the list was empty.
  p->next = _pActive;
  if (_pActive != nullptr) {
    _pActive->prev = p;
  } else {
    _pTail = p;
  }
  _pActive = p;
  ++_madeNum;
}

bool VelmParticlePVCore::_limitReached() const {
  if (_params.limitKind == 2) return _elapsed >= _params.limitValue;
  // Compared in 64 bits, so the unsigned count and a signed limit order correctly. A limit of 10.9
  // truncates to 10 and is reached once ten are made; a negative limit is reached at once.
  if (_params.limitKind == 1) return int64_t{_madeNum} >= QetTruncToInt32(_params.limitValue);
  return false;
}

void VelmParticlePVCore::_axesAndRemoval() {
  // With alignMode at 0 or below, the axes keep their previous values, since _step does not use
  // them then.
  if (_params.alignMode > 0) velmScreenAxes(&_right, &_up);
  _DeleteParticle();
}

// ---- The step ----

void VelmParticlePVCore::_CheckDelete(VelmParticlePV* p, float step) {
  switch (_params.removal) {
    case 0:
      // A life of 3 with steps of 1 is marked on the third step. Marking leaves the particle in
      // the active list until _DeleteParticle runs.
      p->life -= step;
      if (p->life <= 0.0f) _mark(p);
      break;
    case 1:
    case 2: {
      const KfVector& v = p->velocity;
      const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      if (_params.removal == 1 ? speed >= p->life : speed <= p->life) _mark(p);
      break;
    }
    default:
      break;
  }
}

uint32_t VelmParticlePVCore::_getParticleColor(float age) const {
  return velmKeyColour(_pColourKeys, _colourKeyNum, _colourTotal, age, _clampColour);
}

void VelmParticlePVCore::_GetLinearScale(float out[2], float time) const { _scale.line(out, time); }

void VelmParticlePVCore::_setUVParam(int32_t cell, float u[2], float v[2]) const {
  const int32_t grid = _patternGrid != 0 ? _patternGrid : 1;
  // Cells run along rows: cell 6 in a grid of 4 is column 2, row 1, giving u 0.5 to 0.75 and v
  // 0.25 to 0.5.
  u[0] = static_cast<float>(cell % grid) * _cellSize;
  v[0] = static_cast<float>(cell / grid) * _cellSize;
  u[1] = u[0] + _cellSize;
  v[1] = v[0] + _cellSize;
}

void VelmParticlePVCore::_SetPatternAnimation(VelmParticlePV* p, float step, float u[2], float v[2]) {
  // A frame time of 3 with steps of 1 goes 3, 2, 1, then changes cell and starts at 3 again. A
  // call advances at most one cell however long the step, and the excess is dropped.
  if (p->patternTime > step) {
    p->patternTime -= step;
  } else {
    p->patternTime = _params.frameTime;
    p->cell = velmPatternStep(_patternMode, p->cell, _params.startCell, _params.endCell, _patternNum,
                              _params.patternLoop != 0);
  }
  _setUVParam(p->cell, u, v);
}

int32_t VelmParticlePVCore::_Vector2Angle(const KfVector& v) const {
  return velmFlightAngle(v, _right, _up, _params.alignMode == 1);
}

// What the step of every particle of a draw reads, gathered once for the draw.
struct VelmParticlePVCore::Frame {
  float s;
  bool pattern;
  bool scale;
  bool scaleLoop;
  bool align;
  bool exactAngle;
  bool keyColour;
  bool colourLoop;
  bool clamp;
  int32_t removal;
  float scaleTotal;
  float colourTotal;
  uint32_t leafColour;
};

VelmParticlePVCore::Frame VelmParticlePVCore::_frame(float s) const {
  const VelmPVParams& c = _params;
  Frame f;
  f.s = s;
  f.pattern = c.patternFlag == 1;
  f.scale = c.scaleFlag != 0;
  f.scaleLoop = c.scaleLoop == 1;
  f.align = c.alignMode > 0;
  f.exactAngle = c.alignMode == 1;
  f.keyColour = c.colourSource == 0;
  // velmWrapTime needs a total above 0, so a tiny total turns looping off and the age is held at
  // the total instead.
  f.colourLoop = c.colourLoop != 0 && _colourTotal > kVelmTinyTime;
  f.clamp = _clampColour;
  f.removal = c.removal;
  f.scaleTotal = _scale.total;
  f.colourTotal = _colourTotal;
  f.leafColour = 0;
  if (!f.keyColour && _pLeafStatus != nullptr) {
    const XolColorReal& leaf = _pLeafStatus->color;
    // The leaf's colour is clamped whatever _clampColour says; that setting concerns key colours.
    // Without a leaf the word stays 0.
    f.leafColour = velmPackColour(leaf.r, leaf.g, leaf.b, leaf.a, true);
  }
  return f;
}

inline XolParticleVertex VelmParticlePVCore::_step(const Frame& f, VelmParticlePV* p) {
  const float s = f.s;
  float u[2] = {0.0f, 1.0f};
  float v[2] = {0.0f, 1.0f};
  if (f.pattern) _SetPatternAnimation(p, s, u, v);

  float scale[2] = {1.0f, 1.0f};
  if (f.scale) {
    p->scaleTime += s;
    // A looping scale restarts at exactly 0 and loses the excess: with a total of 30, a time of
    // 30.5 becomes 0. The colour age below wraps to 0.5 instead.
    if (p->scaleTime > f.scaleTotal) p->scaleTime = f.scaleLoop ? 0.0f : f.scaleTotal;
    _scale.at(scale, p->scaleTime);
  }

  // Moved before the angle and removal tests, so both see this step's velocity.
  _move(p, s);

  if (f.align) p->angle = velmFlightAngle(p->velocity, _right, _up, f.exactAngle);

  _CheckDelete(p, s);
  uint32_t colour = 0;
  // A particle marked just now still yields a vertex, with colour word 0 and so alpha 0, and its
  // age stops.
  if (p->remove == 0) {
    if (f.keyColour) {
      p->age += s;
      if (f.colourLoop) {
        p->age = velmWrapTime(p->age, f.colourTotal);
      } else if (p->age > f.colourTotal) {
        p->age = f.colourTotal;
      }
      colour = velmKeyColour(_pColourKeys, _colourKeyNum, f.colourTotal, p->age, f.clamp);
    } else {
      colour = f.leafColour;
    }
  }
  return XolParticleVertex{p->position.x, p->position.y, p->position.z, _sSerial::_sColor8{colour},
                           p->widthFactor * scale[0], p->heightFactor * scale[1], u[0], v[0], u[1], v[1],
                           p->angle, _drawSurface};
}

void VelmParticlePVCore::_ParticleMainExec(VelmParticlePV* p, QetMatrix*, float s) {
  // The vertex carries the _drawSurface left by the latest draw, and the settings are gathered
  // anew for each call; _drawParticles gathers them once for its whole loop.
  const XolParticleVertex v = _step(_frame(s), p);
  XolPrimitiveStoreParticleVertex(v.x, v.y, v.z, v.width, v.height, v.u0, v.v0, v.u1, v.v1, v.colour, v.rotation,
                                  v.last);
}

void VelmParticlePVCore::_drawParticles(QetMatrix*, int32_t surface) {
  // Returning here leaves _frameStep as it is; it is zeroed only at the end of a full draw.
  if ((_flags & kVelkFlagError) != 0 || _pActive == nullptr) return;
  _drawSurface = surface;
  XolPrimitiveBegin();
  XolPrimitiveSetType(kXolPrimitiveParticles, 1);
  XolPrimitiveSetTexture(_pTexture, surface);
  XolPrimitiveSetBlendMode(static_cast<XolBlendMode>(static_cast<uint32_t>(_blendMode)));
  XolPrimitiveBeginParticleVertex();
  // The store has just begun as a particle store: each particle's vertex goes into it inline,
  // as XolPrimitiveStoreParticleVertex would store it.
  XolEnv* env = g_pEnv;
  const Frame f = _frame(_frameStep);
  // Following p->next after the step works because _step marks particles but never unlinks them.
  // Particles are stepped even when there is no environment to store their vertices.
  for (VelmParticlePV* p = _pActive; p != nullptr; p = p->next) {
    const XolParticleVertex v = _step(f, p);
    if (env != nullptr) env->AddPrimitiveStoreParticle(v);
  }
  XolPrimitiveEndParticleVertex();
  XolPrimitiveEnd();
  // The step is spent: drawing again before it is set anew repeats the particles with a step of 0,
  // without moving them.
  _frameStep = 0.0f;
}
