// Drawing the character: its visible models, the self-shadow's clippers and shadow-map models,
// and the outlines' transparency from the head's size on the screen.
#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalObject_local.h"
#include "game/renderer/Renderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The head segment measured on the screen: from 1.5 below the head to 0.2 above it.
constexpr float kSegmentBelow = 1.5f;
constexpr float kSegmentAbove = 0.2f;

// The projected height of p: (row 1 of m applied to p) / (row 3 of m applied to p).
float projectedY(const _sSerial::_sMatrix44& m, float x, float y, float z) {
  const float py = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3];
  const float pw = m.m[3][0] * x + m.m[3][1] * y + m.m[3][2] * z + m.m[3][3];
  return py / pw;
}

}  // namespace

void cRivalObject::updateClipperMatrix() {
  if (pHeadMatrix == nullptr) return;
  _sSerial::_sMatrix34 m = *pHeadMatrix;
  // Turned by -pi/2 about y, then by pi about x, both on the right; the translation stays.
  const float c1 = std::cos(-kPi / 2), s1 = std::sin(-kPi / 2);
  for (int r = 0; r < 3; ++r) {
    const float x = m.m[r][0], z = m.m[r][2];
    m.m[r][0] = c1 * x - s1 * z;
    m.m[r][2] = s1 * x + c1 * z;
  }
  const float c2 = std::cos(kPi), s2 = std::sin(kPi);
  for (int r = 0; r < 3; ++r) {
    const float y = m.m[r][1], z = m.m[r][2];
    m.m[r][1] = c2 * y + s2 * z;
    m.m[r][2] = -s2 * y + c2 * z;
  }
  mtxClipper = m;
}

void cRivalObject::draw(uint32_t sceneManager, float minimum, float maximum, float scale, float offset) {
  if (!bVisible) return;
  _sSceneManager* manager = _sSceneManager::get(sceneManager);
  if (manager != nullptr) {
    for (_sModel* model : apVisibleModels) manager->addModel(model);
  }

  if (bDrawShadow && pHeadMatrix != nullptr) {
    updateClipperMatrix();
    if (cRenderer* renderer = cRenderer::getInstance()) {
      for (cShadowClipper* clipper : apShadowClippers) {
        renderer->addShadowClipper(static_cast<cRenderer::SHADOW_CLIPPER_ID>(slShadowClipperChannel), clipper);
      }
    }
    if (_sSceneManager* shadows = _sSceneManager::get(kSceneManagerCharacterShadow)) {
      for (_sVertexBlendModel* model : apShadowMapModels) {
        if (!rival_object::isHidden(model)) shadows->addModel(model);
      }
    }
  }

  if (pHeadMatrix == nullptr) return;
  float h = 0.0f;
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (camera != nullptr) {
    _sSerial::_sMatrix44 m;
    m.setMul(camera->mtxProjection, camera->mtxView);
    const float x = pHeadMatrix->m[0][3], y = pHeadMatrix->m[1][3], z = pHeadMatrix->m[2][3];
    h = std::fabs(projectedY(m, x, y - kSegmentBelow, z) - projectedY(m, x, y + kSegmentAbove, z));
    // A head on the camera's plane has no height on the screen.
    if (!std::isfinite(h)) h = 0.0f;
  }
  float t = h * 0.5f * scale + offset;
  t = std::min(t, maximum);
  t = std::max(t, minimum);
  for (const sEdgedModel& entry : aEntityModels) {
    if (entry.edge != nullptr) entry.edge->setTransparency(t);
  }
}
