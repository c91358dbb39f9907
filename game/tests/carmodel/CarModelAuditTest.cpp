// Car model cases found missing on review: the commands that act on what is already built
// reach exactly the objects they name (and no others), the base sort group moves by the
// difference in 16 bits, and forcing the headlights off closes retractable lights only when
// the car has them; create keeps the light slot's low byte and one shadow slot for any non-zero
// argument; destroy lets go of the renderer's projected light of its slot; taking the bounds
// puts the render tree back on the body; the shadow under a car standing on its nose keeps its
// heading through the fallback side axis, and ground the vertical line through the car never
// meets centres the shadow on the chosen triangle.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/database/zirn_state.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarState.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarBuilderFixture.h"
#include "game/tests/carmodel/CarModelSceneFixture.h"
#include "game/util/CommandQueue.h"

namespace {

class CarModelAuditTest : public carmodel_test::CarModelSceneFixture {
protected:
  void SetUp() override {
    CarModelSceneFixture::SetUp();
    addCar();
    // A built car: a queue of its own size, loading complete.
    model_->commandQueue = std::make_unique<cCommandQueue>();
    model_->commandQueue->initialize(cCarModel::kCommandQueueSize);
    model_->loadingState = cCarModel::kLOADING_STATE_ID_COMPLETED;
  }

  // Posts one command and lets the next frame's command step run it.
  void run(cCarModel::COMMAND_ID command, unsigned long param) {
    model_->postCommand(command, param, 0);
    model_->update(nullptr, false);
    ASSERT_EQ(model_->getUnprocessedCommandNumber(), 0u);
  }

  // Every object the fixture car holds, by a name for the messages.
  std::map<std::string, cCarObject*> objects() const {
    std::map<std::string, cCarObject*> out;
    for (cCarObject* o : model_->bodyObjects) out[o->getName()] = o;
    out["plate"] = model_->plateLightObjects[0];
    out["cone"] = model_->coneLightObjects[0];
    out["shadow"] = model_->approximateShadow;
    out["mirrored"] = model_->mirroredModel;
    return out;
  }
  // Objects the scene-manager and sort-group commands must leave alone.
  static bool untouched(const std::string& name) { return name == "cone" || name == "mirrored"; }

  cRenderNullNode hinge_;
};

TEST_F(CarModelAuditTest, SceneManagerCommandReachesBodyPlateLightAndShadowOnly) {
  std::map<std::string, uint32_t> before;
  for (const auto& [name, o] : objects()) before[name] = o->ulSceneManagerID;
  run(cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, cRenderer::kSCENE_MANAGER_ID_BORED);
  for (const auto& [name, o] : objects()) {
    SCOPED_TRACE(name);
    const uint32_t expected = untouched(name) ? before[name] : static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_BORED);
    EXPECT_EQ(o->ulSceneManagerID, expected);
  }
}

TEST_F(CarModelAuditTest, BaseSortGroupMovesByTheDifferenceInSixteenBits) {
  std::map<std::string, unsigned short> before;
  for (const auto& [name, o] : objects()) before[name] = o->getSortGroup();
  struct Step {
    unsigned long group;
    int moved;  // from the groups before the first step
  };
  // Up by 5, down to 2, then to 0xFFFF: a difference of -3 in 16 bits, so one below the start.
  for (const Step step : {Step{5, 5}, Step{2, 2}, Step{0xFFFF, -1}}) {
    SCOPED_TRACE(step.group);
    run(cCarModel::kCOMMAND_ID_SET_BASE_SORT_GROUP, step.group);
    EXPECT_EQ(model_->baseSortGroup, static_cast<uint16_t>(step.group));
    for (const auto& [name, o] : objects()) {
      SCOPED_TRACE(name);
      const auto expected = static_cast<unsigned short>(before[name] + (untouched(name) ? 0 : step.moved));
      EXPECT_EQ(o->getSortGroup(), expected);
    }
  }
}

