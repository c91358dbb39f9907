// The custom particle module: the particle update, its curves, facing and drawing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleEmit.h"
#include "game/kit2d_modules/VelmParticleFacing.h"
#include "game/kit2d_modules/velm_custom_particle.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"


// Advances each live particle by one step, turns it to face the camera or an axis, and writes it
// as a quad into one or two batches or draws it as a model. DrawCallingNow gathers the settings
// shared by all particles in one sPass and walks the pool's live list. For each particle
// updateParticle runs animation, curves, motion, ground contact, spin and the end rule and builds
// a matrix, which faceParticle turns and hands to drawParticle. Ground contact must follow the
// move and precede the spin, because each reads what the step before it left. Batches are begun
// before the first quad is written and ended after the last.
void _velmCustomParticle::_setParticleScaleSetting(_stParticlePV* p, int32_t key) {
  velmEnterScaleKey(p, block(), kCurves, key);
}
void _velmCustomParticle::_setParticleColorSetting(_stParticlePV* p, int32_t key) {
  velmEnterColourKey(p, block(), kCurves, key);
}
void _velmCustomParticle::_setParticleAlphaSetting(_stParticlePV* p, int32_t key) {
  velmEnterAlphaKey(p, block(), kCurves, key);
}
void _velmCustomParticle::_setParticleBrightSetting(_stParticlePV* p, int32_t key) {
  velmEnterBrightKey(p, block(), kCurves, key);
}

void _velmCustomParticle::_GetLinearScale(KfVector* scale, KfVector* offset, float time, const _stParticlePV* p) const {
  velmLinearScaleAt(p, time, kCurves.eps, scale, offset);
}
_sSerial::_sColor8 _velmCustomParticle::_getParticleColor(float time, _stParticlePV* p) const {
  return _sSerial::_sColor8{velmColourAt(p, time, kCurves.eps)};
}
float _velmCustomParticle::_getParticleAlpha(float time, _stParticlePV* p) const { return velmAlphaAt(p, time, kCurves.eps); }
float _velmCustomParticle::_getParticleBright(float time, _stParticlePV* p) const { return velmBrightAt(p, time, kCurves.eps); }

void _velmCustomParticle::_SetPatternAnimation(_stParticlePV* p, float* u, float* v) {
  const cVostBlock b = block();
  const float s = fDrawStep;
  // The timer is tested before it is reduced, so the frame rule runs at most once in a call,
  // however long the step. Time beyond the end of a frame is dropped and the timer starts again at
  // its full length.
  if (p->frameTimer <= s) {
    p->frameTimer = b.f32(340);
    p->frame = velmPatternStep(slFrameRule, p->frame, b.s32(352), b.s32(356), slFrameCount, b.s32(344) != 0);
  } else {
    p->frameTimer -= s;
  }
  // A row length below 1 counts as 1, which keeps the remainder and the division below defined.
  const int32_t n = std::max(1, b.s32(348));
  u[0] = static_cast<float>(p->frame % n) * fCellSize;
  v[0] = static_cast<float>(p->frame / n) * fCellSize;
  u[1] = u[0] + fCellSize;
  v[1] = v[0] + fCellSize;
}

