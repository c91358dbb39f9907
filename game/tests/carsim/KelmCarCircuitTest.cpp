// The player car driven on the data tree's circuit through the places where a car was seen
// held: the road joint across the first straight, crossed slowly on several lines (a car whose
// tyres on one side run on the shoulder must not be taken back when the others meet the
// joint), and the first curve at full gas without steering, where the car must meet only the
// outer wall and slide along it; then the walls of the first straight met at several angles
// and speeds, with the gas held and backing away, where no car may be held at a wall and the
// wheel turned away frees it. A standalone car with the generator's first car, ticked at the
// 60 Hz game clock's times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/input/Ui.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/TraceUi.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/flow/TurnRound.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using carsim_test::TraceUi;

constexpr float kPi = 3.14159265358979f;
constexpr int kCountDown = 30;  // frames in condition 3 before the start

// The circuit's geometry the checks measure against (RoadWriter's loop of 320 m, radius 30):
// the first straight runs along +x at z = -30 from x = 0, left is -z, the path points are 2 m
// apart; the first curve's centre is at the straight's end.
constexpr float kRowLength = 2.0f;
const float kStraight = (320.0f - 2.0f * kPi * 30.0f) / 2.0f;
const float kCurveCentreX = kStraight / 2.0f;
constexpr float kOuterWall = 30.0f + 5.0f;  // the wall strip's road side

struct Frame {
  float x, z, speed;
  int joint = 0, shoulder = 0;  // tyres on a joint code (low nibble 11), on the shoulder
  float wallRadius[4];         // per corner in contact: where it met the wall, from the curve centre
  float yaw = 0.0f, travel = 0.0f;  // where the nose points, where the car goes
  bool wall = false;                // a corner in a wall
};

class KelmCarCircuit : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ready);
    course_.loadPoints(tree_.circuit.center);
    course_.key = 6;
    cUi::pInstance = &ui_;
  }
  void TearDown() override { cUi::pInstance = nullptr; }

  // What the driver does in a frame of the race, given the frame since the start and the car.
  struct Pedals {
    uint8_t gas = 0;
    int8_t steer = 0;  // the wheel's byte: negative turns left
  };
  using Script = std::function<Pedals(int, const CAR_WORK&)>;
  // How the car is set off at the start: at rest, or already moving at `speed` m/s, the way it
  // goes `back`wards to its nose when asked.
  struct Launch {
    float speed = 0.0f;
    bool back = false;
  };

  // A car placed `left` metres left of the first straight's centre line at x, turned `turn`
  // radians to the left of the straight, the wheel centred; the pedal each frame from the
  // script (given the frame and the speed). Until `until` says the run is over or `frames`.
  std::vector<Frame> drive(float x, float left, float turn, int frames, const std::function<uint8_t(float)>& gas,
                           const std::function<bool(const Frame&)>& until) {
    return drive(
        x, left, turn, {}, frames, [&](int, const CAR_WORK& w) { return Pedals{gas(w.fSpeed), 0}; }, until);
  }
  std::vector<Frame> drive(float x, float left, float turn, Launch launch, int frames, const Script& script,
                           const std::function<bool(const Frame&)>& until) {
    return driveFrom(x, -30.0f - left, -turn, launch, frames, script, until);
  }
  // The same from anywhere on the ground: the car at (x, z), its nose along `heading` (the angle
  // of its way on the ground, atan2 of z over x: 0 along +x, the first straight's way).
  std::vector<Frame> driveFrom(float x, float z, float heading, Launch launch, int frames, const Script& script,
                               const std::function<bool(const Frame&)>& until) {
    _sRandom::initRandMT(4357);
    cKelmCar::fTickTime = 0.0f;
    ui_.set(0, 0, 0, 0);
    cCarState state;
    cCarState* slot = &state;
    state.position = {x, 0.5f, z};
    state.rotation = {0.0f, -kPi / 2.0f - heading, 0.0f};
    cCarSpec spec{};
    spec.nCarID = 0;
    cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car.ppCarState = &slot;
    car.pCourse = &course_;
    car.pCarSpec = &spec;
    car.pRoad = &tree_.collision;
    car.supplyInitializationForStandalone(0, cGameSession::kSESSION_MODE_DEVELOP, kCAR_DRIVE_MODE_PLAYER, 0);
    car.init(0);
    car.changeCondition(3);
    std::vector<Frame> out;
    for (int n = 0; n < frames; ++n) {
      CAR_WORK& w = *car.pWork;
      if (n == kCountDown) {
        car.changeCondition(4);
        w.fSpeed = launch.speed;
        if (launch.back) w.fTravelDir = w.fTravelDirWrapped = cKelmCar::wrapAngle(w.fHeading + kPi);
      }
      const Pedals p = n >= kCountDown ? script(n - kCountDown, w) : Pedals{};
      ui_.set(p.gas, 0, p.steer, 0);
      const int32_t shift = stallAt_ >= 0 && n >= stallAt_ ? stallMs_ : 0;
      if (n % (60 / frameRate_) == 0) car.tick(static_cast<uint32_t>(1000 * n / 60 + shift));
      Frame f{w.v3Pos.x, w.v3Pos.z, w.fSpeed, 0, 0, {}};
      f.yaw = w.fYaw;
      f.travel = w.fTravelDirWrapped;
      for (int t = 0; t < 4; ++t) {
        if ((w.ucSurface[t] & 0xFu) == 11) ++f.joint;
        if (w.ucSurface[t] == coursewriter::kCircuitShoulder) ++f.shoulder;
      }
      for (int c = 0; c < 4; ++c) {
        f.wallRadius[c] = -1.0f;
        if (w.fWallDepth[c] <= 0.0f) continue;
        f.wall = true;
        const cVector& p = state.collision[cKelmCar::kSlotCorner + c].v3Point;
        f.wallRadius[c] = std::hypot(p.x - kCurveCentreX, p.z);
      }
      out.push_back(f);
      if (n >= kCountDown && until(f)) break;
    }
    return out;
  }

  golden::CircuitTree tree_{"Ringwood_F"};
  race_fakes::FakeCourse course_;
  golden::GoldenCarDB cars_;
  TraceUi ui_;
  int frameRate_ = 60;  // the frames a second the car is ticked at (a divisor of 60)
  // From frame stallAt_ on (-1: never) the ticks' times are stallMs_ later (earlier when
  // negative): a stall of the game, or its clock set back.
  int stallAt_ = -1;
  int32_t stallMs_ = 0;
};

