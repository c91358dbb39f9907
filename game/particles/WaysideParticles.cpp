// Roadside debris: seeds, flight with drag and tumbling, bounces and coming to rest, and the
// shaded chips in world space.
#include "game/particles/WaysideParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ForceField.h"
#include "game/particles/ParticleMath.h"
#include "game/particles/Planes.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

constexpr unsigned long kVertexFormat = 11;  // position, normal (u, v, brightness), colour
constexpr float kFallingSpeed = -0.01f;
constexpr float kContactOffset = 0.0025f;
constexpr float kVanishingArea = 0.0001f;
constexpr float kRestingSpeedSquared = 0.001f;
constexpr float kFacingPlane = 0.5f;
constexpr float kInvSqrt3 = 0.57735026f;

// The chip laid flat on a plane of normal n, unless it already (nearly) faces it or the
// rotation would be degenerate.
void layFlat(_sSerial::_sMatrix34& orientation, const _sVector3d& n) {
  const _sVector3d c0 = column(orientation, 0);
  const _sVector3d c2 = column(orientation, 2);
  if (std::fabs(n.x - c0.x) < _sMath::EPSILON && std::fabs(n.y - c0.y) < _sMath::EPSILON &&
      std::fabs(n.z - c0.z) < _sMath::EPSILON) {
    return;
  }
  if (std::fabs(dot(n, c2)) >= kFacingPlane) return;
  const _sVector3d t = cross(n, c0);
  const _sVector3d u = cross(t, n);
  const float tt = dot(t, t);
  const float uu = dot(u, u);
  if (!(tt > _sMath::EPSILON) || !(uu > _sMath::EPSILON)) return;
  const _sVector3d cu = scale(u, 1.0f / std::sqrt(uu));
  const _sVector3d ct = scale(t, 1.0f / std::sqrt(tt));
  const _sVector3d columns[3] = {cu, ct, n};
  for (int c = 0; c < 3; ++c) {
    orientation.m[0][c] = columns[c].x;
    orientation.m[1][c] = columns[c].y;
    orientation.m[2][c] = columns[c].z;
  }
  for (auto& r : orientation.m) r[3] = 0.0f;
}

_sSerial::_sVertexPNC vertex(const _sVector3d& p, float u, float v, float brightness, uint32_t colour) {
  return {{p.x, p.y, p.z}, {u, v, brightness}, colour};
}

}  // namespace

void cWaysideParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* view, bool night) {
  (void)night;
  allocate(capacity, pSeeds, pParticles);
  if (_sAttribute* a = setUpDrawing(cShaderPreset::kSHADER_ID_EF_A_L2, kVertexFormat, texture)) {
    a->uBlendMode = _sAttribute::kBLENDMODE_ADDITIVE;
    a->ulMatrixMode = 0;
    a->bEnableAlphaBlend = false;
    a->uColor = 0xFFFFFFFFu;
  }
  ulValidVertexNumber = 0;
  if (view != nullptr) camera = *view;
}

void cWaysideParticles::destroy() {
  pSeeds.reset();
  pParticles.reset();
  iParticles::destroy();
}

void cWaysideParticles::clear() { clearArrays(pSeeds.get(), pParticles.get()); }

bool cWaysideParticles::store(const sEmitInfo& e) {
  if (ulSeedNumber >= ulCapacity) return false;
  sSeed& s = pSeeds[ulSeedNumber++];
  s.mPose = e.mPose;
  s.vVelocity = e.vVelocity;
  s.fHalfWidth = e.fHalfWidth;
  s.fHalfHeight = e.fHalfHeight;
  s.ulPlaneSet = e.ulPlaneSet;
  s.vAcceleration = e.vAcceleration;
  s.vAccelerationDirection = normalise(e.vAcceleration);
  s.mSpin = e.mSpin;
  s.fU0 = e.fU0;
  s.fV0 = e.fV0;
  s.fU1 = e.fU1;
  s.fV1 = e.fV1;
  s.fThickness = e.fThickness;
  s.fFriction = e.fFriction;
  s.fAirResistance = e.fAirResistance;
  s.fContactShrink = e.fContactShrink;
  s.ulBrightColor = e.ulBrightColor;
  s.ulDarkColor = e.ulDarkColor;
  s.fBrightness = e.fBrightness;
  return true;
}

void cWaysideParticles::initializeParticle(sParticle& p, const sSeed& s) const {
  p.bAlive = true;
  p.mOrientation = s.mPose;
  for (auto& r : p.mOrientation.m) r[3] = 0.0f;
  p.vPosition = {s.mPose.m[0][3], s.mPose.m[1][3], s.mPose.m[2][3]};
  p.vVelocity = s.vVelocity;
  p.fHalfWidth = s.fHalfWidth;
  p.fHalfHeight = s.fHalfHeight;
  p.ulPlaneSet = s.ulPlaneSet;
  p.vAcceleration = s.vAcceleration;
  p.vAccelerationDirection = s.vAccelerationDirection;
  p.mSpin = s.mSpin;
  p.fU0 = s.fU0;
  p.fV0 = s.fV0;
  p.fU1 = s.fU1;
  p.fV1 = s.fV1;
  p.fThickness = s.fThickness;
  p.fFriction = s.fFriction;
  p.fAirResistance = s.fAirResistance;
  p.fContactShrink = s.fContactShrink;
  p.ulBrightColor = s.ulBrightColor;
  p.ulDarkColor = s.ulDarkColor;
  p.fBrightness = s.fBrightness;
}