// Works out this step's velocity and adds it to the position. A following particle builds its
// velocity anew from its parts, any other carries its last one on, and acceleration applies to
// both. kPlain removes the flutter branch at compile time, so it may be true only where
// pass.flutter is false.
template <bool kPlain>
[[gnu::always_inline]] inline void _velmCustomParticle::moveParticle(_stParticlePV* p, float s, const sPass& pass) {
  // In lanes (velmLanes): the same sums and products of x, y and z as velmPlus and velmScaled.
  VelmLanes velocity;
  if (p->follows != 0) {
    // Both speeds are damped before they are integrated, so the distance covered in this step
    // already shows this step's loss. With an axis drag of 50 and a step of 1 the factor is 0.95,
    // and a speed of 2 adds 1.9 to the distance.
    p->axisSpeed *= pass.axisKeep;
    const VelmLanes travel = velmLanes(p->travelVelocity) * pass.travelKeep;
    p->travelVelocity = velmOfLanes(travel);
    p->axisDistance += s * p->axisSpeed;
    const VelmLanes travelOffset = velmLanes(p->travelOffset) + travel * s;
    p->travelOffset = velmOfLanes(travelOffset);
    VelmLanes v = velmLanes(p->inherited) + velmLanes(p->startVelocity) * s;
    // The first step only seeds the drag from the velocity. Later steps reduce the velocity by the
    // held drag and then add a share of the result to it. A bounce in groundParticle sets
    // firstFollow again, so the drag is seeded afresh from the new start velocity.
    if (p->firstFollow != 0) {
      p->drag = velmOfLanes(v * pass.firstDrag);
      p->firstFollow = 0;
    } else {
      const VelmLanes drag = velmLanes(p->drag);
      v = velmLessHeld(drag, v, s);
      p->drag = velmOfLanes(drag + v * pass.dragShare);
    }
    // The follow weight fades with the remaining life: at half of lifeLess3 and a follow setting
    // of 80, w is 0.4, which mixes 40 percent pull with 60 percent v. A negative life counts as 0
    // and leaves v alone.
    const float w = std::max(0.0f, p->life / p->lifeLess3) * pass.follow / 100.0f;
    // The pull reaches from the particle to a target point: the emitter, shifted along the follow
    // axis by axisDistance and then by the travel offset. It is not scaled by the step, so a
    // weight of 1 would put the particle on that point in one pass, before acceleration.
    const VelmLanes pull =
        (velmLanes(pass.followAxis) * p->axisDistance + (velmLanes(pass.emitter) - velmLanes(p->position))) +
        travelOffset;
    velocity = pull * w + v * (1.0f - w);
  } else {
    velocity = velmLanes(p->velocity);
  }
  velocity = velmAccelerated(p->accel, p->accelRate, velocity, s);
  p->velocity = velmOfLanes(velocity);
  // onGround still holds the result of the previous step here, since groundParticle runs after the
  // move.
  if (!kPlain && pass.flutter && p->onGround == 0) {
    const cVostBlock b = block();
    p->flutterTimer += s;
    p->flutterDistance += velmLength(p->velocity);
    // As the summed velocity lengths approach flutterFade, f falls from 1 to 0 while g and h rise
    // to 1.2 and 1.4. A quarter of the way gives f 0.75, g 0.3 and h 0.35; past the end all three
    // stay at their final values.
    float f = 1.0f - p->flutterDistance / p->flutterFade;
    float g = 0.0f, h = 0.0f;
    if (f < 0.0f) {
      f = 0.0f, g = 1.2f, h = 1.4f;
    } else {
      const float q = 1.0f - f;
      g = 1.2f * q, h = 1.4f * q;
    }
    const float turn = f * p->flutterSpeed * s;
    p->flutterPhase += p->flutterDirection == 0 ? turn : -turn;
    const float angle = p->flutterPhase + p->flutterPhaseOffset;
    const float rho = g * p->flutterRadius;
    int32_t plane = b.s32(400);
    // Plane 3 picks one of the three planes anew in each step. 1 circles in x and z, 2 in x and y,
    // and 0 in y and z.
    if (plane == 3) plane = static_cast<int32_t>((_sRandom::getRandMT_U32() & 0xFFFFu) % 3);
    // rho already holds g, and f multiplies in again, so the circle is nothing at the start,
    // widest halfway through the fade at 0.6 times 0.5, or 0.3 of flutterRadius, and nothing again
    // at the end.
    const float cr = std::cos(angle) * rho * f, sr = std::sin(angle) * rho * f;
    KfVector c{0.0f, sr, cr, 0.0f};
    if (plane == 1) c = KfVector{cr, 0.0f, sr, 0.0f};
    if (plane == 2) c = KfVector{cr, sr, 0.0f, 0.0f};
    // A new drift is drawn only when the timer passes flutterNext and then holds until the next
    // draw. Its bound on each axis is a percentage of the current speed: a velocity of length 2
    // and a setting of 50 give -1 to 1.
    if (p->flutterTimer > p->flutterNext) {
      p->flutterNext = velmParticleBetween(b.f32(412), b.f32(416));
      p->flutterTimer = 0.0f;
      const float dd = std::fabs(velmLength(velmScaled(p->velocity, b.f32(404) * 0.01f)));
      p->flutterDrift.x = velmMtBetween(-dd, dd);
      p->flutterDrift.y = velmMtBetween(-dd, dd);
      p->flutterDrift.z = velmMtBetween(-dd, dd);
    }
    const KfVector o = velmPlus(c, velmScaled(p->flutterDrift, s * h));
    const QetMatrix& r = p->rotation;
    // The offset goes into the stored velocity, so a particle that does not follow carries it into
    // later steps, while a following one rebuilds its velocity without it. Y alone takes an extra
    // pull: a setting of 100 and a step of 1 add -0.98.
    p->velocity.x += r.m[0] * o.x + r.m[1] * o.y + r.m[2] * o.z + r.m[3];
    p->velocity.y += r.m[4] * o.x + r.m[5] * o.y + r.m[6] * o.z + r.m[7] + b.f32(408) / 100.0f * -0.98f * s;
    p->velocity.z += r.m[8] * o.x + r.m[9] * o.y + r.m[10] * o.z + r.m[11];
  }
  // The velocity is a whole displacement for one pass, so it is added without the step.
  p->position = velmOfLanes(velmLanes(p->position) + velmLanes(p->velocity));
}

