// The trip counter: its boundary tables for point-to-point and lap courses in both
// directions, the crossings it reports while driven along a path (the late start before the
// line, the jump across the loop's point 0, the backward rule B - 1, frames that stay on one
// point), its distances, and the table's limits for records asking for more than it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/course/CourseProgress.h"
#include "game/course/PathPoint.h"
#include "game/tests/fakes/RaceFakes.h"

namespace {

using race_fakes::FakeCourse;

constexpr uint32_t kBackward = 1u << 28;

// A course of n points: straight with checkpoints, or a loop with laps (the line at point 0).
std::unique_ptr<FakeCourse> straight(int n, std::vector<float> checkpoints, bool backward = false) {
  auto c = std::make_unique<FakeCourse>();
  c->loadPoints(FakeCourse::straightPoints(n));
  c->checkpoints = std::move(checkpoints);
  c->key = backward ? kBackward : 0u;
  return c;
}

std::unique_ptr<FakeCourse> loop(int n, int laps, bool backward = false) {
  auto c = std::make_unique<FakeCourse>();
  c->loadPoints(FakeCourse::loopPoints(n));
  c->type = iRaceCourse::kCOURSE_TYPE_LAP;
  c->laps = laps;
  c->checkpoints = {0.0f, 0.0f};
  c->key = backward ? kBackward : 0u;
  return c;
}

// What one tick reported: P a boundary passed, G the goal, R moving the wrong way, '.' none.
std::string drive(cLapShot& shot, const std::vector<float>& positions) {
  std::string out;
  for (float x : positions) {
    shot.tick(x);
    out += shot.bGoal ? 'G' : shot.bPassed ? 'P' : shot.bReverse ? 'R' : '.';
  }
  return out;
}

// Positions from a to b (inclusive) in steps of s, wrapping on a loop of n points.
std::vector<float> run(int a, int b, int s, int n = 0) {
  std::vector<float> out;
  for (int i = a; s > 0 ? i <= b : i >= b; i += s) out.push_back(static_cast<float>(n > 0 ? ((i % n) + n) % n : i));
  return out;
}

TEST(LapShot, PathPositionsTruncateTowardZeroAndClampToThirtyTwoBits) {
  struct Case {
    float x;
    int32_t point;
  };
  for (const Case& c : {Case{0.0f, 0}, Case{2.99f, 2}, Case{-2.99f, -2}, Case{-0.5f, 0}, Case{159.5f, 159},
                        Case{2147483392.0f, 2147483392}, Case{2147483520.0f, INT32_MAX}, Case{3e9f, INT32_MAX},
                        Case{-2147483648.0f, INT32_MIN}, Case{-3e9f, INT32_MIN}, Case{std::nanf(""), 0},
                        Case{INFINITY, INT32_MAX}, Case{-INFINITY, INT32_MIN}}) {
    EXPECT_EQ(truncatePathPoint(c.x), c.point) << c.x;
  }
}

TEST(LapShot, ANewCounterIsEmpty) {
  const cLapShot shot;
  EXPECT_EQ(shot.slState, 0);
  EXPECT_EQ(shot.slGoal, 0);
  EXPECT_EQ(shot.slNextBoundary, 0);
  for (int32_t b : shot.aslBoundary) EXPECT_EQ(b, -1);
  EXPECT_FALSE(shot.bPassed || shot.bGoal || shot.bReverse);
  EXPECT_EQ(shot.getBoundary(-1), -1);
  EXPECT_EQ(shot.getBoundary(cLapShot::kBoundaries), -1);
}

TEST(LapShot, BoundaryTablesAtStart) {
  struct Case {
    const char* name;
    std::unique_ptr<FakeCourse> course;
    float start;
    std::vector<int32_t> boundaries;  // then -1 to the end
    int32_t last;
  };
  std::vector<Case> cases;
  cases.push_back({"straight forward", straight(40, {5, 15, 25, 35}), 3.6f, {1, 11, 21, 31}, 3});
  // Backward: the fake course lists the checkpoints from the far end.
  cases.push_back({"straight backward", straight(40, {5, 15, 25, 35}, true), 36.2f, {-1, -11, -21, -31}, 3});
  cases.push_back({"loop early start", loop(30, 2), 2.4f, {-2, 28, 58}, 2});
  cases.push_back({"loop late start", loop(30, 2), 25.0f, {5, 35, 65}, 2});
  // 20 = 2 x 30 / 3 is not later than two thirds.
  cases.push_back({"loop at two thirds", loop(30, 1), 20.0f, {-20, 10}, 1});
  cases.push_back({"loop backward", loop(30, 2, true), 3.0f, {-3, -33, -63}, 2});
  for (Case& c : cases) {
    cLapShot shot;
    shot.initialize(c.course.get());
    shot.start(c.start);
    EXPECT_EQ(shot.slState, cLapShot::kSTATE_COUNTING) << c.name;
    EXPECT_EQ(shot.slPathLength, c.course->getPathLength()) << c.name;
    EXPECT_EQ(shot.slLastBoundary, c.last) << c.name;
    EXPECT_EQ(shot.slGoal, c.boundaries.back()) << c.name;
    EXPECT_EQ(shot.slNextBoundary, 1) << c.name;
    for (int i = 0; i < cLapShot::kBoundaries; ++i) {
      const int32_t want = i < static_cast<int>(c.boundaries.size()) ? c.boundaries[static_cast<size_t>(i)] : -1;
      EXPECT_EQ(shot.aslBoundary[i], want) << c.name << " boundary " << i;
    }
  }
}

TEST(LapShot, CrossingsAlongThePath) {
  struct Case {
    const char* name;
    std::unique_ptr<FakeCourse> course;
    float start;
    std::vector<float> positions;
    std::string expected;
  };
  std::vector<Case> cases;
  // Checkpoint 0 is where the cars start; 15, 25 and the goal 35 are crossed on arrival.
  cases.push_back({"straight forward", straight(40, {5, 15, 25, 35}), 5.0f, run(6, 36, 1),
                   std::string(9, '.') + "P" + std::string(9, '.') + "P" + std::string(9, '.') + "G."});
  // Backward the total must fall below B - 1: from 35 the boundary -10 (checkpoint 25) is
  // passed on reaching point 24, not 25.
  cases.push_back({"straight backward", straight(40, {5, 15, 25, 35}, true), 35.0f, run(34, 4, -1),
                   std::string(10, '.') + "P" + std::string(9, '.') + "P" + std::string(9, '.') + "G"});
  // An early start crosses the line just ahead (boundary 0, not counted) then drives 2 laps.
  cases.push_back({"loop early start", loop(30, 2), 2.0f, run(3, 62, 1, 30),
                   std::string(27, '.') + "P" + std::string(29, '.') + "G" + std::string(2, '.')});
  // A late start does not count its first crossing of the line.
  cases.push_back({"loop late start", loop(30, 2), 25.0f, run(26, 90, 1, 30),
                   std::string(34, '.') + "P" + std::string(29, '.') + "G"});
  // Backward the line at point 0 is crossed going from 0 to 29; one lap from point 3 ends
  // there after 34 points.
  cases.push_back({"loop backward", loop(30, 1, true), 3.0f, run(2, -31, -1, 30), std::string(33, '.') + "G"});
  // Reversing shows R until the car moves forward again, a frame on one point keeps it.
  cases.push_back({"turn round", straight(40, {5, 15, 25, 35}), 5.0f, {8, 7, 6, 6.5f, 7, 8}, ".RRR.."});
  // A boundary crossed again after turning round counts nothing: the next one is due.
  cases.push_back({"cross again", straight(40, {5, 15, 25, 35}), 5.0f, {10, 15, 14, 13, 15, 16}, ".PRR.."});
  for (Case& c : cases) {
    cLapShot shot;
    shot.initialize(c.course.get());
    shot.start(c.start);
    EXPECT_EQ(drive(shot, c.positions), c.expected) << c.name;
  }
}

TEST(LapShot, AJumpOfMoreThanTwoThirdsCrossesPointZeroTheOtherWay) {
  auto course = loop(30, 2);
  cLapShot shot;
  shot.initialize(course.get());
  shot.start(1.0f);
  shot.tick(28.0f);  // 27 forward is 3 back across the line
  EXPECT_TRUE(shot.bReverse);
  EXPECT_EQ(shot.slTotal, -3);
  shot.tick(2.0f);  // and back again: 4 forward
  EXPECT_FALSE(shot.bReverse);
  EXPECT_EQ(shot.slTotal, 1);
  // Exactly two thirds is an ordinary move.
  shot.tick(22.0f);
  EXPECT_EQ(shot.slTotal, 21);
}

TEST(LapShot, AFrameOnTheSamePointKeepsTheDirectionAndCrossesNothing) {
  auto course = straight(40, {5, 15, 25, 35});
  cLapShot shot;
  shot.initialize(course.get());
  shot.start(5.0f);
  shot.tick(4.0f);
  ASSERT_TRUE(shot.bReverse);
  shot.tick(4.9f);
  EXPECT_TRUE(shot.bReverse);
  EXPECT_FALSE(shot.bPassed);
  EXPECT_NEAR(shot.fTrip, -1.0f + 0.9f, 1e-5f);
  shot.tick(14.99f);
  shot.tick(15.0f);
  EXPECT_TRUE(shot.bPassed);
  shot.tick(15.7f);
  EXPECT_FALSE(shot.bPassed);
  EXPECT_FALSE(shot.bReverse);
}

TEST(LapShot, DistancesInMetres) {
  struct Case {
    std::unique_ptr<FakeCourse> course;
    float start;
    float at;
    float trip;  // metres
    float toGo;  // metres
  };
  std::vector<Case> cases;
  cases.push_back({straight(40, {5, 15, 25, 35}), 5.0f, 12.5f, 15.0f, 45.0f});
  // Backward the trip counts one point less and is reported positive.
  cases.push_back({straight(40, {5, 15, 25, 35}, true), 35.0f, 30.25f, 2.0f * (5.0f - 0.25f + 1.0f), 2.0f * 24.25f});
  cases.push_back({loop(30, 2), 2.0f, 12.0f, 20.0f, 2.0f * 48.0f});
  for (Case& c : cases) {
    cLapShot shot;
    shot.initialize(c.course.get());
    shot.start(c.start);
    for (float x = c.start; x < c.at - 0.5f; x += 1.0f) shot.tick(x);
    for (float x = c.start; x > c.at + 0.5f; x -= 1.0f) shot.tick(x);
    shot.tick(c.at);
    EXPECT_NEAR(shot.getTripDistance(), c.trip, 1e-4f);
    EXPECT_NEAR(shot.getDistanceToGo(), c.toGo, 1e-4f);
  }
}

TEST(LapShot, TickIsIdleUntilStartAndInitializeKeepsCounting) {
  auto course = straight(40, {5, 15, 25, 35});
  cLapShot shot;
  shot.tick(20.0f);
  EXPECT_EQ(shot.slTotal, 0);
  shot.initialize(course.get());
  shot.tick(20.0f);
  EXPECT_EQ(shot.slTotal, 0);
  shot.start(5.0f);
  shot.tick(9.0f);
  shot.initialize(course.get());
  EXPECT_EQ(shot.slState, cLapShot::kSTATE_COUNTING);
  EXPECT_EQ(shot.slTotal, 0);
  EXPECT_EQ(shot.slLastIndex, 0);
  EXPECT_EQ(shot.aslBoundary[1], -1);
  shot.clear();
  EXPECT_EQ(shot.slState, 0);
  EXPECT_EQ(shot.pCourse, nullptr);
}

TEST(LapShot, RecordsAskingForMoreThanTheTableAreCountedToItsEnd) {
  // Ten laps: seven fit after the start entry, the seventh is the goal.
  auto laps = loop(30, 10);
  cLapShot lap;
  lap.initialize(laps.get());
  lap.start(0.0f);
  EXPECT_EQ(lap.slLastBoundary, 7);
  EXPECT_EQ(lap.slGoal, 210);
  EXPECT_EQ(lap.aslBoundary[7], 210);
  const std::string events = drive(lap, run(1, 211, 1, 30));
  EXPECT_EQ(events.find('G'), 209u);
  EXPECT_EQ(events.find('G', 210), std::string::npos);
  // Ten checkpoints: the first eight are the table.
  auto far = straight(60, {2, 7, 12, 17, 22, 27, 32, 37, 42, 47});
  cLapShot p2p;
  p2p.initialize(far.get());
  p2p.start(2.0f);
  EXPECT_EQ(p2p.slLastBoundary, 7);
  EXPECT_EQ(p2p.slGoal, 35);
  // Ticks beyond the goal never read past the table.
  const std::string more = drive(p2p, run(3, 59, 1));
  EXPECT_EQ(more.find('G'), 34u);
  EXPECT_EQ(p2p.getBoundary(p2p.slNextBoundary), -1);
}

TEST(CourseProgress, ClearResetsTheRecordAndItsCounter) {
  auto course = straight(40, {5, 15, 25, 35});
  cCourseProgress p;
  p.slLap = 3;
  p.fRaceRate = 0.5f;
  p.slSection = 2;
  p.fTripDistance = 40.0f;
  p.lapShot.initialize(course.get());
  p.lapShot.start(5.0f);
  p.clear();
  EXPECT_EQ(p.slLap, 0);
  EXPECT_EQ(p.fRaceRate, 0.0f);
  EXPECT_EQ(p.slSection, 0);
  EXPECT_EQ(p.fTripDistance, 0.0f);
  EXPECT_EQ(p.lapShot.slState, 0);
  EXPECT_EQ(p.lapShot.aslBoundary[0], -1);
}

}  // namespace
