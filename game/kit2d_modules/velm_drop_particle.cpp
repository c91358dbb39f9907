// The drop particle module.
#include "game/kit2d_modules/velm_drop_particle.h"

#include <algorithm>
#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/velk_leaf.h"

namespace {

// Draws a fixed set of drops as quads that move along Y and start again at a random place once
// they leave a height band. ExecCalling1st makes them all, or disables the module when the list or
// the texture is not to be had. ExecCallingNow only keeps the step; the drops move in
// DrawCallingNow, which works out their shared values once in a DrawContext. It then sets the step
// to 0, so ExecCallingNow has to run before each draw that is to move them.
_sSerial::_sMatrix34 rotationX(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return _sSerial::_sMatrix34{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, c, -s, 0.0f}, {0.0f, s, c, 0.0f}}};
}

_sSerial::_sMatrix34 rotationY(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return _sSerial::_sMatrix34{{{c, 0.0f, s, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {-s, 0.0f, c, 0.0f}}};
}

}  // namespace

_velmDropParticle::_velmDropParticle(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  joinDrawPass();
  pBatch = new (std::nothrow) cMomPrimitive();
  if (pBatch != nullptr) pBatch->initialize(vostBranchShaderId(branch));
}

_velmDropParticle::~_velmDropParticle() {
  pool.release();
  if (pBatch != nullptr) pBatch->destroy();
  pBatch = nullptr;
}

float _velmDropParticle::_getBetweenValue(float a, float b) const { return velmParticleBetween(a, b); }

// Truncates and holds the ends: 0.5 gives 127, 1.2 gives 255 and -0.1 gives 0.
uint32_t _velmDropParticle::alphaByte(float alpha) {
  const int32_t a = QetTruncToInt32(255.0f * alpha);
  if (a > 254) return 255;
  if (!(a > 0)) return 0;
  return static_cast<uint32_t>(a);
}

// Tells how far the larger tilt lies between the bounds, capped at 1: bounds 10 and 50 with tilts
// 20 and -30 give 20 / 40, or 0.5.
float _velmDropParticle::calcParticleScale() const {
  const cVostBlock b = block();
  const float low = std::fabs(b.f32(92));
  const float high = std::fabs(b.f32(96));
  // Equal bounds name no range: the low bound's scale.
  if (high == low) return 0.0f;
  const float tilt = std::max(std::fabs(b.f32(100)), std::fabs(b.f32(104)));
  return std::min(1.0f, (tilt - low) / (high - low));
}

void _velmDropParticle::_ResetParticle(_stParticlePV* p) {
  const cVostBlock b = block();
  const KfVector origin = velmParticleOrigin(b.f32(0), b.f32(4), b.f32(8), b.s32(12) != 0);
  p->speed = _getBetweenValue(b.f32(56), b.f32(60));
  // Drawn in the order z, y, x; another order would hand the same random numbers to other axes.
  const float rz = _sRandom::getRandMT_F32();
  const float ry = _sRandom::getRandMT_F32();
  const float rx = _sRandom::getRandMT_F32();
  p->position[0] = origin.x + b.f32(16) * (rx - 0.5f);
  // The speed is taken off in advance because _drawParticle adds it back times the step, so with a
  // step of 1 the drop first shows at the drawn height.
  p->position[1] = origin.y + b.f32(20) * (ry - 0.5f) - p->speed;
  p->position[2] = origin.z + b.f32(24) * (rz - 0.5f);
  p->position[3] = 0.0f;
  p->width = _getBetweenValue(b.f32(28), b.f32(32));
  if (b.s32(44) != 0) {
    // Keeps the proportions: a width of 3 against a low width of 2 makes a low length of 10 into
    // 15.
    p->length = p->width / b.f32(28) * b.f32(36);
  } else {
    p->length = _getBetweenValue(b.f32(36), b.f32(40));
  }
}

void _velmDropParticle::_CreateParticle(_stParticlePV* p) {
  // A pool with no idle particle left simply makes no drop.
  if (p == nullptr) return;
  p->dead = 0;
  _ResetParticle(p);
  pool.makeLive(p);
}

