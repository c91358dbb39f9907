// Module 101: the block, the start with its pre-warm, the emission, the creation of one
// particle, the lists and the release.
#include "kit2d/momentum/velm_particle_billboard_ex.h"

#include <cmath>
#include <new>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_random_core.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_record_list.h"

namespace {

// Runs particles from a fixed pool whose records sit in one of two linked lists, idle or active.
// The block is decoded into _params, which the start, the emission and the creation of particles
// all read. A start releases the former run, allocates the pool, threads it into the idle list,
// reads the curves and may simulate some time ahead. After that the frame step advances the
// emission clock, moves records from idle to active in bursts, and returns the ones marked for
// deletion. Curves and lists must be ready before the pre-warm, which uses both.
constexpr uint32_t kScaleList = 0x05C;
constexpr uint32_t kColourList = 0x0D4;
constexpr uint32_t kListBytes = 8;

void range(const _velqMomParam& b, uint32_t at, float out[2]) {
  out[0] = b.wordF32(at);
  out[1] = b.wordF32(at + 4);
}

// The axes' pairs lie 8 bytes apart: from 0x004 they start at 0x004, 0x00C and 0x014, x first.
void ranges(const _velqMomParam& b, uint32_t at, float out[3][2]) {
  for (uint32_t axis = 0; axis < 3; ++axis) range(b, at + 8 * axis, out[axis]);
}

}  // namespace

_velkMomBase* _velmParticleBillboardEx::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                              _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmParticleBillboardEx(trunk, branch, leaf);
}

unsigned long _velmParticleBillboardEx::GetId() { return 101; }

_velmParticleBillboardEx::_velmParticleBillboardEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                   _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  QetMatrixInit(&_billboard);
  // Decoding comes first because the scale test below reads _params.
  if (!_decode()) {
    _flags |= kVelkFlagError;
    return;
  }
  // The stored count as an unsigned word.
  if (_params.scaleFlag == 1 && _pMomParam.block(kScaleList, kListBytes).word(0) < 2) _flags |= kVelkFlagError;
}

_velmParticleBillboardEx::~_velmParticleBillboardEx() { _releaseAll(); }

// Runs at construction and again at each start, so a restart takes its values from the block anew.
// The size is tested before the first read; on a short block _params keeps what it had.
bool _velmParticleBillboardEx::_decode() {
  const _velqMomParam& b = _pMomParam;
  if (b.size() < kParamSize) return false;
  Params& p = _params;
  p.facing = b.wordS32(0x000);
  // An unknown facing falls back to 0, so later code meets only 0, 1 or 2.
  if (p.facing < 0 || p.facing > 2) p.facing = 0;
  ranges(b, 0x004, p.direction);
  p.shape = b.wordS32(0x01C);
  p.world = b.word(0x020);
  for (uint32_t i = 0; i < 3; ++i) {
    p.origin[i] = b.wordF32(0x024 + 4 * i);
    p.box[i] = b.wordF32(0x038 + 4 * i);
  }
  p.cameraRelative = b.word(0x030);
  p.radius = b.wordF32(0x034);
  range(b, 0x044, p.width);
  range(b, 0x04C, p.height);
  p.keepAspect = b.word(0x054);
  p.scaleFlag = b.word(0x058);
  p.scaleLoop = b.word(0x060);
  p.followColour = b.word(0x064);
  p.blend = b.wordS32(0x068);
  p.capacity = b.wordS32(0x06C);
  p.interval = b.wordF32(0x070);
  p.perEmission = b.wordS32(0x074);
  p.limitKind = b.wordS32(0x078);
  p.limitValue = b.wordF32(0x07C);
  range(b, 0x080, p.angle);
  p.rotation = b.wordS32(0x088);
  p.velocityMode = b.wordS32(0x08C);
  ranges(b, 0x090, p.velocity);
  range(b, 0x0A8, p.radialSpeed);
  ranges(b, 0x0B0, p.acceleration);
  p.deletion = b.wordS32(0x0C8);
  p.life = b.wordF32(0x0CC);
  p.prewarm = b.wordF32(0x0D0);
  p.colourLoop = b.word(0x0D8);
  p.patternFlag = b.word(0x0DC);
  p.textureNumber = b.wordS32(0x0E0);
  p.textureIndex = b.wordS32(0x0E4);
  p.patternInterval = b.wordF32(0x0E8);
  p.patternLoop = b.word(0x0EC);
  p.grid = b.wordS32(0x0F0);
  p.firstCell = b.wordS32(0x0F4);
  p.lastCell = b.wordS32(0x0F8);
  p.patternDirection = b.wordS32(0x0FC);
  p.randomStart = b.word(0x100);
  return true;
}

