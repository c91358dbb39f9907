// The particle system module: the particle update with its brake, its facing and drawing.
#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_primitive.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleEmit.h"
#include "game/kit2d_modules/VelmParticleFacing.h"
#include "game/kit2d_modules/velm_particle_system.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"


// Advances, faces and draws the particles of the pool in one pass per draw. DrawCallingNow opens
// the batches, has passOf gather the block settings and the camera into one sPass, and walks the
// live list. For each particle updateParticle steps frame, curves, motion and life and fills an
// sPlaced, faceParticle turns the placed matrix, and drawParticle writes a quad or draws a model.
// All steps are measured by fDrawStep, which is set to zero at the end of the pass. A particle
// that ends is only marked dead here: it stays in the list and is still written in that pass, with
// colour 0.
void _velmParticleSystem::_setParticleScaleSetting(_stParticlePV* p, int32_t key) {
  velmEnterScaleKey(p, block(), kCurves, key);
}
void _velmParticleSystem::_setParticleColorSetting(_stParticlePV* p, int32_t key) {
  velmEnterColourKey(p, block(), kCurves, key);
}
void _velmParticleSystem::_setParticleAlphaSetting(_stParticlePV* p, int32_t key) {
  velmEnterAlphaKey(p, block(), kCurves, key);
}
void _velmParticleSystem::_setParticleBrightSetting(_stParticlePV* p, int32_t key) {
  velmEnterBrightKey(p, block(), kCurves, key);
}

void _velmParticleSystem::_GetLinearScale(KfVector* scale, KfVector* offset, float time, const _stParticlePV* p) const {
  velmLinearScaleAt(p, time, kCurves.eps, scale, offset);
}
_sSerial::_sColor8 _velmParticleSystem::_getParticleColor(float time, _stParticlePV* p) const {
  return _sSerial::_sColor8{velmColourAt(p, time, kCurves.eps)};
}
float _velmParticleSystem::_getParticleAlpha(float time, _stParticlePV* p) const { return velmAlphaAt(p, time, kCurves.eps); }
float _velmParticleSystem::_getParticleBright(float time, _stParticlePV* p) const { return velmBrightAt(p, time, kCurves.eps); }

// Steps the frame by at most one per call, then turns it into a cell of the texture: with 4
// columns and a cell size of 0.25, frame 6 is column 2, row 1, so u runs 0.5 to 0.75 and v 0.25 to
// 0.5. It reads fDrawStep itself, not a step handed in.
void _velmParticleSystem::_SetPatternAnimation(_stParticlePV* p, float* u, float* v) {
  const cVostBlock b = block();
  const float s = fDrawStep;
  if (p->frameTimer > s) {
    p->frameTimer -= s;
  } else {
    // The timer restarts from the full frame time, so what the step overshot is dropped.
    p->frameTimer = b.f32(248);
    p->frame = velmPatternStep(slFrameRule, p->frame, b.s32(260), b.s32(264), slFrameCount, b.s32(252) != 0);
  }
  // At least one column, since the frame is divided by it below.
  const int32_t n = std::max(1, b.s32(256));
  u[0] = static_cast<float>(p->frame % n) * fCellSize;
  v[0] = static_cast<float>(p->frame / n) * fCellSize;
  u[1] = u[0] + fCellSize;
  v[1] = v[0] + fCellSize;
}

// Builds a whole pass for a single particle; DrawCallingNow builds one and shares it among all of
// them.
void _velmParticleSystem::_ParticleMainExec(_stParticlePV* p, const QetMatrix*, unsigned short vertex, float s) {
  mainExec(p, vertex, s, passOf(velmCurrentCameraView()));
}

// Reads the block once so that the particle loop does not. DrawCallingNow calls it after the
// batches are begun, because the room below is taken from the first batch's primitive.
_velmParticleSystem::sPass _velmParticleSystem::passOf(const sVelmCameraView& view) const {
  const cVostBlock b = block();
  sPass pass;
  pass.view = view;
  pass.models = showsModels();
  pass.pattern = b.s32(236) == 1;
  pass.modelFrames = b.s32(276) == 1;
  pass.spins = b.s32(96) != 0;
  pass.second = b.s32(304) != 0 && pBatch2 != nullptr;
  pass.endRule = b.s32(188);
  pass.facing = b.s32(224);
  pass.brake = b.f32(12);
  // The brake is a percentage on its first step and a tenth of that on later ones: 50 gives shares
  // of 0.5 and 0.05.
  pass.firstBrakeShare = pass.brake / 100.0f;
  pass.brakeShare = pass.brake / 1000.0f;
  pass.cameraOffset = b.f32(232);
  // Without a room drawParticle falls back to addParticle, and the quads written straight from the
  // turn are switched off.
  if (!pass.models && pBatch != nullptr) pass.room = velmParticleQuadRoom(pBatch->pPrimitive);
  pass.leafColour = velmLeafColourOf(b, _pLeafStatus);
  pass.rows3 = !pass.models && (pass.facing == 0 || pass.facing == 1);
  return pass;
}

