// The custom particle module: construction, start, emission and the making of a particle.
#include "game/kit2d_modules/velm_custom_particle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleEmit.h"
#include "game/kit2d_modules/VelmParticleFacing.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"

namespace {

// Sets up the emitter, starts it from its block and makes its particles. ExecCalling1st checks the
// block and allocates the pool; on later steps ExecCallingNow ages the emitter and, when the
// interval is reached, hands idle records to _CreateParticle, which fills each one and links it
// into the live list. The step ends by recycling dead records, so these can be reused from the
// next step on. mPrevious and mLastEmission carry the emitter's place between steps, for inherited
// motion and for the line fill.
constexpr float kTiny = 1.1920929e-7f;
constexpr float kPi = 3.1415927f;

}  // namespace

_velmCustomParticle::_velmCustomParticle(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  joinDrawPass();
  QetMatrixInit(&mPlane);
  QetMatrixInit(&mPlaneReverse);
  QetMatrixInit(&mEmitter);
  QetMatrixInit(&mPrevious);
  QetMatrixInit(&mLastEmission);
  if (isInert()) return;
  const cVostBlock b = block();
  if (!velmMakeParticleParts(leaf, branch, showsModels(), b.s32(476) != 0, &pModels, &ulModelArrays, &pBatch,
                             &pBatch2)) {
    bBroken = true;
    return;
  }
  // The scale, colour, alpha and initial scale lists each need a first key. The brightness list
  // (312) and the initial colour list (96) are not checked, so they may be empty.
  const uint32_t needed[4] = {100, 304, 308, 92};
  for (uint32_t at : needed) {
    if (b.list(at).count() < 1) {
      bBroken = true;
      return;
    }
  }
  velmPrepareInitColour(&initColour, b, 96);
  velmPrepareInitScale(&initScale, b, 92);
}

_velmCustomParticle::~_velmCustomParticle() {
  pool.release();
  velmReleaseParticleParts(&pModels, &ulModelArrays, &pBatch, &pBatch2);
}

bool _velmCustomParticle::showsModels() const { return _pLeafStatus != nullptr && _pLeafStatus->resourceKind == 0; }

// The switch and density go into the block, where ExecCallingNow and emitLine read them. A cap of
// 0 or less is stored as 0, which emitLine takes as no cap.
void _velmCustomParticle::setEnableLineDensity(bool on, float density, long cap) {
  const cVostBlock b = block();
  b.setS32(468, on ? 1 : 0);
  b.setF32(472, density);
  slLineDensityCap = cap > 0 ? static_cast<int32_t>(std::min<long>(cap, INT32_MAX)) : 0;
}

