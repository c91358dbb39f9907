// The ripple particle module.
#include "game/kit2d_modules/velm_ripple_particle.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/velk_leaf.h"

namespace {

// A pre-run spends its time in passes of one interval; data that asks for more passes than
// this (a huge pre-run over a tiny interval) is cut there instead of stalling the start.
constexpr int32_t kMaxPreRunPasses = 4096;

// Scales d to length 1 in place: (3, 0, 4) becomes (0.6, 0, 0.8). A vector too short to divide by
// becomes straight up, and the negated test sends a length that is not a number the same way.
void unitOrUp(float d[3]) {
  const float sq = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (!(sq > 1.1920929e-7f)) {
    d[0] = 0.0f, d[1] = 1.0f, d[2] = 0.0f;
    return;
  }
  const float l = std::sqrt(sq);
  d[0] /= l, d[1] /= l, d[2] /= l;
}

}  // namespace

// Both batches are made here, though the second is used only if a second texture turns up at the
// start. Size curve kind 1 needs two keys, so with fewer the module is disabled at once.
_velmRippleParticle::_velmRippleParticle(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled) {
  joinDrawPass();
  const int32_t shader = vostBranchShaderId(branch);
  pBatch = new (std::nothrow) cMomPrimitive();
  if (pBatch != nullptr) pBatch->initialize(shader);
  pSecondBatch = new (std::nothrow) cMomPrimitive();
  if (pSecondBatch != nullptr) pSecondBatch->initialize(shader);
  if (block().s32(68) == 1 && block().list(72).count() < 2) disable();
}

// Each resource goes back by its own route: the batches through destroy, the curve through delete,
// the keys through velmFree.
_velmRippleParticle::~_velmRippleParticle() {
  if (pBatch != nullptr) pBatch->destroy();
  if (pSecondBatch != nullptr) pSecondBatch->destroy();
  pBatch = pSecondBatch = nullptr;
  delete pSizeCurve;
  pSizeCurve = nullptr;
  pool.release();
  _releaseKeys();
}

void _velmRippleParticle::_GetLinearScale(float out[2], float time) const {
  if (pSizeCurve == nullptr) {
    out[0] = out[1] = 1.0f;
    return;
  }
  pSizeCurve->line(out, time);
}

// The count is cleared with the pointer, because colourWords relies on a count of zero to mean
// that there are no keys.
void _velmRippleParticle::_releaseKeys() {
  velmFree(pColourKeys);
  pColourKeys = nullptr;
  ulColourKeys = 0;
}

bool _velmRippleParticle::_sizeCurveOn() const { return block().s32(68) != 0; }

float _velmRippleParticle::_getBetweenValue(float a, float b) const { return velmParticleBetween(a, b); }

// The curve object is kept between starts and rebuilt in place; false means that the allocation or
// the build failed.
bool _velmRippleParticle::_CreateSplineObject() {
  if (pSizeCurve == nullptr) pSizeCurve = new (std::nothrow) VelmScaleCurve();
  return pSizeCurve != nullptr && pSizeCurve->build(block().list(72)) != 0;
}