// The update must come first: it fills the matrix, colour and old position that the facing reads.
void _velmParticleSystem::mainExec(_stParticlePV* p, unsigned short vertex, float s, const sPass& pass) {
  sPlaced placed;
  updateParticle(p, vertex, s, pass, &placed);
  faceParticle(placed, pass);
}

// Advances one particle by s and leaves in out what the facing and the drawing need. The order
// matters: motion comes before the end rule, which may test the new velocity, and the end rule
// before the colours, which a dead particle no longer advances.
[[gnu::always_inline]] inline void _velmParticleSystem::updateParticle(_stParticlePV* p, unsigned short vertex, float s,
                                                                       const sPass& pass, sPlaced* out) {
  const cVostBlock b = block();
  // Taken before the move; facings 3 and 4 get the direction of motion from the difference.
  const KfVector old = p->position;
  const bool models = pass.models;
  float uv[4] = {0.0f, 1.0f, 0.0f, 1.0f};  // u0, u1, v0, v1
  if (!models && pass.pattern) {
    float u[2], v[2];
    _SetPatternAnimation(p, u, v);
    uv[0] = u[0], uv[1] = u[1], uv[2] = v[0], uv[3] = v[1];
  }
  if (models && pass.modelFrames) {
    // The same countdown as the quad pattern, on the same frame and timer fields but with the
    // model settings of the block. A pass shows either models or quads, so the two never both run.
    if (p->frameTimer > s) {
      p->frameTimer -= s;
    } else {
      p->frameTimer = b.f32(280);
      p->frame = velmModelFrameStep(slFrameRule, p->frame, b.s32(288), b.s32(292), slFrameCount, b.s32(284) != 0);
    }
  }
  velmAdvanceScaleCurve(p, b, kCurves, s);
  // In lanes (velmLanes): the same sums and products of x, y and z as velmPlus and velmScaled.
  VelmLanes velocity;
  // A braked particle rebuilds its velocity from startVelocity at each step, with s already
  // multiplied in, and takes off what the brake holds. The first step moves unbraked and only
  // loads the brake: start velocity 2, s 1 and brake 50 move by 2 and store 1. Later steps
  // subtract first and then add to the stored brake.
  if (p->brakeMotion != 0) {
    VelmLanes v = velmLanes(p->startVelocity) * s;
    if (p->firstBrake != 0) {
      p->brake = velmOfLanes(v * pass.firstBrakeShare);
      p->firstBrake = 0;
    } else {
      const VelmLanes held = velmLanes(p->brake);
      v = velmLessHeld(held, v, s);
      p->brake = velmOfLanes(held + v * pass.brakeShare);
    }
    velocity = v;
  } else {
    velocity = velmLanes(p->velocity);
  }
  velocity = velmAccelerated(p->accel, p->accelRate, velocity, s);
  p->velocity = velmOfLanes(velocity);
  p->position = velmOfLanes(velmLanes(p->position) + velocity);
  // The loss is truncated to a whole number: slow 5 at s 0.5 takes 2 from the speed.
  p->speed = velmWrapSub(p->speed, QetTruncToInt32(static_cast<float>(p->slow) * s));
  // Held at zero so that a slowed spin stops instead of turning the other way.
  if (p->speed < 0) p->speed = 0;
  // The sum wraps in 32 bits. Without spin the angle stays 0, which skips the rotation in
  // faceParticle and allows the quad to be written straight from the turn.
  p->angle = !pass.spins ? 0 : velmWrapAdd(p->angle, QetTruncToInt32(static_cast<float>(p->speed) * s));
  // What life means depends on the rule: time left for 0, a speed to reach for 1, a speed to fall
  // to for 2. With any other value the particle does not end here.
  switch (pass.endRule) {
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
  // The curves advanced (the colours of a living particle), then evaluated together.
  if (p->dead == 0) velmAdvanceColourCurves(p, b, kCurves, s);
  VelmCurveAt at[4];
  velmCurvesAt(p, kCurves.eps, at);
  KfVector scale, offset;
  velmLinearScaleOf(p, at[0], &scale, &offset);
  // The word 0 clears every channel of a dead particle, so its quad keeps its place among the
  // vertices without a colour of its own.
  const uint32_t colour = p->dead != 0 ? 0u : velmColourWordOf(p, b, at, pass.leafColour, p->alphaScale);
  // A value of its own, not the one the curve wrote through its address: kept in registers.
  const KfVector scaled = velmOfLanes(velmLanes(scale) * p->scaleScale);  // velmScaled's products
  const int32_t facing = pass.facing;
  out->p = p;
  // Quads of facing 0 and 1 take the shorter placing; models and the other facings go through
  // velmPlaceForFacing.
  out->m = pass.rows3 ? velmPlaceScaled(p->position, p->rotation, scaled, true)
                      : velmPlaceForFacing(facing, p->position, p->rotation, scaled);
  if (facing == 3 || facing == 4) {  // only these facings read them
    out->old = old;
    out->scale = scaled;
  }
  out->offset = offset;
  out->colour = colour;
  out->vertex = vertex;
  for (int k = 0; k < 4; ++k) out->uv[k] = uv[k];
}

// Applies the facing to the placed matrix and draws. Where a case turns the matrix, it does so
// before the move toward the camera, and the spin about Z comes after both. When turned is true
// the run has already made the camera turn, so cases 1 and 4 must not repeat it.
[[gnu::always_inline]] inline void _velmParticleSystem::faceParticle(sPlaced& placed, const sPass& pass, bool turned) {
  const sVelmCameraView& view = pass.view;
  _stParticlePV* const p = placed.p;
  QetMatrix& m = placed.m;
  const KfVector& old = placed.old;
  const KfVector& scale = placed.scale;
  const int32_t facing = pass.facing;
  switch (facing) {
    case 0:
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      if (p->angle != 0) QetMatrixRotateZ(&m, p->angle);
      break;
    case 1:
      if (!turned) velmParticleTurnToCamera(&m, view);
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      if (p->angle != 0) QetMatrixRotateZ(&m, p->angle);
      break;
    case 2:
      _TurnFixAxis(&m);
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      if (p->angle != 0) QetMatrixRotateZ(&m, p->angle);
      break;
    case 3: {
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      const KfVector motion = velmMinus(p->position, old);
      // A particle at rest gives no axis to turn about, and its length of zero would be a divisor
      // below.
      if (motion.x != 0.0f || motion.y != 0.0f || motion.z != 0.0f) {
        // 32768 angle units make pi, so a full turn is 65536. The quaternion takes half the angle:
        // 16384, a quarter turn, gives about 0.785.
        const float half = static_cast<float>(p->angle) * 3.0517578e-05f * 3.1415927f * 0.5f;
        // Dividing by the length here makes the axis a unit one in the same product: motion (0, 2,
        // 0) at angle 16384 gives sh 0.354 and the quaternion (0, 0.707, 0, 0.707).
        const float sh = std::sin(half) / velmLength(motion);
        const QetMatrix q = velmQuaternionMatrix(motion.x * sh, motion.y * sh, motion.z * sh, std::cos(half));
        QetMatrixMul(&m, &q);
      }
      break;
    }
    case 4:
      if (!turned) velmParticleTurnToCamera(&m, view);
      velmParticleMoveToCamera(&m, pass.cameraOffset, view);
      // Turns the matrix within the camera plane so that the particle follows its path on the
      // screen.
      velmTurnColumns(&m, _calcPrimitiveSnapY(p, old, p->position));
      if (p->angle != 0) QetMatrixRotateZ(&m, p->angle);
      {
        // The scale goes into a copy, since the particle's own rotation is used again in the next
        // pass. Rotation and scale are multiplied in last, after the turn, the move and the spin.
        QetMatrix rs = p->rotation;
        QetMatrixScale(&rs, &scale);
        QetMatrixMul(&m, &rs);
      }
      break;
    default:
      break;
  }
  drawParticle(p, m, placed.offset, placed.colour, placed.vertex, placed.uv, pass);
}

// Quads go to the first batch and, when the pass asks for it, to the second under the same vertex
// number; models are drawn one by one.
[[gnu::always_inline]] inline void _velmParticleSystem::drawParticle(_stParticlePV* p, const QetMatrix& m,
                                                                     const KfVector& offset, uint32_t colour,
                                                                     unsigned short vertex, const float uv[4],
                                                                     const sPass& pass) {
  if (!pass.models) {
    const _sSerial::_sVector3d centre{offset.x, offset.y, offset.z};
    if (pass.room.vertices != nullptr) {
      // The first batch's room, found for the pass (addParticle's checks made once).
      if (int64_t{vertex} + kVelmParticleVertices <= pass.room.count) {
        velmStoreParticleQuad(pass.room.vertices + vertex, p->width, p->height, centre, colour, uv[0], uv[1], uv[2],
                              uv[3], m.m);
      }
    } else if (pBatch != nullptr) {
      const _sSerial::_sMatrix34 rows = velmRowsOf(m);
      addParticle(pBatch->pPrimitive, vertex, p->width, p->height, centre, _sSerial::_sColor8{colour}, uv[0], uv[1],
                  uv[2], uv[3], rows);
    }
    // The second batch repeats the quad with the same size, centre and colour but without texture
    // coordinates.
    if (pass.second) {
      const _sSerial::_sMatrix34 rows = velmRowsOf(m);
      velmWriteParticleQuadPC(pBatch2->pPrimitive, vertex, p->width, p->height, centre, colour, rows);
    }
    return;
  }
  sVelmCamera camera;
  // Hides a model that is close to the camera. Without a current camera the colour is left alone.
  if (velmCurrentCamera(&camera)) {
    float l = 0.0f;
    for (int r = 0; r < 3; ++r) {
      // The longest row of the upper 3 by 3 stands for the size of the model.
      l = std::max(l, velmLength(KfVector{m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2], 0.0f}));
    }
    const float reach = 1.5f * l;
    const float d = velmLength(velmMinus(p->position, camera.position));
    const float f = (d - 0.5f * reach) / reach;
    // f reaches 1 at 1.5 times reach, which is 2.25 times l: with l 2 the model is hidden nearer
    // than 4.5. It is a hard cut of the top colour byte, not a fade. The negated test also hides a
    // model of size zero that sits at the camera, where f is not a number.
    if (!(f >= 1.0f)) colour &= 0x00FFFFFFu;
  }
  velmDrawParticleModel(pModels, ulModelArrays, p->modelIndex, vertex, slBlend, vostEnvSortGroup(), m, offset, colour,
                        pass.modelFrames, p->frame);
}

