// The car clip player on a model that is never built (it follows the car state but draws
// nothing): the car state made ready from the car table, the run from a start frame to the
// clip's last frame, the script's headlight control, the path point kept along the course, the
// model following only while playing, and a golden trace of a scripted playback along the
// circuit. A trace is compared within 1e-4; VANTOR_REWRITE_GOLDEN=1 writes the file anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/carmodel/CarModel.h"
#include "game/course/Course.h"
#include "game/devviewers/AdvCarPlayer.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/app/ClockFixture.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/devviewers/DevviewersFixtures.h"
#include "game/util/PathUtil.h"
#include "tools/clipwriter/ClipWriter.h"
#include "tools/coursewriter/RoadWriter.h"

#ifndef CLIP_PLAYER_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace {

using camera_test::near;
using camera_test::sameMatrix;
using Vec = _sSerial::_sVector3d;

class DevviewersPlayer : public clock_test::ClockFixture {
protected:
  void SetUp() override {
    ClockFixture::SetUp();
    db_ = carmodel_test::makeReferenceCarDB();
    db_->carLists[0][0].pSoftParam.reset(new float[cCarData::kSoftParamCount]{0.74f, 0.73f, 1.22f, 1.28f, 0.86f,
                                                                              0.86f, 2.1f, 2.05f, 0.31f, 0.31f});
  }
  void TearDown() override {
    db_->unpublish();
    ClockFixture::TearDown();
  }
  // A player of the model with a clip of n frames one unit apart along +z.
  void ready(int n) {
    player_.initialize(nullptr, &model_);
    std::vector<Vec> points;
    for (int i = 0; i < n; ++i) points.push_back(Vec{0, 0, static_cast<float>(i)});
    const clipwriter::Bytes bytes = clipwriter::carClip(clipwriter::alongPoints(points), 0);
    ASSERT_TRUE(player_.clip.initializeFromMemory(bytes.data(), bytes.size()));
  }

  std::unique_ptr<carmodel_test::TreeCarDB> db_;
  cCarSpec spec_ = carmodel_test::referenceCarSpec();
  cCarModel model_{&spec_};
  cAdvCarPlayer player_;
};

TEST_F(DevviewersPlayer, InitializeReadiesTheCarState) {
  player_.carState.position = {5, 5, 5};
  player_.carState.flags = 0xFFu;
  player_.carState.matrix.m[0][3] = 9.0f;
  cCourse course;
  player_.initialize(&course, &model_);
  EXPECT_EQ(player_.pCourse, &course);
  EXPECT_EQ(player_.pModel, &model_);
  const Vec wheels[4] = {{0.74f, 0, 1.22f}, {-0.74f, 0, 1.22f}, {0.73f, 0, -1.28f}, {-0.73f, 0, -1.28f}};
  for (int w = 0; w < 4; ++w) EXPECT_TRUE(near(player_.carState.tirePosition[w], wheels[w])) << w;
  EXPECT_TRUE(near(player_.carState.position, Vec{0, 0, 0}));
  EXPECT_EQ(player_.carState.flags, 0u);
  EXPECT_TRUE(sameMatrix(player_.carState.matrix, _sSerial::_sMatrix34::unit));

  // A car the table lacks: no wheel geometry, nothing else goes wrong.
  cCarSpec stranger = spec_;
  stranger.nCarID = 0x7F01;
  cCarModel unknown(&stranger);
  cAdvCarPlayer other;
  other.initialize(nullptr, &unknown);
  for (int w = 0; w < 4; ++w) EXPECT_TRUE(near(other.carState.tirePosition[w], Vec{0, 0, 0})) << w;
  db_->unpublish();
  other.initialize(nullptr, &model_);  // and no table at all
  for (int w = 0; w < 4; ++w) EXPECT_TRUE(near(other.carState.tirePosition[w], Vec{0, 0, 0})) << w;
  db_->publish();

  // Without a model the car state is left as it is.
  cAdvCarPlayer bare;
  bare.carState.position = {1, 2, 3};
  bare.initialize(&course, nullptr);
  EXPECT_TRUE(near(bare.carState.position, Vec{1, 2, 3}));
}