void _velmDropParticle::ExecCalling1st(QetMatrix* m, float step) {
  _velmMotionModule::ExecCalling1st(m, step);
  if (isDisabled()) return;
  const cVostBlock b = block();
  const int32_t n = b.s32(52);
  if (!_InitParticleList(n)) {
    disable();
    return;
  }
  pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (pTexture == nullptr) {
    disable();
    return;
  }
  uBlendMode = b.u32(48);
  // A drop that leaves the band is reset in place, so none are added later.
  for (int32_t i = 0; i < n; ++i) _CreateParticle(_GetIdlingParticle());
}

void _velmDropParticle::ExecCallingNow(QetMatrix*, float step) {
  if (isDisabled()) return;
  fLastStep = step;
  _DeleteParticle();
}

bool _velmDropParticle::beginParticle() {
  return velmBeginParticles(pBatch, pTexture, pool.liveCount, uBlendMode);
}

void _velmDropParticle::endParticle() { velmEndParticles(pBatch); }

void _velmDropParticle::_prepareDraw(DrawContext* c, const QetMatrix* m) const {
  const cVostBlock b = block();
  c->m = matrix34Of(m);
  c->tilt.setMul(rotationY(b.f32(104) * kVelmDegreeToRadian), rotationX(b.f32(100) * kVelmDegreeToRadian));
  _sSerial::_sMatrix34 rotation;
  rotation.setMul(c->m, c->tilt);
  // Prepared without any drop's translation, so one preparation serves them all.
  c->facing.prepare(rotation);
  c->colour = _sSerial::_sColor8{alphaByte(b.f32(64)) << 24 | 0x00FFFFFFu};
  // Only the width reacts to the tilt: ends 1 and 3 with a scale of 0.5 give 2.
  c->widthScale = b.f32(84) + (b.f32(88) - b.f32(84)) * calcParticleScale();
  c->band = b.f32(20) * 0.5f + b.f32(4);
}

void _velmDropParticle::DrawCallingNow(QetMatrix* m, float) {
  if (isDisabled() || pool.empty()) return;
  // A refused reservation writes and queues nothing; the drops do not move either.
  if (!beginParticle()) return;
  DrawContext c;
  _prepareDraw(&c, m);
  long vertex = 0;
  for (_stParticlePV* p = pool.live(); p != nullptr; p = p->next) {
    _drawParticle(p, c, fLastStep, vertex);
    vertex += kVelmParticleVertices;
  }
  endParticle();
  fLastStep = 0.0f;
}

// Writes into the batch without beginning it, so beginParticle must have succeeded before.
void _velmDropParticle::_ParticleMainExec(_stParticlePV* p, const QetMatrix* m, float step, long vertex) {
  DrawContext c;
  _prepareDraw(&c, m);
  _drawParticle(p, c, step, vertex);
}

void _velmDropParticle::_drawParticle(_stParticlePV* p, const DrawContext& c, float step, long vertex) {
  // Absolute values let one bound serve both directions. With a band of 8 and a speed of -0.5 the
  // bound is 7.5, so a drop at -7.6 starts again, before this step's move.
  if (std::fabs(p->position[1]) > std::fabs(c.band + p->speed)) _ResetParticle(p);
  p->position[1] += step * p->speed;
  const float w = c.widthScale * p->width;
  const float h = p->length;
  // W = M x Ry x Rx x T(position).
  const _sSerial::_sMatrix34 t = velmTranslated(c.tilt, p->position[0], p->position[1], p->position[2]);
  _sSerial::_sMatrix34 world;
  world.setMul(c.m, t);
  // Half the length as the centre makes the quad begin at the drop's position instead of
  // surrounding it.
  addParticle(pBatch->pPrimitive, vertex, w, h, _sSerial::_sVector3d{0.0f, h * 0.5f, 0.0f}, c.colour, 0.0f, 1.0f, 0.0f,
              1.0f, c.facing.turn(world));
}

_sSerial::_sMatrix34 _velmDropParticle::_TurnFixAxis(const _sSerial::_sMatrix34& w) const {
  return velmTurnFixAxisY(w);
}

void _velmDropParticle::addParticle(_sPrimitive* primitive, long vertex, float width, float height,
                                    const _sSerial::_sVector3d& centre, const _sSerial::_sColor8& colour, float u0,
                                    float u1, float v0, float v1, const _sSerial::_sMatrix34& m) const {
  velmWriteParticleQuad(primitive, static_cast<int32_t>(vertex), width, height, centre, colour.ulColor, u0, u1, v0, v1,
                        m);
}