// Runs the whole pass. A disabled module or an empty pool returns before the step is spent, so
// fDrawStep keeps its value.
void _velmParticleSystem::DrawCallingNow(QetMatrix* m, float) {
  if (isDisabled() || pool.empty()) return;
  // The caller's matrix is reset; the particles are placed from their own position and rotation
  // and never read it.
  if (m != nullptr) QetMatrixInit(m);
  const bool models = showsModels();
  // The same condition as in passOf, so the second batch is begun, written and ended together or
  // not at all.
  const bool second = block().s32(304) != 0 && pBatch2 != nullptr;
  if (!models) {
    if (pBatch != nullptr) {
      velmBeginParticleBatch(pBatch->pPrimitive, pTexture, pTexture != nullptr, slTextureIndex, pool.liveCount,
                             static_cast<uint32_t>(slBlend), false);
    }
    if (second) {
      velmBeginParticleBatch(pBatch2->pPrimitive, nullptr, false, 0, pool.liveCount, static_cast<uint32_t>(slBlend),
                             false);
    }
  }
  // Every particle faces the same camera: read once for the pass.
  const sPass pass = passOf(velmCurrentCameraView());
  // Counts one per model but kVelmParticleVertices per quad, where it is the first vertex of the
  // particle.
  uint32_t vertex = 0;
  if (models) {
    for (_stParticlePV* p = pool.live(); p != nullptr; p = p->next) {
      mainExec(p, static_cast<unsigned short>(vertex), fDrawStep, pass);
      ++vertex;
    }
  } else {
    // The facings that turn toward the camera first have the run's turns made together.
    const bool turnsFirst = pass.view.present && (pass.facing == 1 || pass.facing == 4);
    // The usual facing, toward the camera without a move toward it, into the first batch's
    // room alone: a particle without a spin only writes its quad from the turned matrix, so
    // the quad is written straight from the turn.
    const bool quadsFromTurn =
        pass.facing == 1 && pass.cameraOffset == 0.0f && !pass.second && pass.room.vertices != nullptr;
    // The update callback numbers the vertices as it goes and stores the number in the placed
    // particle, so the later callbacks write to the right quad whatever order they are called in.
    velmFaceParticleRuns<_stParticlePV, sPlaced>(
        pool.live(), turnsFirst, pass.view,
        [&](_stParticlePV* p, sPlaced* placed) {
          updateParticle(p, static_cast<unsigned short>(vertex), fDrawStep, pass, placed);
          vertex += kVelmParticleVertices;
        },
        [&](sPlaced& placed, bool turned) { faceParticle(placed, pass, turned); },
        [&](const sPlaced& placed, VelmQuadJob* job) {
          const _stParticlePV* const p = placed.p;
          // False means that the direct write does not apply: the pass does not allow it, or the
          // particle has a spin that needs the full matrix.
          if (!quadsFromTurn || p->angle != 0) return false;
          *job = VelmQuadJob{nullptr, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0u, 0.0f, 0.0f, 0.0f, 0.0f};
          // With no room left the job keeps its null vertices, which drops the quad as
          // drawParticle would.
          if (int64_t{placed.vertex} + kVelmParticleVertices > pass.room.count) return true;
          *job = VelmQuadJob{pass.room.vertices + placed.vertex, p->width, p->height,
                             {placed.offset.x, placed.offset.y, placed.offset.z}, placed.colour,
                             placed.uv[0], placed.uv[1], placed.uv[2], placed.uv[3]};
          return true;
        });
  }
  if (!models) {
    if (pBatch != nullptr) velmEndParticleBatch(pBatch->pPrimitive, 0);
    if (second) velmEndParticleBatch(pBatch2->pPrimitive, 0);
  }
  // The step is spent: a second draw before it is set again takes no more life and adds no more
  // spin.
  fDrawStep = 0.0f;
}