// Prepares everything for emission and may run again on the same object. A step that cannot be met
// disables the module and returns, after which the later calls do nothing. The pre-run comes last
// because it needs the pool, the keys and the cell settings.
void _velmRippleParticle::ExecCalling1st(QetMatrix* m, float step) {
  _velmMotionModule::ExecCalling1st(m, step);
  if (isDisabled()) return;
  const cVostBlock b = block();
  // 1. The pattern's consistency and frame direction rule.
  const int64_t grid = b.s32(136);
  // Squared in 64 bits so that an oversized grid is caught: 70000 gives 4.9 billion cells, more
  // than INT32_MAX, and is refused below.
  const int64_t cells = grid * grid;
  if (b.s32(116) == 1) {
    const uint32_t resources = vostLeafResourceCount(_pLeafStatus);
    const int32_t entry = b.s32(120);
    const int32_t first = b.s32(140);
    const int32_t last = b.s32(144);
    if (resources < 1 || entry < 0 || static_cast<uint32_t>(entry) >= resources || grid <= 0 ||
        cells > INT32_MAX || first < 0 || first >= cells || last < 0 || last >= cells) {
      disable();
      return;
    }
    lCellCount = static_cast<int32_t>(cells);
    const int32_t rule = velmPatternMode(b.s32(148), first, last);
    // A negative mode leaves the earlier frame rule in force.
    if (rule >= 0) lFrameRule = rule;
  }
  // 2. The pool.
  if (!_InitParticleList(b.s32(80))) {
    disable();
    return;
  }
  // 3. The textures: the second only when entry 1 names a texture.
  pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  pSecondTexture = nullptr;
  if (vostLeafResourceCount(_pLeafStatus) > 1) {
    uint32_t type = 0;
    void* second = vostLeafResource(_pLeafStatus, 1, &type);
    if (second != nullptr && type == kVelkResourceTexture) pSecondTexture = static_cast<XolTexture*>(second);
  }
  if (pTexture == nullptr) {
    disable();
    return;
  }
  // 4. The blend mode.
  lBlendMode = b.s32(76);
  // 5. The size curve.
  if (pSizeCurve != nullptr) pSizeCurve->release();
  if (_sizeCurveOn()) {
    if ((b.s32(68) == 1 && b.list(72).count() < 2) || !_CreateSplineObject()) {
      disable();
      return;
    }
  }
  // 6. The colour keys and their length; none, or one of negative time, is refused.
  _releaseKeys();
  const uint32_t n = b.list(112).count();
  pColourKeys = n > 0 ? velmAllocateArray<ColourKey>(n) : nullptr;
  if (pColourKeys == nullptr) {
    disable();
    return;
  }
  ulColourKeys = n;
  fColourLength = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const cVostBlock k = b.item(112, i, kColourKeyBytes);
    ColourKey& key = pColourKeys[i];
    key.time = k.f32(0);
    for (uint32_t c = 0; c < 4; ++c) {
      key.first[c] = k.f32(4 + 4 * c);
      key.second[c] = k.f32(24 + 4 * c);
    }
    if (key.time < 0.0f) {
      disable();
      return;
    }
    // The length includes the time of key 0, although the segments in colourWords begin with key
    // 1.
    fColourLength += key.time;
  }
  // 7. Cells and the first emission.
  fCellSize = 1.0f / static_cast<float>(grid);
  const float interval = b.f32(84);
  // Starting with a full interval makes the first ExecCallingNow emit at once, unless the module
  // already counts as stopped.
  fSinceEmission = interval;
  fAge = 0.0f;
  fLastStep = 0.0f;
  // 8. The pre-run.
  const float preRun = b.f32(108);
  // An interval near zero would add next to nothing to the sum, so it gets no pre-run.
  if (interval > 0.0001f && preRun > 0.0001f) {
    float sum = 0.0f;
    int32_t passes = 0;
    do {
      // Each pass emits, ages and then removes, as if one interval had gone by. A pre-run of 1
      // with an interval of 0.25 makes 4 passes and stops when the sum is 1.
      emit(m, true);
      for (_stParticlePV* p = pool.live(); p != nullptr; p = p->next) _ParticlePreExec(p, interval);
      _DeleteParticle();
      sum += interval;
    } while (preRun > sum && ++passes < kMaxPreRunPasses);
  }
}

// Rule 1 stops after a number of particles made and rule 2 after an age; any other value emits
// without end.
bool _velmRippleParticle::isStopped() const {
  const cVostBlock b = block();
  switch (b.s32(92)) {
    case 1:
      return pool.madeCount >= QetTruncToInt32(b.f32(96));
    case 2:
      return fAge >= b.f32(96);
    default:
      return false;
  }
}

// Makes one burst. In the pre-run the count rule is checked before each particle, otherwise only
// before the burst, in ExecCallingNow: with a limit of 10 and 8 made, a burst of 4 is cut to 2 in
// the pre-run but goes out whole later.
void _velmRippleParticle::emit(QetMatrix* emitter, bool preRun) {
  const cVostBlock b = block();
  const int32_t count = b.s32(88);
  const bool countRule = b.s32(92) == 1;
  const float limit = b.f32(96);
  for (int32_t i = 0; i < count; ++i) {
    if (preRun && countRule && static_cast<float>(pool.madeCount) >= limit) break;
    _stParticlePV* p = _GetIdlingParticle();
    // A full pool makes the rest of the burst nothing.
    if (p == nullptr) break;
    _CreateParticle(p, emitter);
  }
}