TEST_F(KelmCarCircuit, ASlowCarCrossesTheRoadJointOnEveryLine) {
  // The pedal pulses to hold the speed, as a driver holding a slow pace does. The lines start
  // with all four tyres on the road; those turned to a side bring that side's tyres onto the
  // shoulder (an off-road code) before the joint.
  struct Case {
    const char* name;
    float left, turn, speed;
    bool shoulder;  // the run meets the joint with two tyres on the shoulder
  };
  const Case cases[] = {
      {"the centre line at 4 m/s", 0.0f, 0.0f, 4.0f, false},
      {"the centre line at 8 m/s", 0.0f, 0.0f, 8.0f, false},
      {"drifting left onto the shoulder at 8 m/s", 2.5f, 0.05f, 8.0f, true},
      {"drifting right onto the shoulder at 5 m/s", -2.5f, -0.05f, 5.0f, true},
  };
  const float jointStart = static_cast<float>(coursewriter::kCircuitJointRow) * kRowLength;
  const float beyond = jointStart + 4.0f * kRowLength;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Frame> run = drive(
        2.0f, c.left, c.turn, kCountDown + 60 * 20, [&](float v) { return v < c.speed ? uint8_t{255} : uint8_t{0}; },
        [&](const Frame& f) { return f.x > beyond; });
    ASSERT_FALSE(run.empty());
    EXPECT_GT(run.back().x, beyond) << "the car stopped at x " << run.back().x << ", z " << run.back().z;
    bool onJoint = false, withShoulder = false;
    float worstStepBack = 0.0f, slowest = 1e9f;
    for (size_t n = kCountDown + 60; n < run.size(); ++n) {
      onJoint = onJoint || run[n].joint > 0;
      withShoulder = withShoulder || (run[n].joint > 0 && run[n].shoulder == 2);
      worstStepBack = std::max(worstStepBack, run[n - 1].x - run[n].x);
      if (run[n].x > jointStart - 4.0f && run[n].x < beyond) slowest = std::min(slowest, run[n].x - run[n - 1].x);
    }
    EXPECT_TRUE(onJoint) << "the line crosses the joint";
    EXPECT_EQ(withShoulder, c.shoulder) << "the shoulder's tyres meet the joint";
    EXPECT_LT(worstStepBack, 0.01f) << "the car was put back";
    EXPECT_GT(slowest, 0.5f * c.speed / 60.0f) << "the car kept its pace over the joint";
  }
}