TEST_F(DevviewersPlayer, PlaysFromTheStartFrameToTheLast) {
  ready(21);
  player_.start(10, 0.5f);
  EXPECT_TRUE(player_.bPlaying);
  EXPECT_EQ(player_.fFrame, 10.0f);
  int ticks = 0;
  std::vector<float> sampled;
  while (player_.bPlaying && ticks < 100) {
    player_.tick();
    sampled.push_back(player_.carState.matrix.m[2][3]);
    ++ticks;
  }
  EXPECT_EQ(ticks, 21);
  EXPECT_EQ(player_.fFrame, 20.0f);
  ASSERT_EQ(sampled.size(), 21u);
  for (size_t i = 0; i < sampled.size(); ++i) EXPECT_NEAR(sampled[i], 10.0f + 0.5f * static_cast<float>(i), 1e-4f) << i;
  const cCarState stopped = player_.carState;
  player_.tick();
  EXPECT_TRUE(sameMatrix(player_.carState.matrix, stopped.matrix, 0.0f)) << "a stopped player does nothing";
  // Without a clip the last frame is -1: the first tick ends the run.
  player_.clip.terminate();
  player_.start(0, 1.0f);
  player_.tick();
  EXPECT_FALSE(player_.bPlaying);
  EXPECT_EQ(player_.fFrame, -1.0f);
  // A step that is no number ends the run too.
  ready(5);
  player_.start(0, std::nanf(""));
  player_.tick();
  EXPECT_FALSE(player_.bPlaying);
}

TEST_F(DevviewersPlayer, NothingPlaysWithoutAModel) {
  cAdvCarPlayer player;
  player.start(3, 1.0f);
  EXPECT_FALSE(player.bPlaying);
  EXPECT_EQ(player.fFrame, 0.0f);
  player.bPlaying = true;
  player.tick();
  EXPECT_FALSE(player.bPlaying) << "a player without a model stops at once";
  player.update();
  player.draw();
}

TEST_F(DevviewersPlayer, TheScriptsHeadlightControl) {
  ready(10);  // the clip's frames have their headlights off
  const struct {
    uint32_t lightFlags;
    bool lit;
    float rate;  // the pop-up opening rate after the tick (0.5 before it)
  } cases[] = {
      {0u, false, 0.5f},                                                                   // the clip decides
      {cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED, false, 0.0f},                                // off
      {cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED | cAdvCarPlayer::kLIGHT_FLAG_ON, true, 1.0f},  // on
      {cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED | cAdvCarPlayer::kLIGHT_FLAG_ON | cAdvCarPlayer::kLIGHT_FLAG_KEEP_POPUP,
       true, 0.5f},
      {cAdvCarPlayer::kLIGHT_FLAG_ON, false, 0.5f},  // on, but not controlled
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lightFlags);
    player_.ulLightFlags = k.lightFlags;
    model_.setRetracLightOpeningRate(0.5f);
    player_.start(0, 1.0f);
    player_.tick();
    EXPECT_EQ((player_.carState.flags & cCarState::kFLAG_HEADLIGHT) != 0, k.lit);
    EXPECT_EQ(model_.retracLightOpeningRate, k.rate);
  }
}

TEST_F(DevviewersPlayer, ThePathPointFollowsTheCar) {
  std::vector<coursewriter::PathPoint> points;
  for (int i = 0; i < 40; ++i) points.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i), 0.0f});
  std::unique_ptr<cCourse> course = devviewers_test::pathCourse(points);
  ready(30);
  player_.initialize(course.get(), &model_);
  player_.slPathPoint = 0;
  player_.start(0, 1.0f);
  for (int i = 0; i < 30; ++i) {
    player_.tick();
    const int32_t nearest = course->pCenterPath->searchPoint(
        Vec{player_.carState.matrix.m[0][3], player_.carState.matrix.m[1][3], player_.carState.matrix.m[2][3]}, 0, 1);
    EXPECT_EQ(player_.slPathPoint, nearest) << i;
  }
  EXPECT_GE(player_.slPathPoint, 13);
  // Far from every point the search fails: point 0.
  std::vector<Vec> far = {Vec{5000, 0, 5000}, Vec{5000, 0, 5001}};
  const clipwriter::Bytes bytes = clipwriter::carClip(clipwriter::alongPoints(far), 0);
  ASSERT_TRUE(player_.clip.initializeFromMemory(bytes.data(), bytes.size()));
  player_.start(0, 1.0f);
  player_.tick();
  EXPECT_EQ(player_.slPathPoint, 0);
}

