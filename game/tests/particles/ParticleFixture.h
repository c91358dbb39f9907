// The particle kinds' fixture without graphics: the object framework (the strips' vertex
// arrays), a renderer without graphics publishing shader presets without drivers (the kinds'
// render-state clones), the frame's work buffer (reflush), a fixed perspective camera with its
// frustum, and its viewport; helpers that stream seeds as the particle system does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/ForceField.h"
#include "game/particles/Particles.h"
#include "game/particles/Planes.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "kormelin/System.h"

namespace particle_test {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

// A camera at eye looking at interest, its frustum made.
inline _sCamera makeCamera(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& interest, float fovY = 1.0f,
                           float aspect = 4.0f / 3.0f, float nearZ = 0.5f, float farZ = 200.0f) {
  _sCamera camera;
  camera.vPosition = eye;
  camera.vInterest = interest;
  camera.vUp = {0.0f, 1.0f, 0.0f};
  const _sSerial::_sVector3d d = {interest.x - eye.x, interest.y - eye.y, interest.z - eye.z};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  camera.vDirection = {d.x / len, d.y / len, d.z / len};
  camera.setLookAt();
  camera.setPerspective(fovY, aspect, nearZ, farZ);
  camera.updateViewFrustum();
  return camera;
}

inline _sScreenCoord makeViewport(int width = kViewWidth, int height = kViewHeight) {
  _sScreenCoord v;
  v.slWidth = width;
  v.slHeight = height;
  return v;
}

// What the particle system hands to the streams of the screen-space kinds.
struct StreamView {
  explicit StreamView(const _sCamera& camera) : view(camera.mtxView), projection(camera.mtxProjection) {
    viewProj.setMul(camera.mtxProjection, camera.mtxView);
    t = std::tan(0.5f * camera.fFovY);
  }
  _sSerial::_sMatrix34 view;
  _sSerial::_sMatrix44 viewProj;
  _sSerial::_sMatrix44 projection;
  float t;
};

// A triangle of a plane set.
struct Triangle {
  _sSerial::_sVectorStruct3d p0, p1, p2;
};

// A field of one plane set per list of triangles.
inline void fillField(cForceField& field, const std::vector<std::vector<Triangle>>& sets) {
  field.createPlanes(static_cast<uint32_t>(sets.size()));
  for (uint32_t index = 0; index < sets.size(); ++index) {
    cPlanes* planes = field.getPlanes(index);
    planes->initialize(static_cast<uint32_t>(sets[index].size()));
    uint32_t k = 0;
    for (const Triangle& t : sets[index]) planes->setPlane(k++, t.p0, t.p1, t.p2);
  }
}

// The square x, z in [-r, r] at height y as two triangles facing up.
inline std::vector<Triangle> groundOf(float r, float y = 0.0f) {
  return {{{-r, y, -r}, {-r, y, r}, {r, y, -r}}, {{r, y, r}, {r, y, -r}, {-r, y, r}}};
}

class ParticleWorld : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    presets_.initialize(nullptr);
    renderer_ = std::make_unique<cRenderer>();
    renderer_->pShaderPreset = &presets_;
    cRenderer::_pInstance = renderer_.get();
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    camera_ = makeCamera({0.0f, 3.0f, 12.0f}, {0.0f, 0.0f, 0.0f});
    viewport_ = makeViewport();
  }
  void TearDown() override {
    _sPrimitive::terminateWorkBuffer();
    renderer_->pShaderPreset = nullptr;
    cRenderer::_pInstance = nullptr;
    renderer_.reset();
    presets_.destroy();
    kormelin::System::terminateSystem();
  }
  // The world point's screen position under the fixture's camera and viewport.
  _sSerial::_sVector3d screenOf(const _sSerial::_sVector3d& p) const {
    _sSerial::_sVector3d out;
    iParticles::getScreenPosition(p, 0.0f, stream().viewProj, camera_.mtxProjection, kViewWidth, kViewHeight, &out);
    return out;
  }
  StreamView stream() const { return StreamView(camera_); }

  cShaderPreset presets_;
  std::unique_ptr<cRenderer> renderer_;
  _sCamera camera_;
  _sScreenCoord viewport_;
  const _sSerial::_sVector3d light_ = {0.0f, -1.0f, 0.0f};
};

}  // namespace particle_test
