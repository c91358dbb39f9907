// A golden trace of the race director: a scripted two-car race of 3,000 frames on a loop
// course with corners of every kind and a hand-made window, the random sources seeded, the
// race states scripted from the grid to after the finish. Each frame's mode, sub-mode and view
// matrix go into one hash that is pinned; two runs agree frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "game/tests/camera/DirectorFixture.h"

namespace {

using namespace director_test;

constexpr int kPoints = 600;
constexpr int kFrames = 3000;

struct Trace {
  std::vector<uint64_t> frames;  // the running hash after each frame
  std::set<int32_t> modes;
  int cuts = 0;
};

uint64_t mix(uint64_t h, int64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFFu;
    h *= 1099511628211ull;
  }
  return h;
}

int32_t raceState(int frame) {
  if (frame < 60) return 0;
  if (frame < 120) return 2;
  if (frame < 240) return 3;
  if (frame < 2700) return 4;
  if (frame < 2800) return 5;
  if (frame < 2900) return 6;
  return 7;
}

Trace runRace() {
  const std::vector<coursewriter::Corner> corners = {
      {0, 40, 52, 46},    {1, 90, 130, 110},  {0, 170, 186, 178}, {1, 230, 290, 262},
      {0, 330, 355, 342}, {1, 400, 470, 440}, {0, 520, 540, 531},
  };
  DirectorWorld world(kPoints, course_names::kCodeName[1], corners, {{300.0f, 30.0f, 0u}});
  ScriptedCar a(0), b(1);
  ScriptedDirector director;
  std::srand(1234);
  _sRandom::initRandMT(5678);
  float pa = 4.0f, pb = 1.0f;
  a.placeAt(world.course.path, pa);
  b.placeAt(world.course.path, pb);
  director.initialize(&world.course, &a.actor, &b.actor, "replay_cam", 0);

  Trace trace;
  uint64_t h = 1469598103934665603ull;
  for (int f = 0; f < kFrames; ++f) {
    const int32_t state = raceState(f);
    world.setState(state);
    if (state >= 4 && state <= 6) {
      // The second car is quicker on the straights and slower in the corners.
      pa += 0.5f;
      pb += 0.45f + 0.1f * std::sin(0.01f * static_cast<float>(f));
      if (pa >= kPoints) pa -= kPoints;
      if (pb >= kPoints) pb -= kPoints;
    }
    a.placeAt(world.course.path, pa, 1, state >= 4 ? 216.0f : 0.0f);
    b.placeAt(world.course.path, pb, 1, state >= 4 ? 200.0f : 0.0f);
    frame(director, world.scene);

    const int32_t mode = director.getCurrentMode();
    h = mix(h, mode);
    h = mix(h, static_cast<int64_t>(director.mode(mode)->getSubMode()));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) h = mix(h, std::lround(director.mtxView.m[r][c] * 1000.0f));
    trace.frames.push_back(h);
    trace.modes.insert(mode);
    if (director.isShotChanged()) ++trace.cuts;
  }
  SP::_pCourseDef = nullptr;
  return trace;
}

TEST(RaceDirectorGolden, ScriptedTwoCarRace) {
  const Trace first = runRace();
  const Trace second = runRace();
  ASSERT_EQ(static_cast<size_t>(kFrames), first.frames.size());
  for (int f = 0; f < kFrames; ++f) ASSERT_EQ(first.frames[f], second.frames[f]) << "frame " << f;
  // The race shows the grid shots, the hand-made window, the finish and several road and
  // corner shots.
  for (int32_t m : {SP::kFIX, SP::kPATH_FRONT_00, SP::kMANUAL, SP::kFIX_AROUNDCAR})
    EXPECT_EQ(1u, first.modes.count(m)) << m;
  EXPECT_GE(first.modes.size(), 7u);
  EXPECT_GE(first.cuts, 20);
  EXPECT_EQ(0xbdb6736f9c5ca2abull, first.frames[1499]);
  EXPECT_EQ(0xee146af3c02092cbull, first.frames.back());
}

}  // namespace