TEST_F(DevviewersPlayer, TheModelFollowsOnlyWhilePlaying) {
  ready(3);
  player_.start(0, 1.0f);
  for (int tick = 0; tick < 3; ++tick) {
    player_.tick();
    player_.update();
    player_.draw();  // a model that is not built is not drawn
    if (player_.bPlaying) {
      EXPECT_TRUE(sameMatrix(model_.matrix, player_.carState.matrix, 0.0f)) << tick;
    } else {
      EXPECT_FALSE(sameMatrix(model_.matrix, player_.carState.matrix, 0.0f)) << "the tick that ends shows nothing";
    }
  }
  EXPECT_FALSE(player_.bPlaying);
  model_.matrix = _sSerial::_sMatrix34::unit;
  player_.update();
  EXPECT_TRUE(sameMatrix(model_.matrix, _sSerial::_sMatrix34::unit, 0.0f)) << "stopped: not updated";
  Vec forward{};
  player_.carState.matrix.m[0][2] = 3;
  player_.carState.matrix.m[1][2] = 0;
  player_.carState.matrix.m[2][2] = 4;
  player_.createLightVector(forward);
  EXPECT_TRUE(near(forward, Vec{0.6f, 0, 0.8f}));
  player_.ulLightFlags = 7;
  player_.slPathPoint = 12;
  player_.terminate();
  EXPECT_EQ(player_.pModel, nullptr);
  EXPECT_EQ(player_.pCourse, nullptr);
  EXPECT_FALSE(player_.clip.isLoaded());
  EXPECT_EQ(player_.fFrame, 0.0f);
  EXPECT_EQ(player_.fFrameStep, 0.0f);
  EXPECT_EQ(player_.slPathPoint, 0);
  EXPECT_EQ(player_.ulLightFlags, 0u);
  EXPECT_FALSE(player_.bPlaying);
}

// ---- Golden trace ------------------------------------------------------------------------

using Line = devviewers_test::GoldenLine;

// The circuit's reference clip played along the circuit at 0.75 frames a tick; the script
// takes the headlights on at tick 20 and off at tick 60 (leaving the pop-up lights alone).
// Every fourth tick one line: tick, frame, position, wheel spin, front and rear slide, flags,
// brake, path point, pop-up rate.
TEST_F(DevviewersPlayer, GoldenTraceOfAScriptedPlayback) {
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  std::unique_ptr<cCourse> course = devviewers_test::pathCourse(circuit.center);
  const clipwriter::Bytes bytes = clipwriter::carFixtures()[0].second;
  player_.initialize(course.get(), &model_);
  ASSERT_TRUE(player_.clip.initializeFromMemory(bytes.data(), bytes.size()));
  player_.slPathPoint = static_cast<int32_t>(player_.clip.getStartPathPoint());
  player_.start(0, 0.75f);
  std::vector<Line> got;
  for (int tick = 0; player_.bPlaying; ++tick) {
    if (tick == 20) player_.ulLightFlags = cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED | cAdvCarPlayer::kLIGHT_FLAG_ON;
    if (tick == 60) player_.ulLightFlags = cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED | cAdvCarPlayer::kLIGHT_FLAG_KEEP_POPUP;
    player_.tick();
    player_.update();
    if (tick % 4 != 0 && player_.bPlaying) continue;
    const cCarState& s = player_.carState;
    got.push_back({static_cast<double>(tick), player_.fFrame, s.matrix.m[0][3], s.matrix.m[1][3], s.matrix.m[2][3],
                   s.tireRotation[0], s.tireSmoke[0], s.tireSmoke[2], static_cast<double>(s.flags), s.brake,
                   static_cast<double>(player_.slPathPoint), model_.retracLightOpeningRate});
  }
  if (devviewers_test::rewritingGolden()) {
    ASSERT_TRUE(devviewers_test::writeGolden(
        CLIP_PLAYER_GOLDEN_FILE, "# tick frame x y z spin slide_front slide_rear flags brake path_point popup_rate", got));
    GTEST_SKIP() << "golden file written";
  }
  devviewers_test::expectGolden(got, CLIP_PLAYER_GOLDEN_FILE, 1e-4);
}

}  // namespace
