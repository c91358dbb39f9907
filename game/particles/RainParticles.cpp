// Rain: seeds, straight falls culled against the view, and the motion-blur streaks.
#include "game/particles/RainParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ParticleMath.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

constexpr unsigned long kVertexFormat = 41;  // position, colour, texture
constexpr const char* kStateName = "smoke";
constexpr const char* kMaterialGroup = "particle";

_sSerial::_sVertexPCT vertex(float x, float y, float z, float u, float v) {
  return {{x, y, z}, cRainParticles::kStreakColor, {u, v}};
}

bool isVisible(const _sCamera& camera, const _sVector3d& p) {
  const _sSerial::_sVector4d point = {p.x, p.y, p.z, 0.0f};
  return camera.isVisible(&point);
}

}  // namespace

void cRainParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* view, bool night) {
  (void)night;
  // Must come before setUpDrawing: it stores the capacity from which the strip's vertex room is
  // worked out.
  allocate(capacity, pSeeds, pParticles);
  _sAttribute* a = setUpDrawing(cShaderPreset::kSHADER_ID_EF_A, kVertexFormat, texture);
  if (pState != nullptr) {
    pState->name.set(kStateName);
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) debugger->addMaterial(kMaterialGroup, pState);
  }
  if (a != nullptr) {
    // The streak colour's alpha 0x33 is 51 of 255, a fifth, which shows as transparency only with
    // blending on.
    a->uBlendMode = _sAttribute::kBLENDMODE_ALPHA;
    a->ulMatrixMode = 1;
    a->bEnableAlphaBlend = true;
    a->uColor = 0xFFFFFFFFu;
  }
  ulValidVertexNumber = 0;
  // Gives an update that runs before the first chain a view to cull against.
  if (view != nullptr) camera = *view;
}

void cRainParticles::destroy() {
  pSeeds.reset();
  pParticles.reset();
  // The debugger entry goes first, while pState is still held; the base destroy then gives the
  // state back.
  if (pState != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) debugger->removeMaterial(pState);
  }
  iParticles::destroy();
}

void cRainParticles::clear() { clearArrays(pSeeds.get(), pParticles.get()); }

bool cRainParticles::store(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity, float size) {
  // Streaming leaves the seed count as it is, so the list stays full until the owner clears the
  // seeds.
  if (ulSeedNumber >= ulCapacity) return false;
  pSeeds[ulSeedNumber++] = {position, velocity, size};
  return true;
}

// The seed's own projection becomes the first tail, so a new drop has a streak as soon as it moves
// on screen. The view, both matrices and t must come from one camera. The width is stored without
// the kMinHalfWidth floor.
void cRainParticles::initializeParticle(sParticle& p, const sSeed& seed, const _sScreenCoord& viewport,
                                        const _sSerial::_sMatrix34& view, const _sSerial::_sMatrix44& viewProj,
                                        const _sSerial::_sMatrix44& projection, float t) const {
  p.bAlive = true;
  p.seed = seed;
  p.vPosition = seed.vPosition;
  p.vVelocity = seed.vVelocity;
  p.vScreen = getViewportPosition(seed.vPosition, viewProj, projection, viewport);
  p.fHalfWidth = getScreenSize(seed.fSize, view, seed.vPosition, t);
}

bool cRainParticles::stream(const _sScreenCoord& viewport, const _sSerial::_sMatrix34& view,
                            const _sSerial::_sMatrix44& viewProj, const _sSerial::_sMatrix44& projection, float t) {
  return streamSeeds(pParticles.get(), pSeeds.get(), [&](sParticle& p, const sSeed& s) {
    initializeParticle(p, s, viewport, view, viewProj, projection, t);
  });
}

void cRainParticles::update(const cForceField* field) {
  (void)field;
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    const _sVector3d before = p.vPosition;
    p.vPosition = add(p.vPosition, p.vVelocity);
    // Both ends of the step are tested, so a drop entering or leaving the view survives that
    // frame. One that starts outside and is still outside after its first step dies at once.
    if (!isVisible(camera, before) && !isVisible(camera, p.vPosition)) kill(p);
  }
}

void cRainParticles::chain(const _sCamera& view, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
                           bool reset) {
  (void)light;
  // 1.
  camera = view;
  _sSerial::_sMatrix44 viewProj;
  viewProj.setMul(view.mtxProjection, view.mtxView);
  const float t = std::tan(0.5f * view.fFovY);
  const float aspect = view.fAspect;
  // View depth is negative in front of the camera, so a positive z lies behind it.
  const auto behindEye = [&](float z) { return z > view.fNear && z < view.fFar; };
  // 2.
  uint32_t count = 0;
  auto* strip =
      pStrip != nullptr ? static_cast<_sSerial::_sVertexPCT*>(pStrip->getVertexArray()->getBuffer()) : nullptr;
  // Without a strip no drop is visited or killed, and the valid vertex count ends at 0.
  for (uint32_t i = 0; i < ulCapacity && strip != nullptr; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // a. and b.
    const float z = row(view.mtxView, 2, p.vPosition);
    // With size 0.1, depth 10 and t 0.5 the size is 0.1 / 5 = 0.02, so the floor of 0.75 is used.
    const float b = std::max(getScreenSize(p.seed.fSize, view.mtxView, p.vPosition, t), kMinHalfWidth);
    if (behindEye(z)) {
      kill(p);
      continue;
    }
    // c. A reset frame starts the streak one emission velocity behind the drop.
    if (reset) {
      // After a camera jump the stored tail belongs to the old view and would stretch the streak
      // across the screen.
      const _sVector3d back = sub(p.vPosition, p.seed.vVelocity);
      p.vScreen = getViewportPosition(back, viewProj, view.mtxProjection, viewport);
      if (behindEye(row(view.mtxView, 2, back))) {
        kill(p);
        continue;
      }
    }
    // d. and e. A drop that stands still on screen writes nothing and keeps its tail.
    const _sVector3d head = getViewportPosition(p.vPosition, viewProj, view.mtxProjection, viewport);
    // A reference into the particle: the quad must be built before vScreen is overwritten below.
    const _sVector3d& tail = p.vScreen;
    const float dx = head.x - tail.x;
    const float dy = head.y - tail.y;
    const float l2 = dx * dx + dy * dy;
    // Also keeps the divisions by l below from dividing by zero.
    if (l2 == 0.0f) continue;
    // f. to h.
    const float l = std::sqrt(l2);
    // (-dy, dx) is perpendicular to the streak and l long, so b / l scales it to the half width.
    // For head (100, 200) and tail (100, 180), l is 20 and b 0.75 gives k = 0.0375, putting the
    // head corners at x 99.25 and 100.75.
    const float k = b / l;
    const float kt = p.fHalfWidth / l;
    const _sSerial::_sVertexPCT quad[4] = {
        vertex(head.x - k * dy, head.y + k * aspect * dx, head.z, 0.0f, 0.0f),
        vertex(head.x + k * dy, head.y - k * aspect * dx, head.z, 0.0f, 1.0f),
        vertex(tail.x - kt * dy, tail.y + kt * aspect * dx, tail.z, 1.0f, 0.0f),
        vertex(tail.x + kt * dy, tail.y - kt * aspect * dx, tail.z, 1.0f, 1.0f),
    };
    // One quad at most per slot, so the count stays within the 6 x capacity - 2 vertices of room.
    count = appendQuad(strip, count, quad);
    // This frame's head and width become the next tail, which joins successive streaks end to end.
    p.vScreen = head;
    p.fHalfWidth = b;
  }
  // 3.
  ulValidVertexNumber = count;
}