// Measures the particle's height over the plane from its position relative to origin and, at or
// below planePoint.w, ends it, sticks it or bounces it according to the ground setting.
void _velmCustomParticle::groundParticle(_stParticlePV* p) {
  const cVostBlock b = block();
  const QetMatrix& a = p->plane;
  const KfVector r = velmMinus(p->position, p->origin);
  const float height = a.m[4] * r.x + a.m[5] * r.y + a.m[6] * r.z + a.m[7];
  // The negated comparison also treats a height that is not a number as being in the air. Clearing
  // onGround makes the next contact a first one again.
  if (!(height <= p->planePoint.w)) {
    p->onGround = 0;
    return;
  }
  const float u = a.m[0] * r.x + a.m[1] * r.y + a.m[2] * r.z + a.m[3];
  const float w = a.m[8] * r.x + a.m[9] * r.y + a.m[10] * r.z + a.m[11];
  // Has to be read before onGround is set at the end; the one-time work of sticking and bouncing
  // depends on it.
  const bool first = p->onGround == 0;
  auto onPlane = [&](float h) {
    return KfVector{a.m[0] * u + a.m[1] * h + a.m[2] * w + a.m[12] + p->origin.x,
                    a.m[4] * u + a.m[5] * h + a.m[6] * w + a.m[13] + p->origin.y,
                    a.m[8] * u + a.m[9] * h + a.m[10] * w + a.m[14] + p->origin.z, 0.0f};
  };
  switch (b.s32(444)) {
    case 0:
      // Only a mark: updateParticle still finishes the step for this particle, but gives it colour
      // 0.
      p->dead = 1;
      break;
    case 1:
      if (first) {
        // The height must be replaced before the stick point is worked out, so that the point
        // includes it. Later contact tests use the new height too.
        if (b.s32(448) != 0) p->planePoint.w = b.f32(440) + b.f32(452);
        p->stickPoint = onPlane(p->planePoint.w);
      }
      // The point fixed at the first contact is put back on each further one, which undoes the
      // move of that step while the velocity itself goes on.
      p->position = p->stickPoint;
      break;
    case 2:
      p->position = onPlane(p->planePoint.w);
      if (first) {
        p->firstFollow = 1;
        // fh is the share of speed kept along the ground, fv the share kept across it. With 30 in
        // b.f32(460), 50 in b.f32(456) and 10 in b.f32(464), fh is drawn between 0.6 and 0.7 and
        // fv between 0.4 and 0.5.
        const float kh = (100.0f - b.f32(460)) / 100.0f, kv = b.f32(456) / 100.0f, kr = b.f32(464) / 100.0f;
        const float fh = velmParticleBetween(kh - kr, kh);
        const float fv = velmParticleBetween(kv - kr, kv);
        p->drag = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
        p->accel = p->accelRate;
        const int32_t up = b.s32(436);
        // Values up to 1 select Y, 2 and 3 select Z, and larger ones X; an even value means the
        // positive direction, an odd one the negative.
        const int axis = up <= 1 ? 1 : (up <= 3 ? 2 : 0);
        float v[3] = {p->startVelocityLocal.x, p->startVelocityLocal.y, p->startVelocityLocal.z};
        for (int k = 0; k < 3; ++k) {
          if (k == axis) {
            // The absolute value sends the particle off on the chosen side whatever sign it
            // arrived with: a speed of -3 and fv of 0.5 give 1.5 for an even setting and -1.5 for
            // an odd one.
            const float m = std::fabs(v[k] * fv);
            v[k] = up % 2 == 0 ? m : -m;
          } else {
            v[k] *= fh;
          }
        }
        p->startVelocityLocal = KfVector{v[0], v[1], v[2], 0.0f};
        const QetMatrix& e = p->rotation;
        KfVector world;
        world.x = e.m[0] * v[0] + e.m[4] * v[1] + e.m[8] * v[2] + e.m[12];
        world.y = e.m[1] * v[0] + e.m[5] * v[1] + e.m[9] * v[2] + e.m[13];
        world.z = e.m[2] * v[0] + e.m[6] * v[1] + e.m[10] * v[2] + e.m[14];
        world.w = 0.0f;
        p->startVelocity = p->travelVelocity = world;
        p->inherited = velmScaled(p->inherited, fh);
        // With distance and offset at zero the follow target starts over at the emitter and moves
        // away again from there.
        p->axisDistance = 0.0f;
        p->travelOffset = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
      }
      break;
    default:
      break;
  }
  p->onGround = 1;
}

