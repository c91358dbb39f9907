// The effect manager on the tests' Mesa with the renderer set up whole, on the data tree's
// circuit by night (its roadside lamps), with the data tree's effect databases and particle
// configuration: a sliding car touching the wall, the manager run inline (capture mode, its
// frames driven by hand) for three frames, and the last one read back by pixels from each
// pass's own target: the tyre smoke in the reduced pass (6) near the camera behind the car, the
// wall sparks in the main pass (10) at the contact, and a lamp's glare sprite in the glare pass
// (5), which draws into the main pass's buffer after it. The lamp's visibility is measured
// elsewhere and handed in as a measured packet.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/effect/EffectManager.h"
#include "game/effect/EffectResource.h"
#include "game/particles/LibParticle.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/ResourceFactory.h"
#include "game/tests/effect/EffectMesaWorld.h"
#include "game/tests/effect/LighterWorld.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/tests/particles/ParticleMesaFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/util/Strip.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/particlewriter/ParticleConfigWriter.h"

namespace {

using lighter_test::Vec;

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr int kBackground = 32;

struct Rgb {
  int r, g, b;
};

// A query packet whose visibility was measured.
class Measured : public cBillboardQueryPacket {
public:
  Measured(float v, const Vec& at) {
    fVisibility = v;
    vPosition = at;
  }
};

class EffectManagerOnMesa : public effect_test::EffectMesaWorld {
protected:
  void TearDown() override {
    manager_.destroy();
    EffectMesaWorld::TearDown();
  }

  // A scene manager's target read back, bottom row first.
  struct Target {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Rgb at(float x, float y) const {
      const int ix = std::min(std::max(static_cast<int>(std::lround(x)), 0), w - 1);
      const int iy = std::min(std::max(h - 1 - static_cast<int>(std::lround(y)), 0), h - 1);
      const uint8_t* p = &rgba[(static_cast<size_t>(iy) * w + ix) * 4];
      return {p[0], p[1], p[2]};
    }
    // The greatest green within r pixels of (x, y).
    int brightestNear(float x, float y, int r) const {
      int best = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) best = std::max(best, at(x + dx, y + dy).g);
      }
      return best;
    }
  };
  static Target read(const _sSceneManager* manager) {
    Target t;
    _sSceneFrameBuffer* fb = manager->getAttachedFrameBuffer();
    EXPECT_NE(fb, nullptr);
    if (fb == nullptr) return t;
    t.w = static_cast<int>(fb->getWidth());
    t.h = static_cast<int>(fb->getHeight());
    t.rgba.resize(static_cast<size_t>(t.w) * t.h * 4);
    cRender::setRenderTarget(fb, false);
    glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    cRender::setRenderTarget(nullptr, false);
    return t;
  }
  // At the end of the main pass's list: its target as its packets left it.
  static void readMain(void* self) {
    Target& t = static_cast<EffectManagerOnMesa*>(self)->afterMain_;
    t.w = kW;
    t.h = kH;
    t.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  }
  Vec screenOf(const Vec& p) const {
    const _sCamera* c = sceneCamera_;
    _sSerial::_sMatrix44 viewProj;
    viewProj.setMul(c->mtxProjection, c->mtxView);
    Vec out;
    iParticles::getScreenPosition(p, 0, viewProj, c->mtxProjection, kW, kH, &out);
    return out;
  }

  cEffectManager manager_;
  Target afterMain_;
};

