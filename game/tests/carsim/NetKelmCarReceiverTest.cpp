// The network opponent on a hand-made straight path: the prediction's pace table (near, in the
// last fifth, far behind, slowing), lost and repeated frames and the drift to the standard
// pace, frames applied on the local race clock, reported positions that are not numbers or
// lie off the path, the empty path's searches, the snap after a tyre off the road, the race
// conditions, and a golden trace over a scripted message stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/course/RoadCollision.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/GridRoad.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Takes its messages from a script in place of the watcher.
class ScriptedReceiver : public cNetKelmCarReceiver {
public:
  ScriptedReceiver() : cNetKelmCarReceiver(1) {
    bSoundEnabled = false;
    slot_ = &state;
    ppCarState = &slot_;
  }
  int32_t getNextFrameTime() override { return script.empty() ? -1 : script.front().slRaceTime; }
  int32_t getNextFrame(pktVehicleKelm& msg) override {
    if (script.empty()) return -1;
    msg = script.front();
    script.pop_front();
    return msg.slRaceTime;
  }
  // A straight path along -z from record 50 to 1050, 2 m a record, 0.04 s per record; the
  // records around it zero.
  void straightPath() {
    const float dt = 0.04f;
    for (int32_t i = 0; i <= 1050; ++i) {
      OtherCarPath& r = pPath[i];
      const int32_t k = std::max(i, 50);
      r = OtherCarPath{5.0f, 0.0f, -2.0f * static_cast<float>(k), 0.0f, 0.1f, 0.0f, 0u};
      std::memcpy(&r.ulRivalWord, &dt, 4);
    }
    for (int32_t i = 1051; i < OtherCarPath::kRecords; ++i) pPath[i] = OtherCarPath{};
    measurePath();
  }
  std::deque<pktVehicleKelm> script;
  cCarState state;

private:
  cCarState* slot_ = nullptr;
};

Yosoku report(float pos, float lead, int32_t frame, float x = 0.0f, float z = 0.0f) {
  return Yosoku{pos, lead, x, z, 0, frame, 0.0f};
}

TEST(NetReceiver, ConstructionAndTheEmptyPath) {
  ScriptedReceiver car;
  EXPECT_EQ(car.slKind, 5);
  EXPECT_EQ(car.ulPeer, 1u);
  EXPECT_EQ(car.pktLast.usTag, 0x564D);
  EXPECT_EQ(car.pktLast.usSize, 112);
  EXPECT_FLOAT_EQ(car.fSusTravelMax, 0.04f);
  EXPECT_EQ(car.pWork->v3Pos.x, 0.0f);
  car.init(0);  // no path file, no client: a zero path and an empty source
  EXPECT_EQ(car.fPathEnd, 30002.0f) << "the start search passed 30000";
  EXPECT_EQ(car.fPathPos, 50.0f);
  EXPECT_EQ(car.fPace, 1.0f);
  EXPECT_EQ(car.yRemote.fProgress, 1.0f);
  // Every read of the look-ahead stays inside the buffer; the far records read as padding.
  OtherCarPath p{};
  EXPECT_TRUE(car.getPosi(29999.5f, &p));
  EXPECT_TRUE(car.getPosi(kNaN, &p));
  car.changeCondition(4);
  const Yosoku y = report(1e30f, 0.0f, 1);
  Yosoku copy = y;
  for (int f = 0; f < 3; ++f) car.OtherCarTest(&copy);
  EXPECT_LE(car.fPathPos, car.fPathEnd);
}

struct PaceCase {
  const char* what;
  float pos;     // own path position (of 1000)
  float report;  // reported position
  float lead;
  float pace;  // after one new frame, from 1.1
};