// Handles emission and removal only. The step is kept in fLastStep, and the particles themselves
// advance by it when they are drawn.
void _velmRippleParticle::ExecCallingNow(QetMatrix* m, float step) {
  if (isDisabled() || !pool.allocated()) return;
  fLastStep = step;
  fSinceEmission += step;
  fAge += step;
  if (fSinceEmission >= block().f32(84) && !isStopped()) {
    emit(m, false);
    // Set to zero rather than reduced by the interval, so the overshoot is lost: with interval 0.5
    // and steps of 0.3 a burst comes at every 0.6.
    fSinceEmission = 0.0f;
  }
  // Runs after the emission, so a particle marked dead in the last draw still holds its place in
  // the pool during this burst.
  _DeleteParticle();
}

int32_t _velmRippleParticle::_getRandomPattern() const {
  const cVostBlock b = block();
  return velmRandomPattern(lFrameRule, b.s32(140), b.s32(144), lCellCount, _sRandom::getRandMT_U32());
}

// Fills an idle particle completely and makes it live as the last act. The random values are drawn
// into locals in a fixed order; changing that order would give other particles from the same
// generator state.
void _velmRippleParticle::_CreateParticle(_stParticlePV* p, QetMatrix* emitter) {
  if (p == nullptr) return;
  const cVostBlock b = block();
  p->dead = 0;
  const KfVector o = velmParticleOrigin(b.f32(8), b.f32(12), b.f32(16), b.s32(20) != 0);
  const float radius = b.f32(24);
  const float sx = b.f32(28), sy = b.f32(32), sz = b.f32(36);
  float* pos = p->position;
  switch (b.s32(0)) {
    case 1: {
      const float r1 = _sRandom::getRandMT_F32();
      const float r2 = _sRandom::getRandMT_F32();
      const float r3 = _sRandom::getRandMT_F32();
      // A random direction at the full radius, so the particles start on the surface of a sphere.
      KfVector d{2.0f * r3 - 1.0f, 2.0f * r2 - 1.0f, 2.0f * r1 - 1.0f, 0.0f};
      QetVectorUnit(&d);
      pos[0] = o.x + d.x * radius, pos[1] = o.y + d.y * radius, pos[2] = o.z + d.z * radius;
      break;
    }
    case 2: {
      const float r1 = _sRandom::getRandMT_F32();
      const float r2 = _sRandom::getRandMT_F32();
      const float r3 = _sRandom::getRandMT_F32();
      // Each axis spreads half its size to either side of the origin, filling the box.
      pos[2] = o.z + sz * (r1 - 0.5f);
      pos[1] = o.y + sy * (r2 - 0.5f);
      pos[0] = o.x + sx * (r3 - 0.5f);
      break;
    }
    case 3: {
      // Picks a face of the box: the pair gives the axis and the low bit the side. Face 3 is the
      // negative y side, so with sy 4 it lies at o.y - 2. All six faces are equally likely
      // whatever their size.
      const uint32_t face = _sRandom::getRandMT_U32() % 6u;
      const float r1 = _sRandom::getRandMT_F32();
      const float r2 = _sRandom::getRandMT_F32();
      const float sign = (face & 1u) == 0 ? 0.5f : -0.5f;
      if (face < 2) {
        pos[0] = o.x + sx * sign, pos[2] = o.z + sz * (r1 - 0.5f), pos[1] = o.y + sy * (r2 - 0.5f);
      } else if (face < 4) {
        pos[1] = o.y + sy * sign, pos[2] = o.z + sz * (r1 - 0.5f), pos[0] = o.x + sx * (r2 - 0.5f);
      } else {
        pos[2] = o.z + sz * sign, pos[1] = o.y + sy * (r1 - 0.5f), pos[0] = o.x + sx * (r2 - 0.5f);
      }
      break;
    }
    default: {
      // The distance is random as well, so this case fills the sphere instead of covering its
      // surface.
      const float distance = radius * _sRandom::getRandMT_F32();
      const float r2 = _sRandom::getRandMT_F32();
      const float r3 = _sRandom::getRandMT_F32();
      const float r4 = _sRandom::getRandMT_F32();
      float d[3] = {2.0f * r4 - 1.0f, 2.0f * r3 - 1.0f, 2.0f * r2 - 1.0f};
      unitOrUp(d);
      pos[0] = o.x + d[0] * distance, pos[1] = o.y + d[1] * distance, pos[2] = o.z + d[2] * distance;
      break;
    }
  }
  pos[3] = 0.0f;
  // The emitter's place is fixed into the position at birth. DrawCallingNow resets its matrix
  // under the same setting, otherwise the place would count twice.
  if (b.s32(4) == 1 && emitter != nullptr) {
    pos[0] += emitter->m[3], pos[1] += emitter->m[7], pos[2] += emitter->m[11];
  }
  p->width = _getBetweenValue(b.f32(40), b.f32(44));
  p->secondSize = _getBetweenValue(b.f32(56), b.f32(60));
  // With the ratio locked, the height follows the random width: base sizes 2 by 3 and a width of
  // 2.5 give 3.75.
  p->height = b.s32(64) != 0 ? p->width / b.f32(40) * b.f32(48) : _getBetweenValue(b.f32(48), b.f32(52));
  // A random cell and a random part of the frame time keep the particles from changing cells in
  // step.
  if (b.s32(152) != 0) {
    p->cell = _getRandomPattern();
    p->patternTime = _sRandom::getRandMT_F32() * b.f32(128);
  } else {
    p->cell = b.s32(140);
    p->patternTime = b.f32(128);
  }
  p->scaleTime = 0.0f;
  p->colourTime = 0.0f;
  p->life = b.f32(104);
  pool.makeLive(p);
}