TEST_F(CarModelAuditTest, ForcingTheHeadlightsOffClosesOnlyRetractableLights) {
  model_->headLightOpacity = 0.8f;
  model_->retracLightOpeningRate = 0.6f;
  model_->forceHeadLightOff();
  EXPECT_EQ(model_->getHeadLightOpacity(), 0.0f);
  EXPECT_FALSE(model_->enableHeadLight);
  EXPECT_FLOAT_EQ(model_->retracLightOpeningRate, 0.6f) << "no hinge: the rate is left alone";

  model_->enableHeadLight = true;
  model_->retracLightNode = &hinge_;
  model_->forceHeadLightOff();
  EXPECT_EQ(model_->retracLightOpeningRate, 0.0f);
  model_->retracLightNode = nullptr;
}

TEST_F(CarModelAuditTest, DestroyResetsTheProjectedLightOfItsSlotOnly) {
  cRenderer* renderer = cRenderer::getInstance();
  ASSERT_NE(renderer, nullptr);
  renderer->setEnableProjLight(0, true);
  renderer->setEnableProjLight(1, true);
  model_->builder = std::make_unique<cCarBuilder>();  // created
  model_->projLightIndex = 1;
  release();
  model_->destroy();
  EXPECT_FALSE(renderer->isEnableProjLight(1));
  EXPECT_TRUE(renderer->isEnableProjLight(0)) << "another car's slot";
  renderer->setEnableProjLight(0, false);
}

TEST_F(CarModelAuditTest, BoundsPutTheTreeBackOnTheBody) {
  model_->root = std::make_unique<cRenderNullNode>();
  model_->root->update(&model_->matrix);
  _sSerial::_sVector3d min{}, max{};
  model_->calcAABB(min, max);
  // Back on the body (10 ahead), not left on the unit matrix used meanwhile.
  ASSERT_NE(model_->root->getWorldMatrix(), nullptr);
  EXPECT_FLOAT_EQ(model_->root->getWorldMatrix()->m[2][3], 10.0f);
  EXPECT_FLOAT_EQ(max.y, 1.0f) << "the bounds are taken in the car's own frame";
}

TEST_F(CarModelAuditTest, EachAssignedStickerStateIsReattachedToTheCarShader) {
  // An event-sticker body with the states of slots A and B; only slot 0 holds a sticker.
  auto* sticker = new cCarObject;
  owned_.push_back(sticker);
  ASSERT_TRUE(sticker->load(build({"ev"}, {{ShapeSpec("cmn_eventST_A", 0, "carDSC1GF", "ev_00_Shape"),
                                            ShapeSpec("cmn_eventST_B", 0, "carDSC1GF", "ev_01_Shape")}}),
                            nullptr));
  sticker->usPartsID = cCarModel::kCATEGORY_EVENT_STICKER;
  model_->bodyObjects.push_back(sticker);
  spec_.OptionFlags = 0x10;
  spec_.EvStickerID[0] = 100;
  for (int k = 1; k < 4; ++k) spec_.EvStickerID[k] = cCarModel::kNoEventSticker;
  model_->optionMap[259] = 1;
  driver_->prepared.clear();
  model_->onChangeEventStricker(0);
  std::vector<std::string> names;
  for (const _sSerial::_sState* state : driver_->prepared) names.push_back(state->getName());
  EXPECT_EQ(names, std::vector<std::string>{"cmn_eventST_A"}) << "the filled slot's state, once";
}

// create on the fixture car database (no files: nothing is built, the settings are).
class CarModelCreateAuditTest : public carmodel_test::CarBuilderFixture {};

