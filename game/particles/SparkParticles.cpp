// Sparks: seeds, motion with decay and bounces, and the streaks.
#include "game/particles/SparkParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ForceField.h"
#include "game/particles/ParticleMath.h"
#include "game/particles/Planes.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

constexpr unsigned long kVertexFormat = 41;  // position, colour, texture
constexpr float kDarkLimit = 2.0f / 255.0f;
// Used on two measures: the particle's own size in update and its projected size in chain.
constexpr float kThinLimit = 0.1f;
constexpr float kContactOffset = 0.005f;

_sSerial::_sVertexPCT vertex(float x, float y, float z, uint32_t colour, float u, float v) {
  return {{x, y, z}, colour, {u, v}};
}

}  // namespace

void cSparkParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* view, bool night) {
  (void)night;
  allocate(capacity, pSeeds, pParticles);
  if (_sAttribute* a = setUpDrawing(cShaderPreset::kSHADER_ID_EF_GG_ADD, kVertexFormat, texture)) {
    a->ulMatrixMode = 1;
    a->bEnableAlphaBlend = true;
    a->uBlendMode = _sAttribute::kBLENDMODE_ADDITIVE;
    a->uColor = 0xFFFFFFFFu;
  }
  ulValidVertexNumber = 0;
  // update culls with this copy, so it needs a camera even before the first chain. A null view
  // leaves the member as it was.
  if (view != nullptr) camera = *view;
}

void cSparkParticles::destroy() {
  pSeeds.reset();
  pParticles.reset();
  iParticles::destroy();
}

void cSparkParticles::clear() { clearArrays(pSeeds.get(), pParticles.get()); }

bool cSparkParticles::store(uint32_t planeSet, const _sSerial::_sVector3d& position,
                            const _sSerial::_sVector3d& velocity, const _sSerial::_sVector3d& acceleration,
                            float thickness, float restitution, float contactSizeFactor, float contactBrightnessFactor,
                            float sizeDecay, float brightnessDecay, uint32_t brightColor, uint32_t darkColor) {
  if (ulSeedNumber >= ulCapacity) return false;
  // Filled by position, with the parameters in sSeed's order. Six floats stand in a row, so a
  // swapped pair would go unnoticed by the compiler.
  pSeeds[ulSeedNumber++] = {planeSet,  position,        velocity,          acceleration,
                            thickness, restitution,     contactSizeFactor, contactBrightnessFactor,
                            sizeDecay, brightnessDecay, brightColor,       darkColor};
  return true;
}

void cSparkParticles::initializeParticle(sParticle& p, const sSeed& seed, const _sScreenCoord& viewport,
                                         const _sSerial::_sMatrix34& view, const _sSerial::_sMatrix44& viewProj,
                                         const _sSerial::_sMatrix44& projection, float t) const {
  p.bAlive = true;
  p.seed = seed;
  p.vPosition = seed.vPosition;
  p.vVelocity = seed.vVelocity;
  p.fBrightness = 1.0f;
  p.fSize = seed.fThickness;
  p.fPrevBrightness = 1.0f;
  // The first streak's tail starts where the spark was streamed. These are screen values, so the
  // viewport and matrices passed in should agree with those chain will use.
  p.vScreen = getViewportPosition(p.vPosition, viewProj, projection, viewport);
  p.fScreenSize = getScreenSize(seed.fThickness, view, p.vPosition, t);
}

bool cSparkParticles::stream(const _sScreenCoord& viewport, const _sSerial::_sMatrix34& view,
                             const _sSerial::_sMatrix44& viewProj, const _sSerial::_sMatrix44& projection, float t) {
  return streamSeeds(pParticles.get(), pSeeds.get(), [&](sParticle& p, const sSeed& s) {
    initializeParticle(p, s, viewport, view, viewProj, projection, t);
  });
}