// Rule 0 spends the step from life, so it must be called once per step. Rules 1 and 2 compare life
// with the speed of 0, so the outcome is fixed at birth: rule 1 ends a life of 0 or less, rule 2
// one of 0 or more.
bool _velmRippleParticle::_ends(_stParticlePV* p, int32_t rule, float step) {
  // Ripples never move: their speed is 0.
  constexpr float kSpeed = 0.0f;
  switch (rule) {
    case 0:
      p->life -= step;
      return p->life <= 0.0f;
    case 1:
      return kSpeed >= p->life;
    case 2:
      return p->life >= kSpeed;
    default:
      return false;
  }
}

// Not a mere test: under rule 0 it also takes the step from the particle's life.
bool _velmRippleParticle::_CheckDelete(_stParticlePV* p, float step) const { return _ends(p, block().s32(100), step); }

// The pre-run ages only life and colour; the size curve and the pattern start fresh at the first
// draw.
void _velmRippleParticle::_ParticlePreExec(_stParticlePV* p, float t) {
  if (_ends(p, block().s32(100), t)) {
    p->dead = 1;
    return;
  }
  p->colourTime += t;
}

void _velmRippleParticle::_setUVParam(int32_t cell, float* u0, float* u1, float* v0, float* v1) const {
  const int32_t n = block().s32(136);
  const int32_t col = n > 0 ? cell % n : 0;
  const int32_t row = n > 0 ? cell / n : 0;
  *u0 = static_cast<float>(col) * fCellSize;
  *v0 = static_cast<float>(row) * fCellSize;
  *u1 = *u0 + fCellSize;
  *v1 = *v0 + fCellSize;
}

// Takes the settings from the context, so the block is not read for each particle. At most one
// cell is stepped per call, whatever the length of the step.
void _velmRippleParticle::_advanceCell(_stParticlePV* p, const DrawContext& c, float step, float* u,
                                       float* v) const {
  if (p->patternTime > step) {
    p->patternTime -= step;
  } else {
    p->patternTime = c.frameTime;
    p->cell = velmPatternStep(lFrameRule, p->cell, c.first, c.last, lCellCount, c.loop);
  }
  // A grid of zero or less falls back to column and row 0 instead of dividing by it.
  const int32_t col = c.grid > 0 ? p->cell % c.grid : 0;
  const int32_t row = c.grid > 0 ? p->cell / c.grid : 0;
  u[0] = static_cast<float>(col) * fCellSize;
  v[0] = static_cast<float>(row) * fCellSize;
  u[1] = u[0] + fCellSize;
  v[1] = v[0] + fCellSize;
}