// Slows the three spin speeds, then turns the angles by the slowed speeds. The register branch and
// the plain branch have to give the same numbers, so a change to one belongs in the other.
template <bool kPlain>
[[gnu::always_inline]] inline void _velmCustomParticle::spinParticle(_stParticlePV* p, float s, const sPass& pass) {
  // On the ground the Z speed drops to 0, so the Z angle stays where it was. X and Y angles are
  // held at 0 while their speeds keep slowing, and they turn again from 0 once the particle is in
  // the air.
  const bool ground = p->onGround != 0;
#if defined(__SSE2__)
  // Each speed less its slow-down times the step (converted and truncated as
  // QetTruncToInt32 does, the difference wrapping), 0 below 0 and for Z on the ground; in the
  // lanes of one register, the Z angle after the speeds kept as it is.
  using P = _stParticlePV;
  // The loads below each take four neighbouring integers. Moving a field in the record therefore
  // has to stop the build here, or slow-downs and speeds would be mixed.
  static_assert(offsetof(P, slowX) == offsetof(P, slowZ) + 4 && offsetof(P, slowY) == offsetof(P, slowZ) + 8 &&
                    offsetof(P, speedZ) == offsetof(P, slowZ) + 12 && offsetof(P, speedX) == offsetof(P, speedZ) + 4 &&
                    offsetof(P, speedY) == offsetof(P, speedZ) + 8 && offsetof(P, angleZ) == offsetof(P, speedZ) + 12,
                "slow-downs, speeds, then the Z angle in a row");
  char* const base = reinterpret_cast<char*>(p);
  const __m128i slow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + offsetof(P, slowZ)));
  const __m128i speed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + offsetof(P, speedZ)));
  const __m128i less = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(slow), _mm_set1_ps(s)));
  // A speed of 3 with a slow-down of 10 and a step of 0.5 loses 5 and becomes -2, which the
  // stopped mask then turns into 0.
  const __m128i slowed = _mm_sub_epi32(speed, less);
  const __m128i stopped =
      _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), slowed), _mm_cvtsi32_si128(ground ? -1 : 0));
  // The fourth lane pairs the Z angle with speedZ, so its difference means nothing. The store
  // writes all four lanes, and this mask puts the loaded angle back unchanged.
  const __m128i angle = _mm_setr_epi32(0, 0, 0, -1);
  const __m128i speeds =
      _mm_or_si128(_mm_andnot_si128(_mm_or_si128(stopped, angle), slowed), _mm_and_si128(angle, speed));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(base + offsetof(P, speedZ)), speeds);
#else
  p->speedZ = velmWrapSub(p->speedZ, QetTruncToInt32(static_cast<float>(p->slowZ) * s));
  if (p->speedZ < 0 || ground) p->speedZ = 0;
  p->speedX = velmWrapSub(p->speedX, QetTruncToInt32(static_cast<float>(p->slowX) * s));
  if (p->speedX < 0) p->speedX = 0;
  p->speedY = velmWrapSub(p->speedY, QetTruncToInt32(static_cast<float>(p->slowY) * s));
  if (p->speedY < 0) p->speedY = 0;
#endif
  const auto turned = [s](int32_t angle, int32_t speed) {
    return velmWrapAdd(angle, QetTruncToInt32(static_cast<float>(speed) * s));
  };
  // A spin that is switched off sets its angle to 0 instead of freezing it, so faceParticle skips
  // that turn and the direct quad path in DrawCallingNow stays open.
  p->angleZ = kPlain || !pass.spinZ ? 0 : turned(p->angleZ, p->speedZ);
  p->angleX = kPlain || !pass.spinX || ground ? 0 : turned(p->angleX, p->speedX);
  p->angleY = kPlain || !pass.spinY || ground ? 0 : turned(p->angleY, p->speedY);
}

// Builds a pass for this one particle and ignores the matrix. DrawCallingNow shares one pass among
// all of them instead.
void _velmCustomParticle::_ParticleMainExec(_stParticlePV* p, const QetMatrix*, unsigned long vertex, float s) {
  mainExec(p, vertex, s, passOf(velmCurrentCameraView(), s));
}

// Reads once what is the same for every particle of a pass. The keep factors contain the step, so
// a pass is valid only for the step it was built with.
_velmCustomParticle::sPass _velmCustomParticle::passOf(const sVelmCameraView& view, float step) const {
  const cVostBlock b = block();
  sPass pass;
  pass.block = b;
  pass.view = view;
  pass.ahead = velmMinus(view.camera.target, view.camera.position);
  pass.models = showsModels();
  pass.pattern = b.s32(328) == 1;
  pass.modelFrames = b.s32(368) == 1;
  pass.ground = b.s32(432) != 0;
  pass.flutter = b.s32(396) != 0;
  pass.spinX = b.s32(136) != 0;
  pass.spinY = b.s32(164) != 0;
  pass.spinZ = b.s32(192) != 0;
  pass.second = b.s32(476) != 0 && pBatch2 != nullptr;
  pass.endRule = b.s32(284);
  pass.facing = b.s32(316);
  pass.lie = b.s32(448);
  pass.cameraOffset = b.f32(324);
  pass.travelDrag = b.f32(28);
  pass.axisDrag = b.f32(32);
  pass.follow = b.f32(40);
  pass.axisKeep = 1.0f - pass.axisDrag / 1000.0f * step;
  pass.travelKeep = 1.0f - pass.travelDrag / 1000.0f * step;
  pass.firstDrag = pass.travelDrag / 100.0f;
  pass.dragShare = pass.travelDrag / 1000.0f;
  // The follow axis is the third column of the emitter matrix when the setting is 0, and otherwise
  // comes from the emitter's motion.
  pass.followAxis =
      b.s32(16) == 0 ? KfVector{mEmitter.m[2], mEmitter.m[6], mEmitter.m[10], 0.0f} : velmUnitOrUp(vMotion);
  pass.emitter = KfVector{mEmitter.m[3], mEmitter.m[7], mEmitter.m[11], 0.0f};
  // DrawCallingNow builds its pass after beginning the batches, so the room is looked up on a
  // batch that is already prepared.
  if (!pass.models && pBatch != nullptr) pass.room = velmParticleQuadRoom(pBatch->pPrimitive);
  pass.leafColour = velmLeafColourOf(b, _pLeafStatus);
  pass.rows3 = !pass.models && (pass.facing == 0 || pass.facing == 1);
  return pass;
}

