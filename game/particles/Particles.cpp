// The particle kinds' shared base: the strip and render state, the draws, the projection to
// screen pixels and the colour blend.
#include "game/particles/Particles.h"

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/ParticleMath.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

// Gives a particle kind its triangle strip and cloned render state, and the arithmetic for placing
// and colouring its vertices. setUpDrawing creates both objects and destroy releases them. The
// valid vertex count gates reflush and both draws, so an empty kind, or one without a strip,
// submits nothing. The projection, size and colour helpers work from their arguments alone.
iParticles::~iParticles() = default;

// The strip goes before the state its attribute points to. Both pointers are nulled, so a repeated
// call does nothing.
void iParticles::destroy() {
  if (pStrip != nullptr) {
    pStrip->destroy();
    delete pStrip;
    pStrip = nullptr;
  }
  if (pState != nullptr) {
    const cRenderer* renderer = cRenderer::getInstance();
    cShaderPreset* presets = renderer != nullptr ? renderer->getShaderPreset() : nullptr;
    // Without the presets that made it (the renderer already gone) the clone is only released.
    if (presets != nullptr) {
      presets->destroyClonedState(pState);
    } else {
      pState->unlink();
    }
    pState = nullptr;
  }
}

void iParticles::drawOnCallback() {
  if (ulValidVertexNumber == 0 || pStrip == nullptr) return;
  pStrip->drawOnCallback();
}

void iParticles::draw(uint32_t sceneManager) {
  if (ulValidVertexNumber == 0 || pStrip == nullptr) return;
  pStrip->draw(sceneManager);
}

// Resets counts only; the strip, state and capacity stay, so the kind can be filled again without
// another set-up.
void iParticles::clear() {
  ulParticleNumber = 0;
  ulValidVertexNumber = 0;
  ulSeedNumber = 0;
  ulCursor = 0;
}

void iParticles::clearSeeds() { ulSeedNumber = 0; }

void iParticles::reflush() {
  if (ulValidVertexNumber == 0 || pStrip == nullptr) return;
  pStrip->flush(ulValidVertexNumber);
}

void iParticles::getScreenPosition(const _sSerial::_sVector3d& point, float bias, const _sSerial::_sMatrix44& viewProj,
                                   const _sSerial::_sMatrix44& projection, float width, float height,
                                   _sSerial::_sVector3d* result) {
  // The point must not give a w of 0, since the divide is untested.
  const float q = 1.0f / row(viewProj, 3, point);
  const float x = (row(viewProj, 0, point) * q * width + width) * 0.5f;
  // Screen y runs downwards: a projected y of 1 lands on 0, and -1 on height.
  const float y = 0.5f * (height - row(viewProj, 1, point) * q * height);
  // The bias moves depth towards 1: z 0.5 with bias 0.1 becomes 0.55.
  const float z = (row(viewProj, 2, point) - 0.5f * projection.m[2][3]) * q;
  *result = {x, y, z + (1.0f - z) * bias};
}

_sSerial::_sVector3d iParticles::getViewportPosition(const _sSerial::_sVector3d& point,
                                                     const _sSerial::_sMatrix44& viewProj,
                                                     const _sSerial::_sMatrix44& projection,
                                                     const _sScreenCoord& viewport) {
  _sSerial::_sVector3d out;
  getScreenPosition(point, 0.0f, viewProj, projection, static_cast<float>(viewport.slWidth),
                    static_cast<float>(viewport.slHeight), &out);
  return out;
}

float iParticles::getScreenSize(float size, const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& point,
                                float t) {
  // View z is negative in front of the camera, hence the minus: size 2 at z -10 with t 0.5 gives
  // 0.4.
  return size / (-row(view, 2, point) * t);
}

uint32_t iParticles::blendColor(uint32_t a, uint32_t b, uint32_t weight) {
  // Weight 255 favours a, 0 takes b; the mask makes 256 act as 0. Alpha is always opaque.
  return 0xFF000000u | mixRGB(a, b, weight & 0xFFu);
}

unsigned long iParticles::getVertexRoom(uint32_t capacity) {
  // Matches appendQuad: four vertices for the first quad, six for each further one, so capacity 3
  // needs 16. Signed arithmetic lets capacity 0 give -2, returned as 0.
  const int64_t room = 6 * static_cast<int64_t>(capacity) - 2;
  return room > 0 ? static_cast<unsigned long>(room) : 0ul;
}

// ulCapacity must be set beforehand. On null there is no strip, but a cloned state may remain
// until destroy.
_sAttribute* iParticles::setUpDrawing(int32_t presetId, unsigned long format, _sSerial::_sTexture* texture) {
  // A kind initialised again lets its old strip and state go first.
  iParticles::destroy();
  const cRenderer* renderer = cRenderer::getInstance();
  cShaderPreset* presets = renderer != nullptr ? renderer->getShaderPreset() : nullptr;
  pState = presets != nullptr ? presets->createClonedState(presetId) : nullptr;
  const unsigned long room = getVertexRoom(ulCapacity);
  if (room == 0) return nullptr;
  pStrip = new cStrip;
  if (!pStrip->intialize(format, texture, room)) {
    delete pStrip;
    pStrip = nullptr;
    return nullptr;
  }
  _sAttribute* attribute = pStrip->getAttribute();
  attribute->pState = pState;
  return attribute;
}