TEST_F(CarModelCreateAuditTest, CreateKeepsTheSlotsLowByteAndOneShadowSlot) {
  struct Case {
    long light;
    unsigned long shadow;
    uint32_t lightSlot, shadowSlot;
  };
  for (const Case c : {Case{0x0301, 7, 1, 1}, Case{0x0100, 0, 0, 0}, Case{0x0001, 0x100, 1, 1}}) {
    SCOPED_TRACE(c.light);
    const cCarSpec s = spec({});
    cCarModel model(&s);
    model.create(c.light, c.shadow, false, false, false, nullptr, nullptr, 0, false);
    EXPECT_EQ(model.projLightIndex, c.lightSlot);
    EXPECT_EQ(model.getShadowMapIndex(), c.shadowSlot);
    EXPECT_EQ(model.optionMap, (tShaderOptions{{256, 0}, {257, 0}, {258, c.shadowSlot}, {259, 0}}));
    EXPECT_FALSE(model.enableWet);
    model.destroy();
  }
}

// The shadow under the car on hand-placed ground points, without a camera (no lift).
class ApproximateShadowAuditTest : public renderer_test::RenderObjectFixture {
protected:
  using V = _sSerial::_sVector3d;
  void SetUp() override {
    RenderObjectFixture::SetUp();
    ASSERT_TRUE(shadow_.load(build({"CarShadow"}, {{{"shadow_mat", 2, "carDSC1GF"}}}), nullptr));
  }
  void TearDown() override {
    shadow_.destroy();
    RenderObjectFixture::TearDown();
  }
  // A car at position with body axes x, y, z, every wheel's ground point given.
  static cCarState on(const V& position, const V& x, const V& y, const V& z, const V (&ground)[4]) {
    cCarState s;
    s.position = position;
    const V axes[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
      s.matrix.m[0][c] = axes[c].x;
      s.matrix.m[1][c] = axes[c].y;
      s.matrix.m[2][c] = axes[c].z;
    }
    s.matrix.m[0][3] = position.x;
    s.matrix.m[1][3] = position.y;
    s.matrix.m[2][3] = position.z;
    for (int k = 0; k < 4; ++k) {
      s.collision[k + 1].bHit = true;
      s.collision[k + 1].v3Point = {ground[k].x, ground[k].y, ground[k].z};
    }
    return s;
  }
  static void expectColumn(const _sSerial::_sMatrix34& m, int c, const V& v) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(m.m[0][c], v.x, 1e-5f);
    EXPECT_NEAR(m.m[1][c], v.y, 1e-5f);
    EXPECT_NEAR(m.m[2][c], v.z, 1e-5f);
  }
  cApproximateShadow shadow_;
};

TEST_F(ApproximateShadowAuditTest, ACarOnItsNoseTakesTheSideAxisFromItsUpAxis) {
  // Flat ground (the first triangle's normal is +y); the car's forward axis is straight up and
  // its up axis points back (-z), so forward x normal has no direction.
  const V ground[4] = {{1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}};
  const cCarState s = on({0, 2, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, ground);
  shadow_.update(&s, _sSerial::_sVector2d{1.1f, 0.9f}, nullptr);
  const _sSerial::_sMatrix34& w = *shadow_.getWorldMatrixPtr();
  // Side = normal x up = -x, forward = normal x side = +z: the shadow lies as under a level car.
  expectColumn(w, 0, {1.1f, 0, 0});
  expectColumn(w, 1, {0, 1, 0});
  expectColumn(w, 2, {0, 0, 0.9f});
  expectColumn(w, 3, {0, 0, 0});
}

TEST_F(ApproximateShadowAuditTest, GroundTheVerticalNeverMeetsCentresOnTheTriangle) {
  // A wall at x = 0 beside a level car: the line down from the car runs along the plane.
  const V ground[4] = {{0, 0, 0}, {0, 2, 0}, {0, 2, 2}, {0, 0, 2}};
  const cCarState s = on({3, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, ground);
  shadow_.update(&s, _sSerial::_sVector2d{1.0f, 1.0f}, nullptr);
  const _sSerial::_sMatrix34& w = *shadow_.getWorldMatrixPtr();
  expectColumn(w, 1, {1, 0, 0});
  // The centroid of the first triangle's three points.
  expectColumn(w, 3, {0, 4.0f / 3.0f, 2.0f / 3.0f});
}

}  // namespace
