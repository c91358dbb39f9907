// The mini-map: its squares and screen positions, which racers the icons show (an opponent
// behind the player hidden at night unless its flag is set), the 4- and 10-vertex icon strips;
// and, with the renderer on the tests' Mesa, what a draw queues on the navi-map manager: the map
// model alone without a race, the background, the icons and the map around a racer, whose
// camera looks down on the car with the car's heading up; and the same from the game session's
// race: the local racer's car under the camera, the opponent's icon beside it, the map alone
// without a local racer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/carmodel/CarState.h"
#include "game/course/Navimap.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using _sSerial::_sVector3d;
using Vertex = cNavimap::_sVertexPT;

void expectVertex(const Vertex& v, float x, float y, float u, float w, const char* what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.u, u) << what;
  EXPECT_FLOAT_EQ(v.v, w) << what;
}

TEST(Navimap, RectangleInStripOrder) {
  cNavimap map;
  Vertex v[4];
  const Vertex* last = map.addRectangle({10, 20, 0.5f}, 2, {0.1f, 0.2f}, {0.3f, 0.4f}, v);
  EXPECT_EQ(last, &v[3]);
  expectVertex(v[0], 8, 22, 0.1f, 0.4f, "0");
  expectVertex(v[1], 8, 18, 0.1f, 0.2f, "1");
  expectVertex(v[2], 12, 22, 0.3f, 0.4f, "2");
  expectVertex(v[3], 12, 18, 0.3f, 0.2f, "3");
  for (const Vertex& x : v) EXPECT_FLOAT_EQ(x.z, 0.5f);
}

TEST(Navimap, ScreenPositionInViewportPixels) {
  cNavimap map;
  _sSerial::_sMatrix44 m = _sSerial::_sMatrix44::unit;
  m.m[3][3] = 2.0f;  // w = 2
  _sScreenCoord viewport;
  viewport.slWidth = 200;
  viewport.slHeight = 100;
  _sVector3d out{};
  map.getScreenPosition(m, {1.0f, 1.0f, 0.5f}, viewport, out);
  EXPECT_FLOAT_EQ(out.x, 150.0f);  // (200 + 0.5 x 200) / 2
  EXPECT_FLOAT_EQ(out.y, 25.0f);   // (100 - 0.5 x 100) / 2
  EXPECT_FLOAT_EQ(out.z, 0.25f);
}

