// Smoke: seeds, drift and thinning, and the sorted, shaded puffs.
#include "game/particles/SmokeParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ParticleMath.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

constexpr unsigned long kVertexFormat = 11;  // position, normal (u, v, brightness), colour
// Two cutoffs for two places: update kills below 2/255, while chain kills below 4/255 a puff it
// left undrawn for being too near.
constexpr float kThinLimit = 2.0f / 255.0f;
constexpr float kNearThinLimit = 4.0f / 255.0f;
constexpr float kSmallLimit = 1.0f;
constexpr float kAngleRateDamping = 0.975f;
// A corner such as (1, 1) is 1.414 long, so this factor makes its offset a unit vector before the
// z weight leans the normal towards the camera.
constexpr float kCornerScale = 0.70710677f;
constexpr float kCornerZWeight = 0.5f;

// The corners in strip order, and their texture corners (0 for u0 or v0, 1 for u1 or v1).
constexpr float kCorner[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
// The first number picks u and the second v, so v runs across a row of corners and u from one row
// to the other.
constexpr int kTexCorner[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

cSmokeParticles::~cSmokeParticles() = default;

void cSmokeParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) {
  (void)camera;
  (void)night;
  ulCapacity = capacity;
  // Without an attribute just the draw state is left unset; the arrays below are allocated all the
  // same.
  if (_sAttribute* a = setUpDrawing(cShaderPreset::kSHADER_ID_SMOKE_L2, kVertexFormat, texture)) {
    a->uBlendMode = _sAttribute::kBLENDMODE_ALPHA;
    a->ulMatrixMode = 1;
    a->bEnableAlphaBlend = true;
    a->uColor = 0xFFFFFFFFu;
  }
  allocate(capacity, pSeeds, pParticles);
  packets.reserve(capacity);
}

void cSmokeParticles::destroy() {
  // The packets hold raw pointers into pParticles, so they go before the array does.
  packets.clear();
  pParticles.reset();
  pSeeds.reset();
  iParticles::destroy();
}

void cSmokeParticles::clear() { clearArrays(pSeeds.get(), pParticles.get()); }

bool cSmokeParticles::store(const sEmitInfo& e) {
  if (ulSeedNumber >= ulCapacity) return false;
  // The list fills sSeed by position, and its order is not that of sEmitInfo: angle comes before
  // size here. Many neighbours are floats, so reordering the struct alone would still compile and
  // swap values silently.
  pSeeds[ulSeedNumber++] = {e.vPosition,     e.vVelocity,      e.fAngle,      e.fSize,       e.fDensity, e.fAngleRate,
                            e.fSizeGrowth,   e.fDensityFactor, e.fU0,         e.fV0,         e.fU1,      e.fV1,
                            e.ulBrightColor, e.ulDarkColor,    e.fBrightness, e.bSingleFrame};
  return true;
}

void cSmokeParticles::initializeParticle(sParticle& p, const sSeed& s) const {
  // The leading true is bAlive; the rest follows sSeed's order, so both structs and this list must
  // change together.
  p = {true,         s.vPosition,     s.vVelocity,      s.fAngle,      s.fSize,       s.fDensity,
       s.fAngleRate, s.fSizeGrowth,   s.fDensityFactor, s.fU0,         s.fV0,         s.fU1,
       s.fV1,        s.ulBrightColor, s.ulDarkColor,    s.fBrightness, s.bSingleFrame};
}

bool cSmokeParticles::stream() {
  return streamSeeds(pParticles.get(), pSeeds.get(), [&](sParticle& p, const sSeed& s) { initializeParticle(p, s); });
}

void cSmokeParticles::update(const cForceField* field) {
  (void)field;
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    p.vPosition = add(p.vPosition, p.vVelocity);
    // The rate is used before it is damped, so the whole turn tends to 40 times the start rate:
    // 0.1 adds 0.1, then 0.0975, and approaches 4 radians.
    p.fAngle += p.fAngleRate;
    p.fSize += p.fSizeGrowth;
    p.fDensity *= p.fDensityFactor;
    p.fAngleRate *= kAngleRateDamping;
    // A puff of density 1 with a factor of 0.95 falls below 2/255 in its 95th update.
    if (p.fDensity < kThinLimit || p.fSize < kSmallLimit) kill(p);
  }
}