void _velmCustomParticle::ExecCalling1st(QetMatrix* m, float step) {
  _velmMotionModule::ExecCalling1st(m, step);
  if (isDisabled()) return;
  const cVostBlock b = block();
  // ExecCallingNow makes no particles while this word is 0, so each start turns it on again.
  b.setS32(480, 1);
  static constexpr float kUp[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  const int32_t up = b.s32(436);
  if (up < 0 || up > 5) {
    // No pool: the module never emits.
    pool.release();
    return;
  }
  vUp = KfVector{kUp[up][0], kUp[up][1], kUp[up][2], 0.0f};
  fPlaneHeight = b.f32(440);
  slFrameRule = 0;
  if (showsModels()) {
    // Written into the block so that the allocation below takes one record: a model leaf makes its
    // next particle only after the last one has been recycled.
    b.setS32(104, 1);
    for (uint32_t i = 0; i < ulModelArrays; ++i) {
      _sSerial::_sSceneDatabase* db = vostLeafResourceDatabase(_pLeafStatus, i);
      // A restart keeps an array that already holds one model of the same database.
      if (pModels[i].models.size() == 1 && pModels[i].pDatabase == db) continue;
      pModels[i].initialize(db, 1);
    }
  }
  if (!velmParticleFrames(b, _pLeafStatus, showsModels(), 368, 328, &slFrameCount, &slFrameRule)) {
    disable();
    return;
  }
  // Fails for a size below 1 or above 10922 (65535 / 6, rounded down), as well as for lack of
  // memory.
  if (!pool.allocate(b.s32(104))) {
    disable();
    return;
  }
  pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (!showsModels() && pTexture == nullptr) {
    disable();
    return;
  }
  slTextureIndex = b.s32(336);
  const int32_t blend = b.s32(8);
  slBlend = blend >= 0 && blend <= 4 ? blend : 0;
  const int32_t n = b.s32(348);
  fCellSize = n != 0 ? 1.0f / static_cast<float>(n) : 0.0f;
  // The timer starts full, so the first step that may emit does so at once instead of waiting out
  // an interval.
  fEmitTimer = b.f32(108);
}

void _velmCustomParticle::ExecCallingNow(QetMatrix* m, float step) {
  if (isDisabled()) return;
  const cVostBlock b = block();
  // Done before any emission, because _CreateParticle copies these matrices and the point into
  // each record. w receives the height only after both matrices are built.
  if (b.s32(432) != 0) {
    if (m != nullptr) {
      QetMatrixCalcPoint(&vPlanePoint, m, &vUp);
    } else {
      vPlanePoint = vUp;
    }
    mPlane = velmVectorSnapMatrix(vPlanePoint, vUp);
    mPlaneReverse = velmVectorSnapMatrix(vUp, vPlanePoint);
    vPlanePoint.w = fPlaneHeight;
  }
  // The first two steps only record matrices. By the third, mPrevious holds a real placement, so
  // the motion is not measured from the identity set at construction.
  if (usExecSteps < 2) {
    if (m != nullptr) mLastEmission = *m;
  } else {
    fDrawStep = step;
    velmAdvanceInitColour(&initColour, b, 96, step, 0.0f);
    velmAdvanceInitScale(&initScale, b, 92, step, 0.0f);
    if (m != nullptr) {
      mEmitter = *m;
    } else {
      QetMatrixInit(&mEmitter);
    }
    const KfVector now = velmTranslationOf(mEmitter), before = velmTranslationOf(mPrevious);
    const KfVector motion{now.x - before.x, now.y - before.y, now.z - before.z, 0.0f};
    // A still emitter keeps its last motion, and slMoved stays 1, so particles born after it halts
    // still inherit that motion.
    if (std::fabs(velmLength(motion)) > kVelmEpsilon) {
      vMotion = motion;
      slMoved = 1;
    }
    fAge += step;
    const int32_t rule = b.s32(120);
    // The made count is compared once a step, before the burst: with a limit of 10 and 8 made, a
    // count of 5 still makes all 5 and ends at 13.
    const bool stopped = (rule == 2 && fAge >= b.f32(124)) ||
                         (rule == 1 && pool.madeCount >= QetTruncToInt32(b.f32(124))) || b.s32(480) == 0;
    int32_t count = QetTruncToInt32(velmParticleBetween(static_cast<float>(b.s32(112)), static_cast<float>(b.s32(116))));
    if (stopped) count = 0;
    if (count > 0) {
      fEmitTimer += step;
      if (fEmitTimer >= b.f32(108)) {
        // Must come before mLastEmission is overwritten, since the line is measured from it. It
        // also takes its records ahead of the burst below.
        if (b.s32(468) != 0 && b.s32(16) == 1 && m != nullptr) emitLine(m, step);
        if (m != nullptr) mLastEmission = *m;
        // An empty free list makes nothing more this step.
        for (int32_t i = 0; i < count && pool.idle() != nullptr; ++i) _CreateParticle(pool.take(), m, step);
        // Set to zero rather than reduced by the interval, so a long step gives one burst: an
        // interval of 1 and a step of 3 do not make three.
        fEmitTimer = 0.0f;
      }
    }
  }
  if (m != nullptr) {
    mPrevious = *m;
  } else {
    QetMatrixInit(&mPrevious);
  }
  ++usExecSteps;
  pool.recycle();
}

// Places particles between the emitter's present place and its last emission, leaving out both
// ends. With density 0.5 and a distance of 20, k is 10 - 1 = 9, and particles 1 to 8 stand 20 / 9,
// about 2.2, apart. A smaller k from the cap or the pool size widens the spacing.
void _velmCustomParticle::emitLine(const QetMatrix* m, float step) {
  const KfVector last = velmTranslationOf(mLastEmission), now = velmTranslationOf(*m);
  const KfVector back{last.x - now.x, last.y - now.y, last.z - now.z, 0.0f};
  const float distance = velmLength(back);
  const float d = std::min(distance, 1000.0f);
  int32_t k = std::max(0, QetTruncToInt32(block().f32(472) * d) - 1);
  if (slLineDensityCap > 0) k = std::min(k, slLineDensityCap);
  k = std::min(k, pool.size());
  const KfVector u = distance <= kTiny ? KfVector{0.0f, 1.0f, 0.0f, 0.0f}
                                       : KfVector{back.x / distance, back.y / distance, back.z / distance, 0.0f};
  for (int32_t i = 1; i < k; ++i) {
    _stParticlePV* p = pool.take();
    if (p == nullptr) return;
    // The shift has to follow this call, which clears the record and sets its birth position.
    _CreateParticle(p, m, step);
    const float along = static_cast<float>(i) * d / static_cast<float>(k);
    p->position.x += u.x * along;
    p->position.y += u.y * along;
    p->position.z += u.z * along;
  }
}

// Must run after the record is cleared: only the counted entries are written, so the rest stay
// zero.
void _velmCustomParticle::CopyKeyInfo(_stParticlePV* p) const {
  const cVostBlock b = block();
  p->scaleKeys = static_cast<int32_t>(std::min<uint32_t>(b.list(100).count(), kCopiedKeys));
  p->colourKeys = static_cast<int32_t>(std::min<uint32_t>(b.list(304).count(), kCopiedKeys));
  p->alphaKeys = static_cast<int32_t>(std::min<uint32_t>(b.list(308).count(), kCopiedKeys));
  p->brightKeys = static_cast<int32_t>(std::min<uint32_t>(b.list(312).count(), kCopiedKeys));
  for (int32_t i = 0; i < p->scaleKeys; ++i) {
    p->scaleRanges[i] = velmScaleRangeOf(b.item(100, static_cast<uint32_t>(i), kVelmScaleKeyBytes));
  }
  for (int32_t i = 0; i < p->colourKeys; ++i) {
    p->colourRanges[i] = velmColourRangeOf(b.item(304, static_cast<uint32_t>(i), kVelmColourKeyBytes));
  }
  for (int32_t i = 0; i < p->alphaKeys; ++i) {
    p->alphaRanges[i] = velmValueRangeOf(b.item(308, static_cast<uint32_t>(i), kVelmValueKeyBytes));
  }
  for (int32_t i = 0; i < p->brightKeys; ++i) {
    p->brightRanges[i] = velmValueRangeOf(b.item(312, static_cast<uint32_t>(i), kVelmValueKeyBytes));
  }
}

int32_t _velmCustomParticle::_getRandomPattern() const {
  const cVostBlock b = block();
  const uint32_t first = showsModels() ? 380 : 352;
  return velmRandomPattern(slFrameRule, b.s32(first), b.s32(first + 4), slFrameCount, _sRandom::getRandMT_U32());
}

void _velmCustomParticle::_CreateParticle(_stParticlePV* p, const QetMatrix* m, float step) {
  if (p == nullptr) return;
  // Wipes the list links too, so the record must already be off both lists, as take() leaves it.
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  const cVostBlock b = block();
  KfVector origin, position, velocity, accel;
  velmParticleBirth(b, VelmBirthAt{48, 44, 64, 68, 220, 248, 260}, m, &origin, &position, &velocity, &accel);
  p->position = position;
  p->velocity = velocity;
  p->accel = accel;
  if (showsModels() && vostLeafResourceCount(_pLeafStatus) > 0) {
    p->modelIndex = velmParticleModelIndex(_pLeafStatus, pModels, ulModelArrays);
  }
  CopyKeyInfo(p);
  p->pTexture = pTexture;
  p->width = p->height = 1.0f;
  // The remainder is 0 to 18, so the offset is a multiple of 10 degrees from 0 to 180: 9 gives
  // half of pi.
  p->flutterPhaseOffset = static_cast<float>(_sRandom::getRandMT_U32() % 19) * kPi / 18.0f;
  p->flutterDirection = static_cast<int32_t>(_sRandom::getRandMT_U32() & 1u);
  const bool flutter = b.s32(396) != 0;
  if (flutter) {
    // A full turn divided by a period between half and all of word 420: for 60, a period of 30
    // gives about 0.21 and one of 60 about 0.10.
    p->flutterSpeed = 2.0f * kPi / velmParticleBetween(0.5f * b.f32(420), b.f32(420));
    p->flutterRadius = p->flutterSpeed * _velkGetEasyRndFloatAuto() * b.f32(428);
    p->flutterFade = velmParticleBetween(0.8f * b.f32(424), b.f32(424));
  }
  QetMatrixInit(&p->rotation);
  // Without a matrix the velocity stays unrotated, and the fields set only in this branch, follows
  // among them, keep their cleared zeros.
  if (m != nullptr) {
    p->rotation = *m;
    QetMatrixUnitTranslate(&p->rotation);
    p->origin = velmTranslationOf(*m);
    p->plane = mPlane;
    p->planeReverse = mPlaneReverse;
    p->planePoint = vPlanePoint;
    p->motionDirection = velmUnitOrUp(vMotion);
    p->motionDirection.w = static_cast<float>(slMoved);
    sVelmCamera camera;
    if (velmCurrentCamera(&camera)) {
      p->cameraDistance = velmLength(KfVector{camera.position.x - position.x, camera.position.y - position.y,
                                            camera.position.z - position.z, 0.0f});
    }
    p->startVelocityLocal = velocity;
    p->velocity = velmRotate(p->rotation, velocity);
    p->accel = velmRotate(p->rotation, accel);
    p->accelRate = p->accel;
    // The axis speed is scaled by the mean length of the matrix's three rows: lengths 1, 2 and 3
    // with a block speed of 5 give 6 * 5 / 3 = 10.
    const float rows = velmLength(KfVector{m->m[0], m->m[1], m->m[2], 0.0f}) +
                       velmLength(KfVector{m->m[4], m->m[5], m->m[6], 0.0f}) +
                       velmLength(KfVector{m->m[8], m->m[9], m->m[10], 0.0f});
    p->axisSpeed = p->startAxisSpeed = rows * b.f32(36) / 3.0f;
    p->startVelocity = p->travelVelocity = p->velocity;
    if (b.s32(16) == 1) {
      // The block holds percentages: 50 passes on half of the emitter's motion.
      const float share = velmParticleBetween(b.f32(20), b.f32(24)) / 100.0f;
      p->inherited = KfVector{vMotion.x * share, vMotion.y * share, vMotion.z * share, 0.0f};
    }
    p->inheritedCopy = p->inherited;
    p->follows = 1;
    p->firstFollow = 1;
    p->flutterNext = flutter ? velmParticleBetween(b.f32(412), b.f32(416)) : 0.0f;
    p->alphaScale = b.f32(488);
    p->scaleScale = b.f32(484);
  }
  if (showsModels()) {
    p->frame = b.s32(392) != 0 ? _getRandomPattern() : b.s32(380);
    p->frameTimer = b.f32(372);
  } else {
    p->frame = b.s32(364) != 0 ? _getRandomPattern() : b.s32(352);
    p->frameTimer = b.f32(340);
  }
  p->life = velmParticleLife(b.s32(80), b.f32(288), b.f32(292), b.f32(296));
  p->lifeLess3 = p->life - 3.0f;
  // Z, X and Y spins: angle, speed, mode-2 speed, slow-down.
  struct Spin {
    uint32_t at;
    int32_t *angle, *speed, *slow;
  } spins[3] = {{192, &p->angleZ, &p->speedZ, &p->slowZ},
                {136, &p->angleX, &p->speedX, &p->slowX},
                {164, &p->angleY, &p->speedY, &p->slowY}};
  // The inherited part is a displacement over one step, so it is divided by the step before being
  // added to the velocity.
  const KfVector moving{p->startVelocity.x + p->inherited.x / step, p->startVelocity.y + p->inherited.y / step,
                        p->startVelocity.z + p->inherited.z / step, 0.0f};
  for (const Spin& s : spins) {
    *s.angle = QetTruncToInt32(velmParticleBetween(b.f32(s.at + 4), b.f32(s.at + 8)) * kQetDegreeToAngle);
    *s.speed = QetTruncToInt32(velmParticleBetween(b.f32(s.at + 12), b.f32(s.at + 16)) * kQetDegreeToAngle);
    // Mode 2 ties the spin to the launch speed: a spin of 100, a launch speed of 4 and 50 percent
    // give 200. The slow-down is worked out afterwards, from this final speed.
    if (b.s32(s.at) == 2) {
      *s.speed = QetTruncToInt32(static_cast<float>(*s.speed) * velmLength(moving) * b.f32(s.at + 24) / 100.0f);
    }
    *s.slow = velmParticleSlowDown(*s.speed, b.f32(s.at + 20), p->lifeLess3);
  }
  // The order matters: the first call fills the starting scale, and the second applies the lock to
  // it.
  _setParticleInitialColor(p);
  _setParticleInitialScale(p);
  // Linking comes last, when the record is complete, and raises the made count that stop rule 1
  // reads.
  pool.makeLive(p);
}

// Both emitter-level curves were advanced earlier in the step, so all particles of one burst start
// from the same curve state.
void _velmCustomParticle::_setParticleInitialColor(_stParticlePV* p) {
  // The colour, alpha and brightness keys with the scale key: their draws are one sequence.
  velmParticleFirstKeys(p, block(), kCurves, initColour, initScale);
}

void _velmCustomParticle::_setParticleInitialScale(_stParticlePV* p) {
  // Entered with the colour keys (velmParticleFirstKeys); the lock holds on both scales.
  velmLockScale(p->scaleStart, block().s32(0));
}