TEST(NetReceiver, ThePaceStepsTowardsTheReportedPosition) {
  const PaceCase cases[] = {
      {"10 ahead at 60 %: target 2, 7 %", 650.0f, 660.0f, 0.0f, 1.1f + (2.0f - 1.1f) * 0.07f},
      {"slowing is taken at 14 %", 650.0f, 648.0f, 0.0f, 1.1f + (0.7f - 1.1f) * 0.14f},
      {"a lead is added", 650.0f, 650.0f, 4.0f, 1.1f + (1.6f - 1.1f) * 0.07f},
      {"the last fifth takes a lead of 80 as 50", 850.0f, 801.0f, 80.0f, 1.1f + (1.25f - 1.1f) * 0.5f},
      {"200 ahead: target 2.5, half-way", 650.0f, 850.0f, 0.0f, 1.1f + (2.5f - 1.1f) * 0.5f},
      {"200 behind: target 0.001", 650.0f, 450.0f, 0.0f, 1.1f + (0.001f - 1.1f) * 0.5f},
  };
  for (const PaceCase& c : cases) {
    ScriptedReceiver car;
    car.straightPath();
    car.fPathEnd = 1000.0f;
    car.bStarted = true;
    car.fPathPos = c.pos;
    car.fPace = 1.1f;
    Yosoku y = report(c.report, c.lead, 1, 2.0f, 0.0f);
    car.OtherCarTest(&y);
    EXPECT_NEAR(car.fPace, c.pace, 1e-5f) << c.what;
    EXPECT_NEAR(car.fPathPos, c.pos + c.pace, 1e-3f) << c.what;
    EXPECT_EQ(car.slLastFrameNo, 1);
    // On a straight the lateral offset is taken by closeness.
    const float distance = std::fabs(c.report - car.fPathPos);
    EXPECT_NEAR(car.fLateralX, distance <= 100.0f ? 2.0f * (100.0f - distance) / 100.0f : 0.0f, 1e-4f) << c.what;
  }
}

TEST(NetReceiver, LostFramesKeepThePaceThenDriftToTheStandardPace) {
  ScriptedReceiver car;
  car.straightPath();
  car.bStarted = true;
  car.fPathPos = 300.0f;
  car.fPace = 1.1f;
  car.slLastFrameNo = 5;
  Yosoku y = report(320.0f, 0.0f, 5);  // a repeated frame number
  car.OtherCarTest(&y);
  EXPECT_EQ(car.slLostFrames, 1) << "an old message counts as lost";
  EXPECT_FLOAT_EQ(car.fPace, 1.1f);
  EXPECT_NEAR(car.fPathPos, 301.1f, 1e-4f);
  for (int f = 2; f <= 10; ++f) car.OtherCarTest(&y);
  EXPECT_FLOAT_EQ(car.fPace, 1.1f) << "ten frames of grace";
  EXPECT_NEAR(car.fBlend, 10 * 0.00001f, 1e-8f);
  const float blend = car.fBlend;
  car.OtherCarTest(&y);
  EXPECT_NEAR(car.fPace, 1.1f + (0.88f - 1.1f) * blend, 1e-7f) << "the weight grows";
  for (int f = 0; f < 600; ++f) car.OtherCarTest(&y);
  EXPECT_FLOAT_EQ(car.fBlend, 0.005f);
  EXPECT_EQ(car.pWork->fBrake, 0.0f);
  EXPECT_LT(car.fPace, 1.1f);
  EXPECT_GT(car.fPace, 0.88f);
  // A new frame clears the loss.
  y.slFrame = 6;
  car.OtherCarTest(&y);
  EXPECT_EQ(car.slLostFrames, 0);
  EXPECT_EQ(car.fBlend, 0.0f);
}