void cSparkParticles::update(const cForceField* field) {
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // 1. and 2. Decay.
    p.fPrevBrightness = p.fBrightness;
    p.fBrightness *= p.seed.fBrightnessDecay;
    if (p.fBrightness < kDarkLimit) {
      kill(p);
      continue;
    }
    p.fSize *= p.seed.fSizeDecay;
    if (p.fSize < kThinLimit) {
      kill(p);
      continue;
    }
    // 3. and 4. The move, and out of view.
    p.vVelocity = add(p.vVelocity, p.seed.vAcceleration);
    const _sVector3d o = p.vPosition;
    const _sVector3d moved = add(o, p.vVelocity);
    p.vPosition = moved;
    const _sSerial::_sVector4d point = {moved.x, moved.y, moved.z, 0.0f};
    // The camera is the one from the last chain or from initialize. A spark outside it dies before
    // its planes are tested.
    if (!camera.isVisible(&point)) {
      kill(p);
      continue;
    }
    // 5. The first counted crossing of the thrower's planes. A seed naming a set the field does
    // not have collides with nothing rather than reading past the sets.
    if (field == nullptr || p.seed.ulPlaneSet >= field->getPlanesNumber()) continue;
    const cPlanes& planes = *field->getPlanes(p.seed.ulPlaneSet);
    for (uint32_t k = 0; k < planes.getPlaneNumber(); ++k) {
      const cPlanes::sPlane& plane = planes.getPlane(k);
      const _sVector3d& n = plane.vNormal;
      // Both are distances from the plane with the sign turned, negative on the side the normal
      // points to. A product below zero means the step went from one side to the other; an end
      // lying exactly on the plane does not count. The normal must have unit length.
      const float a = -dot(n, o) - plane.fDistance;
      const float c = -dot(n, moved) - plane.fDistance;
      if (!(a * c < 0.0f)) continue;
      // Adding c along the normal drops the end point squarely onto the plane. That foot, not the
      // place where the path cut the plane, is tested against the plane's bounds.
      if (!cPlanes::isInside(plane, add(moved, scale(n, c)))) continue;
      // The spark is put back just on the side it came from, since a start exactly on the plane
      // would hide the next crossing. With normal (0, 1, 0) and distance 0, a step from y = 0.3 to
      // -0.2 gives a = -0.3 and c = 0.2, and the spark ends at y = 0.005.
      const float delta = a < 0.0f ? kContactOffset : -kContactOffset;
      p.vPosition = add(moved, scale(n, c + delta));
      _sVector3d v = sub(p.vVelocity, scale(n, 2.0f * dot(p.vVelocity, n)));
      v = scale(v, p.seed.fRestitution);
      // The next update adds the acceleration before moving, so it is taken off here to make that
      // step follow the reflected velocity exactly. A fall of -0.5 with restitution 0.6 becomes
      // 0.3; with an acceleration of -0.01 it is stored as 0.31.
      p.vVelocity = sub(v, p.seed.vAcceleration);
      // The limits were tested earlier in this update, so a spark these factors push below them is
      // caught by the next one.
      p.fBrightness *= p.seed.fContactBrightnessFactor;
      p.fSize *= p.seed.fContactSizeFactor;
      // One bounce per update, off the first match in list order, which need not be the nearest
      // plane.
      break;
    }
  }
}

void cSparkParticles::chain(const _sCamera& view, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
                            bool cut) {
  (void)light;
  // 1.
  camera = view;
  _sSerial::_sMatrix44 viewProj;
  viewProj.setMul(view.mtxProjection, view.mtxView);
  const float t = std::tan(0.5f * view.fFovY);
  const float aspect = view.fAspect;
  // 2.
  ulValidVertexNumber = 0;
  if (pStrip == nullptr) return;
  auto* strip = static_cast<_sSerial::_sVertexPCT*>(pStrip->getVertexArray()->getBuffer());
  uint32_t count = 0;
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // a. and b. Behind the eye and thin: gone.
    const float zv = row(view.mtxView, 2, p.vPosition);
    const float r = getScreenSize(p.fSize, view.mtxView, p.vPosition, t);
    if (zv > view.fNear && zv < view.fFar && r < kThinLimit) {
      kill(p);
      continue;
    }
    // c. and d.
    const _sVector3d head = getViewportPosition(p.vPosition, viewProj, view.mtxProjection, viewport);
    if (cut) {
      // After a cut the old tail belongs to another view and would drag a streak across the
      // screen. A tail one pixel away in y gives a short streak whose length is not zero.
      p.vScreen = {head.x, head.y + 1.0f, head.z};
      p.fScreenSize = r;
    }
    // e. A head that did not move on screen draws nothing and keeps its tail.
    const _sVector3d& tail = p.vScreen;
    const float dx = head.x - tail.x;
    const float dy = head.y - tail.y;
    const float l2 = dx * dx + dy * dy;
    // This also protects the divisions by l below.
    if (!(l2 > 0.0f)) continue;
    // f. to h.
    const float l = std::sqrt(l2);
    // The direction turned by a right angle and scaled to the half width: dx = 3, dy = 4 and r = 2
    // give (-1.6, 1.2) at aspect 1.
    const float ox = -dy * r / l;
    const float oy = dx * r / l * aspect;
    // The tail is drawn at three quarters of the last head's half width, so the streak tapers: 2
    // becomes 1.5.
    const float k = p.fScreenSize * 0.75f / l;
    const float tx = -dy * k;
    const float ty = dx * k * aspect;
    const uint32_t headColour = blendColor(p.seed.ulBrightColor, p.seed.ulDarkColor, 255);
    const uint32_t tailColour =
        blendColor(p.seed.ulBrightColor, p.seed.ulDarkColor, lowByte(255.0f * p.fPrevBrightness));
    // Head pair first, then tail pair: u runs along the streak and v across it.
    const _sSerial::_sVertexPCT quad[4] = {
        vertex(head.x + ox, head.y + oy, head.z, headColour, 0.0f, 0.0f),
        vertex(head.x - ox, head.y - oy, head.z, headColour, 0.0f, kTextureV),
        vertex(tail.x + tx, tail.y + ty, tail.z, tailColour, kTextureU, 0.0f),
        vertex(tail.x - tx, tail.y - ty, tail.z, tailColour, kTextureU, kTextureV),
    };
    // i. and j.
    count = appendQuad(strip, count, quad);
    // Only now may the tail move on, as tail refers to p.vScreen itself and the quad above reads
    // it.
    p.vScreen = head;
    p.fScreenSize = r;
  }
  // 3.
  ulValidVertexNumber = count;
}
