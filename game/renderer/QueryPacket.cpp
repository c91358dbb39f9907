// The query packets: the ring's life, the test quad and the visible fraction.
#include "game/renderer/QueryPacket.h"

#include <cmath>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/OcclusionQuery.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/Renderer.h"

using _sSerial::_sVector3d;

namespace {

// One clip-space coordinate of p taken as (x, y, z, 1): with the rows of s_m4ViewProj, row 0 gives
// x, row 1 y, row 2 z and row 3 w.
float dot4(const float row[4], const _sVector3d& p) { return row[0] * p.x + row[1] * p.y + row[2] * p.z + row[3]; }

// The render pass being executed and its viewport size; zero without one.
_sSceneManager* currentPass(float* width, float* height) {
  _sSceneManager* manager = _sSceneManager::getCurrent();
  _sScreenCoord viewport;
  if (manager != nullptr) manager->getViewport(&viewport);
  *width = static_cast<float>(viewport.slWidth);
  *height = static_cast<float>(viewport.slHeight);
  return manager;
}

}  // namespace

// ---- iQueryPacket -----------------------------------------------------------------------

iQueryPacket::~iQueryPacket() {
  delete pOcclusionQuery;
  pOcclusionQuery = nullptr;
}

// Starts with destroy, so a repeated call replaces the old queries instead of leaking them. The
// shader is looked up once, here: if the renderer or its post effect does not exist yet, pShader
// stays null until the next initialize.
void iQueryPacket::initialize() {
  destroy();
  pOcclusionQuery = new cOcclusionQuery;
  pOcclusionQuery->initialize(kQueryNumber);
  const cRenderer* renderer = cRenderer::getInstance();
  const cPostEffect* postEffect = renderer != nullptr ? renderer->getPostEffect() : nullptr;
  pShader = postEffect != nullptr ? postEffect->getShader(cPostEffect::kSHADER_ID_SUN) : nullptr;
}

// Drops the borrowed shader pointer and frees the owned queries; a second call finds null and does
// nothing. The last fVisibility is kept.
void iQueryPacket::destroy() {
  pShader = nullptr;
  if (pOcclusionQuery != nullptr) {
    pOcclusionQuery->destroy();
    delete pOcclusionQuery;
    pOcclusionQuery = nullptr;
  }
}

// Samples are counted whether or not colour is written, so bEnableVisible merely shows the quad on
// screen. The state set here is not put back afterwards; whatever draws next has to set its own.
void iQueryPacket::setupTestDraw() const {
  const bool v = bEnableVisible;
  _sRender::setColorMask(v, v, v, false);
  // drawRectangle lists its corners clockwise on screen, so with culling on the quad could be
  // dropped and the query would count nothing.
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setEnableAlphaBlend(false);
  _sRender::setEnablePunchThrough(false, _sRender::bk_ulThresholdNumber);
  _sRender::loadShader(pShader, 0);
  _sRender::loadTexture(0, nullptr);
  // Compare kind 8 is the engine's less-than of the depth table.
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), static_cast<_sScene::CMP_KIND>(8), false);
}

// Half extents of 0.1 by 0.1 on a 640 x 480 viewport cover 64 x 48 = 3072 pixels, so 1536 samples
// give 0.5. The whole quad is the measure, even where it hangs over the screen edge: half outside,
// it reads 0.5 at best.
void iQueryPacket::takeVisibility(uint32_t samples, float sizeX, float sizeY, float width, float height) {
  // The quad's area in pixels: its half extents are fractions of the half viewport.
  const float area = sizeX * sizeY * width * height;
  // Written as a negated test so that a NaN area also ends here, along with the zero viewport of a
  // missing pass.
  if (!(area > 0.0f)) {
    fVisibility = 0.0f;
    return;
  }
  const float fraction = static_cast<float>(samples) / area;
  // The sample count can exceed the computed area, for instance with multisampling, hence the cap
  // at 1.
  fVisibility = fraction < 1.0f ? fraction : 1.0f;
}

// ---- cBillboardQueryPacket --------------------------------------------------------------

void cBillboardQueryPacket::initialize() {
  fSizeX = kDefaultSizeX;
  fSizeY = kDefaultSizeY;
  vPosition = {0.0f, 0.0f, 0.0f};
  fDepthBias = 0.0f;
  iQueryPacket::initialize();
}

// Turns a size in pixels into half extents in clip space: 64 pixels on a 640 wide screen give 0.1,
// a quad from -0.1 to 0.1 around its centre, which is 64 pixels again. Both screen components must
// be non-zero.
void cBillboardQueryPacket::setSize(const _sSerial::_sVector2d& size, const _sSerial::_sVector2d& screen) {
  fSizeX = size.x / screen.x;
  fSizeY = size.y / screen.y;
}

