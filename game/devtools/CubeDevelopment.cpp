/*
 * Draws a cube map as a flat grid by refilling one 34-vertex strip on each draw. initialize makes
 * the strip and, when the renderer has presets, a cloned state, and joins the two through the
 * strip's attribute. draw fills the strip's buffer through writeVertices, lends the attribute the
 * caller's texture for one drawOnCallback and takes it back. destroy releases both and nulls the
 * pointers, so it can run again, and initialize starts with it.
 */
#include "game/devtools/CubeDevelopment.h"

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

// Corners 0 to 3 have y = 1 and 4 to 7 repeat them in the same order with y = -1, so corner i + 4
// lies straight below corner i. s_aFace holds indices into this order.
const _sSerial::_sVector3d cCubeDevelopment::s_avCorner[8] = {
    {-1.0f, 1.0f, -1.0f}, {1.0f, 1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 1.0f},
    {-1.0f, -1.0f, -1.0f}, {1.0f, -1.0f, -1.0f}, {1.0f, -1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f},
};

// The four corners of a face share its axis coordinate: +X lists 1, 5, 2, 6, which all have x = 1.
// Their order must match px and py in writeVertices, or the face comes out turned or mirrored.
const cCubeDevelopment::sFace cCubeDevelopment::s_aFace[kFaceNumber] = {
    {0, 0, {1, 5, 2, 6}},  // +X
    {1, 0, {3, 0, 2, 1}},  // +Y
    {2, 0, {2, 6, 3, 7}},  // +Z
    {0, 1, {3, 7, 0, 4}},  // -X
    {1, 1, {4, 7, 5, 6}},  // -Y
    {2, 1, {0, 4, 1, 5}},  // -Z
};

cCubeDevelopment::~cCubeDevelopment() { destroy(); }

void cCubeDevelopment::initialize() {
  destroy();
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderPreset* presets = renderer != nullptr ? renderer->getShaderPreset() : nullptr;
  if (presets != nullptr) pState = presets->createClonedState(cShaderPreset::kSHADER_ID_CUBE_DEV);
  pStrip = new cStrip;
  pStrip->intialize(kStripFormat, nullptr, kVertexNumber);
  if (_sAttribute* attribute = pStrip->getAttribute()) {
    attribute->pState = pState;
    attribute->ulMatrixMode = 1;  // screen pixels
    attribute->bEnableAlphaBlend = false;
    attribute->bEnablePunchThrough = false;
    attribute->ulThresholdNumber = 0xFFFFFFFFu;
  }
}

void cCubeDevelopment::destroy() {
  // The strip goes first, because its attribute still points at the state.
  delete pStrip;
  pStrip = nullptr;
  if (pState != nullptr) {
    const cRenderer* renderer = cRenderer::getInstance();
    if (renderer != nullptr && renderer->getShaderPreset() != nullptr) {
      renderer->getShaderPreset()->destroyClonedState(pState);
    } else {
      // Without the presets there is no destroyClonedState to call, so the clone is only unlinked.
      pState->unlink();
    }
    pState = nullptr;
  }
}

// out must have room for kVertexNumber vertices. With position (10, 20) and size (300, 200) the
// cells are 100 by 100, and face 4 in column 1, row 1 starts at (110, 120).
void cCubeDevelopment::writeVertices(_sSerial::_sVertexPN* out, const _sSerial::_sVector3d& position,
                                     const _sSerial::_sVector2d& size) {
  const float cw = size.x / 3.0f;
  const float ch = size.y / 2.0f;
  const float z = position.z;
  uint32_t k = 0;
  for (uint32_t f = 0; f < kFaceNumber; ++f) {
    const sFace& face = s_aFace[f];
    const float x0 = position.x + cw * static_cast<float>(face.column);
    const float y0 = position.y + ch * static_cast<float>(face.row);
    const float px[4] = {x0, x0, x0 + cw, x0 + cw};
    const float py[4] = {y0, y0 + ch, y0, y0 + ch};
    for (uint32_t i = 0; i < 4; ++i) {
      const _sSerial::_sVector3d& d = s_avCorner[face.corner[i]];
      out[k].position = {px[i], py[i], z};
      out[k].normal = {d.x, d.y, d.z};
      ++k;
    }
    // The joins: this face's last vertex once more, and the next face's first ahead of it.
    if (f + 1 < kFaceNumber) {
      // The repeated pair yields only triangles without area. It also makes six vertices a face,
      // so each face starts at an even index (0, 6, up to 30) and keeps the same winding.
      out[k] = out[k - 1];
      ++k;
      const sFace& next = s_aFace[f + 1];
      const _sSerial::_sVector3d& d = s_avCorner[next.corner[0]];
      out[k].position = {position.x + cw * static_cast<float>(next.column),
                         position.y + ch * static_cast<float>(next.row), z};
      out[k].normal = {d.x, d.y, d.z};
      ++k;
    }
  }
}

void cCubeDevelopment::draw(const _sSerial::_sVector3d& position, const _sSerial::_sVector2d& size,
                            _sSerial::_sTexture* texture, bool /*alphaView*/) {
  if (pStrip == nullptr || pStrip->getVertexArray() == nullptr) return;
  auto* vertices = static_cast<_sSerial::_sVertexPN*>(pStrip->getVertexArray()->getBuffer());
  if (vertices == nullptr) return;
  writeVertices(vertices, position, size);
  pStrip->flush(kVertexNumber);
  _sAttribute* attribute = pStrip->getAttribute();
  attribute->pTexture = texture;
  pStrip->drawOnCallback();
  // The strip keeps no pointer to the caller's texture between draws.
  attribute->pTexture = nullptr;
}
