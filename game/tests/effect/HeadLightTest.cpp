// The lamps on the data tree's circuit at night (EffectWorld): the angle fade, the head lights'
// glare by the angle to the camera, the brake glow's threshold, the course glares' sizes, the
// light trails (invisible when turned away, ended near the camera and restarted), and the lens
// flare's light by day, by night and while capturing. Visibilities are measured elsewhere and
// handed in as measured packets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/effect/ActorEmitter.h"
#include "game/effect/HeadLight.h"
#include "game/effect/SpriteArray.h"
#include "game/effect/TopmostSpriteArray.h"
#include "game/particles/LightParticles.h"
#include "game/particles/ParticleExecutor.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/RenderNode.h"
#include "game/tests/effect/EffectWorld.h"

namespace {

using effect_test::Vec;
using Mgr = cEffectManager;
constexpr float kDeg = 0.017453292f;

// A query packet whose visibility was measured.
class Measured : public cBillboardQueryPacket {
public:
  explicit Measured(float v, const Vec& at = {0, 0, 0}) {
    fVisibility = v;
    vPosition = at;
  }
};

Vec turned(float degrees) { return {std::sin(degrees * kDeg), 0.0f, std::cos(degrees * kDeg)}; }

class HeadLight : public effect_test::EffectWorld {
protected:
  void TearDown() override {
    manager_.destroy();
    for (iRenderNode* n : nodes_) delete n;
    EffectWorld::TearDown();
  }
  iRenderNode* node(const Vec& at, int color = -1) {
    auto* n = new cRenderNullNode();
    if (color >= 0) n->setUserParam("color", static_cast<unsigned long>(color));
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    m.m[0][3] = at.x;
    m.m[1][3] = at.y;
    m.m[2][3] = at.z;
    n->update(&m);
    nodes_.push_back(n);
    return n;
  }
  // Car k facing `forward` at `at`, a head lamp and a tail lamp on it, lamps on.
  void lampCar(uint32_t k, const Vec& at, const Vec& forward) {
    placeCarAt(k, at, forward, true);
    models_[k]->lightEffectNodes = {node(lighter_test::add(at, lighter_test::scale(forward, 2.0f)), 1)};
    models_[k]->tailEffectNodes = {node(lighter_test::sub(at, lighter_test::scale(forward, 2.0f)))};
  }
  std::vector<iRenderNode*> nodes_;
};

// The angle fade, and the glare colour of each colour id.
TEST_F(HeadLight, TheAngleFadeRisesOnlyPastOneHundredFiftyDegrees) {
  struct Case {
    float degrees, want;
  };
  const Case cases[] = {{0, 0}, {75, 0}, {120, 0}, {150, 0}, {165, 0.35355339f}, {180, 1}};
  for (const Case& c : cases) {
    const Vec a = {0, 0, 1};
    EXPECT_NEAR(cEffectManager::cHeadLight::calcAlpha(a, turned(c.degrees)), c.want, 1e-4f) << c.degrees;
  }
  EXPECT_NEAR(cEffectManager::cHeadLight::calcAlpha({0, 0, 1}, {0, 0, -1.0001f}), 1.0f, 1e-6f) << "clamped";
  EXPECT_EQ(cEffectManager::cHeadLight::colorOf(1), 0xFFFFF2CCu);
  EXPECT_EQ(cEffectManager::cHeadLight::colorOf(2), 0xFFCCF2FFu);
  EXPECT_EQ(cEffectManager::cHeadLight::colorOf(3), 0xFFFFE54Cu);
  EXPECT_EQ(cEffectManager::cHeadLight::colorOf(7), 0xFFFFFFFFu);
}

// A head light turned more than 30 degrees from facing the camera draws no glare; facing it,
// two sprites of its colour at full strength.
TEST_F(HeadLight, AHeadLightTurnedAwayDrawsNoGlare) {
  look({0, 1, 20}, {0, 1, 0});
  cSpriteArray sprites;
  sprites.initialize(nullptr, 8);
  struct Case {
    float degrees;
    uint32_t sprites;
  };
  for (const Case& c : {Case{0, 2}, Case{25, 2}, Case{35, 0}, Case{90, 0}}) {
    SCOPED_TRACE(c.degrees);
    placeCarAt(0, {0, 0, 0}, turned(c.degrees));
    buildScene(1);
    const _sSerial::_sMatrix34 lamp = states_[0].matrix;
    cEffectManager::cHeadLight light;
    light.initialize(&lamp, cEffectManager::cHeadLight::LIGHT_COLOR_WARM);
    light.getMainQuery().setQuery(new Measured(1.0f));
    light.getMainQuery().update(nullptr);
    sprites.clear();
    light.draw(&sprites, nullptr, scene_.vCar[0]);
    ASSERT_EQ(sprites.getSpriteNumber(), c.sprites);
  }
}

// The brake glow: alpha 4 draws nothing, 5 a sprite of red.
TEST_F(HeadLight, ATailLampOfAlphaFourDrawsNothing) {
  recondition(lighter_test::kNight);
  lampCar(0, {0, 0, -100}, {0, 0, -1});
  buildScene(1);
  look({0, 1, 0}, {0, 1, -100});
  cEffectManager::cActorEmitter emitter;
  emitter.initialize(&scene_.vCar[0], course_.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
  ASSERT_EQ(emitter.getTailLamps().size(), 1u);
  emitter.getTailLamps()[0]->setQuery(new Measured(1.0f));
  const float depth = 102.0f;
  const float fade = 1.0f - 2.52f / (2.0f * std::tan(0.5f) * depth) / 0.90000004f;
  cSpriteArray sprites, mirror;
  sprites.initialize(nullptr, 8);
  mirror.initialize(nullptr, 8);
  for (uint32_t alpha : {4u, 5u}) {
    SCOPED_TRACE(alpha);
    models_[0]->brakeLampOpacity = (static_cast<float>(alpha) + 0.5f) / (fade * 255.0f * 0.45f);
    sprites.clear();
    emitter.onDraw(&sprites, &mirror);
    EXPECT_EQ(sprites.getSpriteNumber(), alpha >= 5 ? 1u : 0u) << "the head lamp unseen: no glare of its own";
    if (alpha >= 5) {
      EXPECT_EQ(sprites.getSprites()[0].color, alpha << 24 | 0xFF0000u);
    }
  }
  emitter.destroy();
}

// A course glare of size 1.5 at full visibility: g = 0.5, its sprite 1.0 to 1.4 large; an
// unseen glare draws none.
TEST_F(HeadLight, ACourseGlareOfSizeOneAndAHalf) {
  makeManager(lighter_test::kNight, Mgr::kMODE_RACE);
  std::vector<Mgr::sCourseGlare>& glares = manager_.getCourseGlares();
  ASSERT_GT(glares.size(), 1u) << "the data tree's roadside lamps";
  for (size_t i = 0; i < glares.size(); ++i) {
    const Vec at = glares[i].pQuery->getPosition();
    glares[i].pQuery->destroy();
    delete glares[i].pQuery;
    glares[i].pQuery = new Measured(i == 0 ? 1.0f : 0.0f, at);
    glares[i].fSize = 1.5f;
  }
  beginFrame();
  manager_.getGlareSprites()->clear();
  manager_.drawCourseGlares();
  ASSERT_EQ(manager_.getGlareSprites()->getSpriteNumber(), 1u);
  const float size = manager_.getGlareSprites()->getSprites()[0].size;
  EXPECT_GE(size, 1.0f);
  EXPECT_LE(size, 1.4f);
}

// Light trails: a head lamp turned away sends its points invisible (alpha 0); lamps nearer than
// 2.8 in front of the camera end their trails; moved away, they are sent again.
TEST_F(HeadLight, LightTrailsFadeTurnedAwayAndEndNearTheCamera) {
  lampCar(0, {0, 0, -30}, {0, 0, 1});
  lampCar(1, {4, 0, -30}, turned(120));
  makeManager(lighter_test::kNight, Mgr::kMODE_REPLAY);
  ASSERT_EQ(manager_.getLightNumber(), 4u);
  for (cEffectManager::cActorEmitter* e : manager_.getEmitters()) {
    for (cEffectManager::cHeadLight* h : e->getHeadLights()) h->getMainQuery().setQuery(new Measured(1.0f));
    for (cEffectManager::cLightQuery* q : e->getTailLamps()) q->setQuery(new Measured(1.0f));
  }
  look({0, 1, 0}, {0, 1, -30});
  for (cEffectManager::cActorEmitter* e : manager_.getEmitters()) {
    for (cEffectManager::cHeadLight* h : e->getHeadLights()) h->update();
    for (cEffectManager::cLightQuery* q : e->getTailLamps()) q->update(nullptr);
  }
  _sScreenCoord viewport;
  _sSceneManager::get(10)->getViewport(&viewport);
  const cLightParticles* light = manager_.getExecutor()->getLight();
  manager_.getExecutor()->clear();
  manager_.drawLightTrails(camera_, viewport);
  ASSERT_EQ(light->getSeedNumber(), 4u);
  // Index order: car 0's head lamp, its tail lamp, car 1's head lamp, its tail lamp.
  EXPECT_GT(light->getSeeds()[0].ulColor >> 24, 0u) << "facing the camera";
  EXPECT_EQ(light->getSeeds()[2].ulColor >> 24, 0u) << "turned away by 60 degrees";
  EXPECT_EQ(light->getSeeds()[2].ulLocus, 2u);
  // Car 0 nearer than 2.8 in front of the camera (2.6): every lamp of the car ends its trail
  // and sends no point.
  auto sends = [&](uint32_t locus) {
    for (uint32_t i = 0; i < light->getSeedNumber(); ++i) {
      if (light->getSeeds()[i].ulLocus == locus) return true;
    }
    return false;
  };
  look({0, 1, -27.4f}, {0, 1, -40});
  manager_.getExecutor()->clear();
  manager_.drawLightTrails(camera_, viewport);
  EXPECT_TRUE(light->isCutRequested(0));
  EXPECT_TRUE(light->isCutRequested(1));
  EXPECT_FALSE(sends(0));
  EXPECT_FALSE(sends(1));
  // At 3.0 the trails go on.
  look({0, 1, -27.0f}, {0, 1, -40});
  manager_.getExecutor()->clear();
  manager_.drawLightTrails(camera_, viewport);
  EXPECT_TRUE(sends(0)) << "sent again once away";
  EXPECT_TRUE(sends(1));
}

// The lens flare's light: fixed off while capturing; at night from the nearest car whose head
// light is seen, by how squarely it faces the camera; by day from the sun, whose visibility is
// 0 on wet courses.
TEST_F(HeadLight, TheFlareLightByModeAndTime) {
  makeManager(0, Mgr::kMODE_CAPTURE);
  manager_.setFlareLight(camera_);
  EXPECT_EQ(manager_.getFlareIntensity(), 0.0f);
  EXPECT_EQ(manager_.getFlareDirection().y, -1.0f);
  EXPECT_EQ(manager_.getFlareScale(), 1.0f);

  // At night: h = -(F . D) of 0.75 gives (0.75 - 0.65) / 0.17.
  const float angle = std::acos(0.75f) / kDeg;
  lampCar(0, {0, 1, -20}, turned(angle));
  lampCar(1, {50, 1, -300}, {0, 0, 1});
  look({0, 1, 0}, {0, 1, -20});
  makeManager(lighter_test::kNight, Mgr::kMODE_REPLAY);
  for (cEffectManager::cActorEmitter* e : manager_.getEmitters()) {
    for (cEffectManager::cHeadLight* h : e->getHeadLights()) {
      h->getMainQuery().setQuery(new Measured(1.0f));
      h->update();
    }
  }
  manager_.setFlareLight(camera_);
  const Vec lamp = manager_.getEmitters()[0]->getHeadLights()[0]->getMainQuery().getWorldPosition();
  const Vec D = lighter_test::unit(lighter_test::sub(lamp, camera_.vPosition));
  const float h = -lighter_test::dot(turned(angle), D);
  EXPECT_NEAR(manager_.getFlareIntensity(), h > 0.82f ? 1.0f - h : (h - 0.65f) / 0.17f, 1e-4f);
  EXPECT_GT(manager_.getFlareIntensity(), 0.0f);
  EXPECT_EQ(manager_.getFlareScale(), 0.85f);
  EXPECT_NEAR(manager_.getFlareDirection().z, -D.z, 1e-6f);
  // Nobody's head light seen: off.
  for (cEffectManager::cActorEmitter* e : manager_.getEmitters()) {
    for (cEffectManager::cHeadLight* h2 : e->getHeadLights()) h2->getMainQuery().setQuery(new Measured(0.0f));
  }
  manager_.setFlareLight(camera_);
  EXPECT_EQ(manager_.getFlareIntensity(), 0.0f);
  // By day on a wet course the sun is not seen.
  makeManager(lighter_test::kWet, Mgr::kMODE_REPLAY);
  manager_.setFlareLight(camera_);
  EXPECT_EQ(manager_.getFlareIntensity(), 0.0f);
  EXPECT_EQ(manager_.getFlareScale(), 1.0f);
}

}  // namespace