// The list heads point into the pool, so they are cleared along with it. Freed pointers are nulled
// because this runs before each start and again in the destructor.
void _velmParticleBillboardEx::_releaseAll() {
  velmFree(_pPool);
  _pPool = nullptr;
  _poolNum = 0;
  _pActive = nullptr;
  _pIdle = nullptr;
  velmFree(_pDirection);
  _pDirection = nullptr;
  _scale.release();
  velmFree(_pColourKeys);
  _pColourKeys = nullptr;
  _colourKeyNum = 0;
}

// A missing leaf, texture or database all give 0, which _start refuses when the pattern is on.
int32_t _velmParticleBillboardEx::_leafTextureCount() const {
  const XolTexture* t = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  return t != nullptr && t->_pDatabase != nullptr ? t->_pDatabase->getTextureNumber() : 0;
}

// ---- Start ----

void _velmParticleBillboardEx::ExecCalling1st(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  if (!_start(m)) _flags |= kVelkFlagError;
}

// A false return leaves what was already allocated in place; it is freed by the next _releaseAll,
// at the latest in the destructor.
bool _velmParticleBillboardEx::_start(QetMatrix* m) {
  _releaseAll();
  // The total is summed up below, so without this reset a restart would add the key times to the
  // old sum.
  _colourTotal = 0.0f;
  _patternMode = -1;
  if (!_decode()) return false;
  const Params& p = _params;
  // A pool of no records, and a colour curve of no keys, leave nothing to show: refused here.
  if (p.capacity < 1) return false;

  if (p.patternFlag == 1) {
    // Multiplied in 64 bits so that a large grid is refused instead of overflowing: 50000 squared
    // is 2500000000, above INT32_MAX. A grid of 4 gives 16 cells, and the first and last cell must
    // lie in 0 to 15.
    const int64_t cells = int64_t{p.grid} * p.grid;
    const int32_t textures = _leafTextureCount();
    if (cells > INT32_MAX || textures == 0 || textures <= p.textureNumber) return false;
    if (p.firstCell < 0 || p.firstCell >= cells || p.lastCell < 0 || p.lastCell >= cells) return false;
    _cellCount = static_cast<int32_t>(cells);
    _patternMode = velmPatternMode(p.patternDirection, p.firstCell, p.lastCell);
  }

  _pPool = velmAllocateArray<_stParticle>(static_cast<uint64_t>(p.capacity));
  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (_pPool == nullptr || _pTexture == nullptr) return false;
  // Set only once the pool exists; _InitParticleList and the direction matrices below take their
  // length from it.
  _poolNum = static_cast<uint32_t>(p.capacity);
  // One matrix per pool record, found by the record's slot; the other facings do without the
  // array.
  if (p.facing == 2) {
    _pDirection = velmAllocateArray<QetMatrix>(_poolNum);
    if (_pDirection == nullptr) return false;
  }
  _InitParticleList();
  _textureIndex = p.textureIndex;
  _blendMode = p.blend;

  if (p.scaleFlag == 1 && _CreateSplineObject() == 0) return false;

  const VelkRecordList colours(_pMomParam, kColourList);
  const uint32_t n = colours.count();
  if (n == 0) return false;
  _pColourKeys = velmAllocateArray<VelmColourKey>(n);
  if (_pColourKeys == nullptr) return false;
  velmReadColourKeys(colours, _pColourKeys, n);
  _colourKeyNum = n;
  for (uint32_t i = 0; i < n; ++i) {
    if (_pColourKeys[i].time < 0.0f) return false;
    _colourTotal += _pColourKeys[i].time;
  }
  const VelmColourKey& k0 = _pColourKeys[0];
  _constantColour = velmPackColour(k0.r, k0.g, k0.b, k0.a, false);

  // The side of a cell as a share of the texture: a grid of 4 gives 0.25.
  _cellSize = 1.0f / static_cast<float>(p.grid);
  // The timer starts full, so the first frame can emit without waiting an interval.
  _emissionTimer = p.interval;

  // Written as a negation so that a NaN in either time also skips the pre-warm.
  if (!(p.interval > kVelmTinyTime && p.prewarm > kVelmTinyTime)) return true;
  float t = 0.0f;
  // One burst per interval, the first at time 0: with an interval of 10 and a pre-warm of 25 the
  // body runs three times, for t = 0, 10 and 20. Marked particles are unlinked after the walk,
  // which needs the next pointers intact.
  do {
    _burst(m, true);
    for (_stParticle* q = _pActive; q != nullptr; q = q->next) _ParticlePreExec(q, p.interval);
    _DeleteParticle();
    const float next = t + p.interval;
    // A pre-warm time beyond the interval's precision would never be reached.
    if (!(next > t)) break;
    t = next;
  } while (t < p.prewarm);
  return true;
}