// updateParticle fills placed, so it has to run first. The quad path of DrawCallingNow calls the
// two halves separately, which lets the camera turns of several particles be made together.
void _velmCustomParticle::mainExec(_stParticlePV* p, unsigned long vertex, float s, const sPass& pass) {
  sPlaced placed;
  updateParticle(p, vertex, s, pass, &placed);
  faceParticle(placed, pass);
}

// True only when none of the branches that kPlain removes would be taken, so both forms of
// updateParticle give the same result. A new option guarded by kPlain needs its switch tested here
// as well.
bool _velmCustomParticle::plainPass(const sPass& pass) {
  return !pass.models && !pass.pattern && !pass.ground && !pass.flutter && !pass.spinX && !pass.spinY &&
         !pass.spinZ && pass.endRule == 0 && pass.lie == 0;
}

// Runs one step for a particle and leaves in out what the facing needs; it draws nothing.
template <bool kPlain>
[[gnu::always_inline]] inline void _velmCustomParticle::updateParticle(_stParticlePV* p, unsigned long vertex, float s,
                                                                       const sPass& pass, sPlaced* out) {
  const cVostBlock& b = pass.block;
  const sVelmCameraView& view = pass.view;
  // Taken before the move, because facing 4 needs the direction from the old place to the new one.
  const KfVector old = p->position;
  float uv[4] = {0.0f, 1.0f, 0.0f, 1.0f};  // u0, u1, v0, v1
  const bool models = !kPlain && pass.models;
  if (!kPlain && !models && pass.pattern) {
    float u[2], v[2];
    _SetPatternAnimation(p, u, v);
    uv[0] = u[0], uv[1] = u[1], uv[2] = v[0], uv[3] = v[1];
  }
  // Models and patterns share frameTimer and frame. The two branches exclude each other, so a
  // particle's frame is stepped by one of them at most.
  if (!kPlain && models && pass.modelFrames) {
    if (p->frameTimer <= s) {
      p->frameTimer = b.f32(372);
      p->frame = velmModelFrameStep(slFrameRule, p->frame, b.s32(380), b.s32(384), slFrameCount, b.s32(376) != 0);
    } else {
      p->frameTimer -= s;
    }
  }
  velmAdvanceScaleCurve(p, b, kCurves, s);
  moveParticle<kPlain>(p, s, pass);
  if (!kPlain && pass.ground) groundParticle(p);
  spinParticle<kPlain>(p, s, pass);
  // life has two meanings. Under rule 0 it is the time left; under rules 1 and 2 it is a speed,
  // and the particle ends when its velocity length rises to it or falls to it. Other values leave
  // the ending to the ground and the camera.
  switch (kPlain ? 0 : pass.endRule) {
    case 0:
      p->life -= s;
      if (p->life <= 0.0f) p->dead = 1;
      break;
    case 1:
      if (velmLength(p->velocity) >= p->life) p->dead = 1;
      break;
    case 2:
      if (velmLength(p->velocity) <= p->life) p->dead = 1;
      break;
    default:
      break;
  }
  if (view.present) {
    // velmDot(velmMinus(position, eye), ahead), the products in lanes.
    const VelmLanes d = (velmLanes(p->position) - velmLanes(view.camera.position)) * velmLanes(pass.ahead);
    // A negative product puts the particle behind the plane through the eye, and it ends there.
    // One exactly level with the eye lives on.
    if (d[0] + d[1] + d[2] < 0.0f) p->dead = 1;
  }
  // The curves advanced (the colours of a living particle), then evaluated together.
  if (p->dead == 0) velmAdvanceColourCurves(p, b, kCurves, s);
  VelmCurveAt at[4];
  velmCurvesAt(p, kCurves.eps, at);
  KfVector scale, offset;
  velmLinearScaleOf(p, at[0], &scale, &offset);
  const uint32_t colour = p->dead != 0 ? 0u : velmColourWordOf(p, b, at, pass.leafColour, p->alphaScale);
  // A value of its own, not the one the curve wrote through its address: kept in registers.
  const KfVector scaled = velmOfLanes(velmLanes(scale) * p->scaleScale);  // velmScaled's products
  const int32_t facing = pass.facing;
  QetMatrix& m = out->m;
  m = pass.rows3 ? velmPlaceScaled(p->position, p->rotation, scaled, true)
                 : velmPlaceForFacing(facing, p->position, p->rotation, scaled);
  // A lie setting of 1 snaps against the X axis, 2 against Y and other nonzero values against Z.
  // The snap goes into the matrix before faceParticle works on it.
  if (!kPlain && p->onGround != 0 && pass.lie != 0) {
    const int32_t lie = pass.lie;
    const KfVector axis = lie == 1 ? KfVector{1, 0, 0, 0} : (lie == 2 ? KfVector{0, 1, 0, 0} : KfVector{0, 0, 1, 0});
    const QetMatrix snap = _calcVectorSnapMatrix(p->planePoint, axis);
    QetMatrixMul(&m, &snap);
  }
  out->p = p;
  if (facing == 3 || facing == 4) {  // only these facings read them
    out->old = old;
    out->scale = scaled;
  }
  out->offset = offset;
  out->colour = colour;
  out->vertex = vertex;
  for (int k = 0; k < 4; ++k) out->uv[k] = uv[k];
}