bool cWaysideParticles::stream() {
  return streamSeeds(pParticles.get(), pSeeds.get(), [&](sParticle& p, const sSeed& s) { initializeParticle(p, s); });
}

void cWaysideParticles::update(const cForceField* field) {
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // 1. to 3. The move with last frame's velocity, then acceleration and drag.
    const _sVector3d o = p.vPosition;
    const _sVector3d moved = add(o, p.vVelocity);
    p.vPosition = moved;
    p.vVelocity = add(p.vVelocity, p.vAcceleration);
    const float facing = std::fabs(dot(column(p.mOrientation, 2), p.vAccelerationDirection));
    p.vVelocity = sub(p.vVelocity, scale(p.vVelocity, p.fAirResistance * facing));
    // 4. Tumbling only while falling.
    if (p.vVelocity.y < kFallingSpeed) p.mOrientation.setMul(p.mOrientation, p.mSpin);
    // 5.
    const _sSerial::_sVector4d point = {moved.x, moved.y, moved.z, 0.0f};
    if (!camera.isVisible(&point)) {
      kill(p);
      continue;
    }
    // 6. The first counted crossing of the thrower's planes; a seed naming a set the field does
    // not have collides with nothing rather than reading past the sets.
    if (field == nullptr || p.ulPlaneSet >= field->getPlanesNumber()) continue;
    const cPlanes& planes = *field->getPlanes(p.ulPlaneSet);
    for (uint32_t k = 0; k < planes.getPlaneNumber(); ++k) {
      const cPlanes::sPlane& plane = planes.getPlane(k);
      const _sVector3d& n = plane.vNormal;
      const float before = dot(n, o) + plane.fDistance;
      const float after = dot(n, moved) + plane.fDistance;
      if (!(before * after < 0.0f)) continue;
      if (!cPlanes::isInside(plane, sub(moved, scale(n, after)))) continue;
      // a.
      p.fHalfWidth *= p.fContactShrink;
      p.fHalfHeight *= p.fContactShrink;
      if (p.fHalfWidth * p.fHalfHeight < kVanishingArea) {
        kill(p);
        break;
      }
      // b. to e.
      const float delta = before > 0.0f ? kContactOffset : -kContactOffset;
      p.vPosition = sub(moved, scale(n, after - delta));
      p.vVelocity = sub(p.vVelocity, scale(n, 2.0f * dot(p.vVelocity, n)));
      if (dot(p.vVelocity, p.vVelocity) >= kRestingSpeedSquared) {
        p.vVelocity = scale(p.vVelocity, p.fFriction);
      } else {
        p.vVelocity = {0.0f, 0.0f, 0.0f};
        layFlat(p.mOrientation, n);
      }
      break;
    }
  }
}

uint32_t cWaysideParticles::getColor(const _sSerial::_sVector3d& normal, const _sSerial::_sVector3d& light,
                                     uint32_t bright, uint32_t dark) {
  const float x = -dot(light, normal);
  if (x < 0.0f) return 0xFF000000u | mixRGB(dark, 0, 255);
  return 0xFF000000u | mixRGB(bright, dark, lowByte(x * 255.0f));
}

void cWaysideParticles::chain(const _sCamera& view, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
                              bool cut) {
  (void)viewport;
  (void)cut;
  // 1.
  camera = view;
  uint32_t count = 0;
  auto* strip =
      pStrip != nullptr ? static_cast<_sSerial::_sVertexPNC*>(pStrip->getVertexArray()->getBuffer()) : nullptr;
  for (uint32_t i = 0; i < ulCapacity && strip != nullptr; ++i) {
    const sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // 2.
    if (dot(sub(p.vPosition, view.vPosition), view.vDirection) < view.fNear) continue;
    // 3. The face turned to the light is the lit one.
    const _sVector3d c0 = column(p.mOrientation, 0);
    const _sVector3d c1 = column(p.mOrientation, 1);
    const _sVector3d c2 = column(p.mOrientation, 2);
    const _sVector3d m = -dot(light, c2) < 0.0f ? neg(c2) : c2;
    const float a = p.fHalfWidth;
    const float b = p.fHalfHeight;
    // 4. Only the first corner is lifted: a wedge.
    const _sVector3d lift = add(add(scale(c0, -a), scale(c1, b)), scale(c2, p.fThickness));
    const _sVector3d corners[4] = {
        add(p.vPosition, lift),
        sub(sub(p.vPosition, scale(c0, a)), scale(c1, b)),
        add(add(p.vPosition, scale(c0, a)), scale(c1, b)),
        sub(add(p.vPosition, scale(c0, a)), scale(c1, b)),
    };
    const _sVector3d shading[4] = {
        normalise(add(lift, m)),
        scale(add(sub(neg(c0), c1), m), kInvSqrt3),
        scale(add(add(c0, c1), m), kInvSqrt3),
        scale(add(sub(c0, c1), m), kInvSqrt3),
    };
    const float u[4] = {p.fU0, p.fU0, p.fU1, p.fU1};
    const float v[4] = {p.fV0, p.fV1, p.fV0, p.fV1};
    // 5. and 6.
    _sSerial::_sVertexPNC quad[4];
    for (int c = 0; c < 4; ++c) {
      quad[c] =
          vertex(corners[c], u[c], v[c], p.fBrightness, getColor(shading[c], light, p.ulBrightColor, p.ulDarkColor));
    }
    count = appendQuad(strip, count, quad);
  }
  ulValidVertexNumber = count;
}