void cBillboardQueryPacket::drawRectangle(const _sVector3d& centre, const _sSerial::_sVector2d& halfSize) {
  const float x = centre.x;
  const float y = centre.y;
  const float z = centre.z;
  const float sx = halfSize.x;
  const float sy = halfSize.y;
  const float quad[4][3] = {{x - sx, y + sy, z}, {x + sx, y + sy, z}, {x + sx, y - sy, z}, {x - sx, y - sy, z}};
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, 1);
}

void cBillboardQueryPacket::readResult(float width, float height) {
  uint32_t samples = 0;
  // Without a result the previous fVisibility stands.
  if (pOcclusionQuery->getValue(&samples)) takeVisibility(samples, fSizeX, fSizeY, width, height);
}

void cBillboardQueryPacket::onDraw() {
  if (pOcclusionQuery == nullptr) return;
  // 1.
  float width = 0.0f;
  float height = 0.0f;
  const _sSceneManager* manager = currentPass(&width, &height);
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  // 2. Along the view ray by bias / |d|.
  _sVector3d p = vPosition;
  if (std::fabs(fDepthBias) > _sMath::EPSILON && camera != nullptr) {
    const _sVector3d d = {p.x - camera->vPosition.x, p.y - camera->vPosition.y, p.z - camera->vPosition.z};
    const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
    if (dd > 0.0f) {
      // Dividing by the squared distance makes the shift shrink with distance: a bias of 5 at
      // distance 10 gives s = 0.05 and moves the point 0.5, at distance 100 just 0.05. A positive
      // bias moves it away from the camera.
      const float s = fDepthBias / dd;
      p = {p.x + d.x * s, p.y + d.y * s, p.z + d.z * s};
    }
  }
  // 3.
  const _sSerial::_sMatrix44& r = cRenderer::s_m4ViewProj;
  const float z = dot4(r.m[2], p);
  const float w = dot4(r.m[3], p);
  // 4. A query with nothing drawn counts no samples: a point beyond the far plane reads 0.
  if (pOcclusionQuery->beginQuery()) {
    // For a positive w this means z / w below 1, in front of the far plane: w = 10 and z = 9.8
    // give depth 0.98.
    if (w > z) {
      setupTestDraw();
      drawRectangle({dot4(r.m[0], p) / w, dot4(r.m[1], p) / w, z / w}, {fSizeX, fSizeY});
    }
    pOcclusionQuery->endQuery();
  }
  // 5.
  readResult(width, height);
}

// Refreshes the visibility outside onDraw; the viewport comes from the caller because no pass need
// be running. On false the old visibility is unchanged.
bool cBillboardQueryPacket::forceToUpdate(const _sScreenCoord& viewport) {
  if (pOcclusionQuery == nullptr) return false;
  pOcclusionQuery->dump();
  uint32_t samples = 0;
  if (!pOcclusionQuery->getValue(&samples)) return false;
  takeVisibility(samples, fSizeX, fSizeY, static_cast<float>(viewport.slWidth), static_cast<float>(viewport.slHeight));
  return true;
}

// ---- cSunQueryPacket --------------------------------------------------------------------

void cSunQueryPacket::initialize() {
  // Goes straight to the base initialize, so the quad size is not reset here.
  iQueryPacket::initialize();
  vDirection = {0.0f, -1.0f, 0.0f};
}

void cSunQueryPacket::onDraw() {
  if (pOcclusionQuery == nullptr) return;
  // 1.
  float width = 0.0f;
  float height = 0.0f;
  const _sSceneManager* manager = currentPass(&width, &height);
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  const _sVector3d eye = camera != nullptr ? camera->vPosition : _sVector3d{0.0f, 0.0f, 0.0f};
  const _sVector3d p = {eye.x + vDirection.x, eye.y + vDirection.y, eye.z + vDirection.z};
  // 2. The quad's top edge on the top edge of the viewport.
  const _sSerial::_sMatrix44& r = cRenderer::s_m4ViewProj;
  if (pOcclusionQuery->beginQuery()) {
    // The side is decided by clip z, not by the division below: under a perspective projection x
    // and w both change sign when the direction is reversed, so x / w is the same for a direction
    // and its opposite. When the test fails, the query ends empty.
    if (dot4(r.m[2], p) < 0.0f) {
      setupTestDraw();
      // Only the horizontal position follows the direction. With fSizeY = 0.1 the centre lies at y
      // = 0.9 and the quad spans 0.8 to 1.0, whatever the projected height; the depth is the fixed
      // kSunDepth.
      drawRectangle({dot4(r.m[0], p) / dot4(r.m[3], p), 1.0f - fSizeY, kSunDepth}, {fSizeX, fSizeY});
    }
    pOcclusionQuery->endQuery();
  }
  // 3.
  readResult(width, height);
}
