// The particle system module: construction, start, emission with its ramps and the making of
// a particle.
#include "game/kit2d_modules/velm_particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleEmit.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"


// Emits particles from a fixed pool at an interval and fills in each one's motion, life, spin and
// key curves at birth. Construction makes the models or batches and checks the key lists;
// ExecCalling1st then sizes the pool and reads the frame, texture and blend settings. Each
// ExecCallingNow advances the timers and emitter curves, takes free records, clears and fills
// them, makes them live, and finally recycles the dead ones. Records are raw pool memory that own
// four key arrays, so those arrays must be freed by hand before the pool goes. A failed
// construction sets bBroken and a failed start sets the disabled flag; either one stops the later
// steps.
_velmParticleSystem::_velmParticleSystem(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  joinDrawPass();
  if (isInert()) return;
  const cVostBlock b = block();
  if (!velmMakeParticleParts(leaf, branch, showsModels(), b.s32(304) != 0, &pModels, &ulModelArrays, &pBatch,
                             &pBatch2)) {
    bBroken = true;
    return;
  }
  // The scale, colour, alpha, initial scale, initial colour and brightness key lists. A particle
  // needs a first key from each, so one empty list breaks the module for its life.
  const uint32_t needed[6] = {60, 212, 216, 52, 56, 220};
  for (uint32_t at : needed) {
    if (b.list(at).count() < 1) {
      bBroken = true;
      return;
    }
  }
  _InitColorAndScale();
}

_velmParticleSystem::~_velmParticleSystem() {
  // The records have no destructors, so their key arrays must be freed while the pool memory that
  // holds the pointers still exists.
  releaseRanges();
  pool.release();
  velmReleaseParticleParts(&pModels, &ulModelArrays, &pBatch, &pBatch2);
}

bool _velmParticleSystem::showsModels() const { return _pLeafStatus != nullptr && _pLeafStatus->resourceKind == 0; }

// Walks every record of the pool, not just the live ones, because a free record keeps its arrays'
// storage for the next particle.
void _velmParticleSystem::releaseRanges() {
  _stParticlePV* records = pool.records();
  for (int32_t i = 0; i < pool.size(); ++i) {
    records[i].scaleRanges.release();
    records[i].colourRanges.release();
    records[i].alphaRanges.release();
    records[i].brightRanges.release();
  }
}

void _velmParticleSystem::_InitColorAndScale() {
  const cVostBlock b = block();
  velmPrepareInitColour(&initColour, b, 56);
  velmPrepareInitScale(&initScale, b, 52);
}

// Runs before the step's emission, so particles born in this step start from the advanced emitter
// colour; the scale curve below works alike.
void _velmParticleSystem::_getInitColorInterpolate(float step) {
  velmAdvanceInitColour(&initColour, block(), 56, step, kVelmEpsilon);
}

void _velmParticleSystem::_getInitScaleInterpolate(float step) {
  velmAdvanceInitScale(&initScale, block(), 52, step, kVelmEpsilon);
}

void _velmParticleSystem::ExecCalling1st(QetMatrix* m, float step) {
  _velmMotionModule::ExecCalling1st(m, step);
  if (isDisabled()) return;
  const cVostBlock b = block();
  // A start switches emission on again, even if the block's switch was 0; ExecCallingNow reads 0
  // as stopped.
  b.setS32(308, 1);
  slFrameRule = 0;
  const int32_t size = b.s32(64);
  if (showsModels()) {
    // Sets beyond the most particles a pool holds would never be drawn.
    const auto sets = static_cast<unsigned long>(std::clamp(size, 0, kVelmMaxParticles));
    for (uint32_t i = 0; i < ulModelArrays; ++i) {
      _sSerial::_sSceneDatabase* db = vostLeafResourceDatabase(_pLeafStatus, i);
      // Model sets that already fit this database and count are kept, so a restart rebuilds only
      // what changed.
      if (pModels[i].pDatabase == db && pModels[i].models.size() == sets) continue;
      pModels[i].destroy();
      pModels[i].initialize(db, sets);
    }
  }
  if (!velmParticleFrames(b, _pLeafStatus, showsModels(), 276, 236, &slFrameCount, &slFrameRule)) {
    disable();
    return;
  }
  // A pool that cannot be had emits nothing.
  releaseRanges();
  // The ranges are released first because only the old records hold the pointers to their key
  // arrays.
  pool.allocate(size);
  pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (!showsModels() && pTexture == nullptr) {
    disable();
    return;
  }
  slTextureIndex = b.s32(244);
  const int32_t blend = b.s32(8);
  // Blend codes outside 0 to 4 fall back to 0.
  slBlend = blend >= 0 && blend <= 4 ? blend : 0;
  const int32_t n = b.s32(256);
  // The share of the texture one cell takes: 4 gives 0.25, and 0 gives 0 instead of a division by
  // zero.
  fCellSize = n != 0 ? 1.0f / static_cast<float>(n) : 0.0f;
  // Starts the timer at the full interval, so the first batch need not wait for it.
  fEmitTimer = b.f32(68);
}