TEST_F(KelmCarCircuit, FullGasIntoTheFirstCurveSlidesAlongTheOuterWall) {
  // Without steering the car keeps its heading into the curve: only the outer wall may stop
  // it, met by a body corner at the wall strip's edge (no wall inside the road), and it slides
  // along that wall round the whole curve, its nose turned along the wall, onto the second
  // straight.
  const std::vector<Frame> run = drive(0.0f, 0.0f, 0.0f, kCountDown + 60 * 15, [](float) { return uint8_t{255}; },
                                       [](const Frame&) { return false; });
  ASSERT_FALSE(run.empty());
  size_t first = 0, out = 0;
  int contacts = 0;
  for (size_t n = 0; n < run.size(); ++n) {
    if (first != 0 && run[n].x < kCurveCentreX) {
      out = n;  // round the curve
      break;
    }
    for (int c = 0; c < 4; ++c) {
      if (run[n].wallRadius[c] < 0.0f) continue;
      if (first == 0) first = n;
      ++contacts;
      EXPECT_NEAR(run[n].wallRadius[c], kOuterWall, 0.05f) << "frame " << n << " corner " << c << " met a wall at "
                                                           << run[n].x << ", " << run[n].z;
    }
  }
  ASSERT_GT(first, 0u) << "the car met the outer wall";
  EXPECT_GT(contacts, 10);
  EXPECT_GT(run[first].x, kCurveCentreX) << "the wall is met in the curve, not on the straight";
  ASSERT_GT(out, 0u) << "the car ends at " << run.back().x << ", " << run.back().z;
  // Along the wall all the way: its centre stays within the car's width of the wall, on the
  // gas, and it leaves the curve heading back along the second straight (-x, z 30).
  for (size_t n = first; n < out; ++n) {
    EXPECT_GT(std::hypot(run[n].x - kCurveCentreX, run[n].z), kOuterWall - 2.5f) << "frame " << n;
  }
  EXPECT_GT(run[out].z, 25.0f);
  EXPECT_GT(run[out].speed, 15.0f) << "the gas is held";
  EXPECT_LT(std::fabs(cKelmCar::wrapAngle(run[out].yaw - kPi / 2.0f)), 0.2f) << "the nose along the straight";
}

// The second that a run shows its car held in one place (less than 0.4 m from where it was a
// second before) while its speed reads more than walking pace all that second; -1 for none.
int heldAtSpeed(const std::vector<Frame>& run) {
  for (size_t n = kCountDown; n + 60 < run.size(); ++n) {
    bool held = true;
    for (size_t k = n; k <= n + 60 && held; ++k) {
      held = std::hypot(run[k].x - run[n].x, run[k].z - run[n].z) < 0.4f && run[k].speed > 0.5f;
    }
    if (held) return static_cast<int>((n - kCountDown) / 60);
  }
  return -1;
}

size_t firstContact(const std::vector<Frame>& run) {
  for (size_t n = kCountDown; n < run.size(); ++n) {
    if (run[n].wall) return n;
  }
  return 0;
}

