/*
 * Collects sprites in a fixed array and turns them into one triangle strip of camera-facing
 * squares. initialize allocates the array, the strip and a cloned render state; addSprite fills
 * the array during the frame; draw expands each sprite into corners, writes the joined vertices
 * into the strip's buffer and queues it. The capacity check in addSprite is what keeps draw within
 * the buffer, as draw itself does not test for room.
 */
#include "game/effect/SpriteArray.h"

#include <algorithm>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/Particles.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Arith_local.h"
#include "game/util/Strip.h"

namespace {

// Position, colour and one texture coordinate: 24 bytes a vertex.
constexpr unsigned long kVertexFormat = 41;

// Null once the renderer is gone, a case both initialize and destroy handle.
cShaderPreset* presets() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderPreset() : nullptr;
}

}  // namespace

cSpriteArray::cSpriteArray() : pSprite(nullptr), ulCapacity(0), ulCount(0), pStrip(nullptr), pState(nullptr) {}

cSpriteArray::~cSpriteArray() { destroy(); }

unsigned long cSpriteArray::getVertexNumber(unsigned long n) {
  return n == 0 ? 0ul : iParticles::getVertexRoom(static_cast<uint32_t>(n));
}

void cSpriteArray::initialize(_sSerial::_sTexture* texture, unsigned long capacity) {
  destroy();
  ulCapacity = static_cast<uint32_t>(capacity);
  pSprite = ulCapacity != 0 ? new sSprite[ulCapacity] : nullptr;
  ulCount = 0;
  pStrip = new cStrip;
  // Sized once for a full array, joins included.
  pStrip->intialize(kVertexFormat, texture, iParticles::getVertexRoom(ulCapacity));
  cShaderPreset* p = presets();
  pState = p != nullptr ? p->createClonedState(cShaderPreset::kSHADER_ID_EF_A) : nullptr;
  // Additive blending makes overlapping sprites brighten each other, so their order in the list
  // does not matter.
  if (_sAttribute* a = pStrip->getAttribute()) {
    a->bEnableAlphaBlend = true;
    a->ulMatrixMode = 0;
    a->uBlendMode = _sAttribute::kBLENDMODE_ADDITIVE;
    a->pState = pState;
  }
}

// Can be called repeatedly, as each pointer is cleared once released; initialize and the
// destructor both rely on this.
void cSpriteArray::destroy() {
  if (pState != nullptr) {
    // Without the presets that made it (the renderer already gone) the clone is only released.
    if (cShaderPreset* p = presets()) {
      p->destroyClonedState(pState);
    } else {
      pState->unlink();
    }
    pState = nullptr;
  }
  if (pStrip != nullptr) {
    pStrip->destroy();
    delete pStrip;
    pStrip = nullptr;
  }
  delete[] pSprite;
  pSprite = nullptr;
  ulCapacity = 0;
  ulCount = 0;
}

bool cSpriteArray::addSprite(const sSprite* sprite) {
  if (sprite == nullptr || ulCount >= ulCapacity) return false;
  // The sprite is copied, so the caller may reuse its own at once.
  pSprite[ulCount++] = *sprite;
  return true;
}

_sAttribute* cSpriteArray::getAttribute() { return pStrip != nullptr ? pStrip->getAttribute() : nullptr; }

_sSerial::_sVertexPCT* cSpriteArray::writeSquare(_sSerial::_sVertexPCT* out, bool first, const sSprite& sprite,
                                                 const _sSerial::_sVector3d* corner) {
  const float uv[4][2] = {{sprite.u0, sprite.v0}, {sprite.u0, sprite.v1}, {sprite.u1, sprite.v0}, {sprite.u1, sprite.v1}};
  auto put = [&](int k) {
    out->position = {corner[k].x, corner[k].y, corner[k].z};
    out->color = sprite.color;
    out->uv0 = {uv[k][0], uv[k][1]};
    ++out;
  };
  // The repeated vertices form triangles without area, which link the squares invisibly. The first
  // square takes 4 vertices and each later one 6, so three squares take 16. first must be true at
  // the start of the buffer, since the join reads the vertex before out.
  if (!first) {
    // The joins: the previous vertex again, then this square's first vertex twice.
    *out = out[-1];
    ++out;
    put(0);
  }
  for (int k = 0; k < 4; ++k) put(k);
  return out;
}

void cSpriteArray::flushAndDraw(_sSceneManager* manager, unsigned long vertices) {
  pStrip->flush(vertices);
  pStrip->draw(manager->getIndex());
}

void cSpriteArray::draw(_sSceneManager* manager, bool clearAfter) {
  if (ulCount == 0) return;
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  _sSerial::_sVertexArray* array = pStrip != nullptr ? pStrip->getVertexArray() : nullptr;
  if (camera != nullptr && array != nullptr) {
    const _sSerial::_sMatrix34& view = camera->mtxView;
    // The first two rows of the view matrix are the camera's right and up axes in world space.
    // They are halved because size is a full edge: size 2 reaches 1 unit to each side of the
    // centre.
    const arith::Vec right = {view.m[0][0] * 0.5f, view.m[0][1] * 0.5f, view.m[0][2] * 0.5f};
    const arith::Vec up = {view.m[1][0] * 0.5f, view.m[1][1] * 0.5f, view.m[1][2] * 0.5f};
    auto* begin = static_cast<_sSerial::_sVertexPCT*>(array->getBuffer());
    _sSerial::_sVertexPCT* out = begin;
    for (uint32_t i = 0; i < ulCount; ++i) {
      const sSprite& s = pSprite[i];
      const arith::Vec p = {s.x, s.y, s.z};
      const arith::Vec r = arith::scale(right, s.size);
      const arith::Vec u = arith::scale(up, s.size);
      // The corners zigzag (right-bottom, left-bottom, right-top, left-top), the order a strip
      // needs to form a square from two triangles.
      const arith::Vec corner[4] = {arith::sub(arith::add(p, r), u), arith::sub(arith::sub(p, r), u),
                                    arith::add(arith::add(p, r), u), arith::add(arith::sub(p, r), u)};
      out = writeSquare(out, i == 0, s, corner);
    }
    flushAndDraw(manager, static_cast<unsigned long>(out - begin));
  }
  // The list is emptied even when a missing camera or strip prevented drawing, so sprites do not
  // pile up.
  if (clearAfter) ulCount = 0;
}