// turned says that the caller has already made the turn toward the camera; only facings 1 and 4
// look at it.
[[gnu::always_inline]] inline void _velmCustomParticle::faceParticle(sPlaced& placed, const sPass& pass, bool turned) {
  const sVelmCameraView& view = pass.view;
  _stParticlePV* const p = placed.p;
  QetMatrix& m = placed.m;
  const KfVector& old = placed.old;
  const KfVector& scale = placed.scale;
  KfVector& offset = placed.offset;
  const int32_t facing = pass.facing;
  bool spins = true;
  switch (facing) {
    case 0:
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      break;
    case 1:
      if (!turned) velmParticleTurnToCamera(&m, view);
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      break;
    case 2:
      _TurnFixAxis(&m);
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      break;
    case 3: {
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      const KfVector& a = p->inheritedCopy;
      // A zero vector gives no axis to turn about and would divide by zero below.
      if (a.x != 0.0f || a.y != 0.0f || a.z != 0.0f) {
        const float half = static_cast<float>(p->angleZ) * kQetAngleToRadian * 0.5f;
        // The quaternion needs half the angle and a unit axis, so the sine is divided by the
        // length once for all three parts: (0, 3, 4) has length 5 and acts as the axis (0, 0.6,
        // 0.8).
        const float l = velmLength(a), sh = std::sin(half) / l;
        const QetMatrix q = velmQuaternionMatrix(a.x * sh, a.y * sh, a.z * sh, std::cos(half));
        QetMatrixMul(&m, &q);
      }
      // angleZ has been used for the turn about that axis, so the common spins must not apply it
      // again; X and Y spins have no effect in this facing.
      spins = false;
      break;
    }
    case 4:
      if (!turned) velmParticleTurnToCamera(&m, view);
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      // p->position is already the moved one, so the angle follows the path of this step on the
      // screen.
      velmTurnColumns(&m, _calcPrimitiveSnapY(p, old, p->position));
      break;
    default:
      spins = false;
      break;
  }
  if (spins) {
    // A turn by 0 is the identity: skipped.
    if (p->angleZ != 0) QetMatrixRotateZ(&m, p->angleZ);
    if (p->angleX != 0) QetMatrixRotateX(&m, p->angleX);
    if (p->angleY != 0) QetMatrixRotateY(&m, p->angleY);
  }
  // In the quad path DrawCallingNow has already cleared this particle's vertices, so leaving
  // without a write shows nothing.
  if (p->dead != 0) return;
  if (facing == 4) {
    // Facing 4 takes its size from this step's scale and scales the offset to match.
    p->width = 1.0f * scale.x;
    p->height = 1.0f * scale.y;
    offset = KfVector{offset.x * scale.x, offset.y * scale.y, offset.z * scale.z, offset.w};
  }
  drawParticle(p, m, offset, placed.colour, placed.vertex, placed.uv, pass);
}