TEST_F(KelmCarCircuit, AWallTakesTheMotionIntoItAndTheCarGoesOnAlongIt) {
  // Cars set off on the first straight (along +x, its walls' road sides 5 m left and right of
  // the centre line) at a wall at several angles and speeds, and a player's run with full
  // gas and the wheel straight into the first bend. No car may be held at a wall with its
  // speed kept; one that runs into a wall loses the speed into it, keeps most of the speed
  // along it on a glancing hit, and goes on along it with its nose and travel turned that
  // way; one that backs away from a wall it touches is let go.
  enum class Gas { kFull, kHold, kNone };
  struct Case {
    const char* name;
    float x, left, turn;  // the start: left of the centre line, turned left (radians)
    Launch launch;
    Gas gas;
    float kept;  // the least share of the speed left just after the blow (negative: no check)
    float most;  // the most share left (the motion into the wall taken)
  };
  const float square = kPi / 2.0f;
  const Case cases[] = {
      {"the first bend at full gas, the wheel straight", 0.0f, 0.0f, 0.0f, {}, Gas::kFull, -1.0f, 1.0f},
      {"square on at 15 m/s", 0.0f, 0.0f, square, {15.0f}, Gas::kHold, -1.0f, 0.2f},
      {"10 degrees at 10 m/s", -25.0f, 0.0f, 0.1745f, {10.0f}, Gas::kHold, 0.85f, 1.0f},
      {"10 degrees at 20 m/s", -25.0f, 0.0f, 0.1745f, {20.0f}, Gas::kHold, 0.85f, 1.0f},
      {"10 degrees at 30 m/s", -25.0f, 0.0f, 0.1745f, {30.0f}, Gas::kHold, 0.85f, 1.0f},
      {"30 degrees at 15 m/s, the right wall", -25.0f, 0.0f, -0.5236f, {15.0f}, Gas::kHold, 0.6f, 0.95f},
      {"45 degrees at 15 m/s", -25.0f, 0.0f, 0.7854f, {15.0f}, Gas::kHold, 0.4f, 0.8f},
      {"the gas held from rest, square at the wall", 0.0f, 2.8f, square, {}, Gas::kFull, -1.0f, 1.0f},
      {"the gas held from rest at 60 degrees, the right wall", 0.0f, -2.6f, -1.05f, {}, Gas::kFull, -1.0f, 1.0f},
      {"backing away from the wall it touches", 0.0f, 3.1f, square, {4.0f, true}, Gas::kNone, -1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float v = c.launch.speed;
    const std::vector<Frame> run = drive(
        c.x, c.left, c.turn, c.launch, kCountDown + 60 * 15,
        [&](int, const CAR_WORK& w) {
          if (c.gas == Gas::kFull) return Pedals{255, 0};
          if (c.gas == Gas::kHold) return Pedals{w.fSpeed < v ? uint8_t{255} : uint8_t{0}, 0};
          return Pedals{};
        },
        [](const Frame&) { return false; });
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(heldAtSpeed(run), -1) << "held at the wall with its speed kept";
    const size_t first = firstContact(run);
    ASSERT_GT(first, 0u) << "the car met a wall";
    const Frame& hit = run[first];
    if (c.launch.back) {
      // Going away from the wall, it goes on as it went.
      const float lateral = -30.0f - hit.z;
      EXPECT_LT(-30.0f - run[first + 60].z, lateral - 0.25f * v) << "it left the wall";
      for (size_t n = first + 10; n < first + 60; ++n) EXPECT_FALSE(run[n].wall) << "frame " << n;
      continue;
    }
    if (c.kept >= 0.0f) {
      EXPECT_GT(hit.speed, c.kept * v) << "the speed along the wall is kept";
    }
    if (v > 0.0f) {
      EXPECT_LT(hit.speed, c.most * v) << "the speed into the wall is taken";
    }
    if (c.x == 0.0f && c.turn == 0.0f) {
      // Along the bend's outer wall and out onto the second straight (back along -x at z 30).
      const auto round = std::find_if(run.begin() + static_cast<std::ptrdiff_t>(first), run.end(),
                                      [](const Frame& f) { return f.x < kCurveCentreX && f.z > 20.0f; });
      EXPECT_NE(round, run.end()) << "the car ends at " << run.back().x << ", " << run.back().z;
      continue;
    }
    // Within a second the nose and the travel lie along the wall (the straight runs along x),
    // and in the next two seconds the car gets on along it.
    const Frame& later = run[first + 60];
    EXPECT_LT(std::fabs(std::cos(later.yaw)), 0.2f) << "the nose is at " << later.yaw;
    EXPECT_LT(std::fabs(std::cos(later.travel)), 0.2f) << "the travel is at " << later.travel;
    EXPECT_GT(std::fabs(run[first + 180].x - later.x), 5.0f) << "the car goes on along the wall";
  }
}

TEST_F(KelmCarCircuit, SteeringAwayFreesACarAtTheWall) {
  // A second after it met the wall, the wheel turned away from it (full lock) with the gas
  // still held: within three seconds the car is a metre clear of that wall.
  struct Case {
    const char* name;
    float left, turn;
    int8_t away;  // the wheel's byte that turns away (the bend turns toward +z, as does 127)
    std::function<float(const Frame&)> clearance;  // of the car's centre from the wall's face
  };
  const Case cases[] = {
      {"the first bend's outer wall", 0.0f, 0.0f, 127,
       [](const Frame& f) {
         return f.x < kCurveCentreX ? kOuterWall - (f.z + 30.0f) : kOuterWall - std::hypot(f.x - kCurveCentreX, f.z);
       }},
      {"the straight's left wall, met square from rest", 2.8f, kPi / 2.0f, 127,
       [](const Frame& f) { return 5.0f - (-30.0f - f.z); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int steerFrom = -1, frame = 0;
    const std::vector<Frame> run = drive(
        0.0f, c.left, c.turn, {}, kCountDown + 60 * 15,
        [&](int n, const CAR_WORK&) { return Pedals{255, steerFrom >= 0 && n >= steerFrom ? c.away : int8_t{0}}; },
        [&](const Frame& f) {
          if (steerFrom < 0 && f.wall) steerFrom = frame + 60;
          ++frame;
          return false;
        });
    ASSERT_FALSE(run.empty());
    const size_t first = firstContact(run);
    ASSERT_GT(first, 0u) << "the car met the wall";
    float clearest = 0.0f;
    for (size_t n = first + 60; n < std::min(run.size(), first + 240); ++n) clearest = std::max(clearest, c.clearance(run[n]));
    EXPECT_GT(clearest, 0.86f + 1.0f) << "the car's side a metre from the wall";
    EXPECT_EQ(heldAtSpeed(run), -1);
  }
}

}  // namespace
namespace {

// The road driver's turn round (from the race trace's lines alone) on the car's own simulation:
// a car on the first straight pointing the wrong way, standing or moving, near either wall or in
// the middle. Its trace line a second gives the turn round its course position (the nearest
// centre point), place and speed; the room side is the side of the road with more of it beside
// the car. Between turns the road is followed the way the nose points (as the driver follows
// what it sees). Each car must come round and run on the road's way, and every turn must hand
// the road back with the nose along it (not across the road, where the way it follows is a toss).
class KelmCarTurnRound : public KelmCarCircuit {
protected:
  struct Start {
    float x, z, heading, speed;  // m, m, the nose's angle on the ground (atan2 z over x), m/s
  };
  // One start driven until the car has come round and run 25 points (50 m) the road's way, or
  // 90 s: the checks' figures of the run.
  struct Outcome {
    bool done = false;
    int turnArounds = 0, seconds = 0;
    float gained = 0.0f, worstHandOver = 1.0f;
  };
  Outcome run(const Start& start) {
    const auto& points = tree_.circuit.center;
    const int count = static_cast<int>(points.size());
    auto nearest = [&](float x, float z) {
      int best = 0;
      float closest = 1e9f;
      for (int i = 0; i < count; ++i) {
        const float d = std::hypot(points[i].x - x, points[i].z - z);
        if (d < closest) {
          closest = d;
          best = i;
        }
      }
      return best;
    };
    auto wrapped = [](float a) {
      while (a > kPi) a -= 2.0f * kPi;
      while (a < -kPi) a += 2.0f * kPi;
      return a;
    };
    roaddrive::TurnRound turn;
    Outcome out;
    int8_t wheel = 0;
    float nose = start.heading, lastX = 0.0f, lastZ = 0.0f, gainedAtHandOver = 0.0f;
    int lastIndex = -1;
    bool handedOver = false;
    const std::vector<Frame> frames = driveFrom(
        start.x, start.z, start.heading, {start.speed, false}, kCountDown + 60 * 90,
        [&](int n, const CAR_WORK& w) {
          const float x = w.v3Pos.x, z = w.v3Pos.z, kmh = w.fSpeed * 3.6f;
          if (n > 0 && std::hypot(x - lastX, z - lastZ) > 0.01f) nose = std::atan2(z - lastZ, x - lastX);
          lastX = x;
          lastZ = z;
          const int index = nearest(x, z);
          const int ahead = (index + 1) % count;
          const float way = std::atan2(points[ahead].z - points[index].z, points[ahead].x - points[index].x);
          if (lastIndex >= 0) {
            int step = index - lastIndex;
            if (step > count / 2) step -= count;
            if (step < -count / 2) step += count;
            out.gained += static_cast<float>(step);
          }
          lastIndex = index;
          if (n % 60 == 0) {
            // The car's offset right of the road's way, and the side (of the car's own) with
            // more road beside it.
            const float right = (z - points[index].z) * std::cos(way) - (x - points[index].x) * std::sin(way);
            const bool wrongWay = std::cos(wrapped(nose - way)) < 0.0f;
            const int room = (right > 0.0f) == wrongWay ? 1 : -1;
            const bool wasTurning = turn.turning();
            // The course position between the nearest point and the next, as the race's path gives it.
            const float along = (x - points[index].x) * std::cos(way) + (z - points[index].z) * std::sin(way);
            float position = static_cast<float>(index) + along / 2.0f;
            if (position < 0.0f) position += static_cast<float>(count);
            turn.line({n / 60, position, kmh, x, z}, room);
            if (wasTurning && !turn.turning()) {
              out.worstHandOver = std::min(out.worstHandOver, std::cos(wrapped(nose - way)));
              handedOver = true;
              gainedAtHandOver = out.gained;
            }
          }
          if (handedOver && !turn.turning() && out.gained - gainedAtHandOver > 25.0f) out.done = true;
          int8_t want = 0;
          uint8_t gas = 0;
          if (turn.turning()) {
            // Full lock to the turn's side, the gas held to the crawl (as the driver's keys).
            want = turn.side() < 0 ? int8_t{-127} : int8_t{127};
            gas = kmh < roaddrive::kTurnRoundKmh - 3.0f ? 255 : 0;
          } else {
            // The road some 10 m ahead the way the nose points.
            auto off = [&](int k) { return wrapped(std::atan2(points[k].z - z, points[k].x - x) - nose); };
            const float e1 = off((index + 5) % count), e2 = off((index + count - 5) % count);
            const float error = std::fabs(e1) <= std::fabs(e2) ? e1 : e2;
            want = error > 0.12f ? int8_t{127} : error < -0.12f ? int8_t{-127} : int8_t{0};
            gas = kmh < (std::fabs(error) < 0.15f ? 60.0f : 40.0f) ? 255 : 0;
          }
          // The wheel on keys ramps to its lock.
          wheel = static_cast<int8_t>(std::clamp<int>(want, wheel - 13, wheel + 13));
          return Pedals{gas, wheel};
        },
        [&](const Frame&) { return out.done; });
    out.turnArounds = turn.turnArounds();
    out.seconds = frames.size() > static_cast<size_t>(kCountDown) ? static_cast<int>((frames.size() - kCountDown) / 60) : 0;
    return out;
  }
  // `across`: the least cosine a hand-off's nose may have to the road's way.
  void check(const Start& start, float across = 0.0f) {
    SCOPED_TRACE(testing::Message() << "at " << start.x << ", " << start.z << ", heading " << start.heading << ", "
                                    << start.speed << " m/s");
    const Outcome out = run(start);
    EXPECT_GE(out.turnArounds, 1) << "the car was found going the wrong way";
    EXPECT_TRUE(out.done) << "the car did not come round and run on (" << out.turnArounds << " turns, " << out.gained
                          << " points gained)";
    EXPECT_LE(out.seconds, 30) << "seconds to come round and run on 50 m";
    EXPECT_LE(out.turnArounds, 2) << "turned round again and again";
    EXPECT_GT(out.worstHandOver, across) << "a turn handed the road back with the nose against the road's way";
  }
};

// The road driver's turn round (from the race trace's lines alone) on the car's own simulation:
// a car pointing the wrong way, standing or moving, near either wall or in the middle. Its
// trace line a second gives the turn round its course position (the nearest centre point),
// place and speed; the room side is the side of the road with more of it beside the car.
// Between turns the road is followed the way the nose points (as the driver follows what it
// sees). Each car must come round and run on the road's way, and every turn must hand the road
// back with the nose along it (not across the road, where the way it follows is a toss).
TEST_F(KelmCarTurnRound, OnTheFirstStraight) {
  for (float x : {-20.0f, 20.0f})
    for (float left : {-3.5f, 0.0f, 3.5f})
      for (float turn : {-0.4f, 0.0f, 0.4f})
        for (float speed : {0.0f, 6.0f, 20.0f}) check({x, -30.0f - left, -(kPi + turn), speed});
}

// On the first curve (its centre at the straight's end, the road from radius 25 to 35 between
// walls): a car that spun at a bend's wall crawls the wrong way beside it, where a lock toward
// the wall slides it along the wall's curve. The road's way turns under the car over the
// second a trace line spans, so a hand-off may leave the nose a little across the road (the
// next turn then brings it round); never against it.
TEST_F(KelmCarTurnRound, OnTheFirstCurve) {
  for (float round : {0.6f, 1.6f, 2.6f})
    for (float radius : {26.0f, 30.0f, 34.0f})
      for (float turn : {-0.4f, 0.0f, 0.4f})
        for (float speed : {0.0f, 3.0f})
          check({kCurveCentreX + radius * std::sin(round), -radius * std::cos(round), round + kPi + turn, speed}, -0.25f);
}

}  // namespace
namespace {

// The model's rates are per frame of the cabinet's 60 a second; a machine that draws fewer
// frames must drive the same car: scripts of the wheel and pedals, ticked at 60, 30 and 20 frames
// a second, leave the car in about the same place with about the same heading. (Ticked once a
// frame at 30, a car at full lock turned at a quarter of its rate and could not turn round on
// the road.)
TEST_F(KelmCarCircuit, TheCarHandlesAlikeAtEveryFrameRate) {
  struct Case {
    const char* name;
    float speed;  // launched at, m/s
    std::function<Pedals(int, const CAR_WORK&)> script;
    int seconds;
  };
  const Case cases[] = {
      {"full lock at a crawl", 1.4f, [](int, const CAR_WORK& w) { return Pedals{w.fSpeed < 1.4f ? uint8_t{255} : uint8_t{0}, 127}; }, 2},
      {"full lock at 10 km/h", 2.8f, [](int, const CAR_WORK& w) { return Pedals{w.fSpeed < 2.8f ? uint8_t{255} : uint8_t{0}, -127}; }, 2},
      {"a bend at 10 m/s on the gas", 10.0f, [](int, const CAR_WORK&) { return Pedals{255, 127}; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Frame> runs[3];
    const int rates[3] = {60, 30, 20};
    for (int r = 0; r < 3; ++r) {
      frameRate_ = rates[r];
      runs[r] = drive(-20.0f, 0.0f, 0.0f, {c.speed, false}, kCountDown + 60 * c.seconds, c.script,
                      [](const Frame&) { return false; });
      ASSERT_EQ(runs[r].size(), static_cast<size_t>(kCountDown + 60 * c.seconds));
    }
    frameRate_ = 60;
    const Frame& cabinet = runs[0].back();
    const float turned = std::fabs(cKelmCar::wrapAngle(cabinet.yaw - runs[0][kCountDown].yaw));
    EXPECT_GT(turned, 0.3f) << "the script turns the car";
    for (int r = 1; r < 3; ++r) {
      SCOPED_TRACE(testing::Message() << rates[r] << " frames a second");
      const Frame& f = runs[r].back();
      EXPECT_LT(std::hypot(f.x - cabinet.x, f.z - cabinet.z), 0.1f + 0.05f * c.speed * c.seconds)
          << "at " << f.x << ", " << f.z << " against " << cabinet.x << ", " << cabinet.z;
      EXPECT_LT(std::fabs(cKelmCar::wrapAngle(f.yaw - cabinet.yaw)), 0.15f * turned)
          << "heading " << f.yaw << " against " << cabinet.yaw;
    }
  }
}

// A stall of the game (five seconds between two ticks) or its clock set back (a tick five
// seconds before the last) moves the car by the model's longest step, a second, and no more:
// stepped as the model frames the whole time spans, it would go on for five seconds or, read as
// the very long time the clock's wrap makes of it, for sixty.
TEST_F(KelmCarCircuit, AStallOrAClockSetBackMovesTheCarByOneSecondAtMost) {
  constexpr float kSpeed = 10.0f;  // m/s, coasting along the first straight
  for (const int32_t shift : {5000, -5000}) {
    SCOPED_TRACE(shift);
    stallAt_ = kCountDown + 30;
    stallMs_ = shift;
    const std::vector<Frame> run = drive(
        -20.0f, 0.0f, 0.0f, {kSpeed, false}, kCountDown + 60, [](int, const CAR_WORK&) { return Pedals{0, 0}; },
        [](const Frame&) { return false; });
    stallAt_ = -1;
    stallMs_ = 0;
    ASSERT_GT(run.size(), static_cast<size_t>(kCountDown + 31));
    const Frame& before = run[static_cast<size_t>(kCountDown + 29)];
    const Frame& after = run[static_cast<size_t>(kCountDown + 30)];
    const float moved = std::hypot(after.x - before.x, after.z - before.z);
    EXPECT_GT(moved, 0.5f * kSpeed) << "the stalled tick steps the car by a second";
    EXPECT_LT(moved, 1.2f * kSpeed) << "from " << before.x << ", " << before.z << " to " << after.x << ", " << after.z;
  }
}

}  // namespace