TEST(NetReceiver, ReportsThatAreNotNumbersOrOffThePathStayInside) {
  struct Case {
    float pos, lead;
    bool started;
  } const cases[] = {{kNaN, 0.0f, false}, {kInf, 0.0f, false},  {-kInf, 0.0f, false}, {1e30f, 0.0f, true},
                     {kNaN, 0.0f, true},  {500.0f, kNaN, true}, {-5.0f, 0.0f, false}, {40000.0f, kInf, true}};
  for (const Case& c : cases) {
    ScriptedReceiver car;
    car.straightPath();
    car.bStarted = c.started;
    car.fPathPos = 400.0f;
    Yosoku y = report(c.pos, c.lead, 1, kNaN, kInf);
    car.OtherCarTest(&y);
    EXPECT_FALSE(std::isnan(car.fPathPos)) << c.pos;
    EXPECT_GE(car.fPathPos, 0.0f) << c.pos;
    EXPECT_LE(car.fPathPos, car.fPathEnd) << c.pos;
    EXPECT_TRUE(std::isfinite(car.fPace)) << c.pos << " " << c.lead;
    EXPECT_TRUE(std::isfinite(car.pWork->v3Pos.x) && std::isfinite(car.pWork->v3Pos.z)) << c.pos;
    EXPECT_LE(std::fabs(car.fLateralZ), 7.0f);
    if (std::isnan(c.pos) && !c.started) {
      EXPECT_EQ(car.fPathPos, 400.0f) << "NaN keeps the position";
    }
  }
}

TEST(NetReceiver, FramesWaitForTheLocalRaceClock) {
  ScriptedReceiver car;
  car.straightPath();
  pktVehicleKelm m;
  m.slRaceTime = 1050;
  m.fPathIndex = 200.0f;
  m.ulMarker = 0x3480;
  m.slFrameNo = 3;
  m.ucAccel = 255;
  m.fScore = 55.0f;
  m.fRaceGap = -8.0f;
  car.script.push_back(m);
  car.tick(1000);
  EXPECT_EQ(car.script.size(), 1u) << "stamped 50 ms ahead: it waits";
  EXPECT_EQ(car.yRemote.slFrame, 0);
  EXPECT_EQ(car.state.accel, 0.0f);
  car.tick(1050);
  EXPECT_TRUE(car.script.empty());
  EXPECT_EQ(car.yRemote.slFrame, 3);
  EXPECT_EQ(car.yRemote.fPathIndex, 200.0f);
  EXPECT_EQ(car.state.accel, 1.0f);
  EXPECT_EQ(car.state.simValue, 55.0f);
  EXPECT_EQ(car.fRemoteGap, -8.0f);
  EXPECT_EQ(car.fPathPos, 200.0f) << "held at the reported position before the start";

  // A message without the marker changes the pedals but not the race block.
  pktVehicleKelm plain;
  plain.slRaceTime = 1060;
  plain.fPathIndex = 900.0f;
  plain.ucBrake = 255;
  car.script.push_back(plain);
  car.tick(1070);
  EXPECT_EQ(car.yRemote.fPathIndex, 200.0f);
  EXPECT_EQ(car.state.brake, 1.0f);
}

TEST(NetReceiver, ATyreOffTheRoadSnapsBackToTheReportedPosition) {
  ScriptedReceiver car;  // no road: every tyre is off it
  car.straightPath();
  car.changeCondition(4);
  EXPECT_TRUE(car.bStarted);
  car.fPathPos = 300.0f;
  Yosoku y = report(310.0f, 0.0f, 1, 3.0f, 0.0f);
  car.OtherCarTest(&y);
  car.execOtherCar();
  EXPECT_TRUE(car.bSnap);
  EXPECT_EQ(car.pWork->ucSurface[0], 0);
  y.slFrame = 2;
  car.OtherCarTest(&y);
  EXPECT_EQ(car.fPathPos, 310.0f) << "back on the reported position";
  EXPECT_EQ(car.fLateralX, 0.0f);
  car.changeCondition(5);
  EXPECT_TRUE(car.bFinished);
}