// vertex is a vertex position for quads but a running number for models: the third particle has 12
// in one case and 2 in the other.
[[gnu::always_inline]] inline void _velmCustomParticle::drawParticle(_stParticlePV* p, const QetMatrix& m,
                                                                     const KfVector& offset, uint32_t colour,
                                                                     unsigned long vertex, const float uv[4],
                                                                     const sPass& pass) {
  if (!pass.models) {
    const _sSerial::_sVector3d centre{offset.x, offset.y, offset.z};
    const auto at = static_cast<long>(vertex);
    if (pass.room.vertices != nullptr) {
      // The first batch's room, found for the pass (addParticle's checks made once).
      const auto slot = static_cast<int32_t>(at);
      // The sum is made in 64 bits so that it cannot overflow, and a quad that does not fit is
      // dropped whole: slot 18 in a room of 20 would need 24.
      if (slot >= 0 && int64_t{slot} + kVelmParticleVertices <= pass.room.count) {
        velmStoreParticleQuad(pass.room.vertices + slot, p->width, p->height, centre, colour, uv[0], uv[1], uv[2],
                              uv[3], m.m);
      }
    } else if (pBatch != nullptr) {
      const _sSerial::_sMatrix34 rows = velmRowsOf(m);
      addParticle(pBatch->pPrimitive, at, p->width, p->height, centre, _sSerial::_sColor8{colour}, uv[0], uv[1], uv[2],
                  uv[3], rows);
    }
    // The second batch gets the same slot, size and colour, but no texture coordinates.
    if (pass.second) {
      const _sSerial::_sMatrix34 rows = velmRowsOf(m);
      velmWriteParticleQuadPC(pBatch2->pPrimitive, static_cast<int32_t>(at), p->width, p->height, centre, colour, rows);
    }
    return;
  }
  // The sort group is added unsigned and cut to 16 bits, so a negative offset works by wrapping:
  // -1 and a group of 5 give 4.
  velmDrawParticleModel(pModels, ulModelArrays, p->modelIndex, vertex, slBlend, static_cast<uint16_t>(static_cast<uint32_t>(slModelSortGroupOffset) + vostEnvSortGroup()), m, offset, colour,
                        pass.modelFrames, p->frame);
}

void _velmCustomParticle::DrawCallingNow(QetMatrix* m, float) {
  if (isDisabled() || pool.empty()) return;
  // The caller's matrix is reset and plays no further part; particles are placed from their own
  // position and rotation.
  if (m != nullptr) QetMatrixInit(m);
  const bool models = showsModels();
  const bool second = block().s32(476) != 0 && pBatch2 != nullptr;
  // A batch whose particles write its own vertex form is cleared slot by slot: the six
  // vertices of each particle that draws nothing this pass, and the slots past the last
  // particle; every other slot is written whole. The same vertices as a clear of the whole
  // batch before the particles write, written once.
  _sPrimitive* const first = !models && pBatch != nullptr ? pBatch->pPrimitive : nullptr;
  _sPrimitive* const other = !models && second ? pBatch2->pPrimitive : nullptr;
  // Without a texture the first batch is cleared whole when it is begun, and clearSlots leaves it
  // alone.
  const bool firstBySlot = pTexture != nullptr;
  if (first != nullptr) {
    velmBeginParticleBatch(first, pTexture, pTexture != nullptr, slTextureIndex, pool.liveCount,
                           static_cast<uint32_t>(slBlend), !firstBySlot);
  }
  if (other != nullptr) {
    velmBeginParticleBatch(other, nullptr, false, slTextureIndex, pool.liveCount, static_cast<uint32_t>(slBlend), false);
  }
  const auto clearSlots = [&](unsigned long at, uint32_t count) {
    // The position is capped before it is narrowed, so a huge one cannot wrap round to the front
    // of the batch.
    const auto slot = static_cast<uint32_t>(std::min<unsigned long>(at, UINT32_MAX));
    if (firstBySlot) velmClearParticleVertices(first, true, slot, count);
    velmClearParticleVertices(other, false, slot, count);
  };
  // Every particle faces the same camera: read once for the pass.
  const float step = fDrawStep;  // the particles' records do not hold it: read once
  const sPass pass = passOf(velmCurrentCameraView(), step);
  unsigned long vertex = 0;
  if (models) {
    for (_stParticlePV* p = pool.live(); p != nullptr; p = p->next) {
      mainExec(p, vertex, fDrawStep, pass);
      ++vertex;
    }
  } else {
    // The facings that turn toward the camera first have the run's turns made together.
    const bool turnsFirst = pass.view.present && (pass.facing == 1 || pass.facing == 4);
    // The usual facing, toward the camera without a move toward it, into the first batch's
    // room alone: a particle without spins only writes its quad from the turned matrix (a dead
    // one nothing), so the quad is written straight from the turn.
    const bool quadsFromTurn =
        pass.facing == 1 && pass.cameraOffset == 0.0f && !pass.second && pass.room.vertices != nullptr;
    // The choice travels as a type, so each form of the update is compiled separately and the loop
    // has nothing to test for each particle.
    const auto update = [&](auto plain) {
      using Plain = decltype(plain);
      return [&](_stParticlePV* p, sPlaced* placed) {
        updateParticle<Plain::value>(p, vertex, step, pass, placed);
        // Uses vertex before it moves on. A dead particle keeps its slot as a cleared quad, so
        // those after it do not shift.
        if (p->dead != 0) clearSlots(vertex, kVelmParticleVertices);
        vertex += kVelmParticleVertices;
      };
    };
    const auto face = [&](sPlaced& placed, bool turned) { faceParticle(placed, pass, turned); };
    // True means the particle needs no facing call, even when there is nothing to write; the job
    // then keeps its null pointer. False leaves it to face.
    const auto direct = [&](const sPlaced& placed, VelmQuadJob* job) {
      const _stParticlePV* const p = placed.p;
      if (!quadsFromTurn || p->angleZ != 0 || p->angleX != 0 || p->angleY != 0) return false;
      *job = VelmQuadJob{nullptr, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0u, 0.0f, 0.0f, 0.0f, 0.0f};
      const auto slot = static_cast<int32_t>(static_cast<long>(placed.vertex));
      if (p->dead != 0 || slot < 0 || int64_t{slot} + kVelmParticleVertices > pass.room.count) return true;
      *job = VelmQuadJob{pass.room.vertices + slot, p->width, p->height,
                         {placed.offset.x, placed.offset.y, placed.offset.z}, placed.colour,
                         placed.uv[0], placed.uv[1], placed.uv[2], placed.uv[3]};
      return true;
    };
    if (plainPass(pass)) {
      velmFaceParticleRuns<_stParticlePV, sPlaced>(pool.live(), turnsFirst, pass.view,
                                                   update(std::true_type{}), face, direct);
    } else {
      velmFaceParticleRuns<_stParticlePV, sPlaced>(pool.live(), turnsFirst, pass.view,
                                                   update(std::false_type{}), face, direct);
    }
  }
  if (!models) {
    // With three particles vertex is 18 here, and clearing starts there, before the batches are
    // ended.
    clearSlots(vertex, UINT32_MAX);
    if (pBatch != nullptr) velmEndParticleBatch(pBatch->pPrimitive, slPrimitiveSortGroupOffset);
    if (second) velmEndParticleBatch(pBatch2->pPrimitive, slPrimitiveSortGroupOffset);
  }
  // The step is used up, so another draw before a new one is set takes nothing off lives and
  // timers. The early return at the top leaves it standing.
  fDrawStep = 0.0f;
}