int _velmParticleBillboardEx::_CreateSplineObject() { return _scale.build(VelkRecordList(_pMomParam, kScaleList)); }

// The pre-warm's step for one particle. One that the deletion check marks is left where it is.
void _velmParticleBillboardEx::_ParticlePreExec(_stParticle* p, float step) {
  _CheckDelete(p, step);
  if (p->deleteFlag != 0) return;
  p->colourTime += step;
  p->scaleTime += step;
  // With a total of 30, a time of 28 stepped by 5 reaches 33: it becomes 3 when looping, else it
  // holds at 30.
  if (p->scaleTime >= _scale.total) p->scaleTime = _params.scaleLoop == 1 ? p->scaleTime - _scale.total : _scale.total;
  for (int i = 0; i < 3; ++i) {
    // Velocity is updated first and the new value moves the particle: from rest, with acceleration
    // 2 and step 1, it moves by 2 in the first step.
    p->velocity[i] += step * p->acceleration[i];
    p->position[i] += step * p->velocity[i];
  }
}

// ---- Lists ----

void _velmParticleBillboardEx::_InitParticleList() {
  for (uint32_t i = 0; i < _poolNum; ++i) {
    // The slot stays with the record through every list move; it is the index of the particle's
    // direction matrix.
    _pPool[i].slot = static_cast<int32_t>(i);
    _pPool[i].prev = nullptr;
    _pPool[i].next = i + 1 < _poolNum ? &_pPool[i + 1] : nullptr;
  }
  _pIdle = _poolNum != 0 ? _pPool : nullptr;
  _pActive = nullptr;
}

// Takes the head of the idle list, or null when the pool is spent. The record is then in neither
// list until _CreateParticle links it.
_velmParticleBillboardEx::_stParticle* _velmParticleBillboardEx::_GetIdlingParticle() {
  _stParticle* p = _pIdle;
  if (p == nullptr) return nullptr;
  _pIdle = p->next;
  if (_pIdle != nullptr) _pIdle->prev = nullptr;
  p->next = nullptr;
  p->prev = nullptr;
  return p;
}

void _velmParticleBillboardEx::_DeleteParticle() {
  _stParticle* p = _pActive;
  while (p != nullptr) {
    // Read before the relinking, because p->next is redirected into the idle list below.
    _stParticle* next = p->next;
    if (p->deleteFlag != 0) {
      if (p->prev != nullptr) {
        p->prev->next = next;
      } else {
        _pActive = next;
      }
      if (next != nullptr) next->prev = p->prev;
      p->prev = nullptr;
      // Pushed on the front, so the record freed last is the first to be reused.
      p->next = _pIdle;
      _pIdle = p;
    }
    p = next;
  }
}