void _velmParticleSystem::addParticle(_sPrimitive* primitive, long vertex, float width, float height,
                                      const _sSerial::_sVector3d& centre, const _sSerial::_sColor8& colour, float u0,
                                      float u1, float v0, float v1, const _sSerial::_sMatrix34& m) const {
  velmWriteParticleQuad(primitive, static_cast<int32_t>(vertex), width, height, centre, colour.ulColor, u0, u1, v0, v1,
                        m);
}

void _velmParticleSystem::_TurnCameraRotateOnly(QetMatrix* m) const { velmParticleTurnToCamera(m); }
void _velmParticleSystem::_TransCameraOffset(QetMatrix* m) const { velmParticleMoveToCamera(m, block().f32(232)); }
void _velmParticleSystem::_TurnFixAxis(QetMatrix* m) const { velmParticleTurnFixAxis(m, block().s32(228)); }
_sSerial::_sVector3d _velmParticleSystem::ViewTransform(_sSerial::_sVector3d p) const {
  return velmParticleViewTransform(p);
}

// Gives the signed angle between the particle's motion in view x and y and the view's y axis, and
// remembers it in snapAngle. A motion of (3, 4) has length 5 and cosine 0.8, so about 0.644; (-3,
// 4) gives -0.644.
float _velmParticleSystem::_calcPrimitiveSnapY(_stParticlePV* p, KfVector old, KfVector now) const {
  const _sSerial::_sVector3d a = ViewTransform(_sSerial::_sVector3d{old.x, old.y, old.z});
  const _sSerial::_sVector3d c = ViewTransform(_sSerial::_sVector3d{now.x, now.y, now.z});
  const float dx = c.x - a.x, dy = c.y - a.y;
  float l = std::sqrt(dx * dx + dy * dy);
  // A particle that does not move on the screen takes the length as 1: acos(0).
  if (std::fabs(l) <= kVelmEpsilon) l = 1.0f;
  const float cosine = dy / l;
  // Rounding can push the cosine just past 1, where acos has no result; the last good angle is
  // then kept.
  if (std::fabs(cosine) <= 1.0f) {
    const float angle = std::acos(cosine);
    p->snapAngle = dx < 0.0f ? -angle : angle;
  }
  return p->snapAngle;
}