void _velmParticleSystem::ExecCallingNow(QetMatrix* m, float step) {
  if (isDisabled()) return;
  const cVostBlock b = block();
  // The first two calls only count up; timers, curves and emission begin with the third.
  if (usExecSteps >= 2) {
    fDrawStep = step;
    fEmitTimer += step;
    fAge += step;
    _getInitColorInterpolate(step);
    _getInitScaleInterpolate(step);
    const int32_t rule = b.s32(80);
    // Rule 2 stops by age, rule 1 by the number of particles made, and a cleared switch stops
    // under either rule or none.
    const bool stopped = (rule == 2 && fAge >= b.f32(84)) ||
                         (rule == 1 && pool.madeCount >= QetTruncToInt32(b.f32(84))) || b.s32(308) == 0;
    const int32_t n = QetTruncToInt32(velmParticleBetween(static_cast<float>(b.s32(72)), static_cast<float>(b.s32(76))));
    float factor = 0.0f;
    if (!stopped) {
      // Each branch clears the other's ramp, so a stop or a resumption starts its ramp from the
      // beginning.
      fRampOut = 0.0f;
      fRampIn += step;
      const float l = b.f32(88);
      // With a ramp-in of 4, a step of 1 and n = 8, the factor goes 0.25, 0.5, 0.75, 1 and the
      // count 2, 4, 6, 8. A length near zero skips the ramp and the division.
      factor = std::fabs(l) <= kVelmEpsilon ? 1.0f : std::min(fRampIn, l) / l;
    } else {
      fRampIn = 0.0f;
      fRampOut += step;
      const float l = b.f32(92);
      // The same ramp downwards: the first stopped step of a length of 4 gives 0.75. A length near
      // zero ends emission at once.
      factor = std::fabs(l) <= kVelmEpsilon ? 0.0f : (l - std::min(fRampOut, l)) / l;
    }
    const int32_t count = QetTruncToInt32(static_cast<float>(n) * factor);
    // A count of 0 leaves the timer running, so a batch held back by the ramp comes on the first
    // step whose count reaches 1.
    if (count > 0 && fEmitTimer >= b.f32(68)) {
      for (int32_t i = 0; i < count; ++i) {
        // An empty free list makes nothing more this step.
        _stParticlePV* p = pool.take();
        if (p == nullptr) break;
        clearParticleWithZero(p);
        _CreateParticle(p, m, step);
      }
      // The time beyond the interval is dropped, so a call emits at most one batch however long
      // its step.
      fEmitTimer = 0.0f;
    }
  }
  ++usExecSteps;
  // Dead records are emptied while the live list still reaches them, before recycle; clear keeps
  // the storage for reuse.
  for (_stParticlePV* p = pool.live(); p != nullptr; p = p->next) {
    if (p->dead == 0) continue;
    p->scaleRanges.clear();
    p->colourRanges.clear();
    p->alphaRanges.clear();
    p->brightRanges.clear();
  }
  pool.recycle();
}

// The four vectors are copied out and back because the memset would otherwise lose their pointers
// and leak the storage. The list links are zeroed too, so this belongs between take and makeLive,
// not on a live record.
void _velmParticleSystem::clearParticleWithZero(_stParticlePV* p) {
  const VelmKeyVector<CUSTOM_VECTOR> scale = p->scaleRanges;
  const VelmKeyVector<CUSTOM_COLOR> colour = p->colourRanges;
  const VelmKeyVector<CUSTOM_FLOAT> alpha = p->alphaRanges;
  const VelmKeyVector<CUSTOM_FLOAT> bright = p->brightRanges;
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  p->scaleRanges = scale;
  p->colourRanges = colour;
  p->alphaRanges = alpha;
  p->brightRanges = bright;
  p->scaleRanges.clear();
  p->colourRanges.clear();
  p->alphaRanges.clear();
  p->brightRanges.clear();
}