// ---- Emission ----

void _velmParticleBillboardEx::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0) return;
  _frameStep = step;
  // Both clocks run whether or not a burst follows: the timer paces the bursts, the total serves
  // the time limit.
  _emissionTimer += step;
  _emissionTime += step;
  // At most one burst per call: an interval of 10 and a step of 25 give one, not two.
  if (_emissionTimer >= _params.interval && _params.perEmission > 0) _burst(m, false);
  if (_params.facing == 0) _refreshBillboard();
  if (_params.rotation >= 2) velmScreenAxes(&_right, &_up);
  // Comes after the burst, so records freed here are first available to the next call.
  _DeleteParticle();
}

void _velmParticleBillboardEx::_burst(const QetMatrix* m, bool prewarm) {
  const Params& p = _params;
  for (int32_t i = 0; i < p.perEmission; ++i) {
    if (prewarm) {
      // The pre-warm heeds only the count limit and compares it unrounded: with a limit of 2.5 it
      // stops at 3 particles, while the running emission truncates to 2 and stops there.
      if (p.limitKind == 1 && static_cast<float>(_emittedNum) >= p.limitValue) break;
    } else if ((p.limitKind == 2 && _emissionTime >= p.limitValue) ||
               (p.limitKind == 1 && int64_t{_emittedNum} >= QetTruncToInt32(p.limitValue))) {
      break;
    }
    _stParticle* q = _GetIdlingParticle();
    // Reset even when the pool turns out empty, so the next try waits a full interval. When a
    // limit ends the burst first, the timer is left alone.
    if (!prewarm) _emissionTimer = 0.0f;
    if (q == nullptr) break;  // the pool is spent: so is the rest of the burst
    _CreateParticle(q, m);
  }
}

// Linear between the ends: a = 2, b = 6 and a draw of 0.25 give 3. Equal ends give that value
// whatever the draw.
float _velmParticleBillboardEx::_getBetweenValue(float a, float b) { return a + (b - a) * _velkGetEasyRndFloatAuto(); }

int32_t _velmParticleBillboardEx::_getRandomPattern() {
  const uint32_t u = _sRandom::getRandMT_U32();
  return velmRandomPattern(_patternMode, _params.firstCell, _params.lastCell, _cellCount, u);
}

// Writes the rotation that turns `from` into `to`, about their cross product by the angle between
// them. Both are expected at unit length, since their dot product is taken as the cosine.
void _velmParticleBillboardEx::_createQuaternion(QetMatrix* out, const KfVector& from, const KfVector& to) {
  QetMatrixInit(out);
  const KfVector axis = velmCross(from, to);
  const float axis2 = velmDot(axis, axis);
  float c = velmDot(from, to);
  if (!(axis2 > kVelmTinySquared)) {
    // Parallel: no axis to turn about. The same direction needs no turn; the opposite one a
    // half turn about X.
    if (c < 0.0f) {
      // Enough for the +Z that _CreateParticle passes: this turn flips y and z, so (0, 0, 1)
      // becomes (0, 0, -1).
      out->m[5] = -1.0f;
      out->m[10] = -1.0f;
    }
    return;
  }
  // Rounding can push the dot product just past 1, where acos would return NaN.
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  const float angle = c >= 1.0f ? 0.0f : std::acos(c);
  // Dividing by the axis length makes the axis unit within the same factor. From +Z to +X the axis
  // is Y and the angle 90 degrees: y and w are both about 0.707, so r[2] is 1 and r[8] is -1.
  const float s = std::sin(angle * 0.5f) / std::sqrt(axis2);
  const float x = axis.x * s;
  const float y = axis.y * s;
  const float z = axis.z * s;
  const float w = std::cos(angle * 0.5f);
  float* r = out->m;
  r[0] = 1.0f - 2.0f * (y * y + z * z);
  r[1] = 2.0f * (x * y - z * w);
  r[2] = 2.0f * (x * z + y * w);
  r[4] = 2.0f * (x * y + z * w);
  r[5] = 1.0f - 2.0f * (x * x + z * z);
  r[6] = 2.0f * (y * z - x * w);
  r[8] = 2.0f * (x * z - y * w);
  r[9] = 2.0f * (y * z + x * w);
  r[10] = 1.0f - 2.0f * (x * x + y * y);
}

