// The roulette: presses that stop its parts by mode, both players in one frame, the forced
// stop, the cues and the random parts from the engine's seeded source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostBoost.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

using namespace vostword;

// Runs the roulette cVostBoost against a selection word and checks which of its four parts have
// stopped. Brake levels go in through updateBoost, a falling level raises slStage, and aulShown
// holds the parts on display in the order course, route, weather, time. The turning parts draw
// from the engine's random source, which is seeded before each test. Cues are counted over a whole
// test, so a test with two roulettes counts both.
class VostBoostTest : public VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    _sRandom::initRandMT(1234);
  }
  // The brake pressed (flag falls) by the first, the second or both players.
  static void press(cVostBoost& b, bool first, bool second) {
    // The flags are low while the brake is down. The second call raises them again, because
    // without it the next press would be a held level and not a new fall.
    b.updateBoost(!first, !second, false);
    b.updateBoost(true, true, false);
  }
  static int heard(const char* cue) { return static_cast<int>(std::count(heardCues().begin(), heardCues().end(), cue)); }
};

TEST_F(VostBoostTest, ModeThreeStopsAfterTwoPressesModeOneAfterThree) {
  CourseTable courses(8);
  // The parts go in as course 3, route 1, weather 0, time 1. The indices of aulShown follow the
  // same order.
  const uint32_t word = make(3, 1, 0, 1);
  cVostBoost three(word, cVostBoost::kMODE_ROUTE_FIXED);
  three.startBoost();
  press(three, true, false);
  EXPECT_EQ(three.slStage, 1);
  press(three, false, true);
  EXPECT_EQ(three.slStage, 2);
  // The third press finds the mode's limit of two reached, so it changes no stage and plays no
  // cue.
  press(three, true, false);
  EXPECT_EQ(three.slStage, 2) << "held at 2";
  EXPECT_EQ(three.aulShown[2], 0u);
  EXPECT_EQ(three.aulShown[3], 1u);

  cVostBoost one(word, cVostBoost::kMODE_ALL);
  one.startBoost();
  // The two players take turns: the first presses at i = 0 and 2, the second at i = 1.
  for (int i = 0; i < 3; ++i) press(one, i % 2 == 0, i % 2 == 1);
  EXPECT_EQ(one.slStage, 3);
  const uint32_t shown[4] = {3, 1, 0, 1};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(one.aulShown[p], shown[p]) << p;
  // The count spans both roulettes: two stage changes from the first and three from the second.
  EXPECT_EQ(heard("kettei_norm"), 5) << "one cue per stage change";
  // Course 3 has picture 4, one above its number.
  EXPECT_EQ(one.pEffect->getPatternListDraw2(0, 0), 4) << "the course's picture once stopped";
}

TEST_F(VostBoostTest, BothPlayersInOneFrameRaiseTheStageByTwo) {
  CourseTable courses(8);
  cVostBoost b(make(0, 0, 0, 0), cVostBoost::kMODE_ALL);
  b.startBoost();
  // Both levels fall in the same call and each fall counts, so the stage goes from 0 to 2. The
  // repeated call below brings the same low levels and no fall.
  b.updateBoost(false, false, false);
  EXPECT_EQ(b.slStage, 2);
  EXPECT_FALSE(b.bSplitLook) << "both down: the joint look";
  b.updateBoost(false, false, false);
  EXPECT_EQ(b.slStage, 2) << "no new fall";
}

TEST_F(VostBoostTest, StopShowsTheWholeWordAndPlaysTheDecideCue) {
  CourseTable courses(8);
  const uint32_t word = make(5, 0, 1, 1);
  cVostBoost b(word, cVostBoost::kMODE_ALL);
  b.startBoost();
  // The third argument forces the end with no brake down. It takes the stage from 0 to 3 in one
  // call, so one cue is heard instead of three.
  b.updateBoost(true, true, true);
  EXPECT_EQ(b.slStage, 3);
  EXPECT_EQ(heard("kettei_norm"), 1);
  EXPECT_EQ(make(b.aulShown[0], b.aulShown[1], b.aulShown[2], b.aulShown[3]), word);
  EXPECT_TRUE(listInForce(*b.pEffect, 3, 2, 1)) << "the joint look after the forced end";
}

TEST_F(VostBoostTest, TurningPartsComeFromTheSeededSourceAndTick) {
  CourseTable courses(8);
  cVostBoost a(make(0, 0, 0, 0), cVostBoost::kMODE_ALL);
  a.startBoost();
  std::vector<uint32_t> first;
  for (int i = 0; i < 10; ++i) {
    a.updateBoost(true, true, false);
    // Packs the four parts into one number, a byte each with the course lowest, so that a single
    // comparison covers a whole step.
    first.push_back(a.aulShown[0] | (a.aulShown[1] << 8) | (a.aulShown[2] << 16) | (a.aulShown[3] << 24));
  }
  // The first roulette has already drawn from the source. Seeding again puts it back to where
  // SetUp left it, which the second roulette needs to draw the same parts.
  _sRandom::initRandMT(1234);
  cVostBoost b(make(0, 0, 0, 0), cVostBoost::kMODE_ALL);
  b.startBoost();
  std::vector<uint32_t> second;
  for (int i = 0; i < 10; ++i) {
    b.updateBoost(true, true, false);
    second.push_back(b.aulShown[0] | (b.aulShown[1] << 8) | (b.aulShown[2] << 16) | (b.aulShown[3] << 24));
  }
  EXPECT_EQ(first, second) << "the same seed, the same parts";
  for (uint32_t v : first) EXPECT_LT(v & 0xFF, 8u) << "a course of the table";
  // Both roulettes are counted: twice ten updates at a tick every fifth step give at least 4.
  EXPECT_GE(heard("class_gauge_stop"), 4) << "a tick every fifth step";
}

TEST_F(VostBoostTest, AnEmptyCourseTableLeavesTheCourseStill) {
  CourseTable courses(0);
  cVostBoost b(make(2, 0, 0, 0), cVostBoost::kMODE_ALL);
  b.startBoost();
  // Six updates go past the fifth step, so a full tick interval is covered with no course to draw
  // from.
  for (int i = 0; i < 6; ++i) b.updateBoost(true, true, false);
  EXPECT_EQ(b.aulShown[0], 2u) << "no division by zero; the true course";
}

}  // namespace
}  // namespace vostlayer_test