TEST(Navimap, WhichRacersAreShown) {
  cCarState me, other;
  other.flags = 0;
  struct Case {
    uint32_t time;
    int32_t n;
    float myRate, otherRate;
    uint32_t otherFlags;
    int32_t shown;
  };
  const Case cases[] = {
      {0, 2, 0.6f, 0.5f, 0, 2},  // by day always shown
      {1, 2, 0.6f, 0.5f, 0, 1},  // at night an opponent behind is hidden
      {1, 2, 0.6f, 0.5f, 1, 2},  // unless its flag bit 0 is set
      {1, 2, 0.4f, 0.5f, 0, 2},  // or it is ahead
      {1, 2, 0.5f, 0.5f, 0, 2},  // or level
      {2, 2, 0.6f, 0.5f, 0, 2},  // only time of day 1 hides
      {1, 1, 0.6f, 0.0f, 0, 1},
      {0, 0, 0.0f, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    other.flags = c.otherFlags;
    const cNavimap::sRacer racers[2] = {{&me, c.myRate}, {&other, c.otherRate}};
    EXPECT_EQ(cNavimap::shownRacers(racers, c.n, c.n > 0 ? 0 : -1, c.time << 20 | 0x12u), c.shown)
        << "time " << c.time << " n " << c.n << " rates " << c.myRate << "/" << c.otherRate;
  }
  // The current racer may be in either slot.
  other.flags = 0;
  const cNavimap::sRacer swapped[2] = {{&other, 0.5f}, {&me, 0.6f}};
  EXPECT_EQ(cNavimap::shownRacers(swapped, 2, 1, 1u << 20), 1);
}

TEST(Navimap, IconStripsOfOneAndTwoRacers) {
  cNavimap map;
  const _sVector3d screen[2] = {{100, 50, 0.3f}, {40, 60, 0.9f}};
  Vertex v[10];
  ASSERT_EQ(map.makeIconStrip(screen, 1, v), 4u);
  expectVertex(v[0], 92.5f, 57.5f, 0, 0, "player 0");
  expectVertex(v[1], 92.5f, 42.5f, 0, 0.5f, "player 1");
  expectVertex(v[2], 107.5f, 57.5f, 1, 0, "player 2");
  expectVertex(v[3], 107.5f, 42.5f, 1, 0.5f, "player 3");
  ASSERT_EQ(map.makeIconStrip(screen, 2, v), 10u);
  // The opponent first, from the lower half of the texture.
  expectVertex(v[0], 32.5f, 67.5f, 0, 0.5f, "opponent 0");
  expectVertex(v[1], 32.5f, 52.5f, 0, 1, "opponent 1");
  expectVertex(v[2], 47.5f, 67.5f, 1, 0.5f, "opponent 2");
  expectVertex(v[3], 47.5f, 52.5f, 1, 1, "opponent 3");
  // The two joining vertices: the opponent's last, the player's first.
  expectVertex(v[4], 47.5f, 52.5f, 1, 1, "join 4");
  expectVertex(v[5], 92.5f, 57.5f, 0, 0, "join 5");
  expectVertex(v[6], 92.5f, 57.5f, 0, 0, "player 0");
  expectVertex(v[9], 107.5f, 42.5f, 1, 0.5f, "player 3");
  for (const Vertex& x : v) EXPECT_FLOAT_EQ(x.z, cNavimap::kIconDepth);
  EXPECT_EQ(map.makeIconStrip(screen, 0, v), 0u);
}

class NavimapOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string car = temp_.file("data/CAR");
    ASSERT_EQ(::mkdir(car.c_str(), 0700), 0);
    ASSERT_TRUE(mkscenedb::writeQuadLit(car + "/NaviIcon.zfo"));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    navi_ = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D_NAVI_MAP);
    ASSERT_NE(navi_, nullptr);
    ASSERT_NE(navi_->getAttachedCamera(), nullptr);
  }
  void TearDown() override {
    map_.destroy();
    _sPrimitive::terminateWorkBuffer();
    services_.stop();
    RendererFixture::TearDown();
  }
  // The packets queued on the navi-map manager by one draw, by type.
  std::string drawn(const cNavimap::sRacer* racers, int32_t n, int32_t me, uint32_t course) {
    primitives_.clear();
    _sScene::initializePacket();
    _sPrimitive::reset();
    navi_->beginPacketList();
    if (racers == nullptr) {
      map_.draw();
    } else {
      map_.draw(racers, n, me, course);
    }
    std::string kinds;
    for (uint32_t i = 0; i < navi_->getPacketNumber(); ++i) {
      const scenePacket* p = navi_->getPacketList()[i];
      if (p->ulType == scenePacket::kTYPE_PRIMITIVE) primitives_.push_back(p);
      kinds += p->ulType == scenePacket::kTYPE_MODEL ? (p->pModel == map_.getModel() ? "map " : "model ")
                                                     : p->ulType == scenePacket::kTYPE_PRIMITIVE ? "prim " : "other ";
    }
    return kinds;
  }
  renderer_test::LoadingServices services_;
  _sSceneManager* navi_ = nullptr;
  std::vector<const scenePacket*> primitives_;  // of the last draw: the background, the icons
  cNavimap map_;
};