// Fills an idle record and links it at the head of the active list. Random values are drawn z,
// then y, then x; changing the order gives the axes other values from the same sequence.
int _velmParticleBillboardEx::_CreateParticle(_stParticle* q, const QetMatrix* m) {
  if (q == nullptr) return 0;
  const Params& p = _params;

  if (p.facing == 2 && _pDirection != nullptr) {
    KfVector d;
    d.z = _getBetweenValue(p.direction[2][0], p.direction[2][1]);
    d.y = _getBetweenValue(p.direction[1][0], p.direction[1][1]);
    d.x = _getBetweenValue(p.direction[0][0], p.direction[0][1]);
    d.w = 0.0f;
    velmUnitOrUp(&d);
    _createQuaternion(&_pDirection[q->slot], KfVector{0.0f, 0.0f, 1.0f, 0.0f}, d);
  }

  // The origin, or the camera-relative place it names.
  KfVector o = {p.origin[0], p.origin[1], p.origin[2], 0.0f};
  KfVector eye;
  KfVector target;
  // Without a camera the authored origin stands as it is.
  if (p.cameraRelative != 0 && velmCameraEyeTarget(&eye, &target)) {
    KfVector f = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
    velmUnitOrUp(&f);
    KfVector r = velmCross(f, KfVector{0.0f, 1.0f, 0.0f, 0.0f});
    velmUnitOrUp(&r);
    const float a = p.origin[0];
    const float b = p.origin[1];
    const float c = p.origin[2];
    // The origin's parts become offsets from the eye: a along the camera's right, b along world Y,
    // c against the view direction. So c = -5 lies five units ahead of the eye.
    o = KfVector{eye.x + a * r.x - c * f.x, eye.y + a * r.y + b - c * f.y, eye.z + a * r.z - c * f.z, 0.0f};
  }

  const float origin[3] = {o.x, o.y, o.z};
  float pos[3] = {o.x, o.y, o.z};
  const float* box = p.box;
  const auto boxAxis = [&](int axis) {
    // Centred on the origin: a box side of 10 and a draw of 0.25 give 2.5 - 5 = -2.5.
    pos[axis] = origin[axis] + (box[axis] * _sRandom::getRandMT_F32() - box[axis] / 2);
  };
  switch (p.shape) {
    case 2:
      boxAxis(2);
      boxAxis(1);
      boxAxis(0);
      break;
    case 3: {
      // Picks one of the box's six faces: half the number is the axis, an even number the positive
      // side. Face 3 pins y at minus half the box; the other two axes are then drawn freely.
      const uint32_t face = _sRandom::getRandMT_U32() % 6;
      const int axis = static_cast<int>(face / 2);
      pos[axis] = origin[axis] + ((face & 1) == 0 ? box[axis] / 2 : -box[axis] / 2);
      if (axis == 0) {
        boxAxis(2);
        boxAxis(1);
      } else if (axis == 1) {
        boxAxis(2);
        boxAxis(0);
      } else {
        boxAxis(1);
        boxAxis(0);
      }
      break;
    }
    case 1: {
      KfVector v;
      v.z = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      v.y = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      v.x = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      v.w = 0.0f;
      QetVectorUnit(&v);
      pos[0] = o.x + p.radius * v.x;
      pos[1] = o.y + p.radius * v.y;
      pos[2] = o.z + p.radius * v.z;
      break;
    }
    // Also taken by unknown shapes: a random direction at a random length, so points fall inside
    // the radius, where shape 1 puts them on it.
    default: {
      const float length = p.radius * _sRandom::getRandMT_F32();
      KfVector v;
      v.z = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      v.y = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      v.x = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      v.w = 0.0f;
      velmUnitOrUp(&v);
      pos[0] = o.x + length * v.x;
      pos[1] = o.y + length * v.y;
      pos[2] = o.z + length * v.z;
      break;
    }
  }
  // Only the translation of the matrix is added; its rotation and scale do not reach the position.
  if (p.world == 1 && m != nullptr) {
    pos[0] += m->m[3];
    pos[1] += m->m[7];
    pos[2] += m->m[11];
  }
  q->position[0] = pos[0];
  q->position[1] = pos[1];
  q->position[2] = pos[2];
  q->position[3] = 0.0f;

  if (p.velocityMode == 1) {
    KfVector d = {pos[0] - o.x, pos[1] - o.y, pos[2] - o.z, 0.0f};
    velmUnitOrUp(&d);
    const float speed = p.radialSpeed[0] + (p.radialSpeed[1] - p.radialSpeed[0]) * _sRandom::getRandMT_F32();
    q->velocity[0] = speed * d.x;
    q->velocity[1] = speed * d.y;
    q->velocity[2] = speed * d.z;
  } else if (p.velocityMode == 0) {
    q->velocity[2] = _getBetweenValue(p.velocity[2][0], p.velocity[2][1]);
    q->velocity[1] = _getBetweenValue(p.velocity[1][0], p.velocity[1][1]);
    q->velocity[0] = _getBetweenValue(p.velocity[0][0], p.velocity[0][1]);
  } else {
    // Another mode names no velocity: the particle starts at rest.
    q->velocity[0] = q->velocity[1] = q->velocity[2] = 0.0f;
  }
  q->velocity[3] = 0.0f;
  q->acceleration[2] = _getBetweenValue(p.acceleration[2][0], p.acceleration[2][1]);
  q->acceleration[1] = _getBetweenValue(p.acceleration[1][0], p.acceleration[1][1]);
  q->acceleration[0] = _getBetweenValue(p.acceleration[0][0], p.acceleration[0][1]);
  q->acceleration[3] = 0.0f;

  const float w = _getBetweenValue(p.width[0], p.width[1]);
  // Keeping the aspect scales the first height by the width's ratio: widths from 2, a first height
  // of 4 and a drawn width of 3 give 6.
  const float h = p.keepAspect != 0 ? w / p.width[0] * p.height[0] : _getBetweenValue(p.height[0], p.height[1]);
  q->angle = velmDegreesToAngle(_getBetweenValue(p.angle[0], p.angle[1]));

  // A random start begins partway through the first interval: 8 with a draw of 0.25 leaves 2.
  q->patternTimer = p.randomStart != 0 ? p.patternInterval * _sRandom::getRandMT_F32() : p.patternInterval;
  if (p.patternFlag != 1) {
    q->cell = 0;
  } else {
    q->cell = p.randomStart != 0 ? _getRandomPattern() : p.firstCell;
  }

  const float corners[4][2] = {{-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
  // Mode 1 bakes the angle into the corners once, here; the other modes store them unturned and
  // keep the angle in the record.
  if (p.rotation == 1) {
    const float a = static_cast<float>(q->angle) * kQetAngleToRadian;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
      q->corners[i][0] = corners[i][0] * c - corners[i][1] * s;
      q->corners[i][1] = corners[i][0] * s + corners[i][1] * c;
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      q->corners[i][0] = corners[i][0];
      q->corners[i][1] = corners[i][1];
    }
  }

  // The record may carry a former particle's values; a deletion mark left set would have it
  // removed at the next _DeleteParticle.
  q->deleteFlag = 0;
  q->scaleTime = 0.0f;
  q->colourTime = 0.0f;
  q->life = p.life;
  q->prev = nullptr;
  q->next = _pActive;
  if (_pActive != nullptr) _pActive->prev = q;
  _pActive = q;
  // Counts births, not live particles: _DeleteParticle does not lower it, so the count limit caps
  // the total emitted.
  ++_emittedNum;
  return 1;
}
