// Heat shimmer: seeds, drifting and fading particles, and their corner-coded screen quads.
#include "game/particles/ShimmerParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ParticleMath.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

constexpr unsigned long kVertexFormat = 41;  // position, colour, texture
// The screen size of a quad is set for a screen 240 pixels wide.
constexpr float kDesignWidth = 240.0f;
constexpr uint32_t kMinAlpha = 2;

// The colour texture of the frame buffer that the shader reads the frame from; null when that
// scene manager or its buffer is missing.
_sSerial::_sTexture* frameTexture() {
  const _sSceneManager* manager = _sSceneManager::get(cShimmerParticles::kFrameSceneManager);
  const _sSceneFrameBuffer* buffer = manager != nullptr ? manager->getAttachedFrameBuffer() : nullptr;
  return buffer != nullptr ? buffer->getParam().pColorTexture : nullptr;
}

}  // namespace

void cShimmerParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera,
                                   bool night) {
  (void)camera;
  (void)night;
  ulCapacity = capacity;
  // The effect drivers bind texture unit 0 from the primitive's attribute and the further
  // units from the render state's list, so the strip carries the given texture as well.
  _sAttribute* a = setUpDrawing(cShaderPreset::kSHADER_ID_SHIMMER, kVertexFormat, texture);
  if (pState != nullptr) {
    // A list of its own, owned by the clone and freed with it.
    pState->texture.setArraySize(2);
    pState->texture.set(0, texture);
    pState->texture.set(1, frameTexture());
  }
  if (a != nullptr) {
    a->uBlendMode = _sAttribute::kBLENDMODE_ALPHA;
    a->ulMatrixMode = 1;
    a->bEnableAlphaBlend = true;
    a->uColor = 0xFFFFFFFFu;
  }
  allocate(capacity, pSeeds, pParticles);
}

void cShimmerParticles::destroy() {
  pSeeds.reset();
  pParticles.reset();
  iParticles::destroy();
}

void cShimmerParticles::clear() { clearArrays(pSeeds.get(), pParticles.get()); }

bool cShimmerParticles::store(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity,
                              float velocityFactor, float size, float angle, float angleStep, float sizeStep,
                              float intensity, float intensityFactor, const _sSerial::_sVector2d& textureMin,
                              const _sSerial::_sVector2d& textureMax, bool singleFrame) {
  if (ulSeedNumber >= ulCapacity) return false;
  pSeeds[ulSeedNumber++] = {position,  velocity,        angle,      size,       intensity, velocityFactor,
                            angleStep, sizeStep,        intensityFactor, textureMin, textureMax, singleFrame};
  return true;
}

void cShimmerParticles::initializeParticle(sParticle& p, const sSeed& s) const {
  p = {true,          s.vPosition,  s.vVelocity, s.fAngle,           s.fSize,       s.fIntensity, s.fVelocityFactor,
       s.fAngleStep,  s.fSizeStep,  s.fIntensityFactor, s.vTextureMin, s.vTextureMax, s.bSingleFrame};
}

bool cShimmerParticles::stream() {
  return streamSeeds(pParticles.get(), pSeeds.get(), [&](sParticle& p, const sSeed& s) { initializeParticle(p, s); });
}

void cShimmerParticles::update(const cForceField* field) {
  (void)field;
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    p.vVelocity = scale(p.vVelocity, p.fVelocityFactor);
    p.vPosition = add(p.vPosition, p.vVelocity);
    p.fAngle += p.fAngleStep;
    p.fSize += p.fSizeStep;
    p.fIntensity *= p.fIntensityFactor;
    if (p.fIntensity < kMinIntensity || p.fSize < kMinSize) kill(p);
  }
}

void cShimmerParticles::chain(const _sCamera& camera, const _sSerial::_sVector3d& light,
                              const _sScreenCoord& viewport, bool cut) {
  (void)light;
  (void)cut;
  // 1.
  _sSerial::_sMatrix44 viewProj;
  viewProj.setMul(camera.mtxProjection, camera.mtxView);
  const float t = std::tan(camera.fFovY * 0.5f);
  const float width = static_cast<float>(viewport.slWidth);
  const float height = static_cast<float>(viewport.slHeight);
  const float aspect = camera.fAspect;
  const float p23 = camera.mtxProjection.m[2][3];
  auto* strip =
      pStrip != nullptr ? static_cast<_sSerial::_sVertexPCT*>(pStrip->getVertexArray()->getBuffer()) : nullptr;
  uint32_t count = 0;
  // 2.
  for (uint32_t i = 0; i < ulCapacity && strip != nullptr; ++i) {
    const sParticle& p = pParticles[i];
    if (!p.bAlive) continue;
    // a.
    const float c = -row(camera.mtxView, 2, p.vPosition);
    if (camera.fNear >= c) continue;
    // b.
    const float w = row(viewProj, 3, p.vPosition);
    const float x = (row(viewProj, 0, p.vPosition) / w * width + width) * 0.5f;
    const float y = (height - row(viewProj, 1, p.vPosition) / w * height) * 0.5f;
    const float z = (row(viewProj, 2, p.vPosition) - 0.5f * p23) / w;
    // c. and d. Quads near the screen's size fade out.
    const float s = 0.5f * p.fSize / (c * t);
    const float extent = width / kDesignWidth * s;
    const float g = (1.0f - 3.0f * s / height) * 2.0f;
    const float o = g >= 1.0f ? 1.0f : std::max(g, 0.0f);
    // e.
    const float k = o * p.fIntensity * 10.0f;
    uint32_t alpha = 0xFF;
    if (!(k > 1.0f)) {
      alpha = static_cast<uint32_t>(std::max(integerPart(k * 255.0f), 0));
      if (alpha < kMinAlpha) continue;
    }
    // f. and g.
    const float cs = std::cos(p.fAngle);
    const float sn = std::sin(p.fAngle);
    const auto corner = [&](float lx, float ly, uint32_t code, float u, float v) {
      return _sSerial::_sVertexPCT{{x + extent * (lx * cs - aspect * ly * sn), y + extent * aspect * (lx * sn + ly * cs), z},
                                   (alpha << 24) | code,
                                   {u, v}};
    };
    const _sSerial::_sVertexPCT quad[4] = {
        corner(-1.0f, 1.0f, 0x000000u, p.vTextureMin.x, p.vTextureMin.y),
        corner(1.0f, 1.0f, 0xFF0000u, p.vTextureMin.x, p.vTextureMax.y),
        corner(-1.0f, -1.0f, 0x00FF00u, p.vTextureMax.x, p.vTextureMin.y),
        corner(1.0f, -1.0f, 0xFFFF00u, p.vTextureMax.x, p.vTextureMax.y),
    };
    // h.
    count = appendQuad(strip, count, quad);
  }
  // 3.
  ulValidVertexNumber = count;
  // 4. Single-frame particles have had their one chain, drawn or not.
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    sParticle& p = pParticles[i];
    if (p.bAlive && p.bSingleFrame) kill(p);
  }
}
