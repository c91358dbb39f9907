/*
 * Simulates and draws one raindrop from a velocity, a position and the world matrix built from
 * them. initialize() has to come first: it builds the model, hands it the address of mtxWorld and
 * places the drop. After that update() moves the drop one step, rebuilds the matrix and throws a
 * spent drop back up, and draw() queues the model with the main scene manager. Without a camera
 * the drop still falls but gets no new place or matrix.
 */
#include "game/character/DemoRain.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/Camera.h"
#include "game/character/DemoDatabase.h"
#include "game/renderer/Renderer.h"

namespace {

using V3 = _sSerial::_sVector3d;

V3 row(const _sSerial::_sMatrix34& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
V3 cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const V3& a) { return std::sqrt(dot(a, a)); }
V3 scaled(const V3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 normalised(const V3& a) {
  const float l = length(a);
  return l > 0.0f ? scaled(a, 1.0f / l) : a;
}
void setColumn(_sSerial::_sMatrix34& m, int c, const V3& v) {
  m.m[0][c] = v.x;
  m.m[1][c] = v.y;
  m.m[2][c] = v.z;
}

}  // namespace

int32_t cDemoRain::r8() { return (std::rand() & 255) - 128; }

void cDemoRain::initialize(const cCamera* camera, long stage) {
  cDemoDatabase::createRainDropModel(&model);
  model.entryWorldMatrix(&mtxWorld);
  model.enableForcedAlpha(true);
  model.setTransparency(kTransparency);
  model.setSortGroup(kSortGroup);
  initPosition(camera, stage);
  // Zero to 15 steps ahead, so that drops created together do not fall in line.
  const int32_t k = std::rand() & 15;
  for (int32_t i = 0; i < k; ++i) step();
  if (camera != nullptr) createMatrix(camera->mtxView);
}

void cDemoRain::step() {
  v3Velocity.y -= kGravity;
  v3Velocity = scaled(v3Velocity, kDrag);
  v3Position = {v3Position.x + v3Velocity.x, v3Position.y + v3Velocity.y, v3Position.z + v3Velocity.z};
}

void cDemoRain::update(const cCamera* camera, long stage) {
  step();
  if (camera != nullptr) createMatrix(camera->mtxView);
  // The matrix is already built here, so a recycled drop is drawn once more at its old place and
  // appears at the new one after the next step.
  if (v3Position.y < cDemoDatabase::getGroundHeight(stage) - kRecycleDepth) initPosition(camera, stage);
}

void cDemoRain::draw() {
  if (model.getShapeHeader() == nullptr) return;
  if (_sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) manager->addModel(&model);
}

void cDemoRain::initPosition(const cCamera* camera, long stage) {
  if (camera == nullptr) return;
  const V3 R = row(camera->mtxView, 0), B = row(camera->mtxView, 2), E = camera->v3Position;
  const float G = cDemoDatabase::getGroundHeight(stage);
  // r8() / 128 runs from -1 to just under 1, so o spans 6 units to either side. A seeded run
  // repeats only while the five draws keep their order.
  const float o = static_cast<float>(r8()) * 6.0f / 128.0f;
  const float q = static_cast<float>(r8()) * 12.0f / 128.0f;
  const float j = static_cast<float>(r8()) * 3.0f / 128.0f;
  v3Position.x = E.x + R.x * o + B.x * (q - 6.0f);
  // The height hangs on the ground and not on the eye, unlike x and z.
  v3Position.y = G + 6.0f + R.y * o + B.y * q + j;
  v3Position.z = E.z + R.z * o + B.z * (q - 6.0f);
  const float vx = static_cast<float>(r8()) * 0.05f / 128.0f;
  const float vz = static_cast<float>(r8()) * 0.05f / 128.0f;
  v3Velocity = {vx, -kFallSpeed, vz};
}

void cDemoRain::createMatrix(const _sSerial::_sMatrix34& view) {
  const V3 U = row(view, 1), B = row(view, 2);
  const float speed = length(v3Velocity);
  _sSerial::_sMatrix34& m = mtxWorld;
  m = _sSerial::_sMatrix34::unit;
  // 1. A drop at rest has no direction of fall: treat it as falling straight down.
  const V3 d = speed > 0.0f ? scaled(v3Velocity, -1.0f / speed) : V3{0.0f, 1.0f, 0.0f};
  // When the fall is square to the view's up axis, d can be parallel to B and the cross product
  // would vanish; the drop becomes a small square facing the camera.
  if (std::fabs(8.0f * dot(d, U)) > 0.01f) {
    // 2.
    const V3 s = normalised(cross(d, B));
    const V3 n = normalised(cross(s, d));
    const float streak = std::fmax(8.0f * speed, 0.01f);
    setColumn(m, 0, scaled(s, 0.01f));
    setColumn(m, 1, scaled(d, streak));
    setColumn(m, 2, n);
  } else {
    // 3.
    setColumn(m, 0, scaled(row(view, 0), 0.01f));
    setColumn(m, 1, scaled(U, 0.01f));
    setColumn(m, 2, B);
  }
  m.m[0][3] = v3Position.x;
  m.m[1][3] = v3Position.y;
  m.m[2][3] = v3Position.z;
}