float cSmokeParticles::getLuminance(const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& light,
                                    const _sSerial::_sVector2d& offset, float zWeight) const {
  const _sVector3d right = {view.m[0][0], view.m[0][1], view.m[0][2]};
  const _sVector3d up = {view.m[1][0], view.m[1][1], view.m[1][2]};
  const _sVector3d back = {view.m[2][0], view.m[2][1], view.m[2][2]};
  // Screen y points down and the camera's up axis points up, hence the subtraction for offset.y.
  const _sVector3d n = normalise(add(sub(scale(right, offset.x), scale(up, offset.y)), scale(back, zWeight)));
  // The vertical part of the light alone sets a lower bound, so a sideways light cannot darken a
  // face lit from above. Light (0.6, -0.8, 0) on normal (0.6, 0.8, 0) gives 0.28 by the full dot
  // product but 0.64 here.
  const float f = -(n.y * light.y);
  const float floor = f >= 0.0f ? f : 0.0f;
  return std::max(floor, -dot(light, n));
}

void cSmokeParticles::chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
                            bool cut) {
  (void)cut;
  // 1.
  _sSerial::_sMatrix44 viewProj;
  viewProj.setMul(camera.mtxProjection, camera.mtxView);
  const float t = std::tan(0.5f * camera.fFovY);
  const float aspect = camera.fAspect;
  const float w = static_cast<float>(viewport.slWidth);
  const float h = static_cast<float>(viewport.slHeight);
  packets.clear();
  // 2. The puffs in front of the near distance; the others thin out once more.
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // View space looks along negative z, so the sign is turned to make depths in front positive.
    // Puffs behind the camera come out negative and take the near branch too.
    const float d = -row(camera.mtxView, 2, p.vPosition);
    if (d > camera.fNear) {
      packets.push_back({&p, d});
      continue;
    }
    p.fDensity *= p.fDensityFactor;
    if (p.fDensity < kNearThinLimit) kill(p);
  }
  // 3. Farthest first; equal depths by slot, so that every run draws them alike.
  std::sort(packets.begin(), packets.end(), [](const sPacket& a, const sPacket& b) {
    return a.fDepth != b.fDepth ? a.fDepth > b.fDepth : a.pParticle < b.pParticle;
  });
  // 4.
  uint32_t count = 0;
  // With no strip nothing is drawn, yet the thinning above and the single-frame kills below still
  // happen.
  auto* strip =
      pStrip != nullptr ? static_cast<_sSerial::_sVertexPNC*>(pStrip->getVertexArray()->getBuffer()) : nullptr;
  for (const sPacket& packet : packets) {
    if (strip == nullptr) break;
    const sParticle& p = *packet.pParticle;
    // a. and b. The half extent, and the fade as the puff fills the screen.
    const float s = 0.5f * p.fSize / (t * packet.fDepth);
    const float g = w / 240.0f * s;
    // Full strength up to s = h / 6, then a straight fall to nothing at s = h / 3: for a height of
    // 720, from 120 to 240.
    const float fade = std::clamp(2.0f * (1.0f - 3.0f * s / h), 0.0f, 1.0f);
    const float opacity = fade * p.fDensity;
    uint32_t alpha = 0xFFu;
    // Density may start above 1, so such opacities keep 255 instead of spilling out of the eight
    // alpha bits. Below 2 the quad is skipped, but the puff stays alive.
    if (!(opacity > 1.0f)) {
      const int32_t a = integerPart(255.0f * opacity);
      if (a < 2) continue;
      alpha = static_cast<uint32_t>(a);
    }
    // c. to g.
    const _sVector3d centre = getViewportPosition(p.vPosition, viewProj, camera.mtxProjection, viewport);
    const float sn = std::sin(p.fAngle);
    const float cs = std::cos(p.fAngle);
    const float u[2] = {p.fU0, p.fU1};
    const float v[2] = {p.fV0, p.fV1};
    _sSerial::_sVertexPNC quad[4];
    for (int c = 0; c < 4; ++c) {
      const float dx = kCorner[c][0];
      const float dy = kCorner[c][1];
      // The lighting offset turns with the quad, so a corner's shade follows where it lies on
      // screen and the lit side stays towards the light while the texture spins.
      const _sSerial::_sVector2d offset = {kCornerScale * (dx * cs - dy * sn), kCornerScale * (dx * sn + dy * cs)};
      const uint32_t k = lowByte(255.0f * getLuminance(camera.mtxView, light, offset, kCornerZWeight));
      quad[c].position = {centre.x + g * (dx * cs - dy * aspect * sn), centre.y + g * aspect * (dx * sn + dy * cs),
                          centre.z};
      quad[c].normal = {u[kTexCorner[c][0]], v[kTexCorner[c][1]], p.fBrightness};
      quad[c].color = (alpha << 24) | mixRGB(p.ulBrightColor, p.ulDarkColor, k);
    }
    count = appendQuad(strip, count, quad);
  }
  // 5. and 6.
  ulValidVertexNumber = count;
  // Single-frame puffs die after the quads are built, so they get their one drawing; those skipped
  // as too near or too faint die as well.
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (p.bAlive && p.bSingleFrame) kill(p);
  }
}