TEST_F(NavimapOnMesa, WithoutARaceOnlyTheMapAndAroundARacerBackAndIcons) {
  map_.initialize(temp_.file("data/TEST/quad_lit.zfo").c_str());
  ASSERT_NE(map_.getModel(), nullptr);
  EXPECT_FLOAT_EQ(map_.getLength(), 266.0f);
  ASSERT_NE(map_.getIconPrimitive(), nullptr);
  ASSERT_NE(map_.getIconResources(), nullptr);
  EXPECT_EQ(map_.getIconResources()->getSceneDatabaseNumber(), 1u);
  EXPECT_NE(map_.getIconPrimitive()->attribute.pTexture, nullptr) << "the icon file's first texture";
  EXPECT_EQ(map_.getIconPrimitive()->attribute.usSortGroup, 15);
  // The navi-map camera's box of +-133 (orthographic: m[3][3] 1, x scale 1/133).
  const _sCamera* camera = navi_->getAttachedCamera();
  EXPECT_NEAR(camera->mtxProjection.m[0][0], 1.0f / 133.0f, 1e-6f);

  // No game session: the map model alone, the camera left where it was.
  EXPECT_EQ(drawn(nullptr, 0, -1, 0), "map ");

  // A racer heading along +x: the camera 200 above it, the car's z axis up on screen.
  cCarState me, other;
  me.matrix = _sSerial::_sMatrix34::unit;
  me.matrix.m[0][3] = 10;
  me.matrix.m[1][3] = 2;
  me.matrix.m[2][3] = 30;
  me.position = {10, 2, 30};
  other.matrix = me.matrix;
  other.position = {20, 2, 30};
  const cNavimap::sRacer racers[2] = {{&me, 0.5f}, {&other, 0.2f}};
  map_.setLength(100.0f);
  EXPECT_EQ(drawn(racers, 2, 0, 0), "prim prim map ");
  EXPECT_FLOAT_EQ(camera->vPosition.x, 10.0f);
  EXPECT_FLOAT_EQ(camera->vPosition.y, 202.0f);
  EXPECT_FLOAT_EQ(camera->vPosition.z, 30.0f);
  EXPECT_NEAR(camera->mtxProjection.m[0][0], 1.0f / 50.0f, 1e-6f);
  ASSERT_EQ(primitives_.size(), 2u);
  EXPECT_EQ(primitives_[0]->usVertexNumber, 4u);
  EXPECT_EQ(primitives_[1]->usVertexNumber, 10u);
  // The background: black at alpha 25, a square of the viewed length round the car, 100 below.
  const auto* back = static_cast<const cNavimap::_sVertexPC*>(primitives_[0]->pVertexList);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[i].color, 0x19000000u);
    EXPECT_FLOAT_EQ(back[i].y, -98.0f);
    EXPECT_NEAR(std::fabs(back[i].x - 10.0f), 50.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(back[i].z - 30.0f), 50.0f, 1e-3f);
  }
  // At night the opponent behind is hidden: a 4-vertex strip.
  EXPECT_EQ(drawn(racers, 2, 0, 1u << 20), "prim prim map ");
  ASSERT_EQ(primitives_.size(), 2u);
  ASSERT_EQ(primitives_[1]->usVertexNumber, 4u);
  // The player's icon sits at the screen centre: the camera looks down on it.
  const auto* icon = static_cast<const Vertex*>(primitives_[1]->pVertexList);
  _sScreenCoord viewport;
  navi_->getViewport(&viewport);
  EXPECT_NEAR(icon[0].x + 7.5f, 0.5f * float(viewport.slWidth), 0.01f);
  EXPECT_NEAR(icon[0].y - 7.5f, 0.5f * float(viewport.slHeight), 0.01f);
  // A manager not collecting packets gets nothing.
  navi_->initializePacketList();
  ASSERT_FALSE(navi_->isBeginPacketList());
  const uint32_t before = navi_->getPacketNumber();
  map_.draw(racers, 2, 0, 0);
  EXPECT_EQ(navi_->getPacketNumber(), before);
}

TEST_F(NavimapOnMesa, AMissingMapFileLeavesNoModel) {
  map_.initialize(temp_.file("data/TEST/missing.zfo").c_str());
  EXPECT_EQ(map_.getModel(), nullptr);
  EXPECT_EQ(drawn(nullptr, 0, -1, 0), "");
  map_.destroy();
  EXPECT_EQ(map_.getIconPrimitive(), nullptr);
  EXPECT_EQ(map_.getIconResources(), nullptr);
}