void _velmRippleParticle::_SetPatternAnimation(_stParticlePV* p, float* u, float* v, float step) {
  DrawContext c;
  _prepareDraw(&c, nullptr);
  _advanceCell(p, c, step, u, v);
}

// Finds both colours at a time by walking the segments and taking their lengths off. Keys with
// times 0, 1 and 2 at time 1.5 leave 0.5 after the first segment, so the result lies a quarter of
// the way from key 1 to key 2.
void _velmRippleParticle::colourWords(float time, uint32_t* first, uint32_t* second) const {
  *first = *second = 0;
  if (ulColourKeys == 0) return;
  const ColourKey* k = pColourKeys;
  // The segment from key i - 1 to key i that holds the time, and how far into it; key 0 alone
  // for one key or a curve of no length; past the last segment, the last key.
  const ColourKey* from = &k[0];
  const ColourKey* to = nullptr;
  float u = 0.0f;
  if (ulColourKeys > 1 && !(fColourLength < 0.0001f)) {
    // Set before the search, so a time past every segment ends on the last key.
    from = &k[ulColourKeys - 1];
    float left = time;
    for (uint32_t i = 1; i < ulColourKeys; ++i) {
      // The strict comparison skips segments of zero length, which keeps zero out of the division
      // below.
      if (k[i].time > left) {
        from = &k[i - 1];
        to = &k[i];
        u = left / k[i].time;
        break;
      }
      left -= k[i].time;
    }
  }
  if (to == nullptr) {
    *first = velmPackColour(from->first[0], from->first[1], from->first[2], from->first[3], false);
    *second = velmPackColour(from->second[0], from->second[1], from->second[2], from->second[3], false);
    return;
  }
  float a[4], b[4];
  for (int j = 0; j < 4; ++j) {
    a[j] = from->first[j] + (to->first[j] - from->first[j]) * u;
    b[j] = from->second[j] + (to->second[j] - from->second[j]) * u;
  }
  *first = velmPackColour(a[0], a[1], a[2], a[3], false);
  *second = velmPackColour(b[0], b[1], b[2], b[3], false);
}

uint32_t _velmRippleParticle::_getParticleColor(float time, long which) const {
  uint32_t first = 0, second = 0;
  colourWords(time, &first, &second);
  return which == 2 ? second : first;
}

// Without the first batch nothing is drawn. If only the second cannot be begun, it is terminated
// and the first goes on alone.
bool _velmRippleParticle::beginParticle() {
  if (!velmBeginParticles(pBatch, pTexture, pool.liveCount, static_cast<uint32_t>(lBlendMode))) return false;
  if (pSecondTexture != nullptr &&
      !velmBeginParticles(pSecondBatch, pSecondTexture, pool.liveCount, static_cast<uint32_t>(lBlendMode))) {
    if (pSecondBatch != nullptr && pSecondBatch->pPrimitive != nullptr) pSecondBatch->pPrimitive->terminate();
  }
  return true;
}

void _velmRippleParticle::endParticle() {
  velmEndParticles(pBatch);
  if (pSecondTexture != nullptr) velmEndParticles(pSecondBatch);
}

// Collects what is the same for every particle, including the facing worked out from the matrix,
// so that DrawCallingNow does it once per draw.
void _velmRippleParticle::_prepareDraw(DrawContext* c, const QetMatrix* m) const {
  const cVostBlock b = block();
  c->m = matrix34Of(m);
  c->facing.prepare(c->m);
  c->pattern = b.s32(116) == 1;
  c->sizeCurve = b.s32(68) != 0;
  c->loop = b.s32(132) != 0;
  c->lifeRule = b.s32(100);
  c->grid = b.s32(136);
  c->first = b.s32(140);
  c->last = b.s32(144);
  c->frameTime = b.f32(128);
}