// Asks for the whole batch to be cleared, unlike the slot-by-slot clearing in DrawCallingNow.
bool _velmCustomParticle::beginParticle(_sPrimitive* primitive, XolTexture* texture) {
  return velmBeginParticleBatch(primitive, texture, texture != nullptr, slTextureIndex, pool.liveCount,
                                static_cast<uint32_t>(slBlend), true);
}

void _velmCustomParticle::addParticle(_sPrimitive* primitive, long vertex, float width, float height,
                                      const _sSerial::_sVector3d& centre, const _sSerial::_sColor8& colour, float u0,
                                      float u1, float v0, float v1, const _sSerial::_sMatrix34& m) const {
  velmWriteParticleQuad(primitive, static_cast<int32_t>(vertex), width, height, centre, colour.ulColor, u0, u1, v0, v1,
                        m);
}

void _velmCustomParticle::_TurnCameraRotateOnly(QetMatrix* m) const { velmParticleTurnToCamera(m); }
void _velmCustomParticle::_TransCameraOffset(QetMatrix* m) const { velmParticleMoveToCamera(m, block().f32(324)); }
void _velmCustomParticle::_TurnFixAxis(QetMatrix* m) const { velmParticleTurnFixAxis(m, block().s32(320)); }
_sSerial::_sVector3d _velmCustomParticle::ViewTransform(_sSerial::_sVector3d p) const {
  return velmParticleViewTransform(p);
}
QetMatrix _velmCustomParticle::_calcVectorSnapMatrix(KfVector a, KfVector b) const { return velmVectorSnapMatrix(a, b); }

// Gives the angle in radians between the particle's path in view space and the Y axis: straight
// along +Y is 0, along +X a quarter turn, along -X minus a quarter turn.
float _velmCustomParticle::_calcPrimitiveSnapY(_stParticlePV* p, KfVector old, KfVector now) const {
  const _sSerial::_sVector3d a = ViewTransform(_sSerial::_sVector3d{old.x, old.y, old.z});
  const _sSerial::_sVector3d c = ViewTransform(_sSerial::_sVector3d{now.x, now.y, now.z});
  const float dx = c.x - a.x, dy = c.y - a.y;
  const float l = std::sqrt(dx * dx + dy * dy);
  // A particle that does not move on the screen keeps its angle.
  if (std::fabs(l) <= kVelmEpsilon) return p->snapAngle;
  // Rounding can push the quotient slightly past 1, where acos has no value. acos covers only half
  // a turn, so the sign of dx selects the side.
  const float angle = std::acos(std::clamp(dy / l, -1.0f, 1.0f));
  p->snapAngle = dx < 0.0f ? -angle : angle;
  return p->snapAngle;
}