// A shallow wall hit: the opponent's contact moves it out by the push once the race has
// started and leaves it where it was reported before; the race's end does not take the push
// away again.
TEST(NetReceiver, AfterTheStartAShallowWallHitPushesTheCarOut) {
  gridroad::TestRoad road("vantor-receiverwall-");
  ASSERT_TRUE(road.dir.made());
  // A wall below x = 10, road beyond it.
  ASSERT_TRUE(road.make(30, 40, gridroad::flat,
                        [](int c, int) { return c < 10 ? gridroad::kWall : gridroad::kRoad; }));
  const struct {
    const char* what;
    std::vector<long> conditions;
    float x;  // after the contact, from 10.5
  } cases[] = {
      {"before the start", {}, 10.5f},
      {"the engines started only", {3}, 10.5f},
      {"started", {4}, 11.3f},
      {"started and finished", {4, 5}, 11.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedReceiver car;
    car.pRoad = &road.collision;
    // Half tracks 0.4 keep the tyres on the road beside the wall; axles 1.25 from the centre.
    static constexpr float kSoft[11] = {0.4f, 0.4f, 1.25f, 1.25f, 0.9f, 0.9f, 2.2f, 2.2f, 0.3f, 0.3f, 0.1f};
    std::copy(std::begin(kSoft), std::end(kSoft), car.softOwn);
    for (long condition : c.conditions) car.changeCondition(condition);
    car.pWork->v3Pos = {10.5f, 0.5f, 20.0f};
    car.state.position = {12.0f, 0.5f, 20.0f};
    car.execOtherCar();
    // The left corners 0.4 beyond the wall: a push of 0.8, under the snap.
    EXPECT_NEAR(car.pWork->fWallPushX, 0.8f, 2e-3f);
    EXPECT_FALSE(car.bSnap);
    EXPECT_NEAR(car.pWork->v3Pos.x, c.x, 2e-3f);
    EXPECT_NEAR(car.pWork->v3Pos.z, 20.0f, 1e-4f);
  }
  cClearCurrentRoad();
}

// On the data tree's circuit (its road and forward reference path), messages every sixth frame
// at 0.4 records a frame, with lateral swings, a dropout and a late burst, through the race
// conditions: the same trace twice, and the golden file's samples.
TEST(NetReceiver, GoldenTraceOverAScriptedStream) {
  golden::CircuitTree tree("receiver-circuit");
  ASSERT_TRUE(tree.ready);
  auto run = [&tree]() {
    ScriptedReceiver car;
    car.pRoad = &tree.collision;
    EXPECT_GT(loadOtherCarPath("data/PATH/receiver-circuit.dat", car.pPath, OtherCarPath::kRecords) ? 1 : 0, 0);
    car.measurePath();
    static constexpr float kSoft[11] = {0.74f, 0.73f, 1.22f, 1.28f, 0.86f, 0.86f, 2.10f, 2.05f, 0.31f, 0.31f, 0.12f};
    std::copy(std::begin(kSoft), std::end(kSoft), car.softOwn);
    const OtherCarPath& start = car.record(60);
    car.pWork->v3Pos = {start.x, start.y, start.z};
    car.state.position = car.pWork->v3Pos;
    std::vector<golden::Sample> samples;
    for (int frame = 0; frame < 400; ++frame) {
      const int32_t now = 1000 * frame / 60;
      if (frame == 30) car.changeCondition(4);
      if (frame == 380) car.changeCondition(5);
      const bool silent = frame >= 150 && frame < 220;
      if (frame % 6 == 0 && !silent) {
        pktVehicleKelm m;
        m.slRaceTime = now + (frame % 12 == 0 ? 10 : 0);
        m.fPathIndex = 60.0f + 0.4f * static_cast<float>(std::max(frame - 30, 0));
        m.fSyncOffset = frame > 250 ? 3.0f : 0.0f;
        m.fOffsetX = 1.5f * std::sin(static_cast<float>(frame) / 40.0f);
        m.ulMarker = 0x3480;
        m.slFrameNo = frame;
        m.ucBrake = frame % 60 < 20 ? 200 : 0;
        car.script.push_back(m);
      }
      car.tick(static_cast<unsigned long>(now));
      if (frame % 10 == 0) {
        const CAR_WORK& w = *car.pWork;
        samples.push_back(golden::Sample{frame, w.v3Pos.x, w.v3Pos.y, w.v3Pos.z, car.state.rotation.y, car.state.speed,
                                         car.fPace, car.slLostFrames, static_cast<int>(car.fPathPos)});
      }
    }
    return samples;
  };
  const std::vector<golden::Sample> a = run();
  const std::vector<golden::Sample> b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << i;
  if (golden::rewrite()) {
    golden::write({{"receiver", a}});
  } else {
    golden::compare("receiver", a);
  }
}

}  // namespace