// A game session published for the test, with a race of the given course key whose actors
// stand on the given places.
struct SessionRace {
  SessionRace() {
    previous = cGameSession::_pInstance;
    cGameSession::_pInstance = &session;
    session.pRace = new cRace(0);
  }
  ~SessionRace() {
    delete session.pRace;
    session.pRace = nullptr;
    cGameSession::_pInstance = previous;
  }
  void addActor(int32_t slot, float x, float z, float rate) {
    auto* actor = new cActor(nullptr, nullptr);
    ASSERT_EQ(session.pRace->addActor(slot, actor), slot);
    actor->carState.matrix = _sSerial::_sMatrix34::unit;
    actor->carState.matrix.m[0][3] = x;
    actor->carState.matrix.m[1][3] = 2;
    actor->carState.matrix.m[2][3] = z;
    actor->carState.position = {x, 2, z};
    session.pRace->aProgress[slot].fRaceRate = rate;
  }
  void setCourseKey(uint32_t key) {
    auto* course = new race_fakes::FakeCourse();
    course->key = key;
    session.pRace->pCourse = course;
  }
  cGameSession session;
  cGameSession* previous = nullptr;
};

TEST_F(NavimapOnMesa, TheSessionsRaceGivesTheRacersAndTheCourseKey) {
  map_.initialize(temp_.file("data/TEST/quad_lit.zfo").c_str());
  ASSERT_NE(map_.getModel(), nullptr);
  const _sCamera* camera = navi_->getAttachedCamera();
  {
    // A race whose only actor is not the local one: the map alone, where the camera stands.
    SessionRace race;
    race.addActor(1, 50, 60, 0.5f);
    race.session.pRace->slLocalSlot = 0;
    race.setCourseKey(0);
    const float x = camera->vPosition.x;
    EXPECT_EQ(drawn(nullptr, 0, -1, 0), "map ");
    EXPECT_FLOAT_EQ(camera->vPosition.x, x);
  }
  SessionRace race;
  race.addActor(0, 10, 30, 0.5f);
  race.addActor(1, 20, 40, 0.2f);
  race.setCourseKey(0);
  // The local racer of slot 0: the camera above its car, both icons.
  EXPECT_EQ(drawn(nullptr, 0, -1, 0), "prim prim map ");
  EXPECT_FLOAT_EQ(camera->vPosition.x, 10.0f);
  EXPECT_FLOAT_EQ(camera->vPosition.z, 30.0f);
  ASSERT_EQ(primitives_.size(), 2u);
  EXPECT_EQ(primitives_[1]->usVertexNumber, 10u);
  // The other slot as the local one.
  race.session.pRace->slLocalSlot = 1;
  EXPECT_EQ(drawn(nullptr, 0, -1, 0), "prim prim map ");
  EXPECT_FLOAT_EQ(camera->vPosition.x, 20.0f);
  EXPECT_FLOAT_EQ(camera->vPosition.z, 40.0f);
  // At night the course key hides the opponent behind the local racer (slot 0 ahead again).
  race.session.pRace->slLocalSlot = 0;
  race.session.pRace->pCourse->create(1u << 20, false);
  EXPECT_EQ(drawn(nullptr, 0, -1, 0), "prim prim map ");
  ASSERT_EQ(primitives_.size(), 2u);
  EXPECT_EQ(primitives_[1]->usVertexNumber, 4u);
  // The car state a racer currently shows (a replay's) is the one drawn.
  cCarState shown = race.session.pRace->getActor(0)->carState;
  shown.matrix.m[0][3] = -70;
  shown.position.x = -70;
  race.session.pRace->getActor(0)->pCurrentCarState = &shown;
  drawn(nullptr, 0, -1, 0);
  EXPECT_FLOAT_EQ(camera->vPosition.x, -70.0f);
  race.session.pRace->getActor(0)->pCurrentCarState = &race.session.pRace->getActor(0)->carState;
}

}  // namespace
