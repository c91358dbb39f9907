// Insects around course lamps: seeds, the spring flight in the light cone, the glow and the
// wing-beat cells, and the camera-facing quads.
#include "game/particles/InsectParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ParticleMath.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

// Requests taken by store wait in the seed list until stream turns them into particles through
// initializeParticle. Then update moves the living ones by one step and chain writes their quads
// into the vertex strip. A particle can die in either of these two, and both walk the whole
// capacity because living ones may lie in any slot. Random numbers are drawn in update alone, so
// the swarm's sequence depends on the seed, the slot order and which insects are alive.
constexpr unsigned long kVertexFormat = 41;  // position, colour, texture
constexpr float kStepShare = 0.25f;
constexpr float kSizeJitter = 0.01f;
// Within this squared distance of the lamp the cone test does not apply.
constexpr float kLampRadiusSquared = 0.1f;
// Turns squared speed into glow on the 0 to 255 scale: a squared speed of 0.002 gives about 102.
constexpr float kGlowPerSpeedSquared = 200.0f * 255.0f;
constexpr int32_t kMinGlow = 16;
constexpr uint32_t kCells = 5;
constexpr float kCellHeight = 0.2f;

}  // namespace

cInsectParticles::~cInsectParticles() { destroy(); }

void cInsectParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera,
                                  bool night) {
  (void)camera;
  (void)night;
  ulCapacity = capacity;
  // Without an attribute the blend settings are skipped, but the arrays and the generator are
  // still set up.
  if (_sAttribute* a = setUpDrawing(cShaderPreset::kSHADER_ID_EF_GG_ADD, kVertexFormat, texture)) {
    a->uBlendMode = _sAttribute::kBLENDMODE_ADDITIVE;
    a->ulMatrixMode = 0;
    a->bEnableAlphaBlend = true;
    a->uColor = 0xFFFFFFFFu;
  }
  allocate(capacity, pSeeds, pParticles);
  generator.Init(kRandomSeed);
}

void cInsectParticles::destroy() {
  pSeeds.reset();
  pParticles.reset();
  iParticles::destroy();
}

void cInsectParticles::clear() {
  clearArrays(pSeeds.get(), pParticles.get());
  generator.Init(kRandomSeed);
}

uint32_t cInsectParticles::random() { return generator.Rand(); }

bool cInsectParticles::store(const sEmitInfo& e) {
  if (ulSeedNumber >= ulCapacity) return false;
  // The values are matched by position, so they must follow the member order of sSeed, which
  // differs from that of sEmitInfo: the drift, second in the request, comes after the spring gain
  // here.
  pSeeds[ulSeedNumber++] = {e.vCenter, e.vStart, {0.0f, 0.0f, 0.0f}, e.ulLife,          e.vSpringGain,
                            e.vDrift,  e.fSize,  e.vLampPoint,      e.vLampDirection, e.fConeCosine};
  return true;
}

void cInsectParticles::initializeParticle(sParticle& p, const sSeed& s) const {
  p.bAlive = true;
  p.vCenter = s.vCenter;
  p.vPosition = s.vStart;
  p.vVelocity = {0.0f, 0.0f, 0.0f};
  p.vAcceleration = {0.0f, 0.0f, 0.0f};
  p.ulLife = s.ulLife;
  p.fCurrentSize = s.fSize;
  p.fU0 = 0.0f;
  p.fV0 = 0.0f;
  // The whole texture is mapped until the first update picks a wing-beat cell.
  p.fU1 = 1.0f;
  p.fV1 = 1.0f;
  p.ulColor = 0xFFFFFFFFu;
  p.vSpringGain = s.vSpringGain;
  p.vDrift = s.vDrift;
  // Kept apart from fCurrentSize as the base that update adds its jitter to, so the jitter never
  // builds up from frame to frame.
  p.fSize = s.fSize;
  p.vLampPoint = s.vLampPoint;
  p.vLampDirection = s.vLampDirection;
  p.fConeCosine = s.fConeCosine;
}

bool cInsectParticles::stream() {
  return streamSeeds(pParticles.get(), pSeeds.get(), [&](sParticle& p, const sSeed& s) { initializeParticle(p, s); });
}