// Each list is copied on its own. If an allocation fails, resize leaves that array with size 0, so
// the curve counts no keys and nothing is written through a null pointer.
void _velmParticleSystem::CopyKeyInfo(_stParticlePV* p) {
  const cVostBlock b = block();
  const uint32_t scale = b.list(60).count(), colour = b.list(212).count();
  const uint32_t alpha = b.list(216).count(), bright = b.list(220).count();
  if (p->scaleRanges.resize(scale)) {
    for (uint32_t i = 0; i < scale; ++i) p->scaleRanges.data[i] = velmScaleRangeOf(b.item(60, i, kVelmScaleKeyBytes));
  }
  if (p->colourRanges.resize(colour)) {
    for (uint32_t i = 0; i < colour; ++i) {
      p->colourRanges.data[i] = velmColourRangeOf(b.item(212, i, kVelmColourKeyBytes));
    }
  }
  if (p->alphaRanges.resize(alpha)) {
    for (uint32_t i = 0; i < alpha; ++i) p->alphaRanges.data[i] = velmValueRangeOf(b.item(216, i, kVelmValueKeyBytes));
  }
  if (p->brightRanges.resize(bright)) {
    for (uint32_t i = 0; i < bright; ++i) p->brightRanges.data[i] = velmValueRangeOf(b.item(220, i, kVelmValueKeyBytes));
  }
}

int32_t _velmParticleSystem::_getRandomPattern() const {
  const cVostBlock b = block();
  // The block holds the two pattern bounds at 288 and 292 for models, at 260 and 264 for texture
  // cells.
  const uint32_t first = showsModels() ? 288 : 260;
  return velmRandomPattern(slFrameRule, b.s32(first), b.s32(first + 4), slFrameCount, _sRandom::getRandMT_U32());
}

void _velmParticleSystem::_CreateParticle(_stParticlePV* p, QetMatrix* m, float) {
  if (p == nullptr) return;
  const cVostBlock b = block();
  p->dead = 0;
  KfVector origin, position, velocity, accel;
  velmParticleBirth(b, VelmBirthAt{20, 16, 36, 40, 124, 152, 164}, m, &origin, &position, &velocity, &accel);
  p->position = position;
  p->velocity = velocity;
  p->accel = accel;
  if (showsModels() && vostLeafResourceCount(_pLeafStatus) > 0) {
    p->modelIndex = velmParticleModelIndex(_pLeafStatus, pModels, ulModelArrays);
  }
  CopyKeyInfo(p);
  p->width = p->height = 1.0f;
  QetMatrixInit(&p->rotation);
  if (m != nullptr) {
    p->rotation = *m;
    QetMatrixUnitTranslate(&p->rotation);
    // The matrix turns the velocity and acceleration, so they follow the emitter's orientation.
    // The turned velocity is also kept as startVelocity, which the spin below measures.
    p->velocity = p->startVelocity = velmRotate(p->rotation, velocity);
    p->accel = p->accelRate = velmRotate(p->rotation, accel);
    p->brakeMotion = 1;
    p->firstBrake = 1;
    p->alphaScale = b.f32(316);
    p->scaleScale = b.f32(312);
  }
  if (showsModels()) {
    // A non-zero switch picks a random first frame; otherwise every particle starts at the block's
    // fixed one.
    p->frame = b.s32(300) != 0 ? _getRandomPattern() : b.s32(288);
    p->frameTimer = b.f32(280);
  } else {
    p->frame = b.s32(272) != 0 ? _getRandomPattern() : b.s32(260);
    p->frameTimer = b.f32(248);
  }
  p->life = velmParticleLife(b.s32(204), b.f32(192), b.f32(196), b.f32(200));
  p->lifeLess3 = p->life - 3.0f;
  p->angle = QetTruncToInt32(velmParticleBetween(b.f32(100), b.f32(104)) * kQetDegreeToAngle);
  p->speed = QetTruncToInt32(velmParticleBetween(b.f32(108), b.f32(112)) * kQetDegreeToAngle);
  // Spin mode 2 ties the spin to the start speed: a length of 2 at 50 percent leaves it unchanged,
  // at 100 percent doubles it. This must follow the velocity set-up and precede the slow-down,
  // which is worked out from the final spin.
  if (b.s32(96) == 2) {
    p->speed = QetTruncToInt32(static_cast<float>(p->speed) * velmLength(p->startVelocity) * b.f32(120) / 100.0f);
  }
  p->slow = velmParticleSlowDown(p->speed, b.f32(116), p->lifeLess3);
  _setParticleInitialColor(p);
  _setParticleInitialScale(p);
  // Joins the live list last, when the record is completely filled.
  pool.makeLive(p);
}

// Passes the emitter curves at their present values, so particles born at different times can
// start with different colours and scales. It also enters the scale key, so it must run before
// _setParticleInitialScale.
void _velmParticleSystem::_setParticleInitialColor(_stParticlePV* p) {
  // The colour, alpha and brightness keys with the scale key: their draws are one sequence.
  velmParticleFirstKeys(p, block(), kCurves, initColour, initScale);
}

// Only applies the block's scale lock to the start scale; called before the colour function it
// would work on the zeros left by the clearing.
void _velmParticleSystem::_setParticleInitialScale(_stParticlePV* p) {
  // Entered with the colour keys (velmParticleFirstKeys); the lock holds on both scales.
  velmLockScale(p->scaleStart, block().s32(0));
}