void _velmRippleParticle::DrawCallingNow(QetMatrix* m, float) {
  if (isDisabled() || pool.empty()) return;
  if (block().s32(4) == 1 && m != nullptr) QetMatrixInit(m);
  // A failed begin returns with fLastStep unspent.
  if (!beginParticle()) return;
  DrawContext c;
  _prepareDraw(&c, m);
  long vertex = 0;
  for (_stParticlePV* p = pool.live(); p != nullptr; p = p->next) {
    // Drawing also advances the particle, and one that dies here stays linked until
    // _DeleteParticle, so the walk can go on to its next.
    _drawParticle(p, c, fLastStep, vertex);
    vertex += kVelmParticleVertices;
  }
  endParticle();
  // Spent, so that another draw without a new step does not age the particles again.
  fLastStep = 0.0f;
}

void _velmRippleParticle::_ParticleMainExec(_stParticlePV* p, const QetMatrix* m, float s, long vertex) {
  DrawContext c;
  _prepareDraw(&c, m);
  _drawParticle(p, c, s, vertex);
}

// Advances one particle by s and writes its one or two quads. A particle that ends in this step
// keeps both colours at 0 but is still written, so the vertices counted for it in the batch are
// filled.
void _velmRippleParticle::_drawParticle(_stParticlePV* p, const DrawContext& c, float s, long vertex) {
  uint32_t c1 = 0;
  uint32_t c2 = 0;
  float u[2] = {0.0f, 1.0f};
  float v[2] = {0.0f, 1.0f};
  if (c.pattern) _advanceCell(p, c, s, u, v);
  float scale[2] = {1.0f, 1.0f};
  if (c.sizeCurve && pSizeCurve != nullptr) {
    // Held at the end of the curve, so a particle that outlives it keeps the last size.
    p->scaleTime = std::min(p->scaleTime + s, pSizeCurve->total);
    pSizeCurve->at(scale, p->scaleTime);
  }
  if (_ends(p, c.lifeRule, s)) {
    p->dead = 1;
  } else {
    p->colourTime = std::min(p->colourTime + s, fColourLength);
    colourWords(p->colourTime, &c1, &c2);
  }
  const _sSerial::_sMatrix34 w = velmTranslated(c.m, p->position[0], p->position[1], p->position[2]);
  const float width = p->width * scale[0];
  const float height = p->height * scale[1];
  // The centre is raised by half the height, so the first quad stands on the particle's position.
  // It alone is turned by the facing.
  addParticle(pBatch->pPrimitive, vertex, width, height, _sSerial::_sVector3d{0.0f, height * 0.5f, 0.0f},
              _sSerial::_sColor8{c1}, u[0], u[1], v[0], v[1], c.facing.turn(w));
  if (pSecondTexture == nullptr || pSecondBatch == nullptr) return;
  // W x Rx(a quarter turn): columns 1 and 2 become (c y + s z, -s y + c z).
  static const float kCos = std::cos(1.5707964f);
  static const float kSin = std::sin(1.5707964f);
  // The second quad starts from the unturned matrix and is tipped a quarter turn about X, so it
  // lies flat, centred on the position. With no rotation its up axis (0, 1, 0) becomes (0, 0, 1).
  _sSerial::_sMatrix34 w2 = w;
  for (int r = 0; r < 3; ++r) {
    w2.m[r][1] = kCos * w.m[r][1] + kSin * w.m[r][2];
    w2.m[r][2] = -kSin * w.m[r][1] + kCos * w.m[r][2];
  }
  // Square before the size curve: one size serves for width and height, and the curve then scales
  // each by its own factor.
  addParticle(pSecondBatch->pPrimitive, vertex, p->secondSize * scale[0], p->secondSize * scale[1],
              _sSerial::_sVector3d{0.0f, 0.0f, 0.0f}, _sSerial::_sColor8{c2}, u[0], u[1], v[0], v[1], w2);
}

_sSerial::_sMatrix34 _velmRippleParticle::_TurnFixAxis(const _sSerial::_sMatrix34& w) const {
  return velmTurnFixAxisY(w);
}

void _velmRippleParticle::addParticle(_sPrimitive* primitive, long vertex, float width, float height,
                                      const _sSerial::_sVector3d& centre, const _sSerial::_sColor8& colour, float u0,
                                      float u1, float v0, float v1, const _sSerial::_sMatrix34& m) const {
  velmWriteParticleQuad(primitive, static_cast<int32_t>(vertex), width, height, centre, colour.ulColor, u0, u1, v0, v1,
                        m);
}