void cInsectParticles::update(const cForceField* field) {
  (void)field;
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // 1. and 2. A spring towards the drifting centre.
    p.vCenter = add(p.vCenter, p.vDrift);
    const _sVector3d pull = sub(p.vCenter, p.vPosition);
    // The pull grows with the distance on each axis and nothing damps the velocity, so the insect
    // swings past the centre. With a gain of 0.1, an insect at rest 1 unit away gains a velocity
    // of 0.1 and moves 0.025 in this step.
    p.vAcceleration = {pull.x * p.vSpringGain.x, pull.y * p.vSpringGain.y, pull.z * p.vSpringGain.z};
    p.vVelocity = add(p.vVelocity, p.vAcceleration);
    p.vPosition = add(p.vPosition, scale(p.vVelocity, kStepShare));
    // 3.
    p.fCurrentSize = p.fSize + static_cast<float>(random() & 0x7FFFu) / 32767.0f * kSizeJitter;
    // 4. Out of the light cone, unless right at the lamp.
    const _sVector3d d = sub(p.vPosition, p.vLampPoint);
    const float dd = dot(d, d);
    // Compares the cosine of the angle between the lamp's axis and the insect with the cone's; a
    // smaller cosine means a wider angle, so outside. The distance test comes first and also keeps
    // the division away from a zero length.
    if (dd > kLampRadiusSquared && dot(d, p.vLampDirection) / std::sqrt(dd) < p.fConeCosine) {
      p.ulLife = 0;
      kill(p);
      continue;
    }
    // 5. and 6. The faster it flies the brighter; out of life, it lives on while it glows.
    const int32_t glow = std::min(
        integerPart(dot(p.vVelocity, p.vVelocity) * kGlowPerSpeedSquared + static_cast<float>((p.ulLife % 4) * 16)),
        255);
    // The glow above used the life before this decrement. While life remains, its value modulo 4
    // adds 0, 16, 32 or 48, a flicker; at life 0 that term is gone, so speed alone decides whether
    // the insect stays.
    if (p.ulLife != 0) {
      --p.ulLife;
    } else if (glow < kMinGlow) {
      kill(p);
      continue;
    }
    // 7.
    const uint32_t k = static_cast<uint32_t>(std::max(glow, 0));
    // Glow is the alpha and warms red and blue by a quarter of itself. A glow of 255 gives
    // 0xFFBFAF7F; since k is at most 255, no channel spills into its neighbour.
    p.ulColor = (k << 24) | ((0x80u + k / 4) << 16) | (0xAFu << 8) | (0x40u + k / 4);
    // 8. The wing beat.
    const uint32_t cell = random() % kCells;
    p.fV0 = static_cast<float>(cell) * kCellHeight;
    p.fV1 = static_cast<float>(cell + 1) * kCellHeight;
  }
}

void cInsectParticles::chain(const _sCamera& camera, const _sSerial::_sVector3d& light,
                             const _sScreenCoord& viewport, bool cut) {
  (void)light;
  (void)viewport;
  (void)cut;
  const _sSerial::_sMatrix34& view = camera.mtxView;
  // The rows of the view matrix's rotation are the camera's axes in world space, which is what
  // turns the quads to the camera.
  const _sVector3d right = {view.m[0][0], view.m[0][1], view.m[0][2]};
  const _sVector3d up = {view.m[1][0], view.m[1][1], view.m[1][2]};
  const _sVector3d back = {view.m[2][0], view.m[2][1], view.m[2][2]};
  const _sVector3d& eye = camera.vPosition;
  auto* strip =
      pStrip != nullptr ? static_cast<_sSerial::_sVertexPCT*>(pStrip->getVertexArray()->getBuffer()) : nullptr;
  uint32_t count = 0;
  // With no strip the loop does not run: no insect is killed here and the vertex count ends at 0.
  for (uint32_t i = 0; i < ulCapacity && strip != nullptr; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // 1. Behind the eye it dies.
    if (dot(sub(eye, p.vPosition), back) < 0.0f) {
      kill(p);
      continue;
    }
    // 2. and 3.
    const float s = p.fCurrentSize;
    const _sVector3d r = scale(right, s);
    const _sVector3d u = scale(up, s);
    const auto corner = [&](const _sVector3d& at, float tu, float tv) {
      return _sSerial::_sVertexPCT{{at.x, at.y, at.z}, p.ulColor, {tu, tv}};
    };
    const _sSerial::_sVertexPCT quad[4] = {
        corner(sub(sub(p.vPosition, r), u), p.fU0, p.fV0),
        corner(add(sub(p.vPosition, r), u), p.fU0, p.fV1),
        corner(sub(add(p.vPosition, r), u), p.fU1, p.fV0),
        corner(add(add(p.vPosition, r), u), p.fU1, p.fV1),
    };
    count = appendQuad(strip, count, quad);
  }
  // 4.
  ulValidVertexNumber = count;
}