TEST_F(EffectManagerOnMesa, SmokeSparksAndAGlareShowInTheirPasses) {
  recondition(lighter_test::kNight);
  // Car 0 on point 20, sliding at 60 with its left front corner on the wall; the camera low
  // behind it with a near plane of 2, so that the smoke beside the rear wheels lies in front of
  // the depth the reduced pass starts with (the main picture's stretched at one half).
  placeCar(0, 20, 0.0f, false);
  buildScene(1);
  cCarState& s = states_[0];
  const Vec f = forwardOf(0);
  const Vec x = {s.matrix.m[0][0], s.matrix.m[1][0], s.matrix.m[2][0]};
  s.speed = 60.0f;
  for (int w = 0; w < 4; ++w) {
    const float side = (w & 1) == 0 ? 0.8f : -0.8f;
    const float along = w < 2 ? 1.3f : -1.3f;
    s.tireMatrix[w] = s.matrix;
    const Vec at = lighter_test::add(lighter_test::add(s.position, lighter_test::scale(x, side)), lighter_test::scale(f, along));
    s.tireMatrix[w].m[0][3] = at.x;
    s.tireMatrix[w].m[1][3] = at.y + 0.3f;
    s.tireMatrix[w].m[2][3] = at.z;
    s.tireSmoke[w] = 1.0f;
  }
  for (int c = 0; c < 5; ++c) {
    cCrsColliResult& r = s.collision[c];
    r = cCrsColliResult();
    r.bHit = true;
    r.fHeight = c == 0 ? 0.6f : 0.3f;
    const Vec at = c == 0 ? s.position : Vec{s.tireMatrix[c - 1].m[0][3], s.tireMatrix[c - 1].m[1][3], s.tireMatrix[c - 1].m[2][3]};
    r.v3Position = {at.x, at.y, at.z};
    r.v3Point = {at.x, at.y - r.fHeight, at.z};
    r.v3Normal = {0.0f, 1.0f, 0.0f};
  }
  prev_[0] = s;
  for (int r = 0; r < 3; ++r) prev_[0].matrix.m[r][3] -= 0.5f * (r == 0 ? f.x : r == 1 ? f.y : f.z);
  // A new wall contact every frame (the previous state never touched it).
  const Vec contact = lighter_test::add(lighter_test::add(s.position, lighter_test::scale(x, 0.9f)), lighter_test::scale(f, 2.1f));
  cCrsColliResult& corner = s.collision[5];
  corner.bHit = true;
  corner.ulAttribute = 0x8000u;
  corner.bSideMark = true;
  corner.v3Point = {contact.x, contact.y, contact.z};

  _sCamera* camera = sceneCamera_;
  const Vec eye = lighter_test::add(lighter_test::sub(s.position, lighter_test::scale(f, 4.5f)), {0.0f, 0.8f, 0.0f});
  camera->vPosition = eye;
  camera->vInterest = lighter_test::add(s.position, lighter_test::scale(f, 6.0f));
  camera->vUp = {0.0f, 1.0f, 0.0f};
  camera->vDirection = lighter_test::unit(lighter_test::sub(camera->vInterest, eye));
  camera->setLookAt();
  camera->setPerspective(1.0f, static_cast<float>(kW) / kH, 2.0f, 1000.0f);
  camera->updateViewFrustum();

  manager_.initialize(&scene_, cEffectManager::kMODE_CAPTURE, cEffectManager::s_szConfigFileName);
  ASSERT_NE(manager_.getExecutor(), nullptr);
  ASSERT_FALSE(manager_.getExecutor()->isStarted());
  // The lamp nearest ahead of the camera in view, measured fully visible.
  std::vector<cEffectManager::sCourseGlare>& glares = manager_.getCourseGlares();
  ASSERT_FALSE(glares.empty()) << "the circuit's lamps by night";
  int lamp = -1;
  float best = 1e30f;
  for (size_t i = 0; i < glares.size(); ++i) {
    const Vec p = glares[i].pQuery->getPosition();
    const Vec d = lighter_test::sub(p, eye);
    const float depth = lighter_test::dot(d, camera->vDirection);
    const Vec sp = screenOf(p);
    if (depth < 4.0f || sp.x < 40 || sp.x > kW - 40 || sp.y < 40 || sp.y > kH - 40) continue;
    if (depth < best) {
      best = depth;
      lamp = static_cast<int>(i);
    }
  }
  ASSERT_GE(lamp, 0) << "a lamp in view";
  const Vec lampAt = glares[static_cast<size_t>(lamp)].pQuery->getPosition();
  glares[static_cast<size_t>(lamp)].pQuery->destroy();
  delete glares[static_cast<size_t>(lamp)].pQuery;
  glares[static_cast<size_t>(lamp)].pQuery = new Measured(1.0f, lampAt);

  std::srand(5u);
  _sScreenCoord viewport;
  main_->getViewport(&viewport);
  for (int frame = 0; frame < 3; ++frame) {
    mainPassFrame([&] {
      main_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kBackground, kBackground, kBackground));
      manager_.tick();
      manager_.update();
      ASSERT_TRUE(manager_.forceToStream(camera, viewport));
      manager_.draw();
      main_->addCallBack(4, &EffectManagerOnMesa::readMain, this);
    });
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  const cParticleExecutor& e = *manager_.getExecutor();
  ASSERT_GT(e.getSmoke()->getValidVertexNumber(), 0u) << "tyre smoke";
  ASSERT_GT(e.getSpark()->getValidVertexNumber(), 0u) << "wall sparks";
  const Target glared = read(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_GLARED));
  const Target reduced = read(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_REDUCED));
  ASSERT_EQ(afterMain_.w, kW);
  ASSERT_EQ(glared.w, kW);
  ASSERT_GT(reduced.w, 0);

  // The sparks in the main pass, about where they start: 0.6 above the ground under the car
  // (0.25 below its centre) at the contact.
  const Vec sc = screenOf(lighter_test::add(contact, {0.0f, 0.35f, 0.0f}));
  EXPECT_GT(afterMain_.brightestNear(sc.x, sc.y, 16), kBackground + 60) << "sparks at the wall contact";
  EXPECT_LE(afterMain_.brightestNear(sc.x, sc.y - 200.0f, 16), kBackground + 4) << "and not far above it";
  // The glare only after the glare pass, about the lamp (the course lamps' glare is a ring).
  const Vec lp = screenOf(lampAt);
  int added = 0;
  for (int dy = -40; dy <= 40; ++dy) {
    for (int dx = -40; dx <= 40; ++dx) {
      added = std::max(added, glared.at(lp.x + dx, lp.y + dy).g - afterMain_.at(lp.x + dx, lp.y + dy).g);
    }
  }
  EXPECT_GT(added, 60) << "the lamp's glare";
  EXPECT_LE(glared.brightestNear(lp.x + 250.0f, lp.y, 16), kBackground + 4) << "beside the lamp nothing";
  // The smoke in the reduced pass's target, in its own viewport's pixels, and not in the main
  // buffer.
  const auto* v = static_cast<const _sSerial::_sVertexPNC*>(e.getSmoke()->getStrip()->getVertexArray()->getBuffer());
  bool smokeSeen = false;
  for (uint32_t q = 0; 6 * q + 3 < e.getSmoke()->getValidVertexNumber() && !smokeSeen; ++q) {
    const float sx = (v[6 * q].position.x + v[6 * q + 3].position.x) / 2;
    const float sy = (v[6 * q].position.y + v[6 * q + 3].position.y) / 2;
    if (sx < 1 || sy < 1 || sx > static_cast<float>(reduced.w - 2) || sy > static_cast<float>(reduced.h - 2)) continue;
    smokeSeen = std::abs(reduced.at(sx, sy).g - kBackground) > 8;
  }
  EXPECT_TRUE(smokeSeen) << "a puff darkens or lightens the reduced pass";
}

}  // namespace
